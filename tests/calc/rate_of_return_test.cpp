// The rate-of-return calculation: the halving table, the simple Dietz terms,
// the percent profit with its one rounding to single, no figure without an
// average capital, and the annualized compound rate.
#include "calc/rate_of_return.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>

#include "base/error.hpp"
#include "support/error_code.hpp"

namespace tolv {
namespace {

using testing::ErrorCodeOf;

Currency Units(std::int64_t whole) { return Currency{whole * kCurrencyScale}; }

// Initial balance, purchases, redemptions, distributions, current value, months.
AccountFigures Figures(std::int64_t initial, std::int64_t purchases, std::int64_t redemptions,
                       std::int64_t distributions, std::int64_t current, std::int16_t months = 12) {
  AccountFigures figures;
  figures.initialBalance = Units(initial);
  figures.purchases = Units(purchases);
  figures.redemptions = Units(redemptions);
  figures.distributions = Units(distributions);
  figures.currentValue = Units(current);
  figures.monthsHeld = months;
  return figures;
}

TEST(RateOfReturnTest, HalvingGoesThroughTheRealConversions) {
  struct Case {
    std::int64_t count, half;
  };
  const Case cases[] = {
      {1, 0},     {3, 2},     {5, 2}, {7, 4},  {31, 15}, {49, 25}, {12'501, 6'251}, {12'500'000, 6'250'000},
      {-31, -15}, {-49, -25}, {0, 0}, {-1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CurrencyHalf(Currency{c.count}).count, c.half) << c.count;
  // The halvings cannot overflow, even at the ends of the range.
  EXPECT_EQ(ErrorCodeOf([] { CurrencyHalf(Currency{INT64_MAX}); }), 0);
  EXPECT_EQ(ErrorCodeOf([] { CurrencyHalf(Currency{INT64_MIN}); }), 0);
  EXPECT_EQ(CurrencyHalf(Currency{INT64_MIN}).count, INT64_MIN / 2);
}

TEST(RateOfReturnTest, SampleSession) {
  AccountFigures figures = Figures(4000, 1000, 1250, 75, 6675, 9);
  const DietzTerms terms = ComputeDietzTerms(figures);
  EXPECT_EQ(terms.numerator, Units(6875));    // 6675 - 500 + 625 + 75
  EXPECT_EQ(terms.denominator, Units(3875));  // 4000 + 500 - 625
  ComputeRateOfReturn(figures);
  EXPECT_EQ(figures.percentProfit, 77.4193573f);
  EXPECT_NEAR(figures.annualized.value(), 114.78, 0.01);
  // The figures themselves are left as they were.
  EXPECT_EQ(figures.currentValue, Units(6675));
}

struct ProfitCase {
  const char* name;
  AccountFigures figures;
  float percentProfit;
};

TEST(RateOfReturnTest, PercentProfitTable) {
  const ProfitCase cases[] = {
      {"plain gain", Figures(1000, 0, 0, 0, 1100), 10.0f},
      {"total loss", Figures(100, 0, 0, 0, 0), -100.0f},
      {"flat market after a purchase", Figures(100, 50, 0, 0, 150), 0.0f},
      {"flat market after a redemption", Figures(100, 0, 50, 0, 50), 0.0f},
      {"distributions count as gain", Figures(1000, 0, 0, 100, 1000), 10.0f},
      {"the smallest capital", Figures(1, 0, 0, 0, 3), 200.0f},
  };
  for (ProfitCase c : cases) {
    ComputeRateOfReturn(c.figures);
    EXPECT_EQ(c.figures.percentProfit, c.percentProfit) << c.name;
  }
}

// With no average capital (the denominator 0 or below) neither figure exists,
// whatever an earlier pass left in the record.
TEST(RateOfReturnTest, NoAverageCapitalGivesNoFigure) {
  const AccountFigures cases[] = {
      Figures(0, 0, 0, 0, 500, 6),     // nothing invested
      Figures(0, 5, 5, 0, 10, 6),      // bought and sold the same amount from nothing
      Figures(0, 1000, 1200, 0, 50),   // redeemed more than was put in: -100
      Figures(-1000, 0, 0, 0, 500),    // a negative start
      Figures(-1000, 0, 0, 0, -1100),  // negative both: the quotient alone would look like a gain
      Figures(0, 100, 100, 0, 7, 0),   // purchases and redemptions cancel; no period either
  };
  for (AccountFigures figures : cases) {
    figures.percentProfit = 77.42f;
    figures.annualized = 214.78f;
    ComputeRateOfReturn(figures);
    EXPECT_EQ(figures.percentProfit, std::nullopt) << ComputeDietzTerms(figures).denominator.count;
    EXPECT_EQ(figures.annualized, std::nullopt) << ComputeDietzTerms(figures).denominator.count;
  }
  // A later pass with capital has its figures again.
  AccountFigures figures = Figures(0, 5, 5, 0, 10, 6);
  ComputeRateOfReturn(figures);
  figures.initialBalance = Units(1000);
  figures.currentValue = Units(1210);
  ComputeRateOfReturn(figures);
  EXPECT_EQ(figures.percentProfit, 21.0f);
  ASSERT_TRUE(figures.annualized.has_value());
  EXPECT_FLOAT_EQ(*figures.annualized, 46.41f);  // 1.21^2 - 1
}

TEST(RateOfReturnTest, TermsAreSummedExactly) {
  // Largest current value, 0.02 redeemed (half of it back) and -0.02 received:
  // current value + 0.01 leaves the range, the numerator itself does not.
  AccountFigures figures = Figures(100, 0, 0, 0, 0);
  figures.currentValue = Currency{INT64_MAX};
  figures.redemptions = Currency{200};
  figures.distributions = Currency{-200};
  DietzTerms terms{};
  EXPECT_EQ(ErrorCodeOf([&] { terms = ComputeDietzTerms(figures); }), 0);
  EXPECT_EQ(terms.numerator.count, INT64_MAX - 100);
  EXPECT_EQ(terms.denominator.count, 1'000'000 - 100);
  EXPECT_EQ(ErrorCodeOf([&] { ComputeRateOfReturn(figures); }), 0);
  EXPECT_TRUE(figures.percentProfit.has_value());
}

TEST(RateOfReturnTest, MoneyOverflowIsErrorSix) {
  // Each accepted on its own, their sum is not.
  AccountFigures figures = Figures(1, 0, 0, 0, 0);
  figures.currentValue = Currency{INT64_MAX - 5};
  figures.distributions = Currency{10};
  EXPECT_EQ(ErrorCodeOf([&] { ComputeRateOfReturn(figures); }), kErrOverflow);
  // The denominator: a large initial balance plus half the purchases.
  AccountFigures large = Figures(0, 0, 0, 0, 1);
  large.initialBalance = Currency{INT64_MAX - 5};
  large.purchases = Currency{100};
  EXPECT_EQ(ErrorCodeOf([&] { ComputeRateOfReturn(large); }), kErrOverflow);
}

TEST(RateOfReturnTest, ExtremeQuotientsStillFitASingle) {
  AccountFigures figures;
  figures.initialBalance = Currency{1};
  figures.currentValue = Currency{INT64_MAX};
  ComputeRateOfReturn(figures);
  EXPECT_NEAR(figures.percentProfit.value(), 9.223372e20f, 1e15f);
  figures.currentValue = Currency{INT64_MIN};
  ComputeRateOfReturn(figures);
  EXPECT_NEAR(figures.percentProfit.value(), -9.223372e20f, 1e15f);
}

struct AnnualCase {
  float percentProfit;
  std::int16_t months;
};

TEST(RateOfReturnTest, AnnualizedIsTheCompoundRate) {
  const AnnualCase cases[] = {{77.4193573f, 9}, {10.0f, 6},    {10.0f, 24},  {-50.0f, 3},
                              {250.0f, 1},      {3.0f, 32767}, {-99.99f, 1}, {19.512196f, 18}};
  for (const AnnualCase& c : cases) {
    const double growth = 1.0 + c.percentProfit / 100.0;
    const double expected = (std::pow(growth, 12.0 / c.months) - 1.0) * 100.0;
    EXPECT_NEAR(AnnualizedRate(c.percentProfit, c.months), expected, std::fabs(expected) * 1e-6 + 1e-6)
        << c.percentProfit << " over " << c.months;
  }
  // A twelve-month period is its own annual rate.
  EXPECT_FLOAT_EQ(AnnualizedRate(12.34f, 12), 12.34f);
}

TEST(RateOfReturnTest, AnnualizedEdgeCasesNeverFail) {
  // No period: the period's figure unchanged.
  EXPECT_EQ(AnnualizedRate(12.5f, 0), 12.5f);
  EXPECT_EQ(AnnualizedRate(-7.25f, -5), -7.25f);
  EXPECT_EQ(AnnualizedRate(-7.25f, INT16_MIN), -7.25f);
  // A total loss or worse stays a total loss.
  EXPECT_EQ(AnnualizedRate(-100.0f, 9), -100.0f);
  EXPECT_EQ(AnnualizedRate(-150.0f, 9), -100.0f);
  EXPECT_EQ(AnnualizedRate(-FLT_MAX, 1), -100.0f);
  // Too large for a single: clamped to the largest one.
  EXPECT_EQ(AnnualizedRate(FLT_MAX, 1), FLT_MAX);
  EXPECT_EQ(AnnualizedRate(9.2e20f, 1), FLT_MAX);
  EXPECT_EQ(AnnualizedRate(1e10f, 2), FLT_MAX);
  // A long period shrinks even a huge gain to a finite rate.
  const float slow = AnnualizedRate(FLT_MAX, 32767);
  EXPECT_TRUE(std::isfinite(slow));
  EXPECT_GT(slow, 0.0f);
  EXPECT_LT(slow, FLT_MAX);
}

}  // namespace
}  // namespace tolv
