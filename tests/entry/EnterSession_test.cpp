// The entry screen driven by key scripts over whole program runs: every way
// out, the replies that are not ways out, the conversion of odd replies, and
// what the next pass offers as defaults.
#include <string>

#include "support/session_fixture.hpp"

namespace tolv::testing {
namespace {

constexpr std::int64_t kUnit = 10000;  // counts per money unit

// Fourteen Del keys empty the title field of "Sample Session".
const std::string kClearTitle = "<Del><Del><Del><Del><Del><Del><Del><Del><Del><Del><Del><Del><Del><Del>";

bool EndedWithDone(const ProgramRun& run) {
  return run.ShownRow(22) == std::string(9, ' ') + "done" + std::string(67, ' ') &&
         run.ShownRow(23) == std::string(80, ' ') && run.ShownRow(25) == std::string(80, ' ');
}

// ---- Ways out ---------------------------------------------------------

struct ExitCase {
  const char* name;
  std::string keys;
  int figuresStored;  // money figures replaced before the exit (months: 6)
};

class ExitTest : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitTest, EndsThroughTheOrderlyExitKeepingWhatWasStored) {
  const ExitCase& c = GetParam();
  ProgramRun run;
  run.terminal.Type(c.keys);
  ASSERT_EQ(run.Run(), 0);
  EXPECT_TRUE(EndedWithDone(run)) << "\n" << ScreenDump(run.Shown());
  const AccountFigures& f = run.state.figures;
  // Figures before the exit hold the replies 1 to 5; the rest are untouched.
  const Currency stored[] = {f.initialBalance, f.purchases, f.redemptions, f.distributions, f.currentValue};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(stored[i].count, i < c.figuresStored ? (i + 1) * kUnit : 0) << "figure " << i + 1;
  EXPECT_EQ(f.percentProfit, 0.0f);
}

std::string RepliesThenExit(int replies, const std::string& exitReply) {
  std::string keys = "<Enter>";
  for (int i = 1; i <= replies; ++i) keys += std::to_string(i) + "<Enter>";
  return keys + exitReply + "<Enter>";
}

INSTANTIATE_TEST_SUITE_P(WaysOut, ExitTest,
                         ::testing::Values(ExitCase{"EscEndsTheTitle", "<Esc>", 0},
                                           ExitCase{"F10EndsTheTitle", "<F10>", 0},
                                           ExitCase{"EditedTitleThenEsc", "abc<Esc>", 0},
                                           // The title reply is trimmed first, so blanks around E still exit.
                                           ExitCase{"TitleE", kClearTitle + "E<Enter>", 0},
                                           ExitCase{"TitleBlankEBlank", kClearTitle + " E <Enter>", 0},
                                           ExitCase{"TitleLowerE", kClearTitle + "e<Enter>", 0},
                                           ExitCase{"EAtInitialBalance", RepliesThenExit(0, "E"), 0},
                                           ExitCase{"eAtPurchases", RepliesThenExit(1, "e"), 1},
                                           ExitCase{"EAtRedemptions", RepliesThenExit(2, "E"), 2},
                                           ExitCase{"eAtDistributions", RepliesThenExit(3, "e"), 3},
                                           ExitCase{"EAtCurrentValue", RepliesThenExit(4, "E"), 4},
                                           ExitCase{"eAtMonths", RepliesThenExit(5, "e"), 5},
                                           // Blanks around E are trimmed at the figures too.
                                           ExitCase{"BlankBeforeEAtAFigure", RepliesThenExit(0, " E"), 0},
                                           ExitCase{"BlankAfterEAtAFigure", RepliesThenExit(1, "e "), 1},
                                           // The first character typed replaces the title's default.
                                           ExitCase{"EOverTheTitleDefault", "E<Enter>", 0},
                                           ExitCase{"eOverTheTitleDefault", "e<Enter>", 0}),
                         [](const ::testing::TestParamInfo<ExitCase>& test) {
                           return std::string(test.param.name);
                         });

TEST(EnterSession, ExitAtMonthsComesAfterEveryMoneyFigureIsStored) {
  ProgramRun run;
  run.terminal.Type(RepliesThenExit(5, "e"));
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.state.figures.currentValue.count, 5 * kUnit);
  EXPECT_EQ(run.state.figures.monthsHeld, 0);
  EXPECT_EQ(run.state.figures.title, "Sample Session");
}

