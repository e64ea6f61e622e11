// The built program in a real terminal (tmux, 80 x 25): what a user sees and
// types, from the start screen to the end, in colour and in monochrome.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <iterator>

#include "tmux_session.hpp"

namespace tolv::e2e {
namespace {

// Colour numbers as PaneCell reports them; a negative value, the terminal's default, is mapped by
// Foreground and Background.
constexpr int kBlack = 0, kBlue = 1, kWhite = 7, kLightGreen = 10, kLightCyan = 11, kYellow = 14,
              kBrightWhite = 15;

// Foreground as a colour number; the terminal's default foreground counts as white.
int Foreground(const PaneCell& cell) { return cell.foreground < 0 ? kWhite : cell.foreground; }
// The terminal's default background counts as black.
int Background(const PaneCell& cell) { return cell.background < 0 ? kBlack : cell.background; }

// Taken from column 1, so the four leading blanks are checked too; other tests check the same text
// from column 5.
std::string SampleRow22() { return "    Percent Profit   =   77.42%"; }

class SessionEndToEnd : public ::testing::Test {
 protected:
  // Enter at the title and at the six prompts: the sample session.
  static void RunSampleSession(TmuxSession& tolv) {
    // Seven Enters: the title and then the six prompts, each taking its default.
    tolv.WaitForText("Enter session TITLE >");
    for (int i = 0; i < 7; ++i) tolv.Keys({"Enter"});
  }
};

TEST_F(SessionEndToEnd, StartAndEntryScreensShowAtTheirPlacesInColour) {
  TmuxSession tolv({});
  // Row 8 already shows its default 4000 on the start screen, so waiting for it means the screen
  // has been drawn at least that far.
  PaneScreen screen = tolv.WaitUntil([](const PaneScreen& s) { return Shows(s, 8, 62, "4000"); });
  ASSERT_TRUE(Shows(screen, 1, 71, "Ver. 1.1")) << screen.All();
  EXPECT_EQ(Foreground(screen.At(1, 71)), kBrightWhite);
  EXPECT_EQ(Background(screen.At(1, 71)), kBlue);
  EXPECT_TRUE(Shows(screen, 1, 1, "  ")) << screen.Text(1);
  EXPECT_NE(screen.Text(1).find("Rate of return on a fund account"), std::string::npos);
  // Rows 2 and 24 carry box-drawing rules, checked at columns 2 and 79.
  EXPECT_EQ(screen.At(2, 2).ch, "─");
  EXPECT_EQ(screen.At(24, 79).ch, "─");
  EXPECT_TRUE(Shows(screen, 3, 5, "VARNOLIQ"));
  EXPECT_EQ(Foreground(screen.At(3, 5)), kLightCyan);
  EXPECT_TRUE(Shows(screen, 6, 26, "Sample Session"));
  EXPECT_EQ(Foreground(screen.At(6, 26)), kYellow);
  EXPECT_EQ(Background(screen.At(6, 26)), kBlue);
  tolv.Keys({"Enter"});
  screen = tolv.WaitUntil([](const PaneScreen& s) { return Shows(s, 8, 62, "4000"); });
  // The prompt text is 55 characters long, so starting at column 7 it puts the reply at column 62,
  // where the default was waited for.
  EXPECT_TRUE(Shows(screen, 8, 7, "Enter INITIAL account balance (or initial investment) >4000"));
  EXPECT_EQ(Foreground(screen.At(8, 7)), kLightGreen);
  // The prompt is light green and the reply bright white.
  EXPECT_EQ(Foreground(screen.At(8, 62)), kBrightWhite);
}

TEST_F(SessionEndToEnd, TheSampleSessionShowsItsResultsAndF10LeavesDone) {
  TmuxSession tolv({});
  RunSampleSession(tolv);
  PaneScreen screen = tolv.WaitForText("Percent Profit");
  EXPECT_TRUE(Shows(screen, 22, 1, SampleRow22())) << screen.All();
  EXPECT_TRUE(Shows(screen, 23, 1, "        Annualized   =  114.78%")) << screen.Text(23);
  EXPECT_NE(screen.Text(25).find("Press C to continue"), std::string::npos) << screen.Text(25);
  tolv.Keys({"F10"});
  ASSERT_EQ(tolv.WaitForExit(), 0);
  // The pane is read after the program has ended, to check what it left on the screen.
  screen = tolv.Screen();
  // The last screen stays readable after the program has ended.
  EXPECT_TRUE(Shows(screen, 22, 1, "         done")) << screen.All();
  EXPECT_TRUE(Shows(screen, 3, 5, "VARNOLIQ")) << screen.All();
}

// After C, the next pass offers the figure typed in the last pass, 5000.5, instead of the start
// default 4000.
TEST_F(SessionEndToEnd, ASecondPassOffersThePreviousFigures) {
  TmuxSession tolv({});
  tolv.WaitForText("Enter session TITLE >");
  tolv.Keys({"Enter"});
  tolv.WaitUntil([](const PaneScreen& s) { return Shows(s, 8, 62, "4000"); });
  tolv.Type("5000.5");
  for (int i = 0; i < 6; ++i) tolv.Keys({"Enter"});
  tolv.WaitForText("Percent Profit");
  tolv.Type("c");
  // Row 22 without "Percent" means the results were cleared and the next pass has started.
  tolv.WaitUntil([](const PaneScreen& s) { return s.Text(22).find("Percent") == std::string::npos; });
  tolv.Keys({"Enter"});  // the title
  PaneScreen screen = tolv.WaitUntil([](const PaneScreen& s) { return Shows(s, 8, 62, "5000.5"); });
  EXPECT_TRUE(Shows(screen, 8, 62, "5000.5")) << screen.All();
  EXPECT_TRUE(screen.Text(22).find("Percent") == std::string::npos);
}

// The first character typed over a default blanks the rest of it; what stays
// on the screen is the figure the results are computed with.
TEST_F(SessionEndToEnd, AReplyTypedOverTheDefaultShowsAloneAndIsTheFigureUsed) {
  TmuxSession tolv({});
  tolv.WaitForText("Enter session TITLE >");
  tolv.Keys({"Enter"});
  tolv.WaitUntil([](const PaneScreen& s) { return Shows(s, 8, 62, "4000"); });
  tolv.Keys({"Enter"});
  tolv.WaitUntil([](const PaneScreen& s) { return Shows(s, 10, 59, "1000"); });
  // Typing over the 1000 offered at row 10 blanks the rest of the four-cell field, so it reads
  // "5x" and two blanks; Backspace leaves "5".
  tolv.Type("5x");
  PaneScreen screen = tolv.WaitUntil([](const PaneScreen& s) { return Shows(s, 10, 59, "5x  "); });
  EXPECT_TRUE(Shows(screen, 10, 59, "5x  ")) << screen.Text(10);
  tolv.Keys({"BSpace"});
  screen = tolv.WaitUntil([](const PaneScreen& s) { return Shows(s, 10, 59, "5   "); });
  EXPECT_TRUE(Shows(screen, 10, 59, "5   ")) << screen.Text(10);
  // One Enter takes the 5, and four more take the defaults of the prompts left.
  for (int i = 0; i < 5; ++i) tolv.Keys({"Enter"});
  screen = tolv.WaitForText("Press C to continue");
  EXPECT_TRUE(Shows(screen, 10, 59, "5   ")) << screen.Text(10);
  // (6675 - 2.50 + 625 + 75) / (4000 + 2.50 - 625) - 1 = 3995 / 3377.50
  EXPECT_TRUE(Shows(screen, 22, 5, "Percent Profit   =  118.28%")) << screen.Text(22);
  tolv.Keys({"F10"});
  EXPECT_EQ(tolv.WaitForExit(), 0);
}

TEST_F(SessionEndToEnd, TheReplyEAtAPromptEndsWithDoneAndStatusZero) {
  TmuxSession tolv({});
  tolv.WaitForText("Enter session TITLE >");
  tolv.Keys({"Enter"});
  tolv.WaitUntil([](const PaneScreen& s) { return Shows(s, 8, 62, "4000"); });
  // The reply e followed by Enter ends the program with status 0, and the prompt stays on the
  // screen.
  tolv.Type("e");
  tolv.Keys({"Enter"});
  ASSERT_EQ(tolv.WaitForExit(), 0);
  PaneScreen screen = tolv.Screen();
  EXPECT_TRUE(Shows(screen, 22, 1, "         done")) << screen.All();
  EXPECT_TRUE(Shows(screen, 8, 7, "Enter INITIAL")) << screen.All();
}

TEST_F(SessionEndToEnd, TooManyMonthsAreRefusedAndAskedAgain) {
  TmuxSession tolv({});
  tolv.WaitForText("Enter session TITLE >");
  // Six Enters (the title and five prompts) lead to the months prompt at row 20, column 57, whose
  // default is 9.
  for (int i = 0; i < 6; ++i) tolv.Keys({"Enter"});
  tolv.WaitUntil([](const PaneScreen& s) { return Shows(s, 20, 57, "9"); });
  tolv.Type("40000");
  tolv.Keys({"Enter"});
  // 40000 is above 32,767, so it is refused on the status row and the program keeps running (it
  // has not ended 300 ms later).
  PaneScreen screen = tolv.WaitForText("40000 is out of range: months run from -32,768 to 32,767");
  EXPECT_TRUE(Shows(screen, 25, 2, "40000 is out of range")) << screen.All();
  EXPECT_FALSE(tolv.WaitForExit(std::chrono::milliseconds(300)).has_value());
  // Four Backspaces leave the 4 of 40000; the trailing blank checked below shows that the rest of
  // the field was cleared.
  tolv.Keys({"BSpace", "BSpace", "BSpace", "BSpace", "Enter"});  // 4 months
  screen = tolv.WaitForText("Press C to continue");
  EXPECT_TRUE(Shows(screen, 20, 57, "4 ")) << screen.All();
  tolv.Keys({"F10"});
  EXPECT_EQ(tolv.WaitForExit(), 0);
}

TEST_F(SessionEndToEnd, MonochromeBySwitchOrByNoColor) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
  };
  // The argument /b, the argument x/BY, and NO_COLOR=1 in the environment are each expected to
  // give the same monochrome screen.
  for (const Case& c : {Case{{"/b"}, {}}, Case{{"x/BY"}, {}}, Case{{}, {"NO_COLOR=1"}}}) {
    TmuxSession tolv({c.args, c.env});
    PaneScreen screen = tolv.WaitUntil([](const PaneScreen& s) { return Shows(s, 6, 26, "Sample Session"); });
    ASSERT_TRUE(Shows(screen, 6, 26, "Sample Session")) << screen.All();
    EXPECT_EQ(Foreground(screen.At(3, 5)), kWhite);   // the heading falls back to white
    EXPECT_EQ(Background(screen.At(1, 71)), kBlack);  // the version block on black
    // The field is black on white, shown as such or as reverse video.
    const PaneCell& field = screen.At(6, 26);
    EXPECT_TRUE(field.reverse || Background(field) == kWhite) << "field not highlighted";
    // Past the field's end everything is plain again: the rest of its row,
    // and the next prompt's row once the title is taken.
    tolv.Keys({"Enter"});
    screen = tolv.WaitUntil([](const PaneScreen& s) { return Shows(s, 8, 62, "4000"); });
    ASSERT_TRUE(Shows(screen, 8, 7, "Enter INITIAL")) << screen.All();
    // Column 70 is still inside the title field, which runs from column 26 to 70 (45 cells);
    // columns 71 to 80 must be plain.
    EXPECT_TRUE(screen.At(6, 70).reverse || Background(screen.At(6, 70)) == kWhite) << "field's end";
    for (int column = 71; column <= 80; ++column)
      EXPECT_FALSE(screen.At(6, column).reverse) << "row 6 column " << column;
    for (int column = 1; column <= 80; ++column) {
      const PaneCell& cell = screen.At(8, column);
      EXPECT_FALSE(cell.reverse) << "row 8 column " << column;
      EXPECT_NE(Background(cell), kWhite) << "row 8 column " << column;
      // Only the reply is bright: in bold, or bright white where colours are used.
      const bool bright = cell.bold || Foreground(cell) == kBrightWhite;
      // Columns 62 to 65 hold the four characters of the default 4000.
      EXPECT_EQ(bright, column >= 62 && column <= 65) << "row 8 column " << column;
    }
  }
}

