// The speaker choice, and the factory that applies it to this process's
// environment.
#include "platform/speaker_choice.hpp"

#include <chrono>
#include <cstdlib>

#include "console/sound/bell_speaker.hpp"
#include "platform/alsa_library.hpp"
#include "platform/alsa_speaker.hpp"

namespace tolv {

// Audio only when neither SSH variable is set and the device opens; either variable set, even to
// an empty value, gives the bell.
SpeakerKind ChooseSpeakerKind(const char* sshConnection, const char* sshTty, bool deviceOpens) {
  bool overSsh = sshConnection != nullptr || sshTty != nullptr;
  return !overSsh && deviceOpens ? SpeakerKind::kAudio : SpeakerKind::kBell;
}

void FinishSound(std::unique_ptr<Speaker>& speaker) {
  constexpr std::chrono::milliseconds kGrace{200};
  // Only a speaker whose first sound made an AlsaSpeaker gets the grace period; a bell, or a
  // speaker never used, is simply destroyed.
  auto* chosen = dynamic_cast<SpeakerOnFirstSound*>(speaker.get());
  auto* audio = chosen != nullptr ? dynamic_cast<AlsaSpeaker*>(chosen->Made()) : nullptr;
  if (audio != nullptr && !audio->StopWithin(kGrace)) {
    // Left, not destroyed: its thread still uses it, and the process is ending.
    static_cast<void>(speaker.release());
    return;
  }
  speaker.reset();
}

std::unique_ptr<Speaker> OpenSpeaker(Terminal& terminal) { return OpenSpeaker(terminal, SystemAlsaLibrary); }

std::unique_ptr<Speaker> OpenSpeaker(Terminal& terminal, const AlsaLibrary* (*alsa)()) {
  // The factory holds `terminal` by reference, so the terminal must outlive the returned speaker.
  return std::make_unique<SpeakerOnFirstSound>([&terminal, alsa]() -> std::unique_ptr<Speaker> {
    const char* sshConnection = std::getenv("SSH_CONNECTION");
    const char* sshTty = std::getenv("SSH_TTY");
    // Passing true first asks whether SSH alone rules the device out, so the device is opened only
    // where it could be used.
    if (ChooseSpeakerKind(sshConnection, sshTty, true) == SpeakerKind::kAudio) {
      std::unique_ptr<AlsaSpeaker> audio = AlsaSpeaker::Open(alsa());
      // Asked again with whether the open succeeded; a failed open falls through to the bell.
      if (ChooseSpeakerKind(sshConnection, sshTty, audio != nullptr) == SpeakerKind::kAudio) return audio;
    }
    return std::make_unique<BellSpeaker>(terminal);
  });
}

}  // namespace tolv
