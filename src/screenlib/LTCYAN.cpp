// LTCYAN: one colour change, nothing else; see the header.
#include "screenlib/LTCYAN.hpp"

namespace tolv {

void LTCYAN(Console& console, std::int16_t colorMode) { console.SetColors(colorMode != 0 ? 11 : 7, 0); }

}  // namespace tolv
