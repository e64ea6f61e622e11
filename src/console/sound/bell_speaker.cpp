// The bell speaker: one terminal bell per sound heard as a whole; the pitch
// and the gate's closing have nothing to show.
#include "console/sound/bell_speaker.hpp"

namespace tolv {

void BellSpeaker::GateOn(SoundTime) { RingOutsideSound(); }

void BellSpeaker::StartTone(std::uint16_t, SoundTime, SoundTime) { RingOutsideSound(); }

void BellSpeaker::BeginSound() {
  if (depth_++ == 0) bell_.Ring();
}

void BellSpeaker::EndSound() {
  if (depth_ > 0) --depth_;
}

void BellSpeaker::RingOutsideSound() {
  if (depth_ == 0) bell_.Ring();
}

}  // namespace tolv
