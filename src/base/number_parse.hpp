// Text to number: reads the number at the start of a reply, as typed at the
// entry screen, into a double. Money and months conversions build on it; what
// the number means is theirs.
#pragma once

#include <string_view>

namespace tolv {

// The number at the start of `text` (0 when there is none), correctly rounded to
// a double. Error 6 for a number beyond the double range (or a hexadecimal or
// octal one beyond 32 bits), error 13 for a type mark the number does not suit.
double TextToNumber(std::string_view text);

}  // namespace tolv
