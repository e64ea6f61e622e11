// The oscillator: a phase accumulator, so the mean pitch is exact whatever the
// sample rate, restarted only when the gate opens or a tone starts, so a new
// divisor bends a running wave instead of starting a new one.
#include "platform/square_wave.hpp"

#include <algorithm>

#include "console/speaker.hpp"

namespace tolv {

namespace {

// Above this a real speaker is not heard, and the samples could not carry it.
constexpr double kHighestAudible = 20000.0;
// The divisor a speaker has before anyone sets one.
constexpr std::uint16_t kFirstDivisor = 1331;

}  // namespace

SquareWave::SquareWave(int sampleRate, std::int16_t amplitude)
    : sampleRate_(sampleRate), amplitude_(amplitude) {
  SetDivisor(kFirstDivisor);
}

void SquareWave::Queue(const WaveCommand& command) { queued_.push_back(command); }

void SquareWave::Render(std::int16_t* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i, ++position_) {
    while (!queued_.empty() && queued_.front().sample <= position_) {
      Apply(queued_.front());
      queued_.pop_front();
    }
    if (toneEnd_ && position_ >= *toneEnd_) CloseGate();
    bool audible = gate_ && step_ > 0;
    out[i] = audible ? (phase_ < 0.5 ? amplitude_ : static_cast<std::int16_t>(-amplitude_)) : 0;
    phase_ += step_;
    if (phase_ >= 1.0) phase_ -= 1.0;
  }
}

void SquareWave::SkipTo(std::int64_t sample) { position_ = std::max(position_, sample); }

void SquareWave::Apply(const WaveCommand& command) {
  switch (command.kind) {
    case WaveCommand::kGateOn:
      gate_ = true;
      phase_ = 0;
      toneEnd_.reset();
      break;
    case WaveCommand::kGateOff:
      CloseGate();
      break;
    case WaveCommand::kDivisor:
      SetDivisor(command.divisor);
      break;
    case WaveCommand::kTone:
      SetDivisor(command.divisor);
      gate_ = true;
      phase_ = 0;
      toneEnd_ = command.endSample;
      break;
  }
}

void SquareWave::SetDivisor(std::uint16_t divisor) {
  double pitch = PitchOfDivisor(divisor);
  step_ = pitch <= kHighestAudible ? pitch / sampleRate_ : 0.0;
}

void SquareWave::CloseGate() {
  if (gate_) silentSince_ = position_;
  gate_ = false;
  toneEnd_.reset();
}

}  // namespace tolv
