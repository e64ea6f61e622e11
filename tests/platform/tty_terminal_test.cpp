// The terminal on a pseudo-terminal: what it writes (characters of the PC set
// as UTF-8, colours, reverse blanks in monochrome, only what changed, cursor
// styles, no alternate screen, the notice of a small terminal, a redraw after
// a resize or a stop), what it reads (keys through the decoder and the
// terminfo strings), and how it ends (signals, restored modes, the prompt's
// row). Output is waited for by its content: a mark written to the terminal
// after an action arrives after everything the action wrote.
#include "platform/tty_terminal.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "base/error.hpp"
#include "console/text/cp437.hpp"
#include "platform/frame_encoder.hpp"
#include "support/scoped_env.hpp"
#include "support/terminal_model.hpp"

namespace tolv {
namespace {

using namespace std::chrono_literals;

class TtyTerminalTest : public ::testing::Test {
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
    reader_ = std::thread([this] { Drain(); });
  }

  void TearDown() override {
    terminal_.reset();
    close(slave_);  // the reader sees the end once every copy of the slave is closed
    if (reader_.joinable()) reader_.join();
    close(master_);
  }

  void Start() { terminal_ = std::make_unique<TtyTerminal>(slave_, slave_); }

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

  // Waits until the output holds `text` and takes it up to there; the rest
  // stays for the next wait. Fails the test when it does not come.
  std::string OutputUntil(std::string_view text) {
    std::unique_lock lock(mutex_);
    const bool seen = arrived_.wait_for(lock, std::chrono::seconds(20),
                                        [&] { return output_.find(text) != std::string::npos || ended_; });
    const std::size_t at = output_.find(text);
    if (!seen || at == std::string::npos) {
      ADD_FAILURE() << "no " << ::testing::PrintToString(std::string(text)) << " in "
                    << ::testing::PrintToString(output_);
      return std::exchange(output_, {});
    }
    std::string taken = output_.substr(0, at + text.size());
    output_.erase(0, at + text.size());
    return taken;
  }

