// The frame encoder. Cells go out row by row, left to right; the pen changes
// only where a cell needs another one, and a blank takes any pen of its
// background. A short gap between changed cells is crossed by writing the
// cells it holds again when that is shorter than moving there. Where the
// terminal has them, a run of one ASCII cell is the cell and a repeat, and a
// run of blanks inside a row one erase, when that is shorter.
#include "platform/frame_encoder.hpp"

#include <map>

namespace tolv {

namespace {

ShownCell& At(Frame& frame, int row, int column) { return frame.cells[row * kScreenColumns + column]; }
const ShownCell& At(const Frame& frame, int row, int column) {
  return frame.cells[row * kScreenColumns + column];
}

bool IsPlainBlank(const ShownCell& cell) { return cell.glyph == ' ' && !cell.pen.reverse; }

// What an erase leaves behind: blanks of the background in force, or of the
// terminal's own where erasing does not take the pen's.
ShownCell ErasedCell(int background) {
  ShownCell cell;
  cell.pen.background = static_cast<std::int8_t>(background);
  return cell;
}

}  // namespace

Frame FrameOfImage(const ScreenImage& image, ColorScheme scheme) {
  Frame frame;
  for (std::size_t i = 0; i < image.cells.size(); ++i) {
    const Cell& cell = image.cells[i];
    const CellLook look = LookOfAttribute(cell.attr, scheme);
    ShownCell& shown = frame.cells[i];
    // Code 0 shows as a blank too.
    shown.glyph = (look.blank || cell.ch == 0) ? ' ' : cell.ch;
    shown.pen.reverse = look.reverse;
    if (IsPlainBlank(shown)) {
      if (scheme != ColorScheme::kMonochrome)
        shown.pen.background = static_cast<std::int8_t>(look.background);
      continue;
    }
    shown.pen.bold = look.bold;
    shown.pen.blink = look.blink;
    if (scheme != ColorScheme::kMonochrome) {
      shown.pen.foreground = static_cast<std::int8_t>(look.foreground);
      shown.pen.background = static_cast<std::int8_t>(look.background);
    }
  }
  frame.cursorRow = image.cursorRow - 1;
  frame.cursorColumn = image.cursorColumn - 1;
  frame.cursor = LookOfCursorShape(image.cursorShape);
  return frame;
}

void FrameEncoder::SetSize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
}

void FrameEncoder::Forget() {
  known_ = false;
  ForgetPenAndCursor();
}

void FrameEncoder::ForgetPenAndCursor() {
  pen_.reset();
  row_.reset();
  column_.reset();
  visible_.reset();
  style_.reset();
}

std::string FrameEncoder::Update(const Frame& next) {
  std::string out;
  if (!known_) ClearAll(next, out);
  for (int row = 0; row < kScreenRows; ++row) WriteRow(next, row, out);
  PlaceCursor(next, out);
  return out;
}

// Clears the terminal in the background most blanks of `next` have, where
// erasing takes the pen's background and nothing beyond the frame would be
// painted with it; in the terminal's own colours otherwise.
void FrameEncoder::ClearAll(const Frame& next, std::string& out) {
  int background = -1;
  if (strings_.backColorErase && rows_ == kScreenRows && columns_ == kScreenColumns) {
    std::map<int, int> blanks;
    for (const ShownCell& cell : next.cells) {
      if (IsPlainBlank(cell)) ++blanks[cell.pen.background];
    }
    int most = 0;
    for (const auto& [color, count] : blanks) {
      if (count > most) background = color, most = count;
    }
  }
  SetPen(ErasedCell(background).pen, out);
  out += strings_.clearScreen;
  front_.cells.fill(ErasedCell(background));
  // A terminal that cannot clear gets every cell written: a glyph of code 0
  // is in no frame.
  if (strings_.clearScreen.empty()) {
    front_.cells.fill(ShownCell{0, {}});
  } else {
    row_ = 0;  // clearing homes the cursor
    column_ = 0;
  }
  known_ = true;
}

