// Replies no one should type: very long lines, control keys, function and Alt
// keys, characters outside ASCII, type marks, numbers beyond every range. Each
// gets its own answer (a beep, nothing, a refusal to edit, the pass again),
// and the frame of the screen stays as drawn.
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
  // Initial balance: 300 letters, of which 255 are taken and 45 beep; no
  // number, so refused with a beep; all erased, Enter takes the default.
  keys.Type(std::string(300, 'z') + "<Enter>");
  for (int i = 0; i < 255; ++i) keys.Type("<Bs>");
  keys.Type("<Enter>");
  // Purchases: keys the line reader ignores or beeps at, around the digits.
  keys.Type("<Esc><Tab><Ctrl+C>1<F1><Up><Alt+x>2");
  keys.Queue(KeyEvent{0, 0xE9, 0});
  keys.Queue(KeyEvent{0, 0x80, 0});
  keys.Type("<Enter>");
  // Redemptions: Backspace past the start of the reply.
  keys.Type("<Bs><Bs>7<Bs><Bs>8<Enter>");
  // Distributions: a hexadecimal reply, and a type mark the number suits.
  keys.Type("&H10<Enter>");
  // Current value and months: a number drowned in text, refused and cut back
  // to the number; a mark that suits.
  keys.Type("77 apples<Enter><Bs><Bs><Bs><Bs><Bs><Bs><Bs><Enter>12%<Enter>");

  ASSERT_FALSE(run.Run().has_value());  // waits at the output menu
  const AccountFigures& f = run.state.figures;
  EXPECT_EQ(f.title, std::string(45, 'T'));
  EXPECT_EQ(f.initialBalance.count, 4000 * kUnit);
  EXPECT_EQ(f.purchases.count, 12 * kUnit);
  EXPECT_EQ(f.redemptions.count, 8 * kUnit);
  EXPECT_EQ(f.distributions.count, 16 * kUnit);
  EXPECT_EQ(f.currentValue.count, 77 * kUnit);
  EXPECT_EQ(f.monthsHeld, 12);
  // The field editor refuses the 15 letters and the accented character past
  // the field; the line reader beeps for 45 letters past 255 and for F1, Up
  // and Alt+X, and ignores Esc, Tab, Ctrl+C and codes above 127 silently;
  // the two refused replies beep once each.
  EXPECT_EQ(keys.Bells(), 16 + 45 + 3 + 2);

  ExpectFrameIntact(run);
  EXPECT_EQ(run.ShownRow(6, 26, 70), std::string(45, 'T'));
  EXPECT_EQ(run.ShownRow(6, 71, 80), std::string(10, ' '));
  // The long reply wrapped from the reply column over the rows below it;
  // once it was taken back, the field shows the default that was used.
  EXPECT_EQ(run.ShownRow(8, 62, 80), "4000" + std::string(15, ' '));
  EXPECT_EQ(run.ShownRow(9), std::string(80, ' '));
  EXPECT_EQ(run.ShownRow(11), std::string(80, ' '));
  EXPECT_EQ(run.ShownRow(10, 7, 58), "Enter total PURCHASES of shares made during period >");
  EXPECT_EQ(run.ShownRow(18, 56, 60), "77   ");
  // The reply typed over the default 1000 shows alone.
  EXPECT_EQ(run.ShownRow(10, 59, 62), "12  ");
  EXPECT_EQ(run.ShownRow(22, 1, 22), "    Percent Profit   =");
}

// Replies that once ended the program: each is refused now, the session kept.
struct RefusedReplyCase {
  const char* name;
  std::string keys;
  const char* reason;
};

class RefusedReplyTest : public ::testing::TestWithParam<RefusedReplyCase> {};

TEST_P(RefusedReplyTest, IsRefusedWithItsReasonAndTheSessionGoesOn) {
  const RefusedReplyCase& c = GetParam();
  ProgramRun run;
  run.terminal.Type(c.keys);
  ASSERT_FALSE(run.Run().has_value()) << "the program ended";
  EXPECT_NE(run.ShownRow(25).find(c.reason), std::string::npos) << ScreenDump(run.Shown());
  ExpectFrameIntact(run);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, RefusedReplyTest,
    ::testing::Values(
        RefusedReplyCase{"NumberBeyondTheRealRange", "<Enter>1e400<Enter>", "1e400 is out of range"},
        RefusedReplyCase{"MoneyBeyondItsRange", "<Enter>" + std::string(200, '9') + "<Enter>",
                         "99999999999... is out of range"},
        // Just past either end of money's range, -2^63 and 2^63 ten-thousandths.
        RefusedReplyCase{"MoneyJustPastItsTop", "<Enter>922337203685477.5807<Enter>", "is out of range"},
        RefusedReplyCase{"MoneyJustPastItsBottom", "<Enter><Enter>-922337203685477.5808<Enter>",
                         "is out of range"},
        RefusedReplyCase{"MarkTheNumberDoesNotSuit", "<Enter>12.5%<Enter>", "12.5% is not a number"},
        RefusedReplyCase{"MonthsBeyond16Bits", "<Enter><Enter><Enter><Enter><Enter><Enter>40000<Enter>",
                         "40000 is out of range: months"}),
    [](const ::testing::TestParamInfo<RefusedReplyCase>& test) { return std::string(test.param.name); });

TEST(BadInput, OverflowingFiguresInTheCalculationStartThePassAgain) {
  // Each figure fits, but current value plus distributions does not: the next
  // pass offers the same figures, with the reason until the first key.
  ProgramRun run;
  run.terminal.Type("<Enter>0<Enter>0<Enter>0<Enter>900000000000000<Enter>900000000000000<Enter><Enter>");
  ASSERT_FALSE(run.Run().has_value()) << "the program ended";
  EXPECT_EQ(run.ShownRow(25, 2, 72),
            "A sum of these figures is beyond the money range: make a figure smaller");
  EXPECT_EQ(run.Shown().cursorRow, 6) << "at the title";
  EXPECT_EQ(run.state.figures.distributions.count, 900000000000000 * kUnit);
  ExpectFrameIntact(run);

  // Its first key takes the reason away; the defaults are the figures typed.
  ProgramRun next;
  next.terminal.Type(
      "<Enter>0<Enter>0<Enter>0<Enter>900000000000000<Enter>900000000000000<Enter><Enter>"
      "<Enter>");
  ASSERT_FALSE(next.Run().has_value());
  EXPECT_EQ(next.ShownRow(25), std::string(80, ' '));
  EXPECT_EQ(next.ShownRow(8, 62, 65), "4000");
  EXPECT_EQ(next.state.figures.distributions.count, 900000000000000 * kUnit);
}

}  // namespace
}  // namespace tolv::testing