// At 70 x 20 the program hides its screen and shows a notice naming the size it needs (80 x 24)
// and the size it has. Growing again redraws the screen, and at 100 x 30 the content stays at the
// same top-left positions.
TEST_F(SessionEndToEnd, ResizeRedrawsAndASmallTerminalShowsTheNotice) {
  TmuxSession tolv({});
  tolv.WaitForText("Enter session TITLE >");
  tolv.Resize(70, 20);
  PaneScreen screen = tolv.WaitForText("80 x 24");
  EXPECT_NE(screen.All().find("70 x 20"), std::string::npos) << screen.All();
  EXPECT_EQ(screen.All().find("VARNOLIQ"), std::string::npos);
  tolv.Resize(80, 25);
  screen = tolv.WaitForText("VARNOLIQ");
  EXPECT_TRUE(Shows(screen, 6, 26, "Sample Session")) << screen.All();
  tolv.Resize(100, 30);
  screen = tolv.WaitForText("VARNOLIQ");
  EXPECT_TRUE(Shows(screen, 3, 5, "VARNOLIQ")) << screen.All();
}

// The Enter sent while the notice shows is kept; once the terminal grows it takes the title, and
// the row 8 prompt appears.
TEST_F(SessionEndToEnd, StartingInASmallTerminalKeepsTheTypedKeysUntilItGrows) {
  TmuxSession tolv({{}, {}, 70, 20});
  tolv.WaitForText("80 x 24");
  tolv.Keys({"Enter"});  // the title, typed blind
  tolv.Resize(80, 25);
  PaneScreen screen = tolv.WaitUntil([](const PaneScreen& s) { return Shows(s, 8, 62, "4000"); });
  EXPECT_TRUE(Shows(screen, 8, 7, "Enter INITIAL")) << screen.All();
}

