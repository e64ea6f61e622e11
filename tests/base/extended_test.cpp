// The checked extended arithmetic: one rounding to a 64-bit significand, ties to
// even, and the exception flags turned into the program's errors.
#include "base/extended.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>

#include "base/error.hpp"
#include "support/error_code.hpp"

namespace tolv {
namespace {

using testing::ErrorCodeOf;

TEST(ExtendedTest, RoundsEachOperationToSixtyFourBitsTiesToEven) {
  const Extended ulpOfOne = 0x1p-63L;
  // Exactly half an ulp above 1: the tie goes to the even neighbour, 1.
  EXPECT_EQ(ExtendedAdd(1, 0x1p-64L), 1.0L);
  // Half an ulp above 1 + ulp (odd): the tie goes up to 1 + 2 ulp.
  EXPECT_EQ(ExtendedAdd(1 + ulpOfOne, 0x1p-64L), 1 + 2 * ulpOfOne);
  // A double would have lost 2^-60 here; the extended sum keeps it.
  EXPECT_EQ(ExtendedSubtract(ExtendedAdd(1, 0x1p-60L), 1), 0x1p-60L);
  // (2^32 + 1)^2 = 2^64 + 2^33 + 1 needs 65 bits; the 1 is a below-half remainder.
  EXPECT_EQ(ExtendedMultiply(0x1p32L + 1, 0x1p32L + 1), 0x1p64L + 0x1p33L);
  // 1/3 rounded once: 3 x result differs from 1 by exactly one rounding.
  const Extended third = ExtendedDivide(1, 3);
  EXPECT_EQ(third, 1.0L / 3.0L);
  EXPECT_NE(static_cast<double>(third), third);
}

TEST(ExtendedTest, OverflowAndInvalidAreErrorSixDivisionByZeroIsEleven) {
  const Extended inf = std::numeric_limits<Extended>::infinity();
  EXPECT_EQ(ErrorCodeOf([] { ExtendedMultiply(LDBL_MAX, 2); }), kErrOverflow);
  EXPECT_EQ(ErrorCodeOf([] { ExtendedAdd(LDBL_MAX, LDBL_MAX); }), kErrOverflow);
  EXPECT_EQ(ErrorCodeOf([] { ExtendedSubtract(-LDBL_MAX, LDBL_MAX); }), kErrOverflow);
  EXPECT_EQ(ErrorCodeOf([] { ExtendedDivide(LDBL_MAX, 0.5L); }), kErrOverflow);
  EXPECT_EQ(ErrorCodeOf([] { ExtendedDivide(0, 0); }), kErrOverflow);
  EXPECT_EQ(ErrorCodeOf([inf] { ExtendedSubtract(inf, inf); }), kErrOverflow);
  EXPECT_EQ(ErrorCodeOf([inf] { ExtendedMultiply(inf, 0); }), kErrOverflow);
  EXPECT_EQ(ErrorCodeOf([] { ExtendedDivide(1, 0); }), kErrDivisionByZero);
  EXPECT_EQ(ErrorCodeOf([] { ExtendedDivide(-5, 0); }), kErrDivisionByZero);
  EXPECT_EQ(ErrorCodeOf([] { ExtendedToSingle(1e39L); }), kErrOverflow);
}

TEST(ExtendedTest, UnderflowAndInexactAreNoErrors) {
  EXPECT_EQ(ErrorCodeOf([] { EXPECT_GT(ExtendedDivide(LDBL_MIN, 1e10L), 0.0L); }), 0);
  EXPECT_EQ(ErrorCodeOf([] { EXPECT_EQ(ExtendedMultiply(LDBL_TRUE_MIN, 0.25L), 0.0L); }), 0);
  EXPECT_EQ(ErrorCodeOf([] { ExtendedToSingle(1e-50L); }), 0);
  EXPECT_EQ(ErrorCodeOf([] { ExtendedDivide(2, 3); }), 0);
}

TEST(ExtendedTest, FlagsLeftBehindByEarlierWorkDoNotCount) {
  std::feraiseexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
  EXPECT_EQ(ErrorCodeOf([] { EXPECT_EQ(ExtendedAdd(1, 2), 3.0L); }), 0);
  // And an error leaves nothing behind that fails the next operation.
  EXPECT_EQ(ErrorCodeOf([] { ExtendedDivide(1, 0); }), kErrDivisionByZero);
  EXPECT_EQ(ErrorCodeOf([] { EXPECT_EQ(ExtendedMultiply(2, 3), 6.0L); }), 0);
}

TEST(ExtendedTest, SingleConversionRoundsOnceTiesToEven) {
  EXPECT_EQ(ExtendedToSingle(16777217.0L), 16777216.0f);  // tie, even below
  EXPECT_EQ(ExtendedToSingle(16777219.0L), 16777220.0f);  // tie, even above
  // Just above the tie: a double in between would have rounded it to the tie.
  EXPECT_EQ(ExtendedToSingle(16777217.0L + 0x1p-30L), 16777218.0f);
  EXPECT_EQ(ExtendedToSingle(FLT_MAX), FLT_MAX);
}

TEST(ExtendedTest, CountsConvertExactly) {
  EXPECT_EQ(ExtendedFromCount(INT64_MAX), 0x1p63L - 1);
  EXPECT_EQ(ExtendedFromCount(INT64_MIN), -0x1p63L);
  EXPECT_EQ(ExtendedFromCount(-12345), -12345.0L);
}

TEST(ExtendedTest, RoundToEvenTable) {
  struct Case {
    Extended in, out;
  };
  const Case cases[] = {
      {0.5L, 0},
      {1.5L, 2},
      {2.5L, 2},
      {3.5L, 4},
      {-0.5L, 0},
      {-2.5L, -2},
      {-3.5L, -4},
      {2.4999L, 2},
      {2.5001L, 3},
      {-7.75L, -8},
      {0x1p62L + 0.5L, 0x1p62L},
      {0x1p62L + 1.5L, 0x1p62L + 2},
      {0x1p63L, 0x1p63L},
      {1e30L, 1e30L},
      {0x1p-70L, 0},
      {0.5L - 0x1p-65L, 0},
      {10, 10},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundToEven(c.in), c.out) << static_cast<double>(c.in);
  EXPECT_TRUE(std::isnan(RoundToEven(std::numeric_limits<Extended>::quiet_NaN())));
}

}  // namespace
}  // namespace tolv
