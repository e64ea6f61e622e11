// Reading the cell model as a user sees it: a row's characters (CP437 bytes),
// a row's attributes, and a whole-screen dump for golden files.
#pragma once

#include <cstdint>
#include <string>

#include "console/screen/screen_image.hpp"

namespace tolv::testing {

// Characters of `row` from `first` to `last` (1-based, inclusive).
std::string RowText(const ScreenImage& image, int row, int first = 1, int last = kScreenColumns);
// Attribute of every cell of `row`, two hex digits each.
std::string RowAttributes(const ScreenImage& image, int row);
// Attribute of one cell.
inline std::uint8_t AttributeAt(const ScreenImage& image, int row, int column) {
  return image.At(row, column).attr;
}
// 25 lines of text in UTF-8, trailing blanks kept.
std::string ScreenDump(const ScreenImage& image);
// 25 lines of 80 hex attribute pairs compressed as runs "attr*count".
std::string AttributeDump(const ScreenImage& image);

}  // namespace tolv::testing
