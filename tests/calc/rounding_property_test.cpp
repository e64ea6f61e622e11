// Checks the roundings of the money conversions, the halving and the percent
// profit over many random figures against an independent model: exact rational
// arithmetic on 128-bit integers with an explicit rounding to a 64-bit (or, for
// the final single, 24-bit) significand, ties to even. Any rounding done in the
// wrong place, twice, or in the wrong precision shows as a mismatch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>

#include "base/currency.hpp"
#include "base/error.hpp"
#include "calc/rate_of_return.hpp"

namespace tolv {
namespace {

__extension__ using U128 = unsigned __int128;
__extension__ using I128 = __int128;
constexpr long double kInfinity = std::numeric_limits<long double>::infinity();

// (negative ? -1 : 1) x mantissa x 2^exponent; the mantissa has exactly the
// rounded precision's bits, or is 0 for zero.
struct Model {
  bool negative = false;
  U128 mantissa = 0;
  int exponent = 0;
};

int BitLength(U128 x) {
  int length = 0;
  for (; x != 0; x >>= 1) ++length;
  return length;
}

// num / den x 2^exponent rounded to `bits` significant bits, ties to even.
// Needs den below 2^126 so that the doubled remainder fits.
Model RoundRational(bool negative, U128 num, U128 den, int exponent, int bits) {
  if (num == 0) return {};
  U128 quotient = num / den;
  U128 remainder = num % den;
  while (BitLength(quotient) < bits + 2) {  // long division, one bit at a time
    remainder *= 2;
    quotient = quotient * 2 + (remainder >= den ? 1 : 0);
    if (remainder >= den) remainder -= den;
    --exponent;
  }
  int drop = BitLength(quotient) - bits;
  U128 kept = quotient >> drop;
  const U128 rest = quotient & ((U128{1} << drop) - 1);
  const U128 half = U128{1} << (drop - 1);
  const bool up = rest > half || (rest == half && (remainder != 0 || (kept & 1) != 0));
  if (up && BitLength(++kept) > bits) {
    kept >>= 1;
    ++drop;
  }
  return {negative, kept, exponent + drop};
}

Model ToReal(std::int64_t count) {
  const bool negative = count < 0;
  const U128 magnitude = negative ? static_cast<U128>(-static_cast<I128>(count)) : static_cast<U128>(count);
  return RoundRational(negative, magnitude, 10000, 0, 64);
}

Model Times(const Model& x, unsigned factor) {
  return RoundRational(x.negative, x.mantissa * factor, 1, x.exponent, 64);
}

Model Divide(const Model& a, const Model& b) {
  if (a.mantissa == 0) return {};
  return RoundRational(a.negative != b.negative, a.mantissa << 63, b.mantissa, a.exponent - b.exponent - 63,
                       64);
}

Model MinusOne(const Model& q) {
  if (q.mantissa == 0) return {true, U128{1} << 63, -63};
  const int low = std::min(q.exponent, 0);
  EXPECT_LE(-low, 126);
  EXPECT_LE(q.exponent - low, 63);
  const U128 a = q.mantissa << (q.exponent - low);
  const U128 one = U128{1} << -low;
  if (q.negative) return RoundRational(true, a + one, 1, low, 64);
  if (a == one) return {};
  return a > one ? RoundRational(false, a - one, 1, low, 64) : RoundRational(true, one - a, 1, low, 64);
}

// Rounded to a whole number, ties to even; nullopt outside the 64-bit count range.
std::optional<std::int64_t> ToCount(const Model& x) {
  if (x.mantissa == 0) return 0;
  U128 whole;
  if (x.exponent >= 0) {
    if (x.exponent > 63) return std::nullopt;
    whole = x.mantissa << x.exponent;
  } else if (-x.exponent > 100) {
    whole = 0;
  } else {
    const int drop = -x.exponent;
    whole = x.mantissa >> drop;
    const U128 rest = x.mantissa & ((U128{1} << drop) - 1);
    const U128 half = U128{1} << (drop - 1);
    if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
  }
  const U128 limit = U128{1} << 63;
  if (x.negative ? whole > limit : whole >= limit) return std::nullopt;
  return x.negative ? static_cast<std::int64_t>(U128{0} - whole) : static_cast<std::int64_t>(whole);
}

std::optional<std::int64_t> FromReal(const Model& r) { return ToCount(Times(r, 10000)); }

std::int64_t Half(std::int64_t count) {
  Model half = ToReal(count);
  --half.exponent;
  return *FromReal(half);
}

long double AsExtended(const Model& x) {
  const long double magnitude =
      std::ldexp(static_cast<long double>(static_cast<std::uint64_t>(x.mantissa)), x.exponent);
  return x.negative ? -magnitude : magnitude;
}

Model FromExtended(long double r) {
  if (r == 0) return {};
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(r), &exponent);
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  return {r < 0, mantissa, exponent - 64};
}

float PercentProfit(std::int64_t numerator, std::int64_t denominator) {
  Model q = Divide(ToReal(numerator), ToReal(denominator));
  q = Times(MinusOne(q), 100);
  const Model single = RoundRational(q.negative, q.mantissa, 1, q.exponent, 24);
  const float magnitude =
      std::ldexp(static_cast<float>(static_cast<std::uint32_t>(single.mantissa)), single.exponent);
  return single.negative ? -magnitude : magnitude;
}

// Counts of every size, from a few ten-thousandths to the ends of the range.
class CountSource {
 public:
  explicit CountSource(std::uint64_t seed) : engine_(seed) {}
  std::int64_t Next(int maxBits = 63) {
    const int bits = std::uniform_int_distribution<int>(1, maxBits)(engine_);
    const auto magnitude = static_cast<std::int64_t>(engine_() >> (64 - bits));
    return (engine_() & 1) != 0 ? -magnitude : magnitude;
  }
  std::mt19937_64& Engine() { return engine_; }

