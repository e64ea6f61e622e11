// The rate-of-return calculation: the period's percent profit by the simple
// Dietz method (purchases and redemptions counted as made half-way through the
// period) and the compound annual rate derived from it. Works on the session
// record only; showing and printing the results is left to the screens.
#pragma once

#include <cstdint>

#include "base/currency.hpp"
#include "calc/account_figures.hpp"

namespace tolv {

// Numerator and denominator of the percent profit, as money.
struct DietzTerms {
  Currency numerator;    // current value - half purchases + half redemptions + distributions
  Currency denominator;  // initial balance + half purchases - half redemptions
};

// Half of x, through the real conversions: CurrencyFromReal(CurrencyToReal(x) / 2).
Currency CurrencyHalf(Currency x);
// The two money terms of the figures, each summed exactly; error 6 when a term
// leaves the money range.
DietzTerms ComputeDietzTerms(const AccountFigures& figures);
// The compound annual rate, in percent, of a period of `monthsHeld` months that
// earned `percentProfit`; never fails (see the .cpp for the cases).
float AnnualizedRate(float percentProfit, std::int16_t monthsHeld);
// Sets percentProfit and annualized, or makes both no figure when the
// denominator (the average capital) is zero or negative; error 6 when a money
// term overflows.
void ComputeRateOfReturn(AccountFigures& figures);

}  // namespace tolv