void FrameEncoder::WriteRow(const Frame& next, int row, std::string& out) {
  for (int column = 0; column < kScreenColumns; ++column) {
    const ShownCell& cell = At(next, row, column);
    if (At(front_, row, column) == cell) continue;
    if (EraseRest(next, row, column, out)) return;
    const int erased = EraseRun(next, row, column, out);
    if (erased > column) {
      column = erased - 1;
      continue;
    }
    WriteCell(row, column, cell, out);
    column = RepeatRun(next, row, column, out);
  }
}

// After the cell at `column` was written: the cells after it that are the
// same, up to the last that changed, as one repeat where that is shorter
// than writing them. Answers the last column done. Only a one-byte glyph is
// repeated: rep's character is a byte, and terminals that take rep (tmux
// among them) repeat nothing after a character of several bytes, so a rule
// of box characters would show as one.
int FrameEncoder::RepeatRun(const Frame& next, int row, int column, std::string& out) {
  if (!strings_.repeatLast || row_ != row || column_ != column + 1) return column;
  const ShownCell& cell = At(next, row, column);
  if (strings_.glyphs[cell.glyph].size() != 1) return column;
  int end = column;
  int changed = 0;
  for (int c = column + 1; c < kScreenColumns && At(next, row, c) == cell; ++c) {
    if (strings_.wrapsAtBottomRight && row == rows_ - 1 && c == columns_ - 1) break;
    if (At(front_, row, c) != cell) end = c, ++changed;
  }
  if (end == column) return column;
  const std::string repeat = strings_.repeatLast(end - column);
  if (repeat.size() >= changed * strings_.glyphs[cell.glyph].size()) return column;
  out += repeat;
  for (int c = column + 1; c <= end; ++c) At(front_, row, c) = cell;
  column_ = end + 1;
  if (*column_ >= columns_) row_.reset(), column_.reset();
  return end;
}

// Blanks of one background from `column` on, inside the row, as one erase
// where the terminal has it, erasing takes that background and the erase
// and the move past it are shorter than the blanks. Answers the column after
// the erased ones, or `column` when nothing was erased.
int FrameEncoder::EraseRun(const Frame& next, int row, int column, std::string& out) {
  if (!strings_.eraseCharacters) return column;
  const int background = At(next, row, column).pen.background;
  if (At(next, row, column) != ErasedCell(background)) return column;
  if (background != -1 && !strings_.backColorErase) return column;
  int end = column;
  for (int c = column; c < kScreenColumns && At(next, row, c) == ErasedCell(background); ++c) {
    if (At(front_, row, c) != At(next, row, c)) end = c;
  }
  const int count = end - column + 1;
  const std::string erase = strings_.eraseCharacters(count);
  if (erase.size() + strings_.moveTo(row, end + 1).size() >= static_cast<std::size_t>(count)) return column;
  MoveTo(row, column, out);
  SetEraseBackground(background, out);
  out += erase;
  for (int c = column; c <= end; ++c) At(front_, row, c) = ErasedCell(background);
  return end + 1;
}

// A pen whose erase leaves blanks of `background`, changed as little as it can.
void FrameEncoder::SetEraseBackground(int background, std::string& out) {
  if (pen_ && !pen_->reverse && pen_->background == background) return;
  Pen pen = (pen_ && !pen_->reverse && background != -1) ? *pen_ : Pen{};
  pen.background = static_cast<std::int8_t>(background);
  SetPen(pen, out);
}

void FrameEncoder::WriteCell(int row, int column, const ShownCell& cell, std::string& out) {
  At(front_, row, column) = cell;
  // On a terminal that would scroll, its last cell is left alone.
  if (strings_.wrapsAtBottomRight && row == rows_ - 1 && column == columns_ - 1) return;
  MoveTo(row, column, out);
  if (!Writes(cell)) {
    Pen pen = cell.pen;
    // A blank needs only its background: the rest of the pen stays if it can.
    if (IsPlainBlank(cell) && pen_ && !pen_->reverse && cell.pen.background != -1) {
      pen = *pen_;
      pen.background = cell.pen.background;
    }
    SetPen(pen, out);
  }
  out += strings_.glyphs[cell.glyph];
  column_ = column + 1;
  // At the terminal's right edge the cursor waits to wrap: its place is not
  // the same on every terminal.
  if (*column_ >= columns_) row_.reset(), column_.reset();
}

