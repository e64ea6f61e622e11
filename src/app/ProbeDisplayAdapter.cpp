// ProbeDisplayAdapter: the terminal's own colour answer stands for the display
// adapter.
#include "app/ProbeDisplayAdapter.hpp"

namespace tolv {

std::uint16_t ProbeDisplayAdapter(Console& console) {
  return console.terminal().HasColors() ? kColourDisplayBit : 0;
}

}  // namespace tolv
