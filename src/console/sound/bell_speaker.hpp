// The speaker for where no waveform can be played (no audio device, or a
// session over SSH whose sound would come out of the far machine): each sound
// the user would hear as a whole, a beep, a tone or the printer alarm, rings
// the terminal bell once. Timing stays the tone service's, as with any speaker.
#pragma once

#include "console/sound/bell.hpp"
#include "console/sound/speaker.hpp"

namespace tolv {

class BellSpeaker : public Speaker {
 public:
  // `bell` (the terminal's) outlives the speaker.
  explicit BellSpeaker(Bell& bell) : bell_(bell) {}

  // Rings unless a bracketed sound has already rung.
  void GateOn(SoundTime at) override;
  void GateOff(SoundTime) override {}
  void SetDivisor(std::uint16_t, SoundTime) override {}
  // Rings unless a bracketed sound has already rung.
  void StartTone(std::uint16_t divisor, SoundTime at, SoundTime length) override;
  // The outermost bracket rings once for everything inside it.
  void BeginSound() override;
  void EndSound() override;
  bool PlaysWaveforms() override { return false; }

 private:
  void RingOutsideSound();

  Bell& bell_;
  int depth_ = 0;
};

}  // namespace tolv
