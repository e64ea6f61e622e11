// Cursor shapes of the 8-line character cell and how they look on a terminal.
#include "console/screen/screen_image.hpp"

#include <gtest/gtest.h>

namespace tolv {
namespace {

TEST(LookOfCursorShape, FirstAndLastScanLineDecideTheLook) {
  struct Case {
    std::uint16_t shape;
    CursorLook look;
  };
  const Case cases[] = {
      {kLineCursorShape, CursorLook::kUnderline},  // lines 6-7: the usual line cursor
      {kHiddenCursorShape, CursorLook::kHidden},   // first line 22: off the cell
      {0x0007, CursorLook::kBlock},                // the whole cell
      {0x0307, CursorLook::kBlock},                // from the upper half down
      {0x0407, CursorLook::kUnderline},            // the lower half
      {0x0707, CursorLook::kUnderline},            // the last line alone
      {0x0706, CursorLook::kHidden},               // first past the last
      {0x0800, CursorLook::kHidden},               // first past line 7
      {0x2007, CursorLook::kHidden},               // the disable bit of the first-line byte
  };
  for (const Case& c : cases) EXPECT_EQ(LookOfCursorShape(c.shape), c.look) << std::hex << c.shape;
}

}  // namespace
}  // namespace tolv
