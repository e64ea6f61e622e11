// LTYELL: one colour change, nothing else; see the header.
#include "screenlib/LTYELL.hpp"

namespace tolv {

void LTYELL(Console& console, std::int16_t colorMode) { console.SetColors(colorMode != 0 ? 14 : 7, 0); }

}  // namespace tolv
