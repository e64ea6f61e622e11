// The percent profit is (numerator / denominator - 1) x 100 with every step in
// extended precision and one rounding to single at the end. The halvings go
// through the real conversions so odd counts round as the figures expect, which
// is not always to the even neighbour.
#include "calc/rate_of_return.hpp"

#include <cfloat>
#include <cmath>

namespace tolv {

Currency CurrencyHalf(Currency x) { return CurrencyFromReal(ExtendedDivide(CurrencyToReal(x), 2)); }

DietzTerms ComputeDietzTerms(const AccountFigures& figures) {
  const Currency halfPurchases = CurrencyHalf(figures.purchases);
  const Currency halfRedemptions = CurrencyHalf(figures.redemptions);
  DietzTerms terms;
  // Each term is summed exactly, so only a term that cannot be held fails: the
  // largest current value with a cent of redemptions and a negative
  // distribution has a numerator that fits, whatever order the sum took.
  terms.numerator =
      CurrencyExactSum({figures.currentValue, halfRedemptions, figures.distributions}, {halfPurchases});
  terms.denominator = CurrencyExactSum({figures.initialBalance, halfPurchases}, {halfRedemptions});
  return terms;
}

float AnnualizedRate(float percentProfit, std::int16_t monthsHeld) {
  // No period to scale: the period's figure stands.
  if (monthsHeld <= 0) return percentProfit;
  const Extended growth = ExtendedAdd(1, ExtendedDivide(percentProfit, 100));
  // A total loss (or worse) stays a total loss; also catches a growth that is
  // not a number, so the result is always a finite figure.
  if (!(growth > 0)) return -100.0f;
  const Extended yearly = std::pow(growth, ExtendedDivide(12, monthsHeld));
  const Extended rate = ExtendedMultiply(ExtendedSubtract(yearly, 1), 100);
  // The growth is at most about 3.4e36 and the power at most 12, so only the
  // final narrowing can overflow; the largest single stands in for it.
  if (rate > FLT_MAX) return FLT_MAX;
  return ExtendedToSingle(rate);
}

void ComputeRateOfReturn(AccountFigures& figures) {
  const DietzTerms terms = ComputeDietzTerms(figures);
  // The denominator is the average capital; with none, or less than none, there
  // is no rate to give, and neither figure exists.
  if (terms.denominator.count <= 0) {
    figures.percentProfit.reset();
    figures.annualized.reset();
    return;
  }
  const Extended a = CurrencyToReal(terms.numerator);
  const Extended b = CurrencyToReal(terms.denominator);
  Extended q = ExtendedDivide(a, b);
  q = ExtendedSubtract(q, 1);
  q = ExtendedMultiply(q, 100);
  const float percentProfit = ExtendedToSingle(q);
  figures.percentProfit = percentProfit;
  figures.annualized = AnnualizedRate(percentProfit, figures.monthsHeld);
}

}  // namespace tolv
