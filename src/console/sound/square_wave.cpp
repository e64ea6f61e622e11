// The oscillator is a phase accumulator, so the mean pitch is exact whatever
// the sample rate; it restarts only when the gate opens or a tone starts, so
// a new divisor bends a running wave instead of starting a new one. The
// timeline turns moments into samples and keeps the rendering behind the
// clock.
#include "console/sound/square_wave.hpp"

#include <algorithm>

namespace tolv {

namespace {

// Above this a real speaker is not heard, and the samples could not carry it.
constexpr double kHighestAudible = 20000.0;
// The divisor a speaker has before anyone sets one.
constexpr std::uint16_t kFirstDivisor = 1331;

// `microseconds` in samples at `rate`, to the nearest sample, halves up.
std::int64_t SamplesOf(std::int64_t microseconds, int rate) {
  std::int64_t scaled = microseconds * rate + 500000;
  return scaled >= 0 ? scaled / 1000000 : -((999999 - scaled) / 1000000);
}

}  // namespace

SquareWave::SquareWave(int sampleRate, std::int16_t amplitude)
    : sampleRate_(sampleRate), amplitude_(amplitude) {
  SetDivisor(kFirstDivisor);
}

void SquareWave::Queue(const WaveCommand& command) { queued_.push_back(command); }

void SquareWave::Render(std::int16_t* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i, ++position_) {
    while (!queued_.empty() && queued_.front().sample + delay_ <= position_) {
      // A command whose sample is gone pushes everything after it back.
      delay_ = position_ - queued_.front().sample;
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

void SquareWave::Restart(std::int64_t sample) {
  position_ = std::max(position_, sample);
  delay_ = 0;
}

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
      toneEnd_ = position_ + command.length;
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

WaveTimeline::WaveTimeline(SoundTime origin, const WavePacing& pacing)
    : origin_(origin), pacing_(pacing), wave_(pacing.sampleRate, pacing.amplitude) {}

void WaveTimeline::GateOn(SoundTime at) { Post({WaveCommand::kGateOn, SampleAt(at)}); }

void WaveTimeline::GateOff(SoundTime at) { Post({WaveCommand::kGateOff, SampleAt(at)}); }

void WaveTimeline::SetDivisor(std::uint16_t divisor, SoundTime at) {
  Post({WaveCommand::kDivisor, SampleAt(at), divisor});
}

void WaveTimeline::StartTone(std::uint16_t divisor, SoundTime at, SoundTime length) {
  // The length on the same grid as the moments, so tones laid end to end
  // neither overlap nor leave a sample between them.
  std::int64_t start = SampleAt(at);
  Post({WaveCommand::kTone, start, divisor, SampleAt(at + length) - start});
}

void WaveTimeline::Await(SoundTime moment) { awaited_ = moment; }

void WaveTimeline::RenderDue(SoundTime now, std::vector<std::int16_t>& out, bool all) {
  if (idle_) return;
  std::int64_t due = SampleAt(all ? now : now - pacing_.lag);
  if (awaited_ && !all) {
    // The sender's next command is for this sample (pushed back like the
    // rest): wait for it there a while rather than play on past it.
    std::int64_t awaited = SampleAt(*awaited_) + wave_.Delay();
    std::int64_t patience = SampleAt(origin_ + pacing_.patience);
    if (due > awaited && due - awaited < patience) due = awaited;
  }
  if (due > wave_.Position()) {
    std::size_t first = out.size();
    out.resize(first + static_cast<std::size_t>(due - wave_.Position()));
    wave_.Render(out.data() + first, out.size() - first);
  }
  std::int64_t tail = SampleAt(origin_ + pacing_.tail);
  if (wave_.Silent() && wave_.Position() >= wave_.SilentSince() + tail) idle_ = true;
}

std::int64_t WaveTimeline::SampleAt(SoundTime moment) const {
  return SamplesOf((moment - origin_).count(), pacing_.sampleRate);
}

void WaveTimeline::Post(const WaveCommand& command) {
  awaited_.reset();
  if (idle_) {
    // Nothing was heard while idle: the wave resumes at the command.
    wave_.Restart(command.sample);
    idle_ = false;
  }
  wave_.Queue(command);
}

}  // namespace tolv
