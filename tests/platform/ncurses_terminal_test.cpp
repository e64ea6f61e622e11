// The ncurses terminal on a pseudo-terminal: what it writes (characters of the
// PC set as UTF-8, colours, cursor styles, no alternate screen, the notice of
// a small terminal), what it reads (keys through the decoder and the
// terminfo strings), and how it ends (signals, restored modes, the prompt's row).
#include "platform/ncurses_terminal.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "console/error.hpp"

namespace tolv {
namespace {

using namespace std::chrono_literals;

class NcursesTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave_, 0);
    ASSERT_EQ(tcgetattr(slave_, &originalModes_), 0);
    Resize(80, 25);
    setenv("TERM", "xterm-256color", 1);
    unsetenv("NO_COLOR");
    reader_ = std::thread([this] { Drain(); });
  }

  void TearDown() override {
    terminal_.reset();
    close(slave_);  // the reader sees the end once every copy of the slave is closed
    if (reader_.joinable()) reader_.join();
    close(master_);
  }

  void Start() { terminal_ = std::make_unique<NcursesTerminal>(slave_, slave_); }

  // Changes the window size and tells the terminal, as the kernel would.
  void Resize(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &size);
    if (terminal_) raise(SIGWINCH);
  }

  void Type(std::string_view bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }

  // Everything the terminal wrote since the last call.
  std::string TakeOutput() {
    std::lock_guard lock(mutex_);
    return std::exchange(output_, {});
  }

  // Waits until the output holds `text`; returns the output up to then.
  std::string OutputUntil(std::string_view text) {
    std::string seen;
    for (auto deadline = std::chrono::steady_clock::now() + 5s;
         std::chrono::steady_clock::now() < deadline;) {
      seen += TakeOutput();
      if (seen.find(text) != std::string::npos) break;
      std::this_thread::sleep_for(2ms);
    }
    return seen;
  }

  // The output once the terminal has gone quiet.
  std::string SettledOutput() {
    std::string seen;
    for (int quiet = 0; quiet < 20;) {
      std::string more = TakeOutput();
      quiet = more.empty() ? quiet + 1 : 0;
      seen += more;
      std::this_thread::sleep_for(5ms);
    }
    return seen;
  }

  static ScreenImage ImageWithText(std::string_view text, std::uint8_t attr = 0x07) {
    ScreenImage image;
    for (std::size_t i = 0; i < text.size(); ++i) {
      image.At(1, static_cast<int>(i) + 1) = {static_cast<std::uint8_t>(text[i]), attr};
    }
    return image;
  }

  int master_ = -1;
  int slave_ = -1;
  termios originalModes_{};
  std::unique_ptr<NcursesTerminal> terminal_;

 private:
  void Drain() {
    char buffer[4096];
    for (;;) {
      const ssize_t count = read(master_, buffer, sizeof buffer);
      if (count <= 0) return;
      std::lock_guard lock(mutex_);
      output_.append(buffer, static_cast<std::size_t>(count));
    }
  }

  std::thread reader_;
  std::mutex mutex_;
  std::string output_;
};

TEST_F(NcursesTerminalTest, CellsAreDrawnAsTheirCharactersAndNeverAsControls) {
  Start();
  ScreenImage image;
  for (int code = 0; code < 256; ++code)
    image.At(2 + code / 80, 1 + code % 80) = {static_cast<std::uint8_t>(code), 0x07};
  terminal_->Present(image);
  const std::string output = SettledOutput();
  for (const char* glyph : {"\u263A", "\u266A", "\u2190", "\u2302", "\u00E9", "\u2500", "\u2588", "\u25A0"}) {
    EXPECT_NE(output.find(glyph), std::string::npos) << glyph;
  }
  // ncurses itself uses ESC, CR, LF, BS and BEL; any other control byte came
  // from a cell.
  for (unsigned char byte : output) {
    const bool control = byte < 0x20 || byte == 0x7F;
    EXPECT_TRUE(!control || byte == 0x1B || byte == '\r' || byte == '\n' || byte == '\b' || byte == '\a')
        << "control byte " << static_cast<int>(byte);
  }
}

TEST_F(NcursesTerminalTest, ColoursFollowThePcPalette) {
  Start();
  EXPECT_TRUE(terminal_->HasColors());
  terminal_->Present(ImageWithText("Y", 0x1E));  // yellow on blue
  const std::string output = OutputUntil("Y");
  EXPECT_NE(output.find("\x1b[93m"), std::string::npos);
  EXPECT_NE(output.find("\x1b[44m"), std::string::npos);
}

