// Numbers as text: through a format mask of digit places ('#'), thousands
// separators (',') and one decimal point, for the three kinds of value the
// program shows; and the plain text form of a stored figure used as a reply's
// default. Writing the text on the screen is WriteFormatted's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/currency.hpp"

namespace tolv {

// The value laid out through the mask: exactly the mask's width when it fits,
// otherwise "%" and the whole number, or "%" and an exponent form when it is
// five or more places too wide. Error 5 for a mask of 25 or more places or of
// any other shape than '#' and ',' places, one optional '.', then '#' places;
// error 6 for a real that is infinite or not a number.
std::string FormatThroughMask(std::string_view mask, Currency value);
std::string FormatThroughMask(std::string_view mask, float value);
std::string FormatThroughMask(std::string_view mask, std::int16_t value);

// A blank (or "-" when negative), then the exact value: the whole digits (none
// below 1, "0" for zero) and, when there is a fraction, "." and its digits
// without trailing zeros.
std::string NumberToText(Currency value);
// A blank (or "-" when negative), then the digits.
std::string NumberToText(std::int16_t value);

}  // namespace tolv
