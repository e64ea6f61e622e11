// The speaker choice as a table, and the bell the program falls back to when
// no sound device answers, without a word from ALSA on the screen.
#include "platform/speaker_choice.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "console/sound/tones.hpp"
#include "devices/SOUND.hpp"
#include "platform/alsa_speaker.hpp"
#include "support/recording_speaker.hpp"
#include "support/scoped_env.hpp"
#include "support/scripted_terminal.hpp"

namespace tolv::testing {
namespace {

namespace fs = std::filesystem;

struct ChoiceCase {
  const char* sshConnection;
  const char* sshTty;
  bool deviceOpens;
  SpeakerKind kind;
};

TEST(ChooseSpeakerKindTest, AudioOnlyWithADeviceAndNoSsh) {
  const char* connection = "192.0.2.1 50000 192.0.2.2 22";
  for (ChoiceCase c : {ChoiceCase{nullptr, nullptr, true, SpeakerKind::kAudio},
                       ChoiceCase{nullptr, nullptr, false, SpeakerKind::kBell},
                       ChoiceCase{connection, nullptr, true, SpeakerKind::kBell},
                       ChoiceCase{nullptr, "/dev/pts/3", true, SpeakerKind::kBell},
                       ChoiceCase{connection, "/dev/pts/3", true, SpeakerKind::kBell},
                       ChoiceCase{"", nullptr, true, SpeakerKind::kBell},
                       ChoiceCase{connection, "/dev/pts/3", false, SpeakerKind::kBell}})
    EXPECT_EQ(ChooseSpeakerKind(c.sshConnection, c.sshTty, c.deviceOpens), c.kind)
        << (c.sshConnection ? c.sshConnection : "-") << " / " << (c.sshTty ? c.sshTty : "-") << " / "
        << c.deviceOpens;
}

TEST(OpenSpeakerTest, NoDeviceMeansTheBellAndNothingOnStandardError) {
  fs::path dir = fs::temp_directory_path() / ("tolv-nosound-" + std::to_string(getpid()));
  fs::create_directories(dir);
  ScopedEnv config{"ALSA_CONFIG_PATH", (dir / "missing.conf").c_str()};
  ScopedEnv ssh{"SSH_CONNECTION", nullptr};
  ScopedEnv sshTty{"SSH_TTY", nullptr};
  ScriptedTerminal terminal;

  {
    // What the library would print goes to a file for the test to read. The
    // device is tried on the first sound, so the sounds play inside too.
    std::fflush(stderr);
    int saved = dup(2);
    int file = open((dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, 2);
    close(file);
    std::unique_ptr<Speaker> speaker = OpenSpeaker(terminal);
    ManualSoundClock clock;
    Tones tones{*speaker, clock};
    tones.PlayTone(440, 1);
    tones.EditorBeep();
    EXPECT_EQ(AlsaSpeaker::Open(), nullptr);
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
  }

  EXPECT_EQ(terminal.Bells(), 2);
  std::ifstream printed(dir / "stderr.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(printed), std::istreambuf_iterator<char>()), "");
  fs::remove_all(dir);
}

// A machine without the sound library: the library is asked for on the
// first sound, once, and only where the sound card would be used; every
// sound is the bell.
int libraryRequests = 0;

const AlsaLibrary* NoSoundLibrary() {
  ++libraryRequests;
  return nullptr;
}

TEST(OpenSpeakerTest, NoSoundLibraryMeansTheBell) {
  for (const char* sshTtyValue : {static_cast<const char*>(nullptr), "/dev/pts/3"}) {
    ScopedEnv ssh{"SSH_CONNECTION", nullptr};
    ScopedEnv sshTty{"SSH_TTY", sshTtyValue};
    ScriptedTerminal terminal;
    libraryRequests = 0;
    std::unique_ptr<Speaker> speaker = OpenSpeaker(terminal, NoSoundLibrary);
    ManualSoundClock clock;
    Tones tones{*speaker, clock};
    tones.Stop();
    EXPECT_EQ(libraryRequests, 0) << "asked for before the first sound";

    tones.PlayTone(440, 1);
    tones.EditorBeep();
    PrinterAlarm(tones);
    EXPECT_EQ(libraryRequests, sshTtyValue ? 0 : 1) << (sshTtyValue ? "over SSH" : "at the machine");
    EXPECT_EQ(terminal.Bells(), 3);
  }
  EXPECT_EQ(AlsaSpeaker::Open(NoSoundLibrary()), nullptr);
}

TEST(SpeakerOnFirstSoundTest, MakesTheSpeakerOnceOnTheFirstSoundAndPassesEverythingOn) {
  int made = 0;
  RecordingSpeaker* recorder = nullptr;
  SpeakerOnFirstSound speaker([&]() -> std::unique_ptr<Speaker> {
    ++made;
    auto recording = std::make_unique<RecordingSpeaker>();
    recorder = recording.get();
    return recording;
  });
  ManualSoundClock clock;
  Tones tones{speaker, clock};

  // A stop with nothing sounding and an announcement make no sound.
  tones.Stop();
  speaker.Await(clock.now);
  EXPECT_EQ(made, 0);
  EXPECT_EQ(speaker.Made(), nullptr);

  tones.PlayTone(440, 1);
  tones.EditorBeep();
  EXPECT_EQ(made, 1);
  ASSERT_NE(recorder, nullptr);
  EXPECT_EQ(speaker.Made(), recorder);
  std::vector<SpeakerCommand::Kind> kinds;
  for (const SpeakerCommand& command : recorder->commands) kinds.push_back(command.kind);
  using K = SpeakerCommand;
  EXPECT_EQ(kinds, (std::vector<SpeakerCommand::Kind>{K::kBeginSound, K::kTone, K::kEndSound, K::kBeginSound,
                                                      K::kDivisor, K::kGateOn, K::kAwait, K::kDivisor,
                                                      K::kAwait, K::kGateOff, K::kEndSound}));
}

}  // namespace
}  // namespace tolv::testing
