// The speaker's oscillator as samples: gate, divisor and timed-tone commands,
// each placed on the sample where it takes effect, rendered into a square wave
// whose phase runs on across pitch changes. No device and no clock here; the
// audio speaker feeds it and writes what it renders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace tolv {

struct WaveCommand {
  enum Kind { kGateOn, kGateOff, kDivisor, kTone };
  Kind kind;
  std::int64_t sample;         // where it takes effect
  std::uint16_t divisor = 0;   // kDivisor, kTone
  std::int64_t endSample = 0;  // kTone: where the gate closes by itself
};

class SquareWave {
 public:
  SquareWave(int sampleRate, std::int16_t amplitude);

  // Queues a command; commands take effect in the order queued, one whose
  // sample has already been rendered on the next sample.
  void Queue(const WaveCommand& command);
  // Renders the next `count` samples into `out`.
  void Render(std::int16_t* out, std::size_t count);
  // The next sample to be rendered.
  std::int64_t Position() const { return position_; }
  // Moves the position forward to `sample` without rendering (while silent).
  void SkipTo(std::int64_t sample);
  // True when the gate is closed and nothing is queued.
  bool Silent() const { return !gate_ && queued_.empty(); }
  // The sample since which the wave has been silent (meaningful when Silent).
  std::int64_t SilentSince() const { return silentSince_; }

 private:
  void Apply(const WaveCommand& command);
  void SetDivisor(std::uint16_t divisor);
  void CloseGate();

  int sampleRate_;
  std::int16_t amplitude_;
  std::deque<WaveCommand> queued_;
  std::int64_t position_ = 0;
  std::int64_t silentSince_ = 0;
  bool gate_ = false;
  std::optional<std::int64_t> toneEnd_;
  double phase_ = 0;  // in cycles, 0 to 1: high in the first half
  double step_ = 0;   // cycles per sample
};

}  // namespace tolv
