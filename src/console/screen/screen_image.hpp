// The 25 x 80 cell model: characters in the PC character set with their
// colour attributes and the visible cursor with its position and shape, as the
// terminal shows them, plus where console output goes (the text window, the
// colours in force, the output position). It knows nothing of any terminal.
#pragma once

#include <array>
#include <cstdint>

namespace tolv {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// A cell's attribute is background x 16 + foreground; bit 7 is blink.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Cursor shapes: high byte the first scan line, low byte the last scan line of
// an 8-line character cell. A first line past the last hides the cursor.
inline constexpr std::uint16_t kHiddenCursorShape = 0x1600;
inline constexpr std::uint16_t kLineCursorShape = 0x0607;

enum class CursorLook { kHidden, kBlock, kUnderline };

// How a shape looks on a terminal: hidden, a tall block, or the low line.
CursorLook LookOfCursorShape(std::uint16_t shape);

struct ScreenImage {
  std::array<Cell, kScreenRows * kScreenColumns> cells{};
  int cursorRow = 1;     // visible cursor, 1-based
  int cursorColumn = 1;  // 1 to 80
  std::uint16_t cursorShape = kHiddenCursorShape;

  // Where console output goes; the terminal shows none of it.
  int windowTop = 1;  // the text window: the rows that scroll
  int windowBottom = 24;
  std::uint8_t attribute = 0x07;  // the colours in force
  int outputRow = 1;
  int outputColumn = 1;  // 81 while a line end is pending

  // True after a write that filled column 80: the next character goes to the
  // start of the next row, scrolling the window when needed.
  bool LineEndPending() const { return outputColumn > kScreenColumns; }

  Cell& At(int row, int column) { return cells[(row - 1) * kScreenColumns + (column - 1)]; }
  const Cell& At(int row, int column) const { return cells[(row - 1) * kScreenColumns + (column - 1)]; }
};

}  // namespace tolv