// The default size of most terminals: a whole session with one row left out
// of the picture, the rule above the status row, and every prompt in view.
TEST_F(SessionEndToEnd, An80By24TerminalRunsAWholeSession) {
  TmuxSession tolv({{}, {}, 80, 24});
  PaneScreen screen = tolv.WaitUntil([](const PaneScreen& s) { return Shows(s, 6, 26, "Sample Session"); });
  ASSERT_TRUE(Shows(screen, 1, 71, "Ver. 1.1")) << screen.All();
  EXPECT_TRUE(Shows(screen, 3, 5, "VARNOLIQ")) << screen.All();
  tolv.Keys({"Enter"});
  tolv.Type("12abc");
  tolv.Keys({"Enter"});
  // The refusal on the status row, the terminal's last row.
  screen = tolv.WaitForText("12abc is not a number");
  EXPECT_TRUE(Shows(screen, 24, 2, "12abc is not a number")) << screen.All();
  // Five Backspaces erase 12abc, and six Enters finish the six prompts; the result matches the
  // sample session's 77.42.
  tolv.Keys({"BSpace", "BSpace", "BSpace", "BSpace", "BSpace", "Enter", "Enter", "Enter", "Enter", "Enter",
             "Enter"});
  screen = tolv.WaitForText("Press C to continue");
  EXPECT_TRUE(Shows(screen, 22, 5, "Percent Profit   =   77.42")) << screen.All();
  EXPECT_TRUE(Shows(screen, 24, 5, "Press C to continue")) << screen.All();
  tolv.Keys({"f"});
  screen = tolv.WaitForText("Report written to ");
  EXPECT_NE(screen.Text(24).find("TOLV.PRN"), std::string::npos) << screen.All();
  tolv.Keys({"Escape"});
  EXPECT_EQ(tolv.WaitForExit(), 0);
}

