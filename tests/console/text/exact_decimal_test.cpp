// Exact decimal values: a single real expands to every digit it holds, and the
// roundings go halves away from zero from that exact value.
#include "console/text/exact_decimal.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <functional>
#include <limits>

#include "base/error.hpp"

namespace tolv {
namespace {

// The value is digits read as a whole number times ten to the minus fractionDigits, with negative
// giving the sign. Zero has an empty digit string.
struct FloatCase {
  float value;
  bool negative;
  const char* digits;
  int fractionDigits;
};

// A negative zero yields a value that is not negative. The 0.1f case shows the single's binary
// value spelled out to 27 fraction digits.
TEST(ExactDecimalTest, SinglesExpandExactly) {
  const FloatCase cases[] = {
      {0.0f, false, "", 0},
      {-0.0f, false, "", 0},
      {1.0f, false, "1", 0},
      {0.5f, false, "5", 1},
      {-0.375f, true, "375", 3},
      {0.1f, false, "100000001490116119384765625", 27},
      {2.675f, false, "2674999952316284179687500", 24},
      {16777216.0f, false, "16777216", 0},
      {FLT_MAX, false, "340282346638528859811704183484516925440", 0},
      {77.4193573f, false, "7741935729980468750", 17},
  };
  for (const FloatCase& c : cases) {
    const ExactDecimal v = ExactDecimalOf(c.value);
    EXPECT_EQ(v.negative, c.negative) << c.value;
    // Trailing zeros of the fraction may differ in count; compare values.
    std::string digits = v.digits;
    int fraction = v.fractionDigits;
    while (fraction > 0 && !digits.empty() && digits.back() == '0') {
      digits.pop_back();
      --fraction;
    }
    std::string expected = c.digits;
    int expectedFraction = c.fractionDigits;
    while (expectedFraction > 0 && !expected.empty() && expected.back() == '0') {
      expected.pop_back();
      --expectedFraction;
    }
    EXPECT_EQ(digits, expected) << c.value;
    EXPECT_EQ(fraction, expectedFraction) << c.value;
  }
  // The smallest subnormal: 2^-149, all 105 significant digits of it.
  const ExactDecimal tiny = ExactDecimalOf(std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(tiny.fractionDigits, 149);
  EXPECT_EQ(tiny.digits.size(), 105u);
  EXPECT_EQ(tiny.digits.substr(0, 10), "1401298464");
}

// Infinities and NaN must throw a FatalError carrying kErrOverflow, and ADD_FAILURE flags any
// value that returns normally.
TEST(ExactDecimalTest, InfinityAndNanAreErrorSix) {
  for (float value : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
    try {
      ExactDecimalOf(value);
      ADD_FAILURE() << value;
    } catch (const FatalError& error) {
      EXPECT_EQ(error.code(), kErrOverflow);
    }
  }
}

// A Currency counts ten-thousandths, so it always has 4 fraction digits. The lowest int64 and
// int16 values must expand to their full magnitude, one beyond the largest positive value.
TEST(ExactDecimalTest, MoneyAndIntegers) {
  const ExactDecimal lowest = ExactDecimalOf(Currency{INT64_MIN});
  EXPECT_TRUE(lowest.negative);
  EXPECT_EQ(lowest.digits, "9223372036854775808");
  EXPECT_EQ(lowest.fractionDigits, 4);
  const ExactDecimal smallest = ExactDecimalOf(std::int16_t{-32768});
  EXPECT_TRUE(smallest.negative);
  EXPECT_EQ(smallest.digits, "32768");
  EXPECT_EQ(ExactDecimalOf(Currency{0}).digits, "");
  EXPECT_FALSE(ExactDecimalOf(Currency{0}).negative);
}

// RoundToPlaces gives the unsigned magnitude times 10^places, rounded. Count 123450 is 12.345,
// which at 2 places is 1234.5 and rounds to "1235"; the negative count gives the same text. Count
// 1 is 0.0001, which at 6 places is "100".
TEST(ExactDecimalTest, RoundToPlacesHalvesAwayFromZero) {
  struct Case {
    std::int64_t count;
    int places;
    const char* scaled;
  };
  const Case cases[] = {
      {123'450, 2, "1235"}, {123'449, 2, "1234"}, {-123'450, 2, "1235"}, {40, 2, "0"},
      {50, 2, "1"},         {5'000, 0, "1"},      {4'999, 0, "0"},       {99'999'950, 2, "1000000"},
      {1, 6, "100"},        {0, 2, "0"},          {12'345, 4, "12345"},  {5, 0, "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RoundToPlaces(ExactDecimalOf(Currency{c.count}), c.places), c.scaled) << c.count;
  // From the exact value of the single, not its short printed form: 2.675f
  // lies below 2.675, 0.125f is an exact half.
  EXPECT_EQ(RoundToPlaces(ExactDecimalOf(2.675f), 2), "267");
  EXPECT_EQ(RoundToPlaces(ExactDecimalOf(0.125f), 2), "13");
  EXPECT_EQ(RoundToPlaces(ExactDecimalOf(-0.125f), 2), "13");
}

// The result stands for digits times 10^exponent. Count 1 is 0.0001, which with 2 digits becomes
// "10" times 10^-5. Count -5000 is -0.5, which becomes "5" times 10^-1, without its sign.
TEST(ExactDecimalTest, RoundToSignificant) {
  struct Case {
    std::int64_t count;
    int digits;
    const char* rounded;
    int exponent;
  };
  const Case cases[] = {
      {1'234'567'890'000, 5, "12346", 4},  // 123456789 -> 12346 x 10^4
      {999'995'000'000, 5, "10000", 4},    // 99999500 rounds up a digit: 10000 x 10^4
      {999'994'000'000, 5, "99999", 3},
      {123'400, 6, "123400", -4},  // fewer digits than asked: zeros after
      {1, 2, "10", -5},
      {-5'000, 1, "5", -1},
  };
  for (const Case& c : cases) {
    const SignificantDigits r = RoundToSignificant(ExactDecimalOf(Currency{c.count}), c.digits);
    EXPECT_EQ(r.digits, c.rounded) << c.count;
    EXPECT_EQ(r.exponent, c.exponent) << c.count;
  }
}

}  // namespace
}  // namespace tolv