struct GoOnCase {
  const char* name;
  std::string keys;
};

class GoOnTest : public ::testing::TestWithParam<GoOnCase> {};

// Keys and replies that look like a way out but are not: the session goes on
// to the first figure's prompt (the title keys) or to the next figure.
TEST_P(GoOnTest, TheEntryGoesOn) {
  const GoOnCase& c = GetParam();
  ProgramRun run;
  run.terminal.Type(c.keys);
  ASSERT_FALSE(run.Run().has_value()) << "the program ended";
  EXPECT_EQ(run.Shown().cursorRow, 10) << "not waiting at the purchases prompt";
  EXPECT_EQ(run.Shown().cursorColumn, 59);
}

INSTANTIATE_TEST_SUITE_P(
    NotWaysOut, GoOnTest,
    ::testing::Values(GoOnCase{"UpEndsTheTitle", "<Up>1<Enter>"},
                      GoOnCase{"DownEndsTheTitle", "<Down>1<Enter>"},
                      GoOnCase{"F1EndsTheTitle", "<F1>1<Enter>"},
                      GoOnCase{"ShiftF10EndsTheTitle", "<S-F10>1<Enter>"},
                      GoOnCase{"EscAndF10AtAFigureAreNoReply", "<Enter><Esc><F10>1<Enter>"},
                      GoOnCase{"TitleWithAnE", "Exit<Enter>1<Enter>"},
                      GoOnCase{"EditingKeyKeepsTheTitleDefault", "<End>E<Enter>1<Enter>"}),
    [](const ::testing::TestParamInfo<GoOnCase>& test) { return std::string(test.param.name); });

TEST(EnterSession, EscAndF10AtAFigurePromptBeepOrVanish) {
  ProgramRun run;
  run.terminal.Type("<Enter><Esc><F10>12<Enter>");
  ASSERT_FALSE(run.Run().has_value());
  EXPECT_EQ(run.state.figures.initialBalance.count, 12 * kUnit);
  EXPECT_EQ(run.terminal.Bells(), 1);  // F10 beeps, Esc is ignored silently
}

// The first character typed replaces the untouched title; an editing key
// first keeps it for editing.
TEST(EnterSession, TheTitleDefaultIsReplacedByTheFirstCharacterOnly) {
  const struct {
    std::string keys;
    const char* title;
  } cases[] = {
      {"Fund A<Enter>", "Fund A"},           {"<End> 2<Enter>", "Sample Session 2"},
      {"<Right>x<Enter>", "Sxmple Session"}, {"<Del><Enter>", "ample Session"},
      {"<Ins>x<Enter>", "xSample Session"},  {"<Enter>", "Sample Session"},
  };
  for (const auto& c : cases) {
    ProgramRun run;
    run.terminal.Type(c.keys);
    ASSERT_FALSE(run.Run().has_value()) << c.keys;
    EXPECT_EQ(run.state.figures.title, c.title) << c.keys;
  }
}

// ---- Replies -------------------------------------------------------------

struct MoneyCase {
  std::string reply;
  std::int64_t count;
};

TEST(EnterSession, MoneyRepliesAreStoredAndShownAsTheFigureUsed) {
  const struct {
    std::string reply;
    std::int64_t count;
    const char* shown;  // columns 62 to 71 of the first figure's row
  } cases[] = {
      {"12,500.50", 125'005'000, "12500.5   "},
      {"1,000", 1000 * kUnit, "1000      "},
      {"1 000", 1000 * kUnit, "1000      "},
      {"1250.5", 12505000, "1250.5    "},
      {"-75", -750000, "-75       "},
      {"1234.56789", 12345679, "1234.5679 "},
      {"0.00006", 1, ".0001     "},
      {"-0", 0, "0         "},
      {"  42", 42 * kUnit, "42        "},
      {"1e3", 1000 * kUnit, "1000      "},
  };
  for (const auto& c : cases) {
    ProgramRun run;
    run.terminal.Type("<Enter>" + c.reply + "<Enter>");
    ASSERT_FALSE(run.Run().has_value()) << c.reply;
    EXPECT_EQ(run.state.figures.initialBalance.count, c.count) << "reply \"" << c.reply << "\"";
    EXPECT_EQ(run.ShownRow(8, 62, 71), c.shown) << "reply \"" << c.reply << "\"";
    EXPECT_EQ(run.ShownRow(25), std::string(80, ' ')) << c.reply;
  }
}

