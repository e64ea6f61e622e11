// The screen writer: the text window and its scrolling, the deferred line end
// after column 80 and the fit rule, the raw cells and the visible cursor of
// the field editor, and presenting the model to the terminal.
#include "console/screen_writer.hpp"

#include <algorithm>

#include "base/error.hpp"
#include "console/channels/channels.hpp"

namespace tolv {

ScreenWriter::ScreenWriter(Terminal& terminal) : terminal_(terminal) { SyncVisibleCursor(); }

void ScreenWriter::SetTextWindow(int top, int bottom) {
  if (top < 1 || bottom > kScreenRows || top > bottom) Raise(kErrOutOfRange);
  image_.windowTop = top;
  image_.windowBottom = bottom;
  image_.outputRow = top;
  image_.outputColumn = 1;
  SyncVisibleCursor();
}

void ScreenWriter::ClearWindow() {
  for (int row = image_.windowTop; row <= image_.windowBottom; ++row) BlankRow(row);
  image_.outputRow = image_.windowTop;
  image_.outputColumn = 1;
  SyncVisibleCursor();
}

void ScreenWriter::MoveCursor(int row, int column) {
  bool rowOk = (row >= image_.windowTop && row <= image_.windowBottom) || row == kScreenRows;
  if (!rowOk || column < 1 || column > kScreenColumns) Raise(kErrOutOfRange);
  image_.outputRow = row;
  image_.outputColumn = column;
  SyncVisibleCursor();
}

void ScreenWriter::HideCursor() { image_.cursorShape = kHiddenCursorShape; }

void ScreenWriter::SetColors(int foreground, int background) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15) Raise(kErrOutOfRange);
  // Foregrounds 16 and up are the blinking forms of 0 to 15.
  image_.attribute =
      static_cast<std::uint8_t>(((background & 7) << 4) | (foreground & 15) | (foreground & 16 ? 0x80 : 0));
}

void ScreenWriter::WriteText(std::string_view text) {
  ApplyFitRule(text.size());
  WriteUnfitted(text);
}

void ScreenWriter::WriteLine(std::string_view text) {
  WriteText(text);
  LineAdvance();
  SyncVisibleCursor();
}

void ScreenWriter::WriteUnfitted(std::string_view text) {
  for (char c : text) PutChar(static_cast<std::uint8_t>(c));
  SyncVisibleCursor();
}

void ScreenWriter::TabTo(int column) {
  int target = NormaliseTabColumn(column, kScreenColumns);
  // A pending cursor (column 81) is past every column.
  if (image_.outputColumn > target) LineAdvance();
  while (image_.outputColumn < target) PutChar(' ');
  SyncVisibleCursor();
}

void ScreenWriter::SkipColumns(int count) { TabTo(CursorColumn() + std::max(count, 0)); }

int ScreenWriter::CursorRow() const {
  if (!image_.LineEndPending()) return image_.outputRow;
  return image_.outputRow >= image_.windowBottom ? image_.windowBottom : image_.outputRow + 1;
}

int ScreenWriter::CursorColumn() const { return image_.LineEndPending() ? 1 : image_.outputColumn; }

bool ScreenWriter::ShowsColours() const { return terminal_.HasColors(); }

void ScreenWriter::ShowInputCursor() {
  SyncVisibleCursor();
  image_.cursorShape = kLineCursorShape;
}

void ScreenWriter::TakeWholeScreen() {
  image_.windowTop = 1;
  image_.windowBottom = kScreenRows;
  image_.attribute = 0x07;
}

void ScreenWriter::Present() { terminal_.Present(image_); }

void ScreenWriter::PutCells(std::string_view text, int page, int row, int column, std::uint8_t attribute) {
  // Only page 0 is on the screen; the other pages are never shown.
  if (page != 0 || text.empty()) return;
  int index = (row - 1) * kScreenColumns + (column - 1);
  for (char c : text) {
    if (index >= 0 && index < kScreenRows * kScreenColumns)
      image_.cells[static_cast<std::size_t>(index)] = Cell{static_cast<std::uint8_t>(c), attribute};
    ++index;
  }
}

void ScreenWriter::PlaceCursor(int row, int column, int page) {
  if (page != 0) return;
  // A cell past column 80 is on the next row, as the editor counts its cells.
  int index = (row - 1) * kScreenColumns + (column - 1);
  if (index < 0 || index >= kScreenRows * kScreenColumns) return;
  image_.cursorRow = index / kScreenColumns + 1;
  image_.cursorColumn = index % kScreenColumns + 1;
}

void ScreenWriter::SetCursorShape(std::uint16_t shape) { image_.cursorShape = shape; }

void ScreenWriter::BlankFromCursor(std::size_t count) {
  if (image_.LineEndPending()) return;
  const int last =
      std::min(kScreenColumns,
               image_.outputColumn + static_cast<int>(std::min<std::size_t>(count, kScreenColumns)) - 1);
  for (int column = image_.outputColumn; column <= last; ++column)
    image_.At(image_.outputRow, column) = Cell{' ', image_.attribute};
}

void ScreenWriter::EraseBehindCursor() {
  if (image_.LineEndPending()) {
    image_.outputColumn = kScreenColumns;
  } else if (image_.outputColumn > 1) {
    --image_.outputColumn;
  } else if (image_.outputRow > 1) {
    --image_.outputRow;
    image_.outputColumn = kScreenColumns;
  }
  image_.At(image_.outputRow, image_.outputColumn) = Cell{' ', image_.attribute};
}

// Called from inside a device's operation, which the program is waiting on:
// the status row says what for, in the current colours, and the terminal
// shows it at once.
void ScreenWriter::PresentWaiting(const std::string& text) {
  BlankRow(kScreenRows);
  PutCells(std::string_view(text).substr(0, kScreenColumns - 2), 0, kScreenRows, 2, image_.attribute);
  Present();
}

// ---- private ----------------------------------------------------------

void ScreenWriter::PutChar(std::uint8_t ch) {
  if (image_.LineEndPending()) LineAdvance();
  image_.At(image_.outputRow, image_.outputColumn) = Cell{ch, image_.attribute};
  ++image_.outputColumn;
}

void ScreenWriter::LineAdvance() {
  image_.outputColumn = 1;
  if (image_.outputRow >= image_.windowBottom) {
    // On the bottom row, or on row 25 below the window: the window scrolls.
    ScrollWindowUp();
    image_.outputRow = image_.windowBottom;
  } else {
    ++image_.outputRow;
  }
}

void ScreenWriter::ScrollWindowUp() {
  for (int row = image_.windowTop; row < image_.windowBottom; ++row)
    for (int column = 1; column <= kScreenColumns; ++column)
      image_.At(row, column) = image_.At(row + 1, column);
  BlankRow(image_.windowBottom);
}

void ScreenWriter::BlankRow(int row) {
  for (int column = 1; column <= kScreenColumns; ++column)
    image_.At(row, column) = Cell{' ', image_.attribute};
}

void ScreenWriter::ApplyFitRule(std::size_t length) {
  if (length == 0 || image_.outputColumn == 1) return;
  std::size_t left =
      image_.LineEndPending() ? 0 : static_cast<std::size_t>(kScreenColumns - image_.outputColumn + 1);
  // A text longer than a line always starts in column 1.
  if (length > 255 || length > left) LineAdvance();
}

void ScreenWriter::SyncVisibleCursor() {
  image_.cursorRow = image_.outputRow;
  image_.cursorColumn = std::min(image_.outputColumn, kScreenColumns);
  image_.cursorShape = kHiddenCursorShape;
}

}  // namespace tolv
