// The raw screen primitives of the field editor: cells written straight into
// the model, and the visible cursor placed and shaped apart from where console
// output continues.
#include "console/console.hpp"

namespace tolv {

void Console::PutCells(std::string_view text, int page, int row, int column, std::uint8_t attribute) {
  // Only page 0 is on the screen; the other pages are never shown.
  if (page < 0 || page > 3 || text.empty() || page != 0) return;
  int index = (row - 1) * kScreenColumns + (column - 1);
  for (char c : text) {
    if (index >= 0 && index < kScreenRows * kScreenColumns)
      image_.cells[static_cast<std::size_t>(index)] = Cell{static_cast<std::uint8_t>(c), attribute};
    ++index;
  }
}

void Console::PlaceCursor(int row, int column, int page) {
  if (page != 0) return;
  // A cell past column 80 is on the next row, as the editor counts its cells.
  int index = (row - 1) * kScreenColumns + (column - 1);
  if (index < 0 || index >= kScreenRows * kScreenColumns) return;
  image_.cursorRow = index / kScreenColumns + 1;
  image_.cursorColumn = index % kScreenColumns + 1;
}

void Console::SetCursorShape(std::uint16_t shape) { image_.cursorShape = shape; }

}  // namespace tolv