TEST_F(NcursesTerminalTest, NoColorMeansMonochrome) {
  setenv("NO_COLOR", "1", 1);
  Start();
  EXPECT_FALSE(terminal_->HasColors());
  terminal_->Present(ImageWithText("Y", 0x1E));
  EXPECT_EQ(OutputUntil("Y").find("\x1b[44m"), std::string::npos);
}

TEST_F(NcursesTerminalTest, TheNormalScreenIsKeptFromStartToEnd) {
  Start();
  terminal_->Present(ImageWithText("LAST SCREEN"));
  OutputUntil("LAST SCREEN");
  terminal_->Shutdown();
  const std::string ending = SettledOutput();
  // Whatever ncurses switched on at the start was switched off at once; the
  // ending neither switches screens nor clears.
  EXPECT_EQ(ending.find("\x1b[?1049"), std::string::npos) << ending;
  EXPECT_EQ(ending.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(ending.find("\x1b[J"), std::string::npos);
  EXPECT_EQ(ending.find("\x1b[K"), std::string::npos) << "the bottom row was blanked";
}

TEST_F(NcursesTerminalTest, TheAlternateScreenIsLeftAsSoonAsItIsEntered) {
  Start();
  terminal_->Present(ImageWithText("HELLO"));
  const std::string output = OutputUntil("HELLO");
  const std::size_t entered = output.rfind("\x1b[?1049h");
  ASSERT_NE(entered, std::string::npos);
  const std::size_t left = output.find("\x1b[?1049l", entered);
  ASSERT_NE(left, std::string::npos);
  EXPECT_LT(left, output.find("HELLO"));
}

TEST_F(NcursesTerminalTest, ThePromptGoesOnTheRowAfterTheLastOutput) {
  Resize(80, 30);
  Start();
  ScreenImage image = ImageWithText("TEXT");
  image.cursorRow = 22;  // as after "done"
  terminal_->Present(image);
  OutputUntil("TEXT");
  terminal_->Shutdown();
  EXPECT_NE(SettledOutput().find("\x1b[23;1H"), std::string::npos);
}

TEST_F(NcursesTerminalTest, FromTheBottomRowThePromptGoesBelowTheScreen) {
  Resize(80, 30);
  Start();
  ScreenImage image = ImageWithText("TEXT");
  image.cursorRow = 25;
  terminal_->Present(image);
  OutputUntil("TEXT");
  terminal_->Shutdown();
  EXPECT_NE(SettledOutput().find("\x1b[26;1H"), std::string::npos);
}

TEST_F(NcursesTerminalTest, TheCursorTakesTheShapeOfTheImage) {
  Start();
  ScreenImage image = ImageWithText("A");
  image.cursorRow = 5;
  image.cursorColumn = 10;
  image.cursorShape = kLineCursorShape;
  terminal_->Present(image);
  EXPECT_NE(OutputUntil("\x1b[4 q").find("\x1b[5;10H"), std::string::npos);
  image.cursorShape = 0x0007;
  terminal_->Present(image);
  OutputUntil("\x1b[2 q");
  image.cursorShape = kHiddenCursorShape;
  terminal_->Present(image);
  OutputUntil("\x1b[?25l");
  terminal_->Shutdown();
  // Visible again and of the terminal's normal shape.
  const std::string ending = SettledOutput();
  EXPECT_NE(ending.find("\x1b[?25h"), std::string::npos);
  EXPECT_NE(ending.find("\x1b[2 q"), std::string::npos);
}

TEST_F(NcursesTerminalTest, KeysAreDecoded) {
  Start();
  EXPECT_EQ(terminal_->ReadKey(false), std::nullopt);
  Type("\x1b[21~a\x1b[1;5D\xc3\xa9");
  EXPECT_EQ(terminal_->ReadKey(true), (KeyEvent{0x44, 0, 0}));
  EXPECT_EQ(terminal_->ReadKey(true), (KeyEvent{0x1E, 'a', 0}));
  EXPECT_EQ(terminal_->ReadKey(true), (KeyEvent{0x73, 0, kModCtrl}));
  EXPECT_EQ(terminal_->ReadKey(true), (KeyEvent{0, 130, 0}));
  EXPECT_EQ(terminal_->ReadKey(false), std::nullopt);
}

TEST_F(NcursesTerminalTest, ALoneEscIsTheEscKeyAfterTheDelay) {
  Start();
  Type("\x1b");
  EXPECT_EQ(terminal_->ReadKey(true), (KeyEvent{0x01, 27, 0}));
}

// An overlong sequence, or an open string, cut short by a pause: the wait for
// the next key ends it after the Esc delay, so the keys typed after the pause
// are read as typed.
TEST_F(NcursesTerminalTest, KeysAfterASequenceCutShortByAPauseAreReadAsTyped) {
  Start();
  for (const std::string& cut : {"\x1b[" + std::string(40, '1'), std::string("\x1b]0;title")}) {
    Type("x" + cut);
    EXPECT_EQ(terminal_->ReadKey(true), (KeyEvent{0x2D, 'x', 0}));
    // The pause: the next keys come well after the Esc delay, while the
    // terminal waits for them.
    std::thread typist([this] {
      std::this_thread::sleep_for(4 * kEscDelay);
      Type("1234\r");
    });
    const std::optional<KeyEvent> first = terminal_->ReadKey(true);
    typist.join();
    ASSERT_EQ(first, (KeyEvent{0x02, '1', 0}));
    for (KeyEvent key :
         {KeyEvent{0x03, '2', 0}, KeyEvent{0x04, '3', 0}, KeyEvent{0x05, '4', 0}, KeyEvent{0x1C, 13, 0}})
      EXPECT_EQ(terminal_->ReadKey(true), key);
  }
}

TEST_F(NcursesTerminalTest, TheTerminfoKeyStringsAreUsed) {
  setenv("TERM", "linux", 1);  // its back tab, ESC TAB, is known only from terminfo
  Start();
  Type("\x1b\t");
  EXPECT_EQ(terminal_->ReadKey(true), (KeyEvent{0x0F, 0, kModLeftShift}));
}

TEST_F(NcursesTerminalTest, EndingSignalsReachTheProgramAsItsExit) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    Start();
    raise(signal);
    try {
      terminal_->ReadKey(true);
      ADD_FAILURE() << "no exit for signal " << signal;
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.status, 128 + signal);
    }
    terminal_.reset();
  }
}