// A reply that is no figure: the beep, the reason on the status row, and the
// same prompt again with the reply to edit; nothing is stored until a reply
// is accepted, and the reason goes with it.
TEST(EnterSession, ARefusedReplyIsAskedAgainWithTheReason) {
  const struct {
    std::string before;  // keys from the first figure's prompt to the refused reply's
    std::string reply;
    int promptRow, replyColumn;
    const char* message;
  } cases[] = {
      {"", "12abc", 8, 62, "12abc is not a number: type digits, a point and commas, like 12,500.50"},
      {"", "$1000", 8, 62, "$1000 is not a number: type digits, a point and commas, like 12,500.50"},
      {"", "1,5", 8, 62, "1,5 is not a number: commas split digits in threes, like 12,500.50"},
      {"", "4000.5%", 8, 62, "4000.5% is not a number: type digits, a point and commas, like 12,500.50"},
      {"", "EE", 8, 62, "EE is not a number: type digits, a point and commas, like 12,500.50"},
      {"", "5e20", 8, 62, "5e20 is out of range: -922,337,203,685,477 to 922,337,203,685,477"},
      {"<Enter><Enter><Enter><Enter><Enter>", "40000", 20, 57,
       "40000 is out of range: months run from -32,768 to 32,767"},
      {"<Enter><Enter><Enter><Enter><Enter>", "x", 20, 57, "x is not a number: type digits, like 9"},
  };
  for (const auto& c : cases) {
    ProgramRun run;
    run.terminal.Type("<Enter>" + c.before + c.reply + "<Enter>");
    ASSERT_FALSE(run.Run().has_value()) << c.reply;
    EXPECT_EQ(run.terminal.Bells(), 1) << c.reply;
    const std::string message = c.message;
    EXPECT_EQ(run.ShownRow(25, 2, 80), message + std::string(79 - message.size(), ' ')) << c.reply;
    // The same prompt, with the reply in the field and the cursor after it.
    const int width = static_cast<int>(c.reply.size());
    EXPECT_EQ(run.Shown().cursorRow, c.promptRow) << c.reply;
    EXPECT_EQ(run.Shown().cursorColumn, c.replyColumn + width) << c.reply;
    EXPECT_EQ(run.ShownRow(c.promptRow, c.replyColumn, c.replyColumn + width), c.reply + " ") << c.reply;
    const AccountFigures& f = run.state.figures;
    EXPECT_EQ(c.promptRow == 8 ? f.initialBalance.count : f.monthsHeld, 0) << "stored: " << c.reply;
  }
}

TEST(EnterSession, TheRefusedReplyIsEditedAndTheReasonGoesWhenOneIsAccepted) {
  ProgramRun run;
  // "12abc" refused; three Backspaces leave 12, taken.
  run.terminal.Type("<Enter>12abc<Enter><Bs><Bs><Bs><Enter>");
  ASSERT_FALSE(run.Run().has_value());
  EXPECT_EQ(run.state.figures.initialBalance.count, 12 * kUnit);
  EXPECT_EQ(run.ShownRow(8, 62, 68), "12     ");
  EXPECT_EQ(run.ShownRow(25), std::string(80, ' '));
  EXPECT_EQ(run.Shown().cursorRow, 10) << "at the purchases prompt";
}

std::string ToMonths(const std::string& reply) {
  return "<Enter><Enter><Enter><Enter><Enter><Enter>" + reply + "<Enter>";
}

TEST(EnterSession, MonthsRoundToTheNearestHalfwayToEven) {
  const std::pair<std::string, std::int16_t> cases[] = {
      {"9.5", 10}, {"10.5", 10}, {"-3", -3}, {"11.5", 12}, {"32767", 32767}, {"-32768", -32768},
  };
  for (const auto& [reply, months] : cases) {
    ProgramRun run;
    run.terminal.Type(ToMonths(reply));
    ASSERT_FALSE(run.Run().has_value()) << reply;  // waits at the output menu
    EXPECT_EQ(run.state.figures.monthsHeld, months) << "reply \"" << reply << "\"";
  }
}

