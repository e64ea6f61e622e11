// The bytes that bring a terminal from the frame it shows to the next one.
// A frame is the cell model as the terminal shows it (each cell a glyph and a
// pen of colours and attributes); the encoder keeps the frame it sent last and
// the terminal's pen and cursor, and sends only the cells that changed, with
// the pen left as it is between updates. The terminal's strings come in as a
// set, so the encoder is pure and tested as a table; writing is left to the
// caller.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "console/screen/screen_image.hpp"
#include "platform/terminal_capabilities.hpp"

namespace tolv {

// Colours and attributes a cell is written with; a colour of -1 is the
// terminal's own.
struct Pen {
  std::int8_t foreground = -1;
  std::int8_t background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  friend bool operator==(const Pen&, const Pen&) = default;
};

// One cell as the terminal shows it: the PC code of its glyph and its pen. A
// blank that is not reversed shows only its background, so its other colours
// and attributes are dropped: any pen of that background writes it.
struct ShownCell {
  std::uint8_t glyph = ' ';
  Pen pen;
  friend bool operator==(const ShownCell&, const ShownCell&) = default;
};

struct Frame {
  std::array<ShownCell, kScreenRows * kScreenColumns> cells{};
  int cursorRow = 0;  // 0-based
  int cursorColumn = 0;
  CursorLook cursor = CursorLook::kHidden;
};

// The frame that shows `image` in `scheme`.
Frame FrameOfImage(const ScreenImage& image, ColorScheme scheme);

// What the encoder may send, taken from the terminal's description.
struct TerminalStrings {
  std::string attributesOff;  // sgr0
  std::string bold, blink, reverse;
  std::array<std::string, 16> foreground;                  // setaf 0-15 (8-15 only in 16 colours)
  std::array<std::string, 8> background;                   // setab 0-7
  std::string clearScreen;                                 // clear: home and erase all
  std::string clearToEndOfLine;                            // el, empty where missing
  std::string hideCursor, showCursor;                      // civis, cnorm
  bool backColorErase = false;                             // bce: erasing fills with the current background
  bool wrapsAtBottomRight = false;                         // am without xenl: the last cell would scroll
  std::function<std::string(int row, int column)> moveTo;  // cup, 0-based
  std::function<std::string(int style)> cursorStyle;       // Ss, empty where missing
  std::function<std::string(int count)> eraseCharacters;   // ech: `count` blanks from the cursor, which stays
  std::function<std::string(int count)> repeatLast;        // rep: the glyph just written, `count` more times
  std::array<std::string, 256> glyphs;                     // each PC code as UTF-8
};

class FrameEncoder {
 public:
  explicit FrameEncoder(TerminalStrings strings) : strings_(std::move(strings)) {}

  // The terminal's size in cells; the frame sits at its top-left corner.
  void SetSize(int rows, int columns);

  // Forgets what the terminal shows, so the next Update clears and draws it
  // all (after a resize, a stop, or anything else that wrote to it).
  void Forget();

  // The bytes that make the terminal show `next`, its cursor included; what
  // the terminal already shows is not sent again.
  std::string Update(const Frame& next);

  // The terminal's pen and cursor changed behind the encoder's back (a reset
  // was written); the cells it shows did not.
  void ForgetPenAndCursor();

 private:
  void ClearAll(const Frame& next, std::string& out);
  void WriteRow(const Frame& next, int row, std::string& out);
  void WriteCell(int row, int column, const ShownCell& cell, std::string& out);
  bool EraseRest(const Frame& next, int row, int column, std::string& out);
  int EraseRun(const Frame& next, int row, int column, std::string& out);
  int RepeatRun(const Frame& next, int row, int column, std::string& out);
  void SetEraseBackground(int background, std::string& out);
  void MoveTo(int row, int column, std::string& out);
  void SetPen(const Pen& pen, std::string& out);
  bool Writes(const ShownCell& cell) const;
  void PlaceCursor(const Frame& next, std::string& out);

  TerminalStrings strings_;
  int rows_ = kScreenRows;
  int columns_ = kScreenColumns;

  Frame front_;  // what the terminal shows, valid when `known_`
  bool known_ = false;
  std::optional<Pen> pen_;
  std::optional<int> row_, column_;  // the terminal's cursor
  std::optional<bool> visible_;
  std::optional<int> style_;
};

}  // namespace tolv
