// LTMAG: one colour change, nothing else; see the header.
#include "screenlib/LTMAG.hpp"

namespace tolv {

void LTMAG(Console& console, std::int16_t colorMode) { console.SetColors(colorMode != 0 ? 13 : 7, 0); }

}  // namespace tolv
