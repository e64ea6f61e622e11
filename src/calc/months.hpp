// The months reply of the entry screen turned into the stored 16-bit figure.
// Reading the number is the text-to-number conversion's; this adds the
// rounding and the range check.
#pragma once

#include <cstdint>
#include <string_view>

namespace tolv {

// The reply's number rounded to the nearest whole number (halfway to the even
// one); error 6 when that lies outside -32768..32767, errors 6 and 13 as the
// conversion raises them.
std::int16_t MonthsFromText(std::string_view text);

}  // namespace tolv