TEST(EnterSession, FiguresThatDoNotFitAreRefusedAndTheSessionGoesOn) {
  for (const std::string reply : {"40000", "32767.5", "-32769", "1e300"}) {
    ProgramRun run;
    // Refused, then the reply emptied and the default taken.
    std::string erase;
    for (std::size_t i = 0; i < reply.size(); ++i) erase += "<Bs>";
    run.terminal.Type(ToMonths(reply) + erase + "<Enter>");
    ASSERT_FALSE(run.Run().has_value()) << reply;  // waits at the output menu
    EXPECT_EQ(run.state.figures.monthsHeld, 9) << reply;
    EXPECT_EQ(run.ShownRow(22, 5, 30), "Percent Profit   =   77.42") << reply;
  }
  ProgramRun money;
  money.terminal.Type("<Enter>922337203685477.6<Enter>");
  ASSERT_FALSE(money.Run().has_value());
  EXPECT_EQ(money.state.figures.initialBalance.count, 0);
  EXPECT_NE(money.ShownRow(25).find("is out of range"), std::string::npos);
}

// What stays on the screen is the figure that is used: a reply typed over the
// default blanks the default's rest; an empty reply takes the default as shown.
TEST(EnterSession, TypingOverTheDefaultShowsOnlyTheReplyThatIsStored) {
  const struct {
    const char* reply;
    const char* shown;  // columns 62 to 66 of the first figure's row
    std::int64_t stored;
  } cases[] = {
      {"5<Enter>", "5    ", 5 * kUnit},
      {"<Enter>", "4000 ", 4000 * kUnit},
      {"123456<Enter>", "12345", 123456 * kUnit},
      {"<Bs>7.5<Enter>", "7.5  ", 75'000},
      // Emptied again, the reply takes the default, and the field says so.
      {"5<Bs><Enter>", "4000 ", 4000 * kUnit},
  };
  for (const auto& c : cases) {
    ProgramRun run;
    run.terminal.Type(std::string("<Enter>") + c.reply);
    ASSERT_FALSE(run.Run().has_value()) << c.reply;
    EXPECT_EQ(run.ShownRow(8, 62, 66), c.shown) << c.reply;
    EXPECT_EQ(run.state.figures.initialBalance.count, c.stored) << c.reply;
  }
}

TEST(EnterSession, DefaultsOfTheNextPassAreThePlainFormsOfTheStoredFigures) {
  ProgramRun run;
  // First pass: 0.25, -75, 0 (offered as its sample next time), 1250.5, 4000,
  // -9; C (continue) at the output menu; then Enter at every prompt of the second.
  run.terminal.Type("<Enter>0.25<Enter>-75<Enter>0<Enter>1250.5<Enter>4000<Enter>-9<Enter>c" + ToMonths(""));
  ASSERT_FALSE(run.Run().has_value());
  EXPECT_EQ(run.ShownRow(8, 62, 65), ".25 ");
  EXPECT_EQ(run.ShownRow(10, 59, 62), "-75 ");
  EXPECT_EQ(run.ShownRow(13, 56, 60), "1250 ");
  EXPECT_EQ(run.ShownRow(16, 53, 59), "1250.5 ");
  EXPECT_EQ(run.ShownRow(18, 56, 60), "4000 ");
  // The months reply of the second pass was Enter: -9 taken again.
  EXPECT_EQ(run.ShownRow(20, 57, 59), "-9 ");
  EXPECT_EQ(run.state.figures.monthsHeld, -9);
  // Enter took the redemptions' sample value this time.
  EXPECT_EQ(run.state.figures.redemptions.count, 1250 * kUnit);
}

TEST(EnterSession, ABlankTitleIsStoredEmptyAndOfferedAsTheSampleNextPass) {
  ProgramRun blank;
  blank.terminal.Type(kClearTitle + "<Enter>");  // then the first figure waits
  ASSERT_FALSE(blank.Run().has_value());
  EXPECT_EQ(blank.state.figures.title, "");

  ProgramRun next;
  // A blank title, the sample figures, C at the output menu; the next
  // pass's title field then waits.
  next.terminal.Type(kClearTitle + AcceptAllDefaults() + "c");
  ASSERT_FALSE(next.Run().has_value());
  EXPECT_EQ(next.ShownRow(6, 26, 70), "Sample Session" + std::string(31, ' '));
  EXPECT_EQ(next.state.figures.title, "Sample Session");
}

}  // namespace
}  // namespace tolv::testing
