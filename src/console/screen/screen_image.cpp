// How a cursor shape of the 8-line PC character cell looks on a terminal, which
// knows only a hidden cursor, a block and an underline. The Terminal shows it.
#include "console/screen/screen_image.hpp"

namespace tolv {

CursorLook LookOfCursorShape(std::uint16_t shape) {
  const int first = shape >> 8;
  const int last = shape & 0xFF;
  // A first line below the last, or outside the cell, leaves nothing to draw.
  if (first > last || first > 7) return CursorLook::kHidden;
  // A cursor starting in the cell's lower half is the insert-style line.
  if (first >= 4) return CursorLook::kUnderline;
  return CursorLook::kBlock;
}

}  // namespace tolv
