// Replays recorded speaker commands as a speaker plays them: the gate opens
// and closes, a timed tone closes it by itself unless a gate command came
// first, and a new divisor changes the pitch of whatever sounds.
#include "support/recording_speaker.hpp"

#include <optional>

namespace tolv::testing {

namespace {

// When the gate was on and time has passed, each change of gate or divisor ends a stretch with the
// divisor that was sounding.
class Replay {
 public:
  void Apply(const SpeakerCommand& command) {
    // A tone that ended before this command is closed at its own end, not at the moment of the
    // command.
    if (toneEnd_ && *toneEnd_ <= command.at) CloseGate(*toneEnd_);
    switch (command.kind) {
      case SpeakerCommand::kGateOn:
        Change(command.at, true, divisor_);
        break;
      case SpeakerCommand::kGateOff:
        CloseGate(command.at);
        break;
      // Change clears a pending tone end, so it is saved and restored; the tone still stops on
      // time, now at the new pitch.
      case SpeakerCommand::kDivisor: {
        auto keep = toneEnd_;
        Change(command.at, gate_, command.divisor);
        toneEnd_ = keep;
        break;
      }
      // A tone at 0 lasting 100 with divisor 1193, then divisor 600 at 50, then Finish(200), gives
      // {0,50,1193} and {50,100,600}.
      case SpeakerCommand::kTone:
        Change(command.at, true, command.divisor);
        toneEnd_ = command.at + command.length;
        break;
      default:
        break;
    }
  }

  std::vector<PlayedStretch> Finish(SoundTime until) {
    if (toneEnd_ && *toneEnd_ <= until) CloseGate(*toneEnd_);
    Change(until, false, divisor_);
    return played_;
  }

 private:
  void CloseGate(SoundTime at) { Change(at, false, divisor_); }

  // Clearing toneEnd_ here means any gate command cancels a pending tone end; the check at >
  // since_ drops zero-length stretches.
  void Change(SoundTime at, bool gate, std::uint16_t divisor) {
    if (gate_ && at > since_) played_.push_back({since_, at, divisor_});
    since_ = at;
    gate_ = gate;
    divisor_ = divisor;
    toneEnd_.reset();
  }

  bool gate_ = false;
  std::uint16_t divisor_ = 0;
  SoundTime since_{0};
  std::optional<SoundTime> toneEnd_;
  std::vector<PlayedStretch> played_;
};

}  // namespace

std::vector<PlayedStretch> RecordingSpeaker::Played(SoundTime until) const {
  Replay replay;
  for (const SpeakerCommand& command : SoundCommands()) replay.Apply(command);
  return replay.Finish(until);
}

std::vector<SpeakerCommand> RecordingSpeaker::SoundCommands() const {
  std::vector<SpeakerCommand> found;
  for (const SpeakerCommand& command : commands)
    if (command.kind <= SpeakerCommand::kTone) found.push_back(command);
  return found;
}

std::vector<SpeakerCommand> RecordingSpeaker::Commands(SpeakerCommand::Kind kind) const {
  std::vector<SpeakerCommand> found;
  for (const SpeakerCommand& command : commands)
    if (command.kind == kind) found.push_back(command);
  return found;
}

}  // namespace tolv::testing
