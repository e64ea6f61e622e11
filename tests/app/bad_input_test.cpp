// Replies no one should type: very long lines, control keys, function and Alt
// keys, characters outside ASCII, type marks, numbers beyond every range. Each
// gets its own answer (a beep, nothing, a zero, a fatal error), and the frame
// of the screen stays as drawn.
#include <string>

#include "support/session_fixture.hpp"

namespace tolv::testing {
namespace {

constexpr std::int64_t kUnit = 10000;

const std::string kRule = " " + std::string(78, static_cast<char>(196)) + " ";

void ExpectFrameIntact(const ProgramRun& run) {
  EXPECT_EQ(run.ShownRow(1, 1, 14), "  Jun 5, 1994 ");
  EXPECT_EQ(run.ShownRow(1, 70, 80), " Ver. 1.1  ");
  EXPECT_EQ(run.ShownRow(2), kRule);
  EXPECT_EQ(run.ShownRow(24), kRule);
  EXPECT_EQ(run.ShownRow(3, 1, 12), "    VARNOLIQ");
}

TEST(BadInput, HostileKeysEverywhereGetTheirUsualAnswersAndLeaveASoundScreen) {
  ProgramRun run;
  ReportAnsweringTerminal& keys = run.terminal;
  // One key at a time, so every refusal of the field editor is heard.
  keys.TypeOneAtATime();
  // Title: typing far past the field's end, a Tab, a character outside ASCII;
  // Alt+X (a key without a character) ends the field.
  keys.Type(std::string(60, 'T') + "<Tab>");
  keys.Queue(KeyEvent{0, 0xE9, 0});
  keys.Type("<Alt+x>");
  // Initial balance: 300 letters, of which 255 are taken and 45 beep; no number.
  keys.Type(std::string(300, 'z') + "<Enter>");
  // Purchases: keys the line reader ignores or beeps at, around the digits.
  keys.Type("<Esc><Tab><Ctrl+C>1<F1><Up><Alt+x>2");
  keys.Queue(KeyEvent{0, 0xE9, 0});
  keys.Queue(KeyEvent{0, 0x80, 0});
  keys.Type("<Enter>");
  // Redemptions: Backspace past the start of the reply.
  keys.Type("<Bs><Bs>7<Bs><Bs>8<Enter>");
  // Distributions: a hexadecimal reply, and a type mark the number suits.
  keys.Type("&H10<Enter>");
  // Current value and months: a number drowned in text, a mark that suits.
  keys.Type("77 apples<Enter>12%<Enter>");

  ASSERT_FALSE(run.Run().has_value());  // waits at the output menu
  const AccountFigures& f = run.state.figures;
  EXPECT_EQ(f.title, std::string(45, 'T'));
  EXPECT_EQ(f.initialBalance.count, 0);
  EXPECT_EQ(f.purchases.count, 12 * kUnit);
  EXPECT_EQ(f.redemptions.count, 8 * kUnit);
  EXPECT_EQ(f.distributions.count, 16 * kUnit);
  EXPECT_EQ(f.currentValue.count, 77 * kUnit);
  EXPECT_EQ(f.monthsHeld, 12);
  // The field editor refuses the 15 letters and the accented character past
  // the field; the line reader beeps for 45 letters past 255 and for F1, Up
  // and Alt+X, and ignores Esc, Tab, Ctrl+C and codes above 127 silently.
  EXPECT_EQ(keys.Bells(), 16 + 45 + 3);

  ExpectFrameIntact(run);
  EXPECT_EQ(run.ShownRow(6, 26, 70), std::string(45, 'T'));
  EXPECT_EQ(run.ShownRow(6, 71, 80), std::string(10, ' '));
  // The long reply wrapped from the reply column over the rows below it; the
  // later prompts were written over it where they stand.
  EXPECT_EQ(run.ShownRow(8, 62, 80), std::string(19, 'z'));
  EXPECT_EQ(run.ShownRow(11, 1, 76), std::string(76, 'z'));
  EXPECT_EQ(run.ShownRow(10, 7, 58), "Enter total PURCHASES of shares made during period >");
  // The reply typed over the default 1000 shows alone.
  EXPECT_EQ(run.ShownRow(10, 59, 62), "12  ");
  EXPECT_EQ(run.ShownRow(22, 1, 22), "    Percent Profit   =");
}

struct FatalReplyCase {
  const char* name;
  std::string keys;
  const char* errorLine;
};

class FatalReplyTest : public ::testing::TestWithParam<FatalReplyCase> {};

TEST_P(FatalReplyTest, EndsWithTheFatalErrorReportAndStatus255) {
  const FatalReplyCase& c = GetParam();
  ProgramRun run;
  run.terminal.Type(c.keys);
  EXPECT_EQ(run.Run(), 255);
  const std::string screen = ScreenDump(run.Shown());
  EXPECT_NE(screen.find(c.errorLine), std::string::npos) << screen;
  EXPECT_NE(screen.find("Hit any key to return to system"), std::string::npos) << screen;
}

INSTANTIATE_TEST_SUITE_P(
    Replies, FatalReplyTest,
    ::testing::Values(
        FatalReplyCase{"NumberBeyondTheRealRange", "<Enter>1e400<Enter>", "Error 06 occurred"},
        FatalReplyCase{"MoneyBeyondItsRange", "<Enter>" + std::string(200, '9') + "<Enter>",
                       "Error 06 occurred"},
        // Just past either end of money's range, -2^63 and 2^63 ten-thousandths.
        FatalReplyCase{"MoneyJustPastItsTop", "<Enter>922337203685477.5807<Enter>", "Error 06 occurred"},
        FatalReplyCase{"MoneyJustPastItsBottom", "<Enter><Enter>-922337203685477.5808<Enter>",
                       "Error 06 occurred"},
        FatalReplyCase{"MarkTheNumberDoesNotSuit", "<Enter>12.5%<Enter>", "Error 13 occurred"},
        FatalReplyCase{"MonthsBeyond16Bits", "<Enter><Enter><Enter><Enter><Enter><Enter>40000<Enter>",
                       "Error 06 occurred"}),
    [](const ::testing::TestParamInfo<FatalReplyCase>& test) { return std::string(test.param.name); });

TEST(BadInput, OverflowingFiguresInTheCalculationEndWithError6) {
  // Each figure fits, but current value plus distributions does not.
  ProgramRun run;
  run.terminal.Type("<Enter>0<Enter>0<Enter>0<Enter>900000000000000<Enter>900000000000000<Enter><Enter>");
  EXPECT_EQ(run.Run(), 255);
  EXPECT_NE(ScreenDump(run.Shown()).find("Error 06 occurred"), std::string::npos);
}

}  // namespace
}  // namespace tolv::testing
