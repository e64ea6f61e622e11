// LTRED: one colour change, nothing else; see the header.
#include "screenlib/LTRED.hpp"

namespace tolv {

void LTRED(Console& console, std::int16_t colorMode) { console.SetColors(colorMode != 0 ? 12 : 7, 0); }

}  // namespace tolv
