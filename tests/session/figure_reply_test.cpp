// Replies at the figure prompts: what is accepted and the figure it gives,
// what is refused and what the user is told, the default and the exit.
#include "session/figure_reply.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tolv {
namespace {

using Outcome = FigureReply::Outcome;

// One money reply that must be accepted, with the count it must give; the count is the value times
// 10,000, so "4000" gives 40,000,000, "12,500.50" gives 125,005,000 and "2E-4" gives 2.
struct MoneyCase {
  std::string reply;
  std::int64_t count;  // ten-thousandths
};

// Every reply here must come back as a value, not a refusal, the default or the exit; between them
// the cases take grouping commas, blanks around and inside, E and D exponents, &H and &O prefixes
// and type marks that suit the value.
TEST(FigureReplyTest, MoneyRepliesAcceptedWithTheFigureUsed) {
  // The last two rows are the edge: 922337203685477.5 times 10,000 is 9,223,372,036,854,775,000,
  // while the refused table expects 922337203685477.6 to be out of range.
  const MoneyCase cases[] = {
      {"4000", 40'000'000},
      {"12,500.50", 125'005'000},
      {"1,000", 10'000'000},
      {"999,999", 9'999'990'000},
      {"1,234,567.8912", 12'345'678'912},
      {"-1,000", -10'000'000},
      {"+75", 750'000},
      {"  6675  ", 66'750'000},  // blanks around
      {"1 000", 10'000'000},     // blanks inside, as before
      {"12, 500", 125'000'000},  // a blank after a comma
      {"1.", 10'000},
      {".5", 5'000},
      {"1e3", 10'000'000},
      {"1.5D2", 1'500'000},
      {"2E-4", 2},
      {"&HFF", 2'550'000},
      {"&o17", 150'000},
      {"4000%", 40'000'000},  // the type marks where the value suits them
      {"4000!", 40'000'000},
      {"12.3456@", 123'456},
      {"922337203685477.5", 9'223'372'036'854'775'000},  // the largest a double carries exactly
      {"-922,337,203,685,477.5", -9'223'372'036'854'775'000},
  };
  for (const MoneyCase& c : cases) {
    const FigureReply answer = ReadFigureReply(c.reply, FigureKind::kMoney);
    // The message is appended so a case that fails shows what the reader said about the reply.
    EXPECT_EQ(answer.outcome, Outcome::kValue) << c.reply << ": " << answer.message;
    EXPECT_EQ(answer.money.count, c.count) << c.reply;
  }
}

// Months are whole, so a fraction must round; the cases expect halves to go to the even neighbour,
// 9.5 to 10 and 10.5 to 10, and the range to end at -32,768 and 32,767.
struct MonthsCase {
  std::string reply;
  int months;
};

TEST(FigureReplyTest, MonthsRepliesAcceptedWithTheFigureUsed) {
  const MonthsCase cases[] = {
      {"9", 9},           {" 12 ", 12}, {"9.5", 10},  {"10.5", 10}, {"-3", -3},  {"32767", 32767},
      {"-32768", -32768}, {"1e1", 10},  {"&H10", 16}, {"12%", 12},  {"1 2", 12},
  };
  for (const MonthsCase& c : cases) {
    const FigureReply answer = ReadFigureReply(c.reply, FigureKind::kMonths);
    EXPECT_EQ(answer.outcome, Outcome::kValue) << c.reply << ": " << answer.message;
    EXPECT_EQ(answer.months, c.months) << c.reply;
  }
}

// A reply that must be refused at the prompt of kind, with the whole message the user is shown.
struct RefusedCase {
  std::string reply;
  FigureKind kind;
  std::string message;
};

// Each expected message is the reply followed by one of five endings: not a number for the kind,
// misused commas (money only), or out of range for the kind; 32767.5 counts as out of range rather
// than not a number because its half rounds to the even 32,768.
TEST(FigureReplyTest, RefusedRepliesSayWhatIsWrongAndWhatIsAccepted) {
  constexpr FigureKind kMoney = FigureKind::kMoney;
  constexpr FigureKind kMonths = FigureKind::kMonths;
  const std::string moneyHint = " is not a number: type digits, a point and commas, like 12,500.50";
  const std::string commaHint = " is not a number: commas split digits in threes, like 12,500.50";
  const std::string monthsHint = " is not a number: type digits, like 9";
  const std::string moneyRange = " is out of range: -922,337,203,685,477 to 922,337,203,685,477";
  const std::string monthsRange = " is out of range: months run from -32,768 to 32,767";
  // The 17-character reply 922337203685477.6 appears in its message as its first eleven characters
  // and "...", the same shortening the long-reply test checks.
  const RefusedCase cases[] = {
      {"12abc", kMoney, "12abc" + moneyHint},
      {"$1000", kMoney, "$1000" + moneyHint},
      {"4000.5%", kMoney, "4000.5%" + moneyHint},  // the mark does not suit the number
      {"abc", kMoney, "abc" + moneyHint},
      {".", kMoney, "." + moneyHint},
      {"-", kMoney, "-" + moneyHint},
      {"1.2.3", kMoney, "1.2.3" + moneyHint},
      {"12e", kMoney, "12e" + moneyHint},
      {"&H", kMoney, "&H" + moneyHint},
      {"&HFG", kMoney, "&HFG" + moneyHint},
      {"EE", kMoney, "EE" + moneyHint},
      {"1.5,000", kMoney, "1.5,000" + commaHint},
      {"1,5", kMoney, "1,5" + commaHint},
      {",100", kMoney, ",100" + commaHint},
      {"1,00,000", kMoney, "1,00,000" + commaHint},
      {"1000,000", kMoney, "1000,000" + commaHint},
      {"1,0000", kMoney, "1,0000" + commaHint},
      {"1,000,", kMoney, "1,000," + commaHint},
      {"1,000.5,0", kMoney, "1,000.5,0" + commaHint},
      {"5e20", kMoney, "5e20" + moneyRange},
      {"1e400", kMoney, "1e400" + moneyRange},
      {"922337203685477.6", kMoney, "92233720368..." + moneyRange},
      {"-5e15", kMoney, "-5e15" + moneyRange},
      {"40000", kMonths, "40000" + monthsRange},
      {"-32769", kMonths, "-32769" + monthsRange},
      {"32767.5", kMonths, "32767.5" + monthsRange},
      {"9.5%", kMonths, "9.5%" + monthsHint},
      {"1,000", kMonths, "1,000" + monthsHint},  // commas only in money
      {"9 months", kMonths, "9 months" + monthsHint},
  };
  for (const RefusedCase& c : cases) {
    const FigureReply answer = ReadFigureReply(c.reply, c.kind);
    EXPECT_EQ(answer.outcome, Outcome::kRefused) << c.reply;
    EXPECT_EQ(answer.message, c.message) << c.reply;
  }
}

// A 200-character reply is refused at both prompts; the message must be at most 79 characters and,
// by rfind at position 0, start with the reply's first eleven characters and three dots.
TEST(FigureReplyTest, AMessageFitsTheStatusRowHoweverLongTheReply) {
  const std::string reply(200, 'x');
  for (const FigureKind kind : {FigureKind::kMoney, FigureKind::kMonths}) {
    const FigureReply answer = ReadFigureReply(reply, kind);
    EXPECT_EQ(answer.outcome, Outcome::kRefused);
    EXPECT_LE(answer.message.size(), 79u) << answer.message;
    EXPECT_EQ(answer.message.rfind("xxxxxxxxxxx...", 0), 0u) << answer.message;
  }
}

// Nothing, or only blanks and tabs, takes the default; a lone E in either case, with blanks or
// tabs around it, is the exit, while "EE" and "12e" in the refused table are not.
TEST(FigureReplyTest, EmptyTakesTheDefaultAndEEnds) {
  for (const FigureKind kind : {FigureKind::kMoney, FigureKind::kMonths}) {
    for (const char* reply : {"", " ", "  \t "})
      EXPECT_EQ(ReadFigureReply(reply, kind).outcome, Outcome::kDefault);
    for (const char* reply : {"E", "e", " E ", "\te  "})
      EXPECT_EQ(ReadFigureReply(reply, kind).outcome, Outcome::kExit) << reply;
  }
}

}  // namespace
}  // namespace tolv