  // Everything the terminal has written by now: what comes before a mark
  // written to it afterwards.
  std::string OutputSoFar() {
    const std::string mark = "<mark " + std::to_string(++marks_) + ">";
    EXPECT_EQ(write(slave_, mark.data(), mark.size()), ssize_t(mark.size()));
    std::string output = OutputUntil(mark);
    return output.substr(0, output.size() - std::min(output.size(), mark.size()));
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
  std::unique_ptr<TtyTerminal> terminal_;

 private:
  void Drain() {
    char buffer[4096];
    for (;;) {
      const ssize_t count = read(master_, buffer, sizeof buffer);
      std::lock_guard lock(mutex_);
      if (count <= 0) {
        ended_ = true;
        arrived_.notify_all();
        return;
      }
      output_.append(buffer, static_cast<std::size_t>(count));
      arrived_.notify_all();
    }
  }

  testing::ScopedEnv term_{"TERM", "xterm-256color"};
  testing::ScopedEnv noColor_{"NO_COLOR", nullptr};
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string output_;
  bool ended_ = false;
  int marks_ = 0;
};

TEST_F(TtyTerminalTest, CellsAreDrawnAsTheirCharactersAndNeverAsControls) {
  Start();
  ScreenImage image;
  for (int code = 0; code < 256; ++code)
    image.At(2 + code / 80, 1 + code % 80) = {static_cast<std::uint8_t>(code), 0x07};
  terminal_->Present(image);
  const std::string output = OutputSoFar();
  for (const char* glyph : {"\u263A", "\u266A", "\u2190", "\u2302", "\u00E9", "\u2500", "\u2588", "\u25A0"}) {
    EXPECT_NE(output.find(glyph), std::string::npos) << glyph;
  }
  // The terminal's strings use ESC and BS; any other control byte came from a
  // cell.
  for (unsigned char byte : output) {
    const bool control = byte < 0x20 || byte == 0x7F;
    EXPECT_TRUE(!control || byte == 0x1B || byte == '\b') << "control byte " << static_cast<int>(byte);
  }
}

TEST_F(TtyTerminalTest, ColoursFollowThePcPalette) {
  Start();
  EXPECT_TRUE(terminal_->HasColors());
  terminal_->Present(ImageWithText("Y", 0x1E));  // yellow on blue
  const std::string output = OutputUntil("Y");
  EXPECT_NE(output.find("\x1b[93m"), std::string::npos);
  EXPECT_NE(output.find("\x1b[44m"), std::string::npos);
}

// Colours are set one at a time, never as pairs: a terminal of 16 colours
// that reports few pairs still gets all 16.
TEST_F(TtyTerminalTest, SixteenColoursWhateverThePairs) {
  char directory[] = "/tmp/tolv-terminfo-XXXXXX";
  ASSERT_NE(mkdtemp(directory), nullptr);
  const std::string source = std::string(directory) + "/few-pairs.src";
  FILE* file = fopen(source.c_str(), "w");
  ASSERT_NE(file, nullptr);
  fputs("tolv-few-pairs|sixteen colours and eight pairs,\n\tpairs#8, use=xterm-16color,\n", file);
  fclose(file);
  ASSERT_EQ(std::system(("tic -o " + std::string(directory) + " " + source).c_str()), 0);
  {
    testing::ScopedEnv terminfo("TERMINFO", directory);
    testing::ScopedEnv term("TERM", "tolv-few-pairs");
    Start();
    terminal_->Present(ImageWithText("Y", 0x1E));  // yellow on blue
    const std::string output = OutputUntil("Y");
    EXPECT_NE(output.find("\x1b[93m"), std::string::npos) << ::testing::PrintToString(output);
    EXPECT_EQ(output.find("\x1b[1m"), std::string::npos) << "bright shown as bold, as with eight colours";
    terminal_.reset();
  }
  std::filesystem::remove_all(directory);
}

TEST_F(TtyTerminalTest, NoColorMeansMonochromeWithReversedFieldsBlanksIncluded) {
  testing::ScopedEnv noColor("NO_COLOR", "1");
  Start();
  EXPECT_FALSE(terminal_->HasColors());
  terminal_->Present(ImageWithText("Y   ", 0x70));  // a field, black on white
  const std::string output = OutputSoFar();
  EXPECT_EQ(output.find("\x1b[4"), std::string::npos) << "a background colour was set";
  EXPECT_NE(output.find("\x1b[7mY   "), std::string::npos) << ::testing::PrintToString(output);
}

TEST_F(TtyTerminalTest, OnlyWhatChangedIsSentAndTheColoursStay) {
  Start();
  ScreenImage image = ImageWithText("Enter >4000", 0x1F);
  for (int column = 12; column <= kScreenColumns; ++column) image.At(1, column).attr = 0x1F;
  image.cursorRow = 1;
  image.cursorColumn = 12;
  image.cursorShape = kLineCursorShape;
  terminal_->Present(image);
  OutputSoFar();
  image.At(1, 12) = {'5', 0x1F};
  image.cursorColumn = 13;
  terminal_->Present(image);
  EXPECT_EQ(OutputSoFar(), "5");
  terminal_->Present(image);
  EXPECT_EQ(OutputSoFar(), "");
}

TEST_F(TtyTerminalTest, TheNormalScreenIsKeptFromStartToEnd) {
  Start();
  terminal_->Present(ImageWithText("LAST SCREEN"));
  const std::string drawing = OutputSoFar();
  EXPECT_NE(drawing.find("LAST SCREEN"), std::string::npos);
  EXPECT_EQ(drawing.find("\x1b[?1049"), std::string::npos) << "the alternate screen was used";
  terminal_->Shutdown();
  const std::string ending = OutputSoFar();
  // The ending neither switches screens nor clears.
  EXPECT_EQ(ending.find("\x1b[?1049"), std::string::npos) << ending;
  EXPECT_EQ(ending.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(ending.find("\x1b[J"), std::string::npos);
  EXPECT_EQ(ending.find("\x1b[K"), std::string::npos) << "the bottom row was blanked";
}

TEST_F(TtyTerminalTest, ALargerTerminalIsPaintedOnlyWhereTheScreenIs) {
  Resize(100, 30);
  Start();
  ScreenImage image;
  image.cells.fill({' ', 0x17});  // white on blue
  terminal_->Present(image);
  const std::string output = OutputSoFar();
  // Cleared in the terminal's own colours, the blue written cell by cell.
  ASSERT_NE(output.find("\x1b[2J"), std::string::npos);
  EXPECT_LT(output.find("\x1b[2J"), output.find("\x1b[44m"));
  EXPECT_EQ(output.find("\x1b[K"), std::string::npos);
}

TEST_F(TtyTerminalTest, AResizeOrAContinueDrawsEverythingAnew) {
  Start();
  terminal_->Present(ImageWithText("MODEL"));
  OutputUntil("MODEL");
  for (int signal : {SIGWINCH, SIGCONT}) {
    raise(signal);
    EXPECT_EQ(terminal_->ReadKey(false), std::nullopt);
    const std::string redraw = OutputSoFar();
    EXPECT_NE(redraw.find("\x1b[2J"), std::string::npos) << signal;
    EXPECT_LT(redraw.find("\x1b[2J"), redraw.find("MODEL")) << signal;
  }
}

TEST_F(TtyTerminalTest, ThePromptGoesOnTheRowAfterTheLastOutput) {
  Resize(80, 30);
  Start();
  ScreenImage image = ImageWithText("TEXT");
  image.cursorRow = 22;  // as after "done"
  terminal_->Present(image);
  OutputUntil("TEXT");
  terminal_->Shutdown();
  EXPECT_NE(OutputSoFar().find("\x1b[23;1H"), std::string::npos);
}

TEST_F(TtyTerminalTest, FromTheBottomRowThePromptGoesBelowTheScreen) {
  Resize(80, 30);
  Start();
  ScreenImage image = ImageWithText("TEXT");
  image.cursorRow = 25;
  terminal_->Present(image);
  OutputUntil("TEXT");
  terminal_->Shutdown();
  EXPECT_NE(OutputSoFar().find("\x1b[26;1H"), std::string::npos);
}

TEST_F(TtyTerminalTest, TheCursorTakesTheShapeOfTheImage) {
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
  const std::string ending = OutputSoFar();
  EXPECT_NE(ending.find("\x1b[?25h"), std::string::npos);
  EXPECT_NE(ending.find("\x1b[2 q"), std::string::npos);
}

TEST_F(TtyTerminalTest, KeysAreDecoded) {
  Start();
  EXPECT_EQ(terminal_->ReadKey(false), std::nullopt);
  Type("\x1b[21~a\x1b[1;5D\xc3\xa9");
  EXPECT_EQ(terminal_->ReadKey(true), (KeyEvent{0x44, 0, 0}));
  EXPECT_EQ(terminal_->ReadKey(true), (KeyEvent{0x1E, 'a', 0}));
  EXPECT_EQ(terminal_->ReadKey(true), (KeyEvent{0x73, 0, kModCtrl}));
  EXPECT_EQ(terminal_->ReadKey(true), (KeyEvent{0, 130, 0}));
  EXPECT_EQ(terminal_->ReadKey(false), std::nullopt);
}

TEST_F(TtyTerminalTest, ALoneEscIsTheEscKeyAfterTheDelay) {
  Start();
  Type("\x1b");
  EXPECT_EQ(terminal_->ReadKey(true), (KeyEvent{0x01, 27, 0}));
}

// The Esc delay against numbers of its own: a lone Esc is the Esc key once
// 100 ms have passed, and a key typed 10 ms after an Esc is still that key
// with Alt.
TEST_F(TtyTerminalTest, TheEscDelayIsLongerThanTenMillisecondsAndShorterThanAHundred) {
  Start();
  // The "a" is read with the Esc, so the delay runs from then.
  Type("a\x1b");
  ASSERT_EQ(terminal_->ReadKey(true), (KeyEvent{0x1E, 'a', 0}));
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(terminal_->ReadKey(false), (KeyEvent{0x01, 27, 0})) << "a lone Esc still undecided after 100 ms";

  // The second key's 10 ms are a sleep, so they can be longer on a busy
  // machine; only a try that took at most 15 ms from the Esc to the
  // decision tells anything, and it must be Alt+x.
  int told = 0;
  for (int attempt = 0; attempt < 20 && told < 3; ++attempt) {
    const auto start = std::chrono::steady_clock::now();
    Type("a\x1b");
    ASSERT_EQ(terminal_->ReadKey(true), (KeyEvent{0x1E, 'a', 0}));
    std::this_thread::sleep_for(10ms);
    Type("x");
    const std::optional<KeyEvent> key = terminal_->ReadKey(true);
    const bool inTime = std::chrono::steady_clock::now() - start <= 15ms;
    if (key == (KeyEvent{0x01, 27, 0})) {
      ASSERT_EQ(terminal_->ReadKey(true), (KeyEvent{0x2D, 'x', 0}));
    }
    if (!inTime) continue;
    ++told;
    EXPECT_EQ(key, (KeyEvent{0x2D, 0, kModAlt})) << "x 10 ms after Esc";
  }
  EXPECT_GT(told, 0) << "no try was quick enough to tell";
}

// An overlong sequence, or an open string, cut short by a pause: the wait for
// the next key ends it after the Esc delay, so the keys typed after the pause
// are read as typed.
TEST_F(TtyTerminalTest, KeysAfterASequenceCutShortByAPauseAreReadAsTyped) {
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

TEST_F(TtyTerminalTest, TheTerminfoKeyStringsAreUsed) {
  testing::ScopedEnv term("TERM", "linux");  // its back tab, ESC TAB, is known only from terminfo
  Start();
  Type("\x1b\t");
  EXPECT_EQ(terminal_->ReadKey(true), (KeyEvent{0x0F, 0, kModLeftShift}));
}

TEST_F(TtyTerminalTest, PaddingNeverReachesTheTerminal) {
  testing::ScopedEnv term("TERM", "vt100");  // its clear and attributes carry delays
  Start();
  terminal_->Present(ImageWithText("FIELD", 0x70));
  terminal_->Ring();
  terminal_->Shutdown();
  const std::string output = OutputSoFar();
  EXPECT_NE(output.find("FIELD"), std::string::npos);
  EXPECT_EQ(output.find("$<"), std::string::npos) << ::testing::PrintToString(output);
}

// A child forked while another thread runs can stay stuck on a lock that
// thread held (the allocator's, say): this test forks from a pseudo-terminal
// of its own, with no reader thread, and empties it between the children.
TEST(TtyTerminalSignalTest, EndingSignalsEndTheProcessAtOnceWithTheTerminalRestored) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  ASSERT_EQ(fcntl(master, F_SETFL, O_NONBLOCK), 0);
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  ioctl(master, TIOCSWINSZ, &size);
  termios before{};
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    const pid_t pid = fork();
    if (pid == 0) {
      TtyTerminal terminal(slave, slave);
      raise(signal);
      _exit(0);  // only when the signal let the program go on
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal)
        << "signal " << signal << ", wait status " << status;
    termios after{};
    tcgetattr(slave, &after);
    EXPECT_EQ(after.c_lflag, before.c_lflag) << "signal " << signal;
    char buffer[4096];
    while (read(master, buffer, sizeof buffer) > 0) {
    }
  }
  close(slave);
  close(master);
}

TEST_F(TtyTerminalTest, ATerminalThatCannotAddressTheCursorIsRefused) {
  testing::ScopedEnv term("TERM", "dumb");
  try {
    Start();
    ADD_FAILURE() << "a dumb terminal was taken on";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "cannot drive a terminal of type dumb: it has no cursor addressing (cup)");
  }
  termios after{};
  tcgetattr(slave_, &after);
  EXPECT_EQ(after.c_lflag, originalModes_.c_lflag);
  EXPECT_EQ(after.c_oflag, originalModes_.c_oflag);
}

TEST_F(TtyTerminalTest, TheEndRestoresModesAndSignalHandlers) {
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

TEST_F(TtyTerminalTest, ASmallTerminalShowsTheNoticeAndHoldsTheKeys) {
  Start();
  terminal_->Present(ImageWithText("MODEL"));
  OutputUntil("MODEL");
  Resize(70, 20);
  EXPECT_EQ(terminal_->ReadKey(false), std::nullopt);
  OutputUntil("tolv needs a terminal of at least 80 x 24; this one is 70 x 20.");
  Type("xy");
  EXPECT_EQ(terminal_->ReadKey(false), std::nullopt);
  terminal_->Present(ImageWithText("NEWER"));  // kept, not drawn
  EXPECT_EQ(OutputSoFar().find("NEWER"), std::string::npos);
  Resize(80, 25);
  EXPECT_EQ(terminal_->ReadKey(true), (KeyEvent{0x2D, 'x', 0}));
  EXPECT_EQ(terminal_->ReadKey(true), (KeyEvent{0x15, 'y', 0}));
  EXPECT_NE(OutputUntil("NEWER").find("NEWER"), std::string::npos);
}

// Frames replayed through a terminal model, cell by cell, on terminals with
// and without colours, back colour erase, erasing characters and repeating
// the last one. The pattern puts every look next to every other (reverse,
// bold, blink, colours, blanks of each background) and shifts between frames,
// so each attribute goes on and off between neighbouring cells and in the
// same cell across frames; then a plain frame, the pattern again, and a
// redraw from scratch.
TEST_F(TtyTerminalTest, EveryCellShowsWhatTheFrameHolds) {
  struct TerminalCase {
    const char* term;
    const char* noColor;
    ColorScheme scheme;
    bool backColorErase;
  };
  const TerminalCase terminals[] = {
      {"xterm-256color", nullptr, ColorScheme::kSixteenColors, true},  // rep, ech, bce
      {"tmux-256color", nullptr, ColorScheme::kSixteenColors, false},  // none of them
      {"linux", nullptr, ColorScheme::kEightColors, true},             // ech, no rep
      {"xterm-256color", "1", ColorScheme::kMonochrome, true},
      {"vt220", nullptr, ColorScheme::kMonochrome, false},  // no colours at all
  };
  constexpr std::uint8_t kLooks[] = {0x07, 0x70, 0x0F, 0x87, 0x1E, 0x8F, 0x17,
                                     0x47, 0x00, 0x71, 0x4E, 0xF0, 0x08};
  constexpr int kLookCount = sizeof kLooks;
  const auto pattern = [&](int shift) {
    ScreenImage image;
    const std::string text = "Ab c\xC4\xC4 9";
    for (int row = 3; row <= 9; ++row) {
      const int run = row - 2;
      for (int column = 1; column <= kScreenColumns; ++column)
        image.At(row, column) = {static_cast<std::uint8_t>(text[(column + row) % text.size()]),
                                 kLooks[(column / run + shift) % kLookCount]};
    }
    // A field with plain text after it, a rule, and rows ending in blanks.
    for (int column = 26; column <= 70; ++column) image.At(11, column).attr = 0x70;
    for (int column = 1; column <= 14; ++column) image.At(11, column + 25).ch = "Sample Session"[column - 1];
    for (int column = 1; column <= 61; ++column) image.At(13, column) = {'E', 0x07};
    for (int column = 62; column <= 65; ++column) image.At(13, column) = {'4', 0x0F};
    for (int column = 2; column <= 79; ++column) image.At(15 + shift % 2, column) = {0xC4, 0x07};
    for (int column = 1; column <= 30 + 10 * shift; ++column) image.At(20, column) = {'z', 0x1E};
    for (int column = 31 + 10 * shift; column <= kScreenColumns; ++column) image.At(20, column).attr = 0x17;
    image.At(25, 80) = {'#', 0x4E};
    image.cursorRow = 13, image.cursorColumn = 62 + shift, image.cursorShape = kLineCursorShape;
    return image;
  };
  ScreenImage plain;
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column)
      plain.At(row, column).ch = 'a' + (row + column) % 26;

  for (const TerminalCase& t : terminals) {
    SCOPED_TRACE(std::string(t.term) + (t.noColor ? " NO_COLOR" : ""));
    testing::ScopedEnv term("TERM", t.term);
    testing::ScopedEnv noColor("NO_COLOR", t.noColor);
    Start();
    testing::TerminalModel model(kScreenRows, kScreenColumns, t.backColorErase);
    const ScreenImage frames[] = {pattern(0), pattern(1), pattern(2), plain, pattern(1), pattern(3)};
    for (std::size_t index = 0; index <= std::size(frames); ++index) {
      SCOPED_TRACE("frame " + std::to_string(index));
      const ScreenImage& image = frames[std::min(index, std::size(frames) - 1)];
      if (index < std::size(frames)) {
        terminal_->Present(image);
      } else {
        raise(SIGWINCH);  // the last frame drawn anew from a cleared terminal
        EXPECT_EQ(terminal_->ReadKey(false), std::nullopt);
      }
      model.Feed(OutputSoFar());
      const Frame want = FrameOfImage(image, t.scheme);
      int wrong = 0;
      for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
          const ShownCell& cell = want.cells[row * kScreenColumns + column];
          const testing::ModelCell& shown = model.At(row, column);
          const bool plainBlank = cell.glyph == ' ' && !cell.pen.reverse;
          const testing::ModelPen pen{cell.pen.foreground, cell.pen.background, cell.pen.bold, cell.pen.blink,
                                      cell.pen.reverse};
          const bool same =
              shown.glyph == Cp437ToUtf8(std::string(1, static_cast<char>(cell.glyph))) &&
              (plainBlank ? !shown.pen.reverse && shown.pen.background == pen.background : shown.pen == pen);
          if (!same && ++wrong <= 3)
            ADD_FAILURE() << "row " << row + 1 << " column " << column + 1 << ": shows '" << shown.glyph
                          << "' fg " << shown.pen.foreground << " bg " << shown.pen.background << " bold "
                          << shown.pen.bold << " blink " << shown.pen.blink << " reverse "
                          << shown.pen.reverse << ", the frame has code " << int(cell.glyph) << " fg "
                          << int(pen.foreground) << " bg " << int(pen.background) << " bold " << pen.bold
                          << " blink " << pen.blink << " reverse " << pen.reverse;
        }
      }
      EXPECT_EQ(wrong, 0);
      if (image.cursorShape == kLineCursorShape) {
        EXPECT_TRUE(model.CursorVisible());
        EXPECT_EQ(model.CursorRow(), image.cursorRow - 1);
        EXPECT_EQ(model.CursorColumn(), image.cursorColumn - 1);
      }
    }
    terminal_.reset();
    OutputSoFar();
  }
}

