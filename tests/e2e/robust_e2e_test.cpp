// The program in a hostile setting, on a raw pseudo-terminal: ending signals
// wherever the program is (at a prompt, behind thousands of queued keys, with
// a terminal that takes no output, in a hanging open or write of the report
// file), the signals that must not end it, a report file that is a FIFO, and
// a terminal that cannot address the cursor.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "pty_session.hpp"

namespace tolv::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kTitlePrompt = "Enter session TITLE >";
// Far more than a correct end needs on a busy machine, far less than a hang.
constexpr auto kPromptly = 5s;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The terminal is back in the modes it had: line editing, echo, signals.
void ExpectModesRestored(const PtySession& tolv) {
  const termios now = tolv.Modes();
  EXPECT_EQ(now.c_lflag, tolv.ModesBefore().c_lflag);
  EXPECT_EQ(now.c_iflag, tolv.ModesBefore().c_iflag);
  EXPECT_EQ(now.c_oflag, tolv.ModesBefore().c_oflag);
}

// Enter at the title and the six prompts, then waits for the output menu: for
// its text, not the bytes around it (a blank may go out in the colour before it).
void SampleSessionToMenu(PtySession& tolv) {
  ASSERT_TRUE(tolv.WaitForOutput(kTitlePrompt));
  tolv.Type(std::string(7, '\r'));
  ASSERT_TRUE(tolv.WaitForOutput("print to file"));
}

TEST(EndingSignals, AtAPromptEachRestoresTheTerminalAndExitsWith128PlusIt) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    PtySession tolv({});
    ASSERT_TRUE(tolv.WaitForOutput(kTitlePrompt));
    // The prompt's frame ends by showing the cursor; the end must show it again.
    ASSERT_TRUE(tolv.WaitForOutput("\x1b[?25h"));
    const std::size_t before = tolv.OutputSize();
    tolv.Signal(signal);
    const std::optional<int> status = tolv.WaitForExit(kPromptly);
    EXPECT_TRUE(ExitedWith(status, 128 + signal))
        << "signal " << signal << ": " << DescribeWaitStatus(status);
    ExpectModesRestored(tolv);
    EXPECT_TRUE(tolv.WaitForOutput("\x1b[?25h", kPromptly, before))
        << "signal " << signal << ": cursor shown";
  }
}

TEST(EndingSignals, ThousandsOfQueuedKeysDoNotHoldUpTheEnd) {
  PtySession tolv({});
  ASSERT_TRUE(tolv.WaitForOutput(kTitlePrompt));
  // Far past the end of the title field: each of them would beep.
  tolv.Type(std::string(3000, 'x'));
  tolv.Signal(SIGTERM);
  const std::optional<int> status = tolv.WaitForExit(kPromptly);
  EXPECT_TRUE(ExitedWith(status, 128 + SIGTERM)) << DescribeWaitStatus(status);
  ExpectModesRestored(tolv);
}

TEST(EndingSignals, ATerminalThatTakesNoOutputDoesNotHoldUpTheEnd) {
  for (int signal : {SIGTERM, SIGHUP}) {
    PtySession tolv({});
    ASSERT_TRUE(tolv.WaitForOutput(kTitlePrompt));
    tolv.StopOutput();
    tolv.Type("abc");  // echoed into a terminal that takes nothing
    tolv.Signal(signal);
    const std::optional<int> status = tolv.WaitForExit(kPromptly);
    EXPECT_TRUE(ExitedWith(status, 128 + signal))
        << "signal " << signal << ": " << DescribeWaitStatus(status);
    ExpectModesRestored(tolv);
  }
}

TEST(EndingSignals, AReportFileHangingInItsOpenOrWriteIsDroppedAndThePreviousKept) {
  for (const char* stall : {"open", "write"}) {
    PtySession::Options options;
    options.env = {"LD_PRELOAD=" TOLV_STALL_SHIM, std::string("TOLV_STALL=") + stall};
    PtySession tolv(options);
    std::ofstream(tolv.Workdir() / "TOLV.PRN") << "previous report\r\n";
    SampleSessionToMenu(tolv);
    tolv.Type("f");
    // The shim marks the moment the program hangs in the report file.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!fs::exists(tolv.Workdir() / "stalled") && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(fs::exists(tolv.Workdir() / "stalled")) << stall;
    tolv.Signal(SIGTERM);
    const std::optional<int> status = tolv.WaitForExit(kPromptly);
    EXPECT_TRUE(ExitedWith(status, 128 + SIGTERM)) << stall << ": " << DescribeWaitStatus(status);
    ExpectModesRestored(tolv);
    EXPECT_EQ(ReadFile(tolv.Workdir() / "TOLV.PRN"), "previous report\r\n") << stall;
    EXPECT_EQ(Names(tolv.Workdir()), (std::vector<std::string>{"TOLV.PRN", "stalled"})) << stall;
  }
}

TEST(WriteFailureSignals, APipeOrFileSizeSignalDoesNotEndTheProgram) {
  for (int signal : {SIGPIPE, SIGXFSZ}) {
    PtySession tolv({});
    ASSERT_TRUE(tolv.WaitForOutput(kTitlePrompt));
    tolv.Signal(signal);
    tolv.Type("\x1b");  // Esc at the title: the orderly end
    const std::optional<int> status = tolv.WaitForExit(kPromptly);
    EXPECT_TRUE(ExitedWith(status, 0)) << "signal " << signal << ": " << DescribeWaitStatus(status);
    ExpectModesRestored(tolv);
  }
}

TEST(ReportFile, AFifoIsRefusedAndLeftAsItIsAndTheMenuComesBack) {
  PtySession tolv({});
  ASSERT_EQ(mkfifo((tolv.Workdir() / "TOLV.PRN").c_str(), 0666), 0);
  SampleSessionToMenu(tolv);
  tolv.Type("f");
  ASSERT_TRUE(tolv.WaitForOutput("press a key")) << "the open of a FIFO nobody reads must not wait";
  EXPECT_FALSE(tolv.WaitForExit(1s).has_value()) << "the program goes on";
  tolv.Type(" ");
  ASSERT_TRUE(tolv.WaitForOutput("print to file")) << "the menu is back";
  EXPECT_TRUE(fs::is_fifo(tolv.Workdir() / "TOLV.PRN"));
  EXPECT_EQ(Names(tolv.Workdir()), std::vector<std::string>{"TOLV.PRN"});
}

TEST(Terminals, OneWithoutCursorAddressingIsRefusedNamingWhatIsMissing) {
  PtySession::Options options;
  options.term = "dumb";
  PtySession tolv(options);
  const std::optional<int> status = tolv.WaitForExit(kPromptly);
  EXPECT_TRUE(ExitedWith(status, 255)) << DescribeWaitStatus(status);
  EXPECT_TRUE(
      tolv.WaitForOutput("tolv: cannot drive a terminal of type dumb: it has no cursor addressing", 1s))
      << tolv.OutputFrom(0);
  ExpectModesRestored(tolv);
}

}  // namespace
}  // namespace tolv::e2e
