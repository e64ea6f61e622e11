// Money arithmetic. Sums and differences are integer operations on the counts
// with an overflow check; the real conversions go through the checked extended
// operations so each rounding happens exactly once, where the figures expect it.
#include "base/currency.hpp"

#include "base/error.hpp"
#include "base/number_parse.hpp"

namespace tolv {

namespace {

// The count's range as reals: [-2^63, 2^63).
constexpr Extended kCountLimit = 0x1p63L;

// Wide enough for a sum of a few counts: each term adds at most one bit.
__extension__ typedef __int128 WideCount;

}  // namespace

Extended CurrencyToReal(Currency value) {
  return ExtendedDivide(ExtendedFromCount(value.count), static_cast<Extended>(kCurrencyScale));
}

Currency CurrencyFromReal(Extended r) {
  const Extended whole = RoundToEven(ExtendedMultiply(r, static_cast<Extended>(kCurrencyScale)));
  // Written so that NaN and the infinities fail too.
  if (!(whole >= -kCountLimit && whole < kCountLimit)) Raise(kErrOverflow);
  return Currency{static_cast<std::int64_t>(whole)};
}

Currency CurrencyFromText(std::string_view text) { return CurrencyFromReal(TextToNumber(text)); }

Currency CurrencyAdd(Currency a, Currency b) {
  Currency sum;
  if (__builtin_add_overflow(a.count, b.count, &sum.count)) Raise(kErrOverflow);
  return sum;
}

Currency CurrencySubtract(Currency a, Currency b) {
  Currency difference;
  if (__builtin_sub_overflow(a.count, b.count, &difference.count)) Raise(kErrOverflow);
  return difference;
}

Currency CurrencyExactSum(std::initializer_list<Currency> added, std::initializer_list<Currency> taken) {
  WideCount sum = 0;
  for (Currency term : added) sum += term.count;
  for (Currency term : taken) sum -= term.count;
  if (sum < INT64_MIN || sum > INT64_MAX) Raise(kErrOverflow);
  return Currency{static_cast<std::int64_t>(sum)};
}

bool CurrencyIsZero(Currency value) { return value.count == 0; }

}  // namespace tolv