TEST_F(TtyTerminalTest, TheBellRings) {
  Start();
  terminal_->Ring();
  EXPECT_NE(OutputUntil("\a").find('\a'), std::string::npos);
}

}  // namespace
TEST_F(TtyTerminalTest, EscAtTheNoticeEndsTheProgramAtOnce) {
  for (const std::string_view key : {std::string_view("\x03"), std::string_view("\x1b[21~")}) {
    Start();
    terminal_->Present(ImageWithText("MODEL"));
    OutputUntil("MODEL");
    Resize(70, 20);
    EXPECT_EQ(terminal_->ReadKey(false), std::nullopt);
    OutputUntil("this one is 70 x 20.");
    Type("x");
    Type(key);  // Ctrl+C, F10
    try {
      terminal_->ReadKey(true);
      ADD_FAILURE() << "the key was held";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.status, 0);
    }
    terminal_.reset();
    Resize(80, 25);
  }
}

// A terminal one row short: the rule row goes while it is only a rule, the
// banner row once the bottom of the screen holds more.
TEST(TwentyFourRows, OneRowIsLeftOutAndNothingToReadIsHidden) {
  ScreenImage image;
  const auto write = [&image](int row, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
      image.At(row, static_cast<int>(i) + 1) = {static_cast<std::uint8_t>(text[i]), 0x07};
  };
  write(1, "BANNER");
  write(24, " " + std::string(78, static_cast<char>(196)) + " ");
  write(25, "STATUS");
  image.cursorRow = 25;
  image.cursorColumn = 3;
  image.cursorShape = 0x0607;
  EXPECT_EQ(RowLeftOut(image, 25), 0);
  EXPECT_EQ(RowLeftOut(image, 24), 24);
  Frame frame = FrameForRows(image, ColorScheme::kMonochrome, 24);
  EXPECT_EQ(frame.cells[0].glyph, 'B');
  EXPECT_EQ(frame.cells[23 * kScreenColumns].glyph, 'S') << "row 25 shows as the terminal's 24th";
  EXPECT_EQ(frame.cells[24 * kScreenColumns], ShownCell{});
  EXPECT_EQ(frame.cursorRow, 23);
  EXPECT_EQ(frame.cursorColumn, 2);

  write(24, "Error 06 occurred");  // the fatal error report scrolled up into it
  EXPECT_EQ(RowLeftOut(image, 24), 1);
  frame = FrameForRows(image, ColorScheme::kMonochrome, 24);
  EXPECT_EQ(frame.cells[22 * kScreenColumns].glyph, 'E');
  EXPECT_EQ(frame.cells[23 * kScreenColumns].glyph, 'S');
  EXPECT_EQ(frame.cursorRow, 23);
  // On a terminal with room for all 25 rows, the frame is the image's own.
  EXPECT_EQ(FrameForRows(image, ColorScheme::kMonochrome, 25).cells,
            FrameOfImage(image, ColorScheme::kMonochrome).cells);
}

}  // namespace tolv
