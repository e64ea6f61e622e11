// The speaker's oscillator as samples, and the timeline that feeds it.
// SquareWave renders gate, divisor and timed-tone commands, each placed on a
// sample, into a square wave whose phase runs on across pitch changes.
// WaveTimeline takes the speaker's commands with their moments and says which
// samples are due at a given time: the rendering stays a fixed lag behind the
// clock, so commands sent late by a thread that woke late still land on their
// samples. No device and no clock of their own: the audio speaker asks for
// what is due and writes it; tests drive them with a clock of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "console/sound/speaker.hpp"

namespace tolv {

struct WaveCommand {
  enum Kind { kGateOn, kGateOff, kDivisor, kTone };
  Kind kind;
  std::int64_t sample;        // where it is meant to take effect
  std::uint16_t divisor = 0;  // kDivisor, kTone
  std::int64_t length = 0;    // kTone: samples until the gate closes by itself
};

class SquareWave {
 public:
  SquareWave(int sampleRate, std::int16_t amplitude);

  // Queues a command. Commands take effect in the order queued, each on its
  // sample. One whose sample has already been rendered takes effect on the
  // next sample instead, and every command after it moves on by as much: the
  // sound before it lasts longer, but what it starts keeps its length and
  // what follows keeps its spacing.
  void Queue(const WaveCommand& command);
  // Renders the next `count` samples into `out`.
  void Render(std::int16_t* out, std::size_t count);
  // The next sample to be rendered.
  std::int64_t Position() const { return position_; }
  // Starts afresh after silence: the position moves forward to `sample`
  // without rendering, and the delay of earlier late commands is forgotten.
  void Restart(std::int64_t sample);
  // True when the gate is closed and nothing is queued.
  bool Silent() const { return !gate_ && queued_.empty(); }
  // The sample since which the wave has been silent (meaningful when Silent).
  std::int64_t SilentSince() const { return silentSince_; }
  // How many samples late commands have pushed the rest of the sound back.
  std::int64_t Delay() const { return delay_; }

 private:
  void Apply(const WaveCommand& command);
  void SetDivisor(std::uint16_t divisor);
  void CloseGate();

  int sampleRate_;
  std::int16_t amplitude_;
  std::deque<WaveCommand> queued_;
  std::int64_t position_ = 0;
  std::int64_t silentSince_ = 0;
  std::int64_t delay_ = 0;
  bool gate_ = false;
  std::optional<std::int64_t> toneEnd_;
  double phase_ = 0;  // in cycles, 0 to 1: high in the first half
  double step_ = 0;   // cycles per sample
};

// How the timeline paces its rendering.
struct WavePacing {
  int sampleRate = 44100;
  std::int16_t amplitude = 6000;
  // How far the rendering stays behind the clock: a command may come this
  // late and still land on its sample.
  SoundTime lag{50000};
  // How much longer the rendering waits at a moment the sender announced for
  // its next command (the end of its pause) before it plays on past it.
  SoundTime patience{15000};
  // Silence rendered after a sound before the timeline counts as idle.
  SoundTime tail{40000};
};

class WaveTimeline : public Speaker {
 public:
  // Samples are counted from `origin`.
  WaveTimeline(SoundTime origin, const WavePacing& pacing = {});

  void GateOn(SoundTime at) override;
  void GateOff(SoundTime at) override;
  void SetDivisor(std::uint16_t divisor, SoundTime at) override;
  void StartTone(std::uint16_t divisor, SoundTime at, SoundTime length) override;
  void Await(SoundTime moment) override;

  // Appends to `out` the samples due at `now`; with `all`, every sample up to
  // `now` itself (the end of the program).
  void RenderDue(SoundTime now, std::vector<std::int16_t>& out, bool all = false);
  // True when nothing sounds, nothing waits to be rendered and the tail of
  // silence is out: the device may rest until the next command.
  bool Idle() const { return idle_; }
  // The sample of `moment`.
  std::int64_t SampleAt(SoundTime moment) const;

 private:
  void Post(const WaveCommand& command);

  SoundTime origin_;
  WavePacing pacing_;
  SquareWave wave_;
  std::optional<SoundTime> awaited_;  // the moment the sender's next command is for
  bool idle_ = true;
};

}  // namespace tolv
