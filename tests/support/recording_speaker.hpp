// The sound doubles of the in-process tests: a speaker that records every
// command with its moment and can replay them as the stretches of sound a real
// speaker would play, and a sound clock the test moves by hand (pauses move it
// at once, so tones cost no time).
#pragma once

#include <cstdint>
#include <vector>

#include "console/sound/sound_clock.hpp"
#include "console/sound/speaker.hpp"

namespace tolv::testing {

struct SpeakerCommand {
  enum Kind { kGateOn, kGateOff, kDivisor, kTone, kAwait, kBeginSound, kEndSound };
  Kind kind;
  SoundTime at{0};
  std::uint16_t divisor = 0;
  SoundTime length{0};
};

// A stretch of sound: one divisor with the gate on, from `from` up to `to`.
struct PlayedStretch {
  SoundTime from;
  SoundTime to;
  std::uint16_t divisor;
  bool operator==(const PlayedStretch&) const = default;
};

class RecordingSpeaker : public Speaker {
 public:
  std::vector<SpeakerCommand> commands;

  void GateOn(SoundTime at) override { commands.push_back({SpeakerCommand::kGateOn, at}); }
  void GateOff(SoundTime at) override { commands.push_back({SpeakerCommand::kGateOff, at}); }
  void SetDivisor(std::uint16_t divisor, SoundTime at) override {
    commands.push_back({SpeakerCommand::kDivisor, at, divisor});
  }
  void StartTone(std::uint16_t divisor, SoundTime at, SoundTime length) override {
    commands.push_back({SpeakerCommand::kTone, at, divisor, length});
  }
  void Await(SoundTime moment) override { commands.push_back({SpeakerCommand::kAwait, moment}); }
  void BeginSound() override { commands.push_back({SpeakerCommand::kBeginSound}); }
  void EndSound() override { commands.push_back({SpeakerCommand::kEndSound}); }

  // The gate, divisor and tone commands, without the brackets and announcements.
  std::vector<SpeakerCommand> SoundCommands() const;
  // What a speaker would play from the commands so far, a sound still going
  // counted up to `until`; zero-length stretches are left out.
  std::vector<PlayedStretch> Played(SoundTime until) const;
  // The commands of one kind, in order.
  std::vector<SpeakerCommand> Commands(SpeakerCommand::Kind kind) const;
};

class ManualSoundClock : public SoundClock {
 public:
  SoundTime now{1'000'000};
  // The length of every pause that waited at all.
  std::vector<SoundTime> pauses;

  SoundTime Now() override { return now; }
  void SleepUntil(SoundTime moment) override {
    if (moment <= now) return;
    pauses.push_back(moment - now);
    now = moment;
  }
  // The program spends `length` on something else.
  void Advance(SoundTime length) { now += length; }
};

}  // namespace tolv::testing