TEST_F(NcursesTerminalTest, TheEndRestoresModesAndSignalHandlers) {
  struct sigaction before {};
  sigaction(SIGTERM, nullptr, &before);
  Start();
  termios raw{};
  tcgetattr(slave_, &raw);
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);
  terminal_->Shutdown();
  terminal_->Shutdown();  // a second end does nothing
  termios after{};
  tcgetattr(slave_, &after);
  EXPECT_EQ(after.c_lflag, originalModes_.c_lflag);
  EXPECT_EQ(after.c_iflag, originalModes_.c_iflag);
  struct sigaction restored {};
  sigaction(SIGTERM, nullptr, &restored);
  EXPECT_EQ(restored.sa_handler, before.sa_handler);
}

TEST_F(NcursesTerminalTest, ASmallTerminalShowsTheNoticeAndHoldsTheKeys) {
  Start();
  terminal_->Present(ImageWithText("MODEL"));
  OutputUntil("MODEL");
  Resize(70, 20);
  EXPECT_EQ(terminal_->ReadKey(false), std::nullopt);
  OutputUntil("tolv needs a terminal of at least 80 x 25; this one is 70 x 20.");
  Type("xy");
  EXPECT_EQ(terminal_->ReadKey(false), std::nullopt);
  terminal_->Present(ImageWithText("NEWER"));  // kept, not drawn
  EXPECT_EQ(SettledOutput().find("NEWER"), std::string::npos);
  Resize(80, 25);
  EXPECT_EQ(terminal_->ReadKey(true), (KeyEvent{0x2D, 'x', 0}));
  EXPECT_EQ(terminal_->ReadKey(true), (KeyEvent{0x15, 'y', 0}));
  EXPECT_NE(OutputUntil("NEWER").find("NEWER"), std::string::npos);
}

TEST_F(NcursesTerminalTest, TheBellRings) {
  Start();
  SettledOutput();
  terminal_->Bell();
  EXPECT_NE(OutputUntil("\a").find('\a'), std::string::npos);
}

}  // namespace
}  // namespace tolv
