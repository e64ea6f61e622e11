// The money type: an exact count of ten-thousandths in 64 bits, with exact
// addition and subtraction and the two conversions to and from extended reals.
// Writing a value as text belongs to the number formatting of the console.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "base/extended.hpp"

namespace tolv {

struct Currency {
  std::int64_t count = 0;  // value = count / 10000

  friend bool operator==(const Currency&, const Currency&) = default;
};

inline constexpr std::int64_t kCurrencyScale = 10000;

// The count converted exactly and divided by 10000, rounded once.
Extended CurrencyToReal(Currency value);
// r x 10000 rounded once to extended precision, then to a whole count, halfway
// to the even one; error 6 when the count falls outside 64 bits.
Currency CurrencyFromReal(Extended r);
// The reply's number (the text-to-number conversion), taken as a money value;
// errors 6 and 13 as the conversion or CurrencyFromReal raise them.
Currency CurrencyFromText(std::string_view text);
// a + b exactly; error 6 when the sum leaves the count's range.
Currency CurrencyAdd(Currency a, Currency b);
// a - b exactly; error 6 when the difference leaves the count's range.
Currency CurrencySubtract(Currency a, Currency b);
// The sum of `added` less the sum of `taken`, worked out exactly: error 6 only
// when the result itself leaves the count's range, never for a partial sum.
Currency CurrencyExactSum(std::initializer_list<Currency> added, std::initializer_list<Currency> taken);
// True exactly when the count is 0.
bool CurrencyIsZero(Currency value);

}  // namespace tolv
