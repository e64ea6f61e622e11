// The display probe: answers whether the screen shows colours, in the shape of
// an adapter flags word whose bit 7 means a colour display. Deciding the
// colour mode from it is SelectDisplayMode's.
#pragma once

#include <cstdint>

#include "console/screen_writer.hpp"

namespace tolv {

inline constexpr std::uint16_t kColourDisplayBit = 0x80;

// The adapter flags: bit 7 set exactly when the terminal shows colours (a
// terminal without colours, or NO_COLOR set, reports none); no other bit set.
std::uint16_t ProbeDisplayAdapter(const ScreenWriter& screen);

}  // namespace tolv
