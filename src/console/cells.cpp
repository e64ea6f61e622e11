// The raw screen primitives of the field editor: cells written straight into
// the model, the visible cursor placed and shaped apart from where console
// output continues, and the sounds, each after the screen is brought up to
// date, since the program waits while they play.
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

void Console::EditorBeep() {
  if (!tones_) {
    terminal_.Bell();  // the bell costs no time
    return;
  }
  // Keys already typed must not wait behind the beep's tenth of a second, so
  // while one is waiting the beep is owed instead: however many are refused in
  // a row, one beep sounds once they are used up.
  if (PeekKey()) {
    beepOwed_ = true;
    return;
  }
  beepOwed_ = false;
  // The beep holds the program: the screen it answers is shown first.
  Present();
  tones_->EditorBeep();
}

void Console::PlayTone(int frequency, double ticks) {
  // A tone may keep the program until the one before it has ended.
  Present();
  if (tones_) {
    tones_->PlayTone(frequency, ticks);
  } else {
    CheckToneRequest(frequency, ticks);
    if (frequency != 0 && ticks != 0) terminal_.Bell();
  }
}

void Console::Beep() { terminal_.Bell(); }

}  // namespace tolv
