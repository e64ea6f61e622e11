// The months reply: rounded to the nearest whole number, halfway to the even
// one, and stored in 16 bits or refused with error 6.
#include "calc/months.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/error.hpp"
#include "support/error_code.hpp"

namespace tolv {
namespace {

using testing::ErrorCodeOf;

TEST(MonthsTest, RepliesRoundToTheNearestEvenOnTies) {
  struct Case {
    std::string reply;
    int months;
  };
  const Case cases[] = {
      {"9", 9},           {"9.5", 10},        {"10.5", 10},         {"-3", -3},    {"-2.5", -2},
      {"-3.5", -4},       {"0.5", 0},         {"0.500001", 1},      {"11.49", 11}, {"32767", 32767},
      {"32767.4", 32767}, {"-32768", -32768}, {"-32768.5", -32768}, {"", 0},       {"abc", 0},
      {"1e1", 10},        {"12 months", 12},
  };
  for (const Case& c : cases) EXPECT_EQ(MonthsFromText(c.reply), c.months) << c.reply;
}

TEST(MonthsTest, OutsideSixteenBitsIsErrorSix) {
  for (const char* reply : {"40000", "32767.5", "32768", "-32768.51", "-32769", "1e300", "-1e10"})
    EXPECT_EQ(ErrorCodeOf([reply] { MonthsFromText(reply); }), kErrOverflow) << reply;
  EXPECT_EQ(ErrorCodeOf([] { MonthsFromText("1e400"); }), kErrOverflow);
  EXPECT_EQ(ErrorCodeOf([] { MonthsFromText("9.5%"); }), kErrTypeMismatch);
}

}  // namespace
}  // namespace tolv
