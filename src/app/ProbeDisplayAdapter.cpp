// ProbeDisplayAdapter: the terminal's own colour answer stands for the display
// adapter.
#include "app/ProbeDisplayAdapter.hpp"

namespace tolv {

std::uint16_t ProbeDisplayAdapter(const ScreenWriter& screen) {
  return screen.ShowsColours() ? kColourDisplayBit : 0;
}

}  // namespace tolv