 private:
  std::mt19937_64 engine_;
};

TEST(RoundingPropertyTest, ToRealAndHalfMatchTheExactModel) {
  CountSource source(20240611);
  for (int i = 0; i < 4000; ++i) {
    const std::int64_t count = i < 200 ? i - 100 : source.Next();
    ASSERT_EQ(CurrencyToReal(Currency{count}), AsExtended(ToReal(count))) << count;
    ASSERT_EQ(CurrencyHalf(Currency{count}).count, Half(count)) << count;
  }
  EXPECT_EQ(CurrencyHalf(Currency{INT64_MIN}).count, Half(INT64_MIN));
  EXPECT_EQ(CurrencyHalf(Currency{INT64_MAX}).count, Half(INT64_MAX));
}

TEST(RoundingPropertyTest, FromRealMatchesTheExactModel) {
  CountSource source(7);
  std::mt19937_64& engine = source.Engine();
  for (int i = 0; i < 4000; ++i) {
    long double r;
    if (i % 2 == 0) {
      // Any 64-bit significand, from far below a ten-thousandth to beyond the range.
      const std::uint64_t mantissa = engine() | (std::uint64_t{1} << 63);
      const int exponent = std::uniform_int_distribution<int>(-130, -13)(engine);
      r = std::ldexp(static_cast<long double>(mantissa), exponent);
      if (engine() & 1) r = -r;
    } else {
      // Near a tie: the neighbours of (n + 1/2) / 10000.
      const long double tie = (static_cast<long double>(source.Next(60)) + 0.5L) / 10000;
      const int step = static_cast<int>(engine() % 5) - 2;
      r = tie;
      const long double toward = step < 0 ? -kInfinity : kInfinity;
      for (int s = 0; s < std::abs(step); ++s) r = std::nextafter(r, toward);
    }
    const std::optional<std::int64_t> expected = FromReal(FromExtended(r));
    if (expected) {
      ASSERT_EQ(CurrencyFromReal(r).count, *expected) << static_cast<double>(r);
    } else {
      ASSERT_THROW(CurrencyFromReal(r), FatalError) << static_cast<double>(r);
    }
  }
}

TEST(RoundingPropertyTest, PercentProfitMatchesTheExactModel) {
  CountSource source(424242);
  for (int i = 0; i < 3000; ++i) {
    // Everyday amounts for a third of the cases, any size up to 2^58 otherwise
    // (small enough that no sum overflows).
    const int bits = i % 3 == 0 ? 34 : 58;
    AccountFigures figures;
    figures.initialBalance = Currency{source.Next(bits)};
    figures.purchases = Currency{source.Next(bits)};
    figures.redemptions = Currency{source.Next(bits)};
    figures.distributions = Currency{source.Next(bits)};
    figures.currentValue = Currency{source.Next(bits)};
    figures.percentProfit = -1234.5f;
    const std::int64_t halfPurchases = Half(figures.purchases.count);
    const std::int64_t halfRedemptions = Half(figures.redemptions.count);
    const std::int64_t numerator =
        figures.currentValue.count - halfPurchases + halfRedemptions + figures.distributions.count;
    const std::int64_t denominator = figures.initialBalance.count + halfPurchases - halfRedemptions;
    ComputeRateOfReturn(figures);
    const std::optional<float> expected =
        denominator <= 0 ? std::nullopt : std::optional<float>(PercentProfit(numerator, denominator));
    ASSERT_EQ(figures.percentProfit, expected) << numerator << " / " << denominator;
  }
}

// Random figures almost never land near a point where two roundings differ
// from one; these are built to: n / d - 1 is T / 100 exactly, T halfway between
// two singles, so the extended result sits within a few 64-bit ulps of the tie
// and only the right precision at every step picks the right single.
TEST(RoundingPropertyTest, PercentProfitNearSingleTiesMatchesTheExactModel) {
  std::mt19937_64 engine(99);
  for (int i = 0; i < 2000; ++i) {
    const std::int64_t odd = static_cast<std::int64_t>((engine() % (1u << 24)) | (1u << 24) | 1);  // 25 bits
    const int scale = std::uniform_int_distribution<int>(14, 30)(engine);
    const int extra = std::uniform_int_distribution<int>(0, 6)(engine);
    const std::int64_t denominator = std::int64_t{100} << (scale + extra);
    const std::int64_t gain = odd << extra;  // denominator x T / 100, T = odd x 2^-scale
    AccountFigures figures;
    figures.initialBalance = Currency{denominator};
    figures.currentValue = Currency{(engine() & 1) != 0 ? denominator + gain : denominator - gain};
    ComputeRateOfReturn(figures);
    ASSERT_EQ(figures.percentProfit, PercentProfit(figures.currentValue.count, denominator))
        << figures.currentValue.count << " / " << denominator;
  }
}

TEST(RoundingPropertyTest, TheModelAgreesWithKnownFigures) {
  // The model itself, on figures worked out by hand.
  EXPECT_EQ(PercentProfit(68'750'000, 38'750'000), 77.4193573f);
  EXPECT_EQ(PercentProfit(11'000'000, 10'000'000), 10.0f);
  EXPECT_EQ(PercentProfit(0, 1'000'000), -100.0f);
  EXPECT_EQ(Half(31), 15);
  EXPECT_EQ(Half(49), 25);
  EXPECT_EQ(Half(12'501), 6'251);
  EXPECT_EQ(AsExtended(ToReal(40'000'000)), 4000.0L);
}

}  // namespace
}  // namespace tolv
