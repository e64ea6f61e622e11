// IWHITE: one colour change, nothing else; see the header.
#include "screenlib/IWHITE.hpp"

namespace tolv {

void IWHITE(Console& console, std::int16_t /*colorMode*/) { console.SetColors(15, 0); }

}  // namespace tolv
