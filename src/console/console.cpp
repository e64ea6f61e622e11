// The console's screen: the cell model, the text window and its scrolling, the
// deferred wrap after column 80 and the fit rule. Keyboard input, the raw
// primitives and the ending live in their own units of the same class.
#include "console/console.hpp"

#include <algorithm>

namespace tolv {

Console::Console(Terminal& terminal, Clock& clock, Tones& tones, ChannelDevices& devices,
                 std::string commandLine)
    : terminal_(terminal),
      clock_(clock),
      commandLine_(std::move(commandLine)),
      channels_(devices),
      tones_(tones) {
  SyncVisibleCursor();
}

void Console::SetTextWindow(int top, int bottom) {
  if (top < 1 || bottom > kScreenRows || top > bottom) Raise(kErrOutOfRange);
  windowTop_ = top;
  windowBottom_ = bottom;
  row_ = top;
  column_ = 1;
  SyncVisibleCursor();
}

void Console::ClearWindow() {
  for (int row = windowTop_; row <= windowBottom_; ++row) BlankRow(row);
  row_ = windowTop_;
  column_ = 1;
  SyncVisibleCursor();
}

void Console::MoveCursor(int row, int column) {
  bool rowOk = (row >= windowTop_ && row <= windowBottom_) || row == kScreenRows;
  if (!rowOk || column < 1 || column > kScreenColumns) Raise(kErrOutOfRange);
  row_ = row;
  column_ = column;
  SyncVisibleCursor();
}

void Console::HideCursor() { image_.cursorShape = kHiddenCursorShape; }

void Console::SetColors(int foreground, int background) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15) Raise(kErrOutOfRange);
  // Foregrounds 16 and up are the blinking forms of 0 to 15.
  attribute_ =
      static_cast<std::uint8_t>(((background & 7) << 4) | (foreground & 15) | (foreground & 16 ? 0x80 : 0));
}

void Console::WriteText(std::string_view text) {
  ApplyFitRule(text.size());
  WriteUnfitted(text);
}

void Console::WriteLine(std::string_view text) {
  WriteText(text);
  LineAdvance();
  SyncVisibleCursor();
}

void Console::WriteUnfitted(std::string_view text) {
  for (char c : text) PutChar(static_cast<std::uint8_t>(c));
  SyncVisibleCursor();
}

void Console::TabTo(int column) {
  int target = NormaliseTabColumn(column, kScreenColumns);
  // A pending cursor (column 81) is past every column.
  if (column_ > target) LineAdvance();
  while (column_ < target) PutChar(' ');
  SyncVisibleCursor();
}

void Console::SkipColumns(int count) { TabTo(CursorColumn() + std::max(count, 0)); }

int Console::CursorRow() const {
  if (!CursorPending()) return row_;
  return row_ >= windowBottom_ ? windowBottom_ : row_ + 1;
}

int Console::CursorColumn() const { return CursorPending() ? 1 : column_; }

void Console::Present() { terminal_.Present(image_); }

// ---- private ----------------------------------------------------------

void Console::PutChar(std::uint8_t ch) {
  if (CursorPending()) LineAdvance();
  image_.At(row_, column_) = Cell{ch, attribute_};
  ++column_;
}

void Console::LineAdvance() {
  column_ = 1;
  if (row_ >= windowBottom_) {
    // On the bottom row, or on row 25 below the window: the window scrolls.
    ScrollWindowUp();
    row_ = windowBottom_;
  } else {
    ++row_;
  }
}

void Console::ScrollWindowUp() {
  for (int row = windowTop_; row < windowBottom_; ++row)
    for (int column = 1; column <= kScreenColumns; ++column)
      image_.At(row, column) = image_.At(row + 1, column);
  BlankRow(windowBottom_);
}

void Console::BlankRow(int row) {
  for (int column = 1; column <= kScreenColumns; ++column) image_.At(row, column) = Cell{' ', attribute_};
}

void Console::ApplyFitRule(std::size_t length) {
  if (length == 0 || column_ == 1) return;
  std::size_t left = CursorPending() ? 0 : static_cast<std::size_t>(kScreenColumns - column_ + 1);
  // A text longer than a line always starts in column 1.
  if (length > 255 || length > left) LineAdvance();
}

void Console::SyncVisibleCursor() {
  image_.cursorRow = row_;
  image_.cursorColumn = std::min(column_, kScreenColumns);
  image_.cursorShape = kHiddenCursorShape;
}

}  // namespace tolv
