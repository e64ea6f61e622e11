// The top of the program: the state start-up leaves, the session loop's pass
// from the start screen to the results, the way to the next pass and the way
// out from the results.
#include <cfenv>
#include <optional>
#include <string>

#include "support/session_fixture.hpp"

namespace tolv::testing {
namespace {

TEST(StartUp, SetsTheProgramWideStateAndDecidesTheColourMode) {
  for (const auto& [tail, colours, colorMode] :
       {std::tuple{"", true, -1}, std::tuple{"/b", true, 0}, std::tuple{"", false, 0}}) {
    ProgramRun run(tail, colours);
    ProgramState& state = run.state;
    state.figures.title = "left over";
    state.figures.initialBalance = Currency{5};
    state.figures.monthsHeld = 3;
    state.figures.percentProfit = 1.5f;
    state.replyText = "r";
    state.defaultText = "d";
    state.scanCode = 68;
    state.outputTarget = 3;
    state.formFeedText.clear();
    state.colorMode = 7;

    StartUp(state);

    EXPECT_EQ(state.figures.title, "");
    EXPECT_TRUE(CurrencyIsZero(state.figures.initialBalance));
    EXPECT_EQ(state.figures.monthsHeld, 0);
    EXPECT_EQ(state.figures.percentProfit, 0.0f);
    EXPECT_EQ(state.replyText, "");
    EXPECT_EQ(state.defaultText, "");
    EXPECT_EQ(state.scanCode, 0);
    EXPECT_EQ(state.outputTarget, 0);
    EXPECT_EQ(state.formFeedText, "\f");
    EXPECT_EQ(state.colorMode, colorMode) << "tail \"" << tail << "\"";
  }
}

TEST(SessionLoop, TheResultLinesStandInTheirColumnsInBrightWhite) {
  ProgramRun run;
  run.terminal.Type(AcceptAllDefaults());
  ASSERT_FALSE(run.Run().has_value());
  // "=" in column 22, the number in 24 to 30, "%" in 31.
  EXPECT_EQ(run.ShownRow(22, 5, 31), "Percent Profit   =   77.42%");
  EXPECT_EQ(run.ShownRow(23, 5, 31), "    Annualized   =  114.78%");
  for (int row : {22, 23})
    for (int column : {5, 22, 30, 31})
      EXPECT_EQ(AttributeAt(run.Shown(), row, column), 0x0F) << row << "," << column;
  EXPECT_EQ(run.state.figures.percentProfit, 77.4193573f);
}

TEST(StartUp, PutsTheArithmeticBackToRoundingToNearest) {
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    ProgramRun run;
    StartUp(run.state);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST) << mode;
    // 1/3 rounded to single: to nearest it is just above the third.
    volatile long double third = 1.0L / 3.0L;
    EXPECT_EQ(static_cast<float>(third), 0.333333343f) << mode;
  }
  std::fesetround(FE_TONEAREST);  // whatever the outcome, the next tests start clean
}

// Without an average capital the result fields read n/a and no "%" follows;
// a pass with figures before it leaves nothing of them behind.
TEST(SessionLoop, ResultLinesShowNaWhenThereIsNoAverageCapital) {
  const std::string noCapital = "<Enter>0<Enter>5<Enter>5<Enter>0<Enter>10<Enter>6<Enter>";
  const std::string redeemedMore = "<Enter>0<Enter>1000<Enter>1200<Enter>0<Enter>50<Enter><Enter>";
  for (const std::string& keys : {noCapital, redeemedMore, AcceptAllDefaults() + "c" + noCapital}) {
    ProgramRun run;
    run.terminal.Type(keys);
    ASSERT_FALSE(run.Run().has_value()) << keys;
    EXPECT_EQ(run.ShownRow(22, 5, 32), "Percent Profit   =     n/a  ") << keys;
    EXPECT_EQ(run.ShownRow(23, 5, 32), "    Annualized   =     n/a  ") << keys;
    EXPECT_EQ(run.state.figures.percentProfit, std::nullopt) << keys;
    EXPECT_EQ(run.state.figures.annualized, std::nullopt) << keys;
  }
}

TEST(SessionLoop, TheNextPassStartsOnAClearedScreenWithTheBanner) {
  ProgramRun run;
  run.terminal.Type(AcceptAllDefaults() + "c<Enter>");  // waits at the first figure again
  ASSERT_FALSE(run.Run().has_value());
  EXPECT_EQ(run.ShownRow(1, 3, 13), "Jun 5, 1994");
  EXPECT_EQ(run.ShownRow(8, 62, 65), "4000");
  for (int row : {10, 13, 16, 20, 22, 23})
    EXPECT_EQ(run.ShownRow(row), std::string(80, ' ')) << "row " << row;
}

TEST(SessionLoop, F10AfterTheResultsEndsWithDone) {
  ProgramRun run;
  run.terminal.Type(AcceptAllDefaults() + "<F10>");
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.ShownRow(22), std::string(9, ' ') + "done" + std::string(67, ' '));
  EXPECT_EQ(run.ShownRow(23), std::string(80, ' '));
  EXPECT_EQ(run.ShownRow(25), std::string(80, ' '));
  // The entry screen above stays readable.
  EXPECT_EQ(run.ShownRow(20, 7, 57), "Enter number of MONTHS (period) account was HELD >9");
}

}  // namespace
}  // namespace tolv::testing