// Ctrl-C also gives status 0 here, not 128 plus SIGINT as in the signal test below, so at this
// notice it arrives as a key.
TEST_F(SessionEndToEnd, EscAtTheSmallTerminalNoticeEndsTheProgram) {
  for (const char* key : {"Escape", "F10", "C-c"}) {
    TmuxSession tolv({{}, {}, 70, 20});
    tolv.WaitForText("80 x 24");
    tolv.Keys({key});
    EXPECT_EQ(tolv.WaitForExit(), 0) << key;
  }
}

TEST_F(SessionEndToEnd, TerminationSignalsEndWith128PlusTheSignal) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    TmuxSession tolv({});
    tolv.WaitForText("Enter session TITLE >");
    // For example, SIGTERM (15) must end the program with status 143.
    tolv.Signal(signal);
    EXPECT_EQ(tolv.WaitForExit(), 128 + signal);
  }
}

TEST(CommandLine, HelpAndVersionPrintWithoutStartingTheScreen) {
  std::string help;
  {
    // Run through popen with no terminal at all; the help text is read to its end.
    FILE* pipe = popen((std::string(TOLV_BINARY) + " --help").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) help += buffer;
    // pclose answers the raw wait status, so 0 means the program exited with status 0.
    EXPECT_EQ(pclose(pipe), 0);
  }
  EXPECT_NE(help.find("Usage: tolv"), std::string::npos);
  FILE* pipe = popen((std::string(TOLV_BINARY) + " --version").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[256] = {};
  ASSERT_NE(fgets(buffer, sizeof buffer, pipe), nullptr);
  EXPECT_EQ(pclose(pipe), 0);
  // rfind starting at position 0 can only match at the start, so this checks that the first line
  // begins with "tolv ".
  EXPECT_EQ(std::string(buffer).rfind("tolv ", 0), 0u);
}

}  // namespace
}  // namespace tolv::e2e