// Erases from `column` to the end of the row when the rest of `next`'s row is
// blanks of one background that an erase leaves, and that is shorter than
// writing them.
bool FrameEncoder::EraseRest(const Frame& next, int row, int column, std::string& out) {
  if (strings_.clearToEndOfLine.empty()) return false;
  const int background = At(next, row, column).pen.background;
  if (background != -1 && (!strings_.backColorErase || columns_ != kScreenColumns)) return false;
  int lastChange = column;
  for (int c = column; c < kScreenColumns; ++c) {
    if (At(next, row, c) != ErasedCell(background)) return false;
    if (At(front_, row, c) != At(next, row, c)) lastChange = c;
  }
  if (lastChange - column + 1 <= static_cast<int>(strings_.clearToEndOfLine.size())) return false;
  MoveTo(row, column, out);
  SetEraseBackground(background, out);
  out += strings_.clearToEndOfLine;
  for (int c = column; c < kScreenColumns; ++c) At(front_, row, c) = ErasedCell(background);
  return true;
}

// Moves the cursor, by writing again what lies between when the cursor is a
// few cells to the left on the same row and that is shorter.
void FrameEncoder::MoveTo(int row, int column, std::string& out) {
  if (row_ == row && column_ == column) return;
  const std::string jump = strings_.moveTo(row, column);
  if (row_ == row && column_ && *column_ < column) {
    std::string walk;
    for (int c = *column_; c < column && walk.size() < jump.size(); ++c) {
      const ShownCell& shown = At(front_, row, c);
      if (!Writes(shown)) {
        walk = jump;
        break;
      }
      walk += strings_.glyphs[shown.glyph];
    }
    if (walk.size() < jump.size()) {
      out += walk;
      column_ = column;
      return;
    }
  }
  out += jump;
  row_ = row;
  column_ = column;
}

// True when the pen in force writes `cell` as the frame has it.
bool FrameEncoder::Writes(const ShownCell& cell) const {
  if (!pen_) return false;
  if (*pen_ == cell.pen) return true;
  return IsPlainBlank(cell) && !pen_->reverse && pen_->background == cell.pen.background;
}

void FrameEncoder::SetPen(const Pen& pen, std::string& out) {
  if (pen_ == pen) return;
  Pen now = pen_.value_or(Pen{});
  // Attributes and colours go off only all together.
  const bool reset = !pen_ || (now.bold && !pen.bold) || (now.blink && !pen.blink) ||
                     (now.reverse && !pen.reverse) || (now.foreground != -1 && pen.foreground == -1) ||
                     (now.background != -1 && pen.background == -1);
  if (reset) {
    out += strings_.attributesOff;
    now = Pen{};
  }
  if (pen.bold && !now.bold) out += strings_.bold;
  if (pen.blink && !now.blink) out += strings_.blink;
  if (pen.reverse && !now.reverse) out += strings_.reverse;
  if (pen.foreground != now.foreground) out += strings_.foreground[pen.foreground];
  if (pen.background != now.background) out += strings_.background[pen.background];
  pen_ = pen;
}

void FrameEncoder::PlaceCursor(const Frame& next, std::string& out) {
  if (next.cursor == CursorLook::kHidden) {
    if (visible_ != false) out += strings_.hideCursor;
    visible_ = false;
    return;
  }
  MoveTo(next.cursorRow, next.cursorColumn, out);
  if (visible_ != true) out += strings_.showCursor;
  visible_ = true;
  const std::optional<int> style = CursorStyleParameter(next.cursor, bool(strings_.cursorStyle));
  if (style && style != style_) out += strings_.cursorStyle(*style);
  style_ = style;
}

}  // namespace tolv
