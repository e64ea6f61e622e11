// Golden screens of a session as the user sees them: the first entry screen
// with its sample defaults in colour and in monochrome, the results of the
// sample session, and a second pass offering the figures of the first.
#include <string>

#include "support/golden_screen.hpp"
#include "support/golden_switch.hpp"
#include "support/session_fixture.hpp"

namespace tolv::testing {
namespace {

// A first pass with figures of every kind: a fraction, a zero, a negative one.
const std::string kOwnFigures =
    "<Del><Del><Del><Del><Del><Del><Del><Del><Del><Del><Del><Del><Del><Del>Growth Fund<Enter>"
    "1250.5<Enter>0<Enter>-75<Enter>.25<Enter>10000<Enter>14<Enter>";

TEST(SessionScreens, FirstEntryScreenInColour) {
  ProgramRun run;
  run.terminal.Type("<Enter>");  // the title; the first figure's reply then waits
  ASSERT_FALSE(run.Run().has_value());
  EXPECT_TRUE(MatchesGoldenScreen(run.Shown(), "entry_first_colour"));
}

TEST(SessionScreens, FirstEntryScreenInMonochrome) {
  ProgramRun run({}, /*colours=*/false);
  run.terminal.Type("<Enter>");
  ASSERT_FALSE(run.Run().has_value());
  EXPECT_TRUE(MatchesGoldenScreen(run.Shown(), "entry_first_monochrome"));
}

TEST(SessionScreens, TheSwitchOnAColourTerminalGivesTheMonochromeScreen) {
  ProgramRun switched("x /b", /*colours=*/true), plain({}, /*colours=*/false);
  switched.terminal.Type("<Enter>");
  plain.terminal.Type("<Enter>");
  ASSERT_FALSE(switched.Run().has_value());
  ASSERT_FALSE(plain.Run().has_value());
  EXPECT_EQ(GoldenText(switched.Shown()), GoldenText(plain.Shown()));
}

TEST(SessionScreens, ResultsOfTheSampleSession) {
  ProgramRun run;
  run.terminal.Type(AcceptAllDefaults());  // then the output menu waits for a key
  ASSERT_FALSE(run.Run().has_value());
  EXPECT_EQ(run.ShownRow(22), "    Percent Profit   =   77.42%" + std::string(49, ' '));
  EXPECT_EQ(run.ShownRow(23), "        Annualized   =  114.78%" + std::string(49, ' '));
  EXPECT_TRUE(MatchesGoldenScreen(run.Shown(), "results_sample"));
}

TEST(SessionScreens, SecondPassOffersTheFiguresOfTheFirst) {
  ProgramRun run;
  // Own figures, C (continue) at the output menu, then accept the title and the
  // first five defaults: the months reply waits with every default shown.
  run.terminal.Type(kOwnFigures + "c" + "<Enter><Enter><Enter><Enter><Enter><Enter>");
  ASSERT_FALSE(run.Run().has_value());
  EXPECT_EQ(run.ShownRow(6, 26, 70), "Growth Fund" + std::string(34, ' '));
  EXPECT_EQ(run.ShownRow(8, 62, 67), "1250.5");
  EXPECT_EQ(run.ShownRow(10, 59, 62), "1000");  // stored as zero: the sample again
  EXPECT_EQ(run.ShownRow(13, 56, 58), "-75");
  EXPECT_EQ(run.ShownRow(16, 53, 55), ".25");
  EXPECT_EQ(run.ShownRow(18, 56, 60), "10000");
  EXPECT_EQ(run.ShownRow(20, 57, 58), "14");
  EXPECT_TRUE(MatchesGoldenScreen(run.Shown(), "entry_second_pass"));
}

// Figures of 7, 3, 4, 1 and 6 whole digits, and the largest money figure:
// each comes back whole as the next pass's default.
TEST(SessionScreens, FiguresOfEveryWidthComeBackWhole) {
  const struct {
    const char* reply;
    int row, column;
  } figures[] = {{"1234567", 8, 62}, {"100", 10, 59}, {"1234", 13, 56}, {"5", 16, 53}, {"100000", 18, 56}};
  for (const char* largest : {"", "922337203685477"}) {
    SCOPED_TRACE(largest);
    ProgramRun run;
    std::string keys = "<Enter>";
    for (const auto& figure : figures)
      keys += std::string(*largest != '\0' && figure.row == 8 ? largest : figure.reply) + "<Enter>";
    run.terminal.Type(keys + "12<Enter>c<Enter><Enter><Enter><Enter><Enter><Enter>");
    ASSERT_FALSE(run.Run().has_value());
    for (const auto& figure : figures) {
      const std::string want = *largest != '\0' && figure.row == 8 ? largest : figure.reply;
      EXPECT_EQ(run.ShownRow(figure.row, figure.column, figure.column + static_cast<int>(want.size())),
                want + " ")
          << "row " << figure.row;
    }
  }
}

TEST(GoldenScreenFiles, AChangedScreenFailsWithTheDifferingLines) {
  if (RewritingGoldenFiles()) GTEST_SKIP() << "golden files are being rewritten";
  ProgramRun run;
  run.terminal.Type("<Enter>");
  ASSERT_FALSE(run.Run().has_value());
  ScreenImage changed = run.Shown();
  changed.At(8, 62).ch = '5';
  const ::testing::AssertionResult result = MatchesGoldenScreen(changed, "entry_first_colour");
  ASSERT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("@@ line 8\n-"), std::string::npos) << result.message();
  EXPECT_NE(std::string(result.message()).find("+      Enter INITIAL"), std::string::npos)
      << result.message();
}

}  // namespace
}  // namespace tolv::testing
