// System texts and the two ends of the program.
#include <string>

#include "support/console_fixture.hpp"

namespace tolv::testing {
namespace {

using SystemTextsTest = ConsoleTest;

// The seventh field of LocalTime acts as a fraction of a second that rounds at 50: 9:05:07 with 49
// stays 09:05:07 and with 50 becomes 09:05:08. A carry runs through seconds, minutes and hours, so
// 23:59:59 with 70 wraps to 00:00:00.
TEST_F(SystemTextsTest, TimeIsRoundedToTheNearestSecondWithItsCarries) {
  const std::vector<std::pair<LocalTime, std::string>> cases = {
      {{1994, 3, 5, 12, 30, 59, 60}, "12:31:00"}, {{1994, 3, 5, 23, 59, 59, 70}, "00:00:00"},
      {{1994, 3, 5, 9, 5, 7, 49}, "09:05:07"},    {{1994, 3, 5, 9, 5, 7, 50}, "09:05:08"},
      {{1994, 3, 5, 9, 59, 59, 99}, "10:00:00"},
  };
  for (const auto& [time, text] : cases) {
    clock.now = time;
    EXPECT_EQ(console.TimeText(), text);
  }
}

// Month and day are zero-padded to two digits, the year is written in full, and all three are
// joined by hyphens.
TEST_F(SystemTextsTest, DateIsMonthDayYear) {
  clock.now = {1994, 3, 5, 10, 0, 0, 0};
  EXPECT_EQ(console.DateText(), "03-05-1994");
  clock.now = {2026, 12, 31, 10, 0, 0, 0};
  EXPECT_EQ(console.DateText(), "12-31-2026");
}

// Each case builds its own Console, with the command tail as the fourth argument. Leading blanks
// are dropped and a trailing blank is kept. ASCII letters are upper-cased, and the bytes above 127
// around the t pass through unchanged.
TEST_F(SystemTextsTest, CommandLineTextSkipsLeadingBlanksAndUpperCasesLettersOnly) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"  /b x ", "/B X "}, {"", ""}, {"x/by", "X/BY"}, {"\xe9t\xe9", "\xe9T\xe9"}};
  for (const auto& [tail, text] : cases)
    EXPECT_EQ(Console(terminal, clock, tones, tail).CommandLineText(), text);
}

// EndProgram must leave only by throwing ProgramExit, so reaching FAIL means it returned. The last
// presented frame must still hold the text written before the exit.
TEST_F(SystemTextsTest, EndProgramEndsWithStatusZeroAndKeepsTheScreen) {
  console.screen.SetTextWindow(1, 25);
  console.screen.WriteText("kept");
  try {
    console.EndProgram(channels);
    FAIL() << "EndProgram returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
  EXPECT_EQ(RowText(terminal.LastPresented(), 1, 1, 4), "kept");
}

// Type-ahead and the key typed from onSleep during the single 300 ms pause must both be dropped,
// so only the key given when the console waits ends the report. With the cursor on row 20, the
// report starts on row 21, row 22 is left blank and the prompt is on row 23, in attribute 0x07
// whatever colours were set.
TEST_F(SystemTextsTest, FatalErrorReportWaitsForAFreshKeyAndEndsWith255) {
  console.screen.SetTextWindow(4, 25);
  console.screen.SetColors(14, 1);
  console.screen.MoveCursor(20, 30);
  console.screen.WriteText("x");
  terminal.Type("abc");  // type-ahead, and a key typed during the pause: discarded
  clock.onSleep = [&] { terminal.Type("d"); };
  terminal.TypeWhenWaiting("<Enter>");
  int status = -1;
  try {
    console.ReportFatalError(FatalError(6, "CURRENCY", 0x2A), channels);
  } catch (const ProgramExit& exit) {
    status = exit.status;
  }
  EXPECT_EQ(status, 255);
  // One pause, long enough for the keys typed into it to be seen and dropped.
  EXPECT_EQ(clock.sleeps, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(300)});
  EXPECT_TRUE(terminal.ScriptDone());
  const std::string line = "Error 06 occurred in module CURRENCY at address 002A";
  EXPECT_EQ(Row(21, 1, static_cast<int>(line.size())), line);
  EXPECT_EQ(Row(22), std::string(80, ' '));
  EXPECT_EQ(Row(23, 1, 31), "Hit any key to return to system");
  // Plain colours, whatever was in force.
  EXPECT_EQ(AttributeAt(Screen(), 21, 1), 0x07);
}

// From the bottom row the report scrolls the whole screen, not just the text window from row 4:
// row 1's "top" is erased and "last" rises three rows, from 25 to 22. The error and the prompt
// then take rows 23 and 25.
TEST_F(SystemTextsTest, FatalErrorReportOnTheBottomRowScrollsTheWholeScreen) {
  console.screen.SetTextWindow(4, 25);
  console.screen.PutCells("top", 0, 1, 1, 0x07);
  console.screen.MoveCursor(25, 1);
  console.screen.WriteText("last");
  terminal.TypeWhenWaiting("q");
  EXPECT_THROW(console.ReportFatalError(FatalError(52, "CHANNELS", 0x10), channels), ProgramExit);
  EXPECT_EQ(Row(1, 1, 3), "   ");
  EXPECT_EQ(Row(22, 1, 4), "last");
  EXPECT_EQ(Row(23, 1, 8), "Error 52");
  EXPECT_EQ(Row(24), std::string(80, ' '));
  EXPECT_EQ(Row(25, 1, 8), "Hit any ");
}

// Raise throws a FatalError whose code 5 is kErrOutOfRange. Its module is the upper-cased name of
// the raising unit, and its address is nonzero.
TEST(RaisedErrors, CarryTheUnitNameAndPlace) {
  try {
    Raise(kErrOutOfRange);
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), 5);
    EXPECT_EQ(error.module(), "SYSTEM_TEXTS_TEST");
    EXPECT_GT(error.address(), 0u);
  }
}

}  // namespace
}  // namespace tolv::testing
