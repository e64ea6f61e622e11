// The exact decimal value of the numbers the program formats: a money value,
// a 16-bit integer and a single-precision real (its full expansion, never a
// shortened form), and rounding of that value, halves away from zero. Laying
// the digits out through a mask is the number formatting's.
#pragma once

#include <cstdint>
#include <string>

#include "base/currency.hpp"

namespace tolv {

struct ExactDecimal {
  bool negative = false;   // never set for zero (nor for a negative zero real)
  std::string digits;      // the magnitude's digits, without leading zeros; empty for zero
  int fractionDigits = 0;  // how many of the value's digits stand after the point
};

// The money value's exact decimal (four fraction digits).
ExactDecimal ExactDecimalOf(Currency value);
// The integer's exact decimal.
ExactDecimal ExactDecimalOf(std::int16_t value);
// The exact value the real holds; error 6 for an infinity or NaN.
ExactDecimal ExactDecimalOf(float value);

// The digits of |v| x 10^places rounded to a whole number, halves away from
// zero; "0" when that is zero, otherwise without leading zeros.
std::string RoundToPlaces(const ExactDecimal& v, int places);

// |v| rounded to `count` significant digits, halves away from zero: exactly
// `count` digits D with D x 10^exponent the rounded value (D all zeros for zero).
struct SignificantDigits {
  std::string digits;
  int exponent = 0;
};
SignificantDigits RoundToSignificant(const ExactDecimal& v, int count);

}  // namespace tolv
