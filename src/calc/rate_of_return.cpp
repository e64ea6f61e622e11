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
  // Left to right, as written in the comments of DietzTerms: with no purchases
  // and redemptions the first overflow possible is current value + distributions.
  terms.numerator =
      CurrencyAdd(CurrencyAdd(CurrencySubtract(figures.currentValue, halfPurchases), halfRedemptions),
                  figures.distributions);
  terms.denominator = CurrencyAdd(CurrencySubtract(halfPurchases, halfRedemptions), figures.initialBalance);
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
  if (!CurrencyIsZero(terms.denominator)) {
    const Extended a = CurrencyToReal(terms.numerator);
    const Extended b = CurrencyToReal(terms.denominator);
    Extended q = ExtendedDivide(a, b);
    q = ExtendedSubtract(q, 1);
    q = ExtendedMultiply(q, 100);
    figures.percentProfit = ExtendedToSingle(q);
  }
  figures.annualized = AnnualizedRate(figures.percentProfit, figures.monthsHeld);
}

}  // namespace tolv
