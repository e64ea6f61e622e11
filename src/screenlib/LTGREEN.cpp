// LTGREEN: one colour change, nothing else; see the header.
#include "screenlib/LTGREEN.hpp"

namespace tolv {

void LTGREEN(Console& console, std::int16_t colorMode) { console.SetColors(colorMode != 0 ? 10 : 7, 0); }

}  // namespace tolv
