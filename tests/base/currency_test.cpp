// Money values: replies read into counts, the real conversions with their one
// rounding each, exact sums with overflow as error 6.
#include "base/currency.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "base/error.hpp"
#include "support/error_code.hpp"

namespace tolv {
namespace {

constexpr std::int64_t kMaxCount = INT64_MAX;
constexpr std::int64_t kMinCount = INT64_MIN;

using testing::ErrorCodeOf;

struct ReplyCase {
  std::string reply;
  std::int64_t count;
};

TEST(CurrencyTest, RepliesBecomeCounts) {
  const ReplyCase cases[] = {
      {"4000", 40'000'000},
      {"1250.5", 12'505'000},
      {"-75", -750'000},
      {"1234.56789", 12'345'679},  // more than four decimals: rounded
      {"0.00004", 0},
      {"0.00006", 1},
      {"-0", 0},
      {".25", 2'500},
      {"1 000", 10'000'000},  // blanks inside the number are skipped
      {"1,000", 10'000},      // the comma ends it
      {"$1000", 0},
      {"", 0},
      // Just below the largest value: accepted as its nearest double.
      {"922337203685477.5", 9'223'372'036'854'775'000},
      {"922337203685474", 9'223'372'036'854'740'000},
      {"-922337203685477", -9'223'372'036'854'770'000},
  };
  for (const ReplyCase& c : cases) EXPECT_EQ(CurrencyFromText(c.reply).count, c.count) << c.reply;
}

TEST(CurrencyTest, RepliesBeyondTheRangeAreErrorSix) {
  // The nearest double of the largest value itself lies above it.
  EXPECT_EQ(ErrorCodeOf([] { CurrencyFromText("922337203685477.5807"); }), kErrOverflow);
  EXPECT_EQ(ErrorCodeOf([] { CurrencyFromText("-922337203685477.5808"); }), kErrOverflow);
  EXPECT_EQ(ErrorCodeOf([] { CurrencyFromText("1e20"); }), kErrOverflow);
  EXPECT_EQ(ErrorCodeOf([] { CurrencyFromText("1e400"); }), kErrOverflow);
  EXPECT_EQ(ErrorCodeOf([] { CurrencyFromText("12.5%"); }), kErrTypeMismatch);
}

TEST(CurrencyTest, FromRealRoundsTheProductOnceThenTiesToEven) {
  // 1/32 x 10000 = 312.5 and 3/32 x 10000 = 937.5 exactly: ties.
  EXPECT_EQ(CurrencyFromReal(1.0L / 32).count, 312);
  EXPECT_EQ(CurrencyFromReal(3.0L / 32).count, 938);
  EXPECT_EQ(CurrencyFromReal(-1.0L / 32).count, -312);
  EXPECT_EQ(CurrencyFromReal(-3.0L / 32).count, -938);
  // Reals whose product with 10000 rounds to exactly 2.5 and 3.5.
  const Extended twoAndHalf = 2.5L / 10000;
  const Extended threeAndHalf = 3.5L / 10000;
  ASSERT_EQ(ExtendedMultiply(twoAndHalf, 10000), 2.5L);
  ASSERT_EQ(ExtendedMultiply(threeAndHalf, 10000), 3.5L);
  EXPECT_EQ(CurrencyFromReal(twoAndHalf).count, 2);
  EXPECT_EQ(CurrencyFromReal(threeAndHalf).count, 4);
  // One extended ulp below 3/32 stays below the tie, 937.5.
  EXPECT_EQ(CurrencyFromReal(3.0L / 32 - 0x1p-67L).count, 937);
  // Just above a tie by less than a double could hold: a double product or a
  // double argument would have made it the tie and gone to 312.
  EXPECT_EQ(CurrencyFromReal(1.0L / 32 + 0x1p-60L).count, 313);
}

TEST(CurrencyTest, FromRealAtTheEndsOfTheRange) {
  // 2^63 - 1 is not reachable through a real near 2^63 / 10000; the edges are
  // the reals whose products round to -2^63 and to 2^63.
  EXPECT_EQ(CurrencyFromReal(-0x1p63L / 10000).count, kMinCount);
  EXPECT_EQ(ErrorCodeOf([] { CurrencyFromReal(0x1p63L / 10000); }), kErrOverflow);
  EXPECT_EQ(CurrencyFromReal(0x1p62L / 10000).count, INT64_C(1) << 62);
  EXPECT_EQ(ErrorCodeOf([] { CurrencyFromReal(-0x1p63L / 10000 * (1 + 0x1p-62L)); }), kErrOverflow);
  EXPECT_EQ(ErrorCodeOf([] { CurrencyFromReal(LDBL_MAX); }), kErrOverflow);
  EXPECT_EQ(ErrorCodeOf([] { CurrencyFromReal(std::numeric_limits<Extended>::infinity()); }), kErrOverflow);
  EXPECT_EQ(ErrorCodeOf([] { CurrencyFromReal(std::numeric_limits<Extended>::quiet_NaN()); }), kErrOverflow);
}

TEST(CurrencyTest, ToRealDividesOnce) {
  EXPECT_EQ(CurrencyToReal(Currency{40'000'000}), 4000.0L);
  EXPECT_EQ(CurrencyToReal(Currency{-750'000}), -75.0L);
  EXPECT_EQ(CurrencyToReal(Currency{1}), 1.0L / 10000);
  EXPECT_EQ(CurrencyToReal(Currency{kMaxCount}), static_cast<Extended>(kMaxCount) / 10000);
  EXPECT_EQ(CurrencyToReal(Currency{kMinCount}), -0x1p63L / 10000);
  // Round trip of every small count.
  for (std::int64_t count = -20'000; count <= 20'000; ++count)
    ASSERT_EQ(CurrencyFromReal(CurrencyToReal(Currency{count})).count, count);
}

struct SumCase {
  std::int64_t a, b, sum, difference;
};

TEST(CurrencyTest, AddAndSubtractAreExact) {
  const SumCase cases[] = {
      {40'000'000, 750'000, 40'750'000, 39'250'000},
      {-1, 1, 0, -2},
      {kMaxCount, 0, kMaxCount, kMaxCount},
      {kMaxCount - 1, 1, kMaxCount, kMaxCount - 2},
      {kMinCount, 0, kMinCount, kMinCount},
      {-1, kMaxCount, kMaxCount - 1, kMinCount},
      {0, kMaxCount, kMaxCount, -kMaxCount},
      {kMinCount, kMaxCount, -1, 0},  // difference checked below: it overflows
  };
  for (const SumCase& c : cases) {
    EXPECT_EQ(CurrencyAdd(Currency{c.a}, Currency{c.b}).count, c.sum) << c.a << " + " << c.b;
    if (c.a != kMinCount || c.b != kMaxCount) {
      EXPECT_EQ(CurrencySubtract(Currency{c.a}, Currency{c.b}).count, c.difference) << c.a << " - " << c.b;
    }
  }
}

TEST(CurrencyTest, SumsBeyondTheRangeAreErrorSixNeverWrapped) {
  EXPECT_EQ(ErrorCodeOf([] { CurrencyAdd(Currency{kMaxCount}, Currency{1}); }), kErrOverflow);
  EXPECT_EQ(ErrorCodeOf([] { CurrencyAdd(Currency{kMinCount}, Currency{-1}); }), kErrOverflow);
  EXPECT_EQ(ErrorCodeOf([] { CurrencyAdd(Currency{kMaxCount / 2 + 1}, Currency{kMaxCount / 2 + 1}); }),
            kErrOverflow);
  EXPECT_EQ(ErrorCodeOf([] { CurrencySubtract(Currency{kMinCount}, Currency{1}); }), kErrOverflow);
  EXPECT_EQ(ErrorCodeOf([] { CurrencySubtract(Currency{0}, Currency{kMinCount}); }), kErrOverflow);
  EXPECT_EQ(ErrorCodeOf([] { CurrencySubtract(Currency{kMaxCount}, Currency{kMinCount}); }), kErrOverflow);
  EXPECT_EQ(ErrorCodeOf([] { CurrencySubtract(Currency{kMinCount}, Currency{kMaxCount}); }), kErrOverflow);
  EXPECT_EQ(ErrorCodeOf([] { CurrencySubtract(Currency{kMaxCount}, Currency{-1}); }), kErrOverflow);
}

TEST(CurrencyTest, IsZeroAndEquality) {
  EXPECT_TRUE(CurrencyIsZero(Currency{}));
  EXPECT_TRUE(CurrencyIsZero(CurrencyFromText("-0")));
  EXPECT_FALSE(CurrencyIsZero(Currency{1}));
  EXPECT_FALSE(CurrencyIsZero(Currency{-1}));
  EXPECT_EQ(Currency{5}, Currency{5});
  EXPECT_NE(Currency{5}, Currency{-5});
}

}  // namespace
}  // namespace tolv
