// A terminal that interprets the bytes a program writes, as an xterm-like
// emulator does, into a grid of cells: UTF-8 text, cursor addressing and
// moves, erasing (EL, ED, ECH), repeating (REP), SGR attributes and colours
// (8, 16 and 256-colour forms), deferred wrap at the right edge. It knows
// nothing of how the program chose its bytes: tests replay what was written
// and compare the cells with what the user should see.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolv::testing {

struct ModelPen {
  int foreground = -1;  // colour number (0-15, or 256-colour index); -1 the terminal's own
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  friend bool operator==(const ModelPen&, const ModelPen&) = default;
};

struct ModelCell {
  std::string glyph = " ";  // UTF-8
  ModelPen pen;
};

class TerminalModel {
 public:
  // `backColorErase`: erasing fills with the pen's background; otherwise
  // with the terminal's own colours.
  TerminalModel(int rows, int columns, bool backColorErase);

  // Interprets `bytes`; a sequence the model does not know fails the test.
  void Feed(std::string_view bytes);

  const ModelCell& At(int row, int column) const { return cells_.at(row * columns_ + column); }  // 0-based
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  bool CursorVisible() const { return cursorVisible_; }

 private:
  void Control(char byte);
  void Escape(std::string_view bytes, std::size_t& i);
  void Csi(std::string_view sequence);
  void Sgr(const std::vector<int>& parameters);
  void Put(const std::string& glyph);
  void LineFeed();
  void Erase(int row, int from, int to);
  ModelCell& Cell(int row, int column) { return cells_.at(row * columns_ + column); }

  int rows_, columns_;
  bool backColorErase_;
  std::vector<ModelCell> cells_;
  ModelPen pen_;
  int row_ = 0, column_ = 0;
  bool wrapPending_ = false;
  bool cursorVisible_ = true;
  std::string lastGlyph_;
  std::string pendingUtf8_;
};

}  // namespace tolv::testing
