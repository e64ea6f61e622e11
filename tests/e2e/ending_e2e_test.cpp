// How the program ends, on a raw pseudo-terminal: every signal whose default
// action ends a process gives the terminal back and exits with 128 + n; the
// terminal's stops from the background give it back and stop, as the stop
// key does; and a sound device whose writes block never holds up the end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "pty_session.hpp"

namespace tolv::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kTitlePrompt = "Enter session TITLE >";
// Far more than a correct end needs on a busy machine, far less than a hang.
constexpr auto kPromptly = 5s;

bool ModesAsBefore(const PtySession& tolv) {
  const termios now = tolv.Modes();
  return now.c_lflag == tolv.ModesBefore().c_lflag && now.c_iflag == tolv.ModesBefore().c_iflag &&
         now.c_oflag == tolv.ModesBefore().c_oflag;
}

// Waits until the terminal's modes are as before (or, with `before` false,
// no longer are); false when that does not happen in time.
bool WaitForModes(const PtySession& tolv, bool before) {
  const auto deadline = std::chrono::steady_clock::now() + kPromptly;
  while (ModesAsBefore(tolv) != before) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

TEST(EndingSignals, EverySignalThatWouldEndTheProgramRestoresTheTerminalFirst) {
  for (int signal :
       {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO, SIGPWR, SIGRTMIN, SIGRTMAX}) {
    PtySession tolv({});
    ASSERT_TRUE(tolv.WaitForOutput(kTitlePrompt));
    ASSERT_TRUE(tolv.WaitForOutput("\x1b[?25h"));
    const std::size_t before = tolv.OutputSize();
    tolv.Signal(signal);
    const std::optional<int> status = tolv.WaitForExit(kPromptly);
    EXPECT_TRUE(ExitedWith(status, 128 + signal))
        << "signal " << signal << ": " << DescribeWaitStatus(status);
    EXPECT_TRUE(ModesAsBefore(tolv)) << "signal " << signal;
    EXPECT_TRUE(tolv.WaitForOutput("\x1b[?25h", kPromptly, before))
        << "signal " << signal << ": cursor shown";
  }
}

TEST(EndingSignals, TheTerminalsStopsGiveItBackAndTheScreenReturnsOnContinue) {
  for (int signal : {SIGTTIN, SIGTTOU}) {
    PtySession tolv({});
    ASSERT_TRUE(tolv.WaitForOutput(kTitlePrompt));
    tolv.Signal(signal);
    EXPECT_TRUE(WaitForModes(tolv, true)) << "signal " << signal << ": the terminal is given back";
    // The terminal is given back before the stop takes effect: a continue
    // sent in between would be spent, and the stop would then hold.
    ASSERT_TRUE(tolv.WaitForStop(kPromptly)) << "signal " << signal << ": stopped";
    const std::size_t before = tolv.OutputSize();
    tolv.Signal(SIGCONT);
    EXPECT_TRUE(WaitForModes(tolv, false)) << "signal " << signal << ": raw again once continued";
    EXPECT_TRUE(tolv.WaitForOutput(kTitlePrompt, kPromptly, before)) << "signal " << signal << ": redrawn";
    tolv.Type("\x1b");  // Esc at the title: the orderly end
    const std::optional<int> status = tolv.WaitForExit(kPromptly);
    EXPECT_TRUE(ExitedWith(status, 0)) << "signal " << signal << ": " << DescribeWaitStatus(status);
    EXPECT_TRUE(ModesAsBefore(tolv));
  }
}

// The sound device is a file plugin writing into a FIFO whose reader takes
// nothing: once the pipe is full, every write of the sound thread blocks.
TEST(EndOfProgram, ASoundDeviceWhoseWritesBlockDoesNotHoldUpTheEnd) {
  PtySession::Options options;
  const fs::path folder = fs::temp_directory_path() / ("tolv-block-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path fifo = folder / "sound";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The reader that never reads, with the smallest pipe there is.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const int pipeSize = fcntl(reader, F_SETPIPE_SZ, 4096) > 0 ? fcntl(reader, F_GETPIPE_SZ) : 65536;
  std::ofstream(folder / "asound.conf") << "pcm.!default {\n  type file\n  slave.pcm { type null }\n  file \""
                                        << fifo.string() << "\"\n  format \"raw\"\n}\n";
  // A name alone takes the variable away (glibc's putenv): the session's
  // stand-in SSH connection would choose the bell over the sound device.
  options.env = {"SSH_CONNECTION", "ALSA_CONFIG_PATH=" + (folder / "asound.conf").string(),
                 "CUPS_SERVER=" + (folder / "none").string()};
  {
    PtySession tolv(options);
    ASSERT_TRUE(tolv.WaitForOutput(kTitlePrompt));
    tolv.Type(std::string(7, '\r'));
    ASSERT_TRUE(tolv.WaitForOutput("print to file"));
    // No print server: the printer is unavailable and the alarm sounds.
    tolv.Type("p");
    ASSERT_TRUE(tolv.WaitForOutput("please fix it"));
    const auto deadline = std::chrono::steady_clock::now() + kPromptly;
    int queued = 0;
    // The alarm's second of sound is twenty times what the pipe holds: once
    // half of it is taken, the writes that follow soon find no room and block.
    while ((ioctl(reader, FIONREAD, &queued) != 0 || queued < pipeSize / 2) &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(2ms);
    ASSERT_GE(queued, pipeSize / 2) << "the sound reaches the pipe";
    const std::size_t before = tolv.OutputSize();
    tolv.Type("e");
    ASSERT_TRUE(tolv.WaitForOutput("PREPARE PRINTER", kPromptly, before));
    tolv.Type("x");
    ASSERT_TRUE(tolv.WaitForOutput("print to file", kPromptly, before));
    tolv.Type("\x1b[21~");  // F10
    const std::optional<int> status = tolv.WaitForExit(kPromptly);
    EXPECT_TRUE(ExitedWith(status, 0)) << DescribeWaitStatus(status);
    EXPECT_TRUE(ModesAsBefore(tolv));
  }
  close(reader);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tolv::e2e
