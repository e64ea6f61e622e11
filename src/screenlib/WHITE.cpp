// WHITE: one colour change, nothing else; see the header.
#include "screenlib/WHITE.hpp"

namespace tolv {

void WHITE(Console& console, std::int16_t /*colorMode*/) { console.SetColors(7, 0); }

}  // namespace tolv
