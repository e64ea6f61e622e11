// Which speaker a run sounds through: the sound card when it opens and the
// user sits at this machine, the terminal bell otherwise. Over SSH the sound
// card is the far machine's, out of the user's hearing, while a bell travels
// with the terminal.
#pragma once

#include <memory>

#include "console/speaker.hpp"
#include "console/terminal.hpp"

namespace tolv {

enum class SpeakerKind { kAudio, kBell };

// The choice from its inputs: the values of SSH_CONNECTION and SSH_TTY (null
// when unset) and whether the audio device opens.
SpeakerKind ChooseSpeakerKind(const char* sshConnection, const char* sshTty, bool deviceOpens);

// The speaker for this run, chosen from the environment; the device is tried
// only where it would be used. Never fails and never waits for a device.
std::unique_ptr<Speaker> OpenSpeaker(Terminal& terminal);

}  // namespace tolv
