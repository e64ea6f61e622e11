/*
 * Turns screen cells into text for assertions and golden files. RowText gives the raw CP437 bytes
 * of a row. ScreenDump converts every cell to UTF-8 and writes one line per row. The attribute
 * functions write each attribute as two uppercase hex digits. Rows and columns run from 1.
 */
#include "support/screen_text.hpp"

#include <cstdio>

#include "console/text/cp437.hpp"
#include "console/text/utf8.hpp"

namespace tolv::testing {

namespace {

// Four bytes hold the two digits and the terminator; %02X pads 0x7 to "07".
std::string Hex(std::uint8_t value) {
  char buffer[4];
  std::snprintf(buffer, sizeof buffer, "%02X", value);
  return buffer;
}

}  // namespace

std::string RowText(const ScreenImage& image, int row, int first, int last) {
  std::string text;
  for (int column = first; column <= last; ++column) text += static_cast<char>(image.At(row, column).ch);
  return text;
}

std::string RowAttributes(const ScreenImage& image, int row) {
  std::string text;
  for (int column = 1; column <= kScreenColumns; ++column) text += Hex(image.At(row, column).attr);
  return text;
}

std::string ScreenDump(const ScreenImage& image) {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column)
      AppendUtf8(out, Cp437ToUnicode(image.At(row, column).ch));
    out += '\n';
  }
  return out;
}

// Each row is written as runs of equal attributes, and a run never crosses into the next row. For
// example, 10 cells of 1F followed by 70 cells of 07 give "1F*10 07*70".
std::string AttributeDump(const ScreenImage& image) {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) {
    int column = 1;
    while (column <= kScreenColumns) {
      std::uint8_t attr = image.At(row, column).attr;
      int run = 1;
      while (column + run <= kScreenColumns && image.At(row, column + run).attr == attr) ++run;
      if (column > 1) out += ' ';
      out += Hex(attr) + "*" + std::to_string(run);
      column += run;
    }
    out += '\n';
  }
  return out;
}

}  // namespace tolv::testing
