// The terminal model: each byte interpreted as an xterm-like emulator would.
#include "support/terminal_model.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace tolv::testing {

// Every cell starts as a space in the terminal's own colours, and the cursor starts at the
// top-left corner with no wrap pending.
TerminalModel::TerminalModel(int rows, int columns, bool backColorErase)
    : rows_(rows), columns_(columns), backColorErase_(backColorErase), cells_(rows * columns) {}

void TerminalModel::Feed(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    // A byte of 0x80 or above starts a pending UTF-8 sequence. While one is pending, every byte
    // joins it, until the lead byte's length is reached.
    if (!pendingUtf8_.empty() || byte >= 0x80) {
      pendingUtf8_ += static_cast<char>(byte);
      const auto lead = static_cast<unsigned char>(pendingUtf8_[0]);
      // The length comes from the lead byte alone. For "é" (C3 A9), 0xC3 gives 2, so A9 completes
      // the glyph and it is put as one cell. A lead byte from 0x80 to 0xBF gives 1 and is put by
      // itself.
      const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (pendingUtf8_.size() == length) Put(std::exchange(pendingUtf8_, {}));
    } else if (byte == 0x1B) {
      // Escape moves `i` to the sequence's last byte, so the loop's increment resumes right after
      // it.
      Escape(bytes, i);
    } else if (byte < 0x20 || byte == 0x7F) {
      Control(static_cast<char>(byte));
    } else {
      Put(std::string(1, static_cast<char>(byte)));
    }
  }
}

void TerminalModel::Control(char byte) {
  switch (byte) {
    case '\r':
      // Clearing the deferred wrap makes the next glyph land at column 0 of the same row instead
      // of on the next row.
      column_ = 0, wrapPending_ = false;
      break;
    case '\n':
      LineFeed();
      break;
    case '\b':
      // Backspace stops at column 0 and cancels a pending wrap.
      if (column_ > 0) --column_;
      wrapPending_ = false;
      break;
    case '\a':
    case '\x0E':  // the character sets: only the default one is used
    case '\x0F':
      break;
    default:
      // Any other control byte fails the test but is otherwise ignored.
      ADD_FAILURE() << "control byte " << int(byte);
  }
}

void TerminalModel::Escape(std::string_view bytes, std::size_t& i) {
  if (i + 1 >= bytes.size()) {
    ADD_FAILURE() << "Esc at the end of the bytes";
    return;
  }
  const char kind = bytes[i + 1];
  if (kind == '(' || kind == ')') {  // a character set designation: only ASCII is ever chosen
    // The designation and its 'B' are skipped. The loop's increment then steps past the third
    // byte.
    EXPECT_TRUE(i + 2 < bytes.size() && bytes[i + 2] == 'B') << "character set " << bytes.substr(i, 3);
    i += 2;
    return;
  }
  if (kind != '[') {
    ADD_FAILURE() << "escape " << ::testing::PrintToString(std::string(bytes.substr(i, 4)));
    i += 1;
    return;
  }
  // Parameter and intermediate bytes are skipped up to the final byte (0x40 to 0x7E). For Esc
  // [2;5H the scan stops at 'H'.
  std::size_t end = i + 2;
  while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
  if (end >= bytes.size()) {
    ADD_FAILURE() << "unfinished control sequence";
    i = bytes.size();
    return;
  }
  // Everything after '[' is passed on, the final byte included: end - (i + 2) + 1 bytes.
  Csi(bytes.substr(i + 2, end - i - 1));
  i = end;
}

void TerminalModel::Csi(std::string_view sequence) {
  const char final = sequence.back();
  std::string_view body = sequence.substr(0, sequence.size() - 1);
  const bool isPrivate = !body.empty() && body[0] == '?';
  if (isPrivate) body.remove_prefix(1);
  std::string intermediate;
  // Intermediate bytes are taken from the end of the body, and inserting each at the front keeps
  // their order.
  while (!body.empty() && body.back() >= 0x20 && body.back() <= 0x2F) {
    intermediate.insert(intermediate.begin(), body.back());
    body.remove_suffix(1);
  }
  std::vector<int> p;
  std::string number;
  for (char c : std::string(body) + ';') {
    if (c == ';') {
      // An empty parameter becomes -1. So "2;;5" gives {2, -1, 5}, and an empty body gives {-1}.
      p.push_back(number.empty() ? -1 : std::stoi(number));
      number.clear();
    } else {
      number += c;
    }
  }
  // A missing, empty or zero parameter takes the fallback. Esc [0A therefore moves up one row.
  const auto arg = [&](std::size_t index, int fallback) {
    return index < p.size() && p[index] > 0 ? p[index] : fallback;
  };
  if (isPrivate) {
    // Only mode 25 changes state. Mode 12 set or reset, and any private 'c', are accepted without
    // effect; anything else fails.
    if (body == "25" && (final == 'h' || final == 'l')) {
      cursorVisible_ = final == 'h';
    } else if (!(body == "12" && (final == 'h' || final == 'l')) && final != 'c') {
      ADD_FAILURE() << "private mode " << sequence;
    }
    return;  // the others set the cursor's blinking or shape
  }
  // The cursor's shape, and its emphasis (tmux, screen).
  if ((intermediate == " " && final == 'q') || (body == "34" && (final == 'h' || final == 'l'))) return;
  if (!intermediate.empty()) {
    ADD_FAILURE() << "sequence " << sequence;
    return;
  }
  // The position before the sequence, so moves and erases measure from it.
  const int row = row_, column = column_;
  switch (final) {
    case 'H':
    case 'f':
      // Parameters are 1-based. Esc [5;10H puts the cursor at row 4, column 9, and Esc [99;1H on
      // 25 rows clamps the row to 24.
      row_ = std::clamp(arg(0, 1) - 1, 0, rows_ - 1);
      column_ = std::clamp(arg(1, 1) - 1, 0, columns_ - 1);
      break;
    case 'A':
      row_ = std::max(0, row - arg(0, 1));
      break;
    case 'B':
      row_ = std::min(rows_ - 1, row + arg(0, 1));
      break;
    case 'C':
      column_ = std::min(columns_ - 1, column + arg(0, 1));
      break;
    case 'D':
      column_ = std::max(0, column - arg(0, 1));
      break;
    case 'G':
      column_ = std::clamp(arg(0, 1) - 1, 0, columns_ - 1);
      break;
    case 'd':
      row_ = std::clamp(arg(0, 1) - 1, 0, rows_ - 1);
      break;
    case 'K': {
      const int mode = p.empty() || p[0] < 0 ? 0 : p[0];
      // Mode 0 erases from the cursor to the row's end. Mode 1 erases from column 0 through the
      // cursor, so at column 3 it clears 0 to 3. Mode 2 erases the whole row.
      Erase(row, mode == 0 ? column : 0, mode == 1 ? column + 1 : columns_);
      return;  // the cursor stays, waiting to wrap or not
    }
    case 'J': {
      const int mode = p.empty() || p[0] < 0 ? 0 : p[0];
      if (mode == 0) {
        Erase(row, column, columns_);
        for (int r = row + 1; r < rows_; ++r) Erase(r, 0, columns_);
      } else if (mode == 2) {
        for (int r = 0; r < rows_; ++r) Erase(r, 0, columns_);
      } else {
        ADD_FAILURE() << "erase in display " << mode;
      }
      return;
    }
    case 'X':
      // Erases `n` cells starting at the cursor, clipped at the right edge.
      Erase(row, column, std::min(columns_, column + arg(0, 1)));
      return;
    case 'b':
      // Only Put sets the glyph to repeat, and cursor moves clear it, so a repeat after a move
      // fails.
      EXPECT_FALSE(lastGlyph_.empty()) << "repeat with nothing to repeat";
      for (int n = arg(0, 1); n > 0 && !lastGlyph_.empty(); --n) Put(lastGlyph_);
      return;
    case 'm':
      Sgr(p);
      return;
    default:
      ADD_FAILURE() << "sequence " << sequence;
      return;
  }
  // Reached only by cursor moves: they cancel a deferred wrap and end what REP can repeat.
  wrapPending_ = false;
  lastGlyph_.clear();
}

void TerminalModel::Sgr(const std::vector<int>& p) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    // An empty parameter resets, so Esc [m gives {-1} and restores the default pen.
    const int code = p[i] < 0 ? 0 : p[i];
    if (code == 0) {
      pen_ = ModelPen{};
    } else if (code == 1) {
      pen_.bold = true;
    } else if (code == 5) {
      pen_.blink = true;
    } else if (code == 7) {
      pen_.reverse = true;
    } else if (code == 22) {
      pen_.bold = false;
    } else if (code == 25) {
      pen_.blink = false;
    } else if (code == 27) {
      pen_.reverse = false;
    } else if (code >= 30 && code <= 37) {
      pen_.foreground = code - 30;
    } else if (code >= 40 && code <= 47) {
      pen_.background = code - 40;
    } else if (code >= 90 && code <= 97) {
      // The bright forms map to 8 to 15, so 93 sets foreground 11.
      pen_.foreground = code - 90 + 8;
    } else if (code >= 100 && code <= 107) {
      pen_.background = code - 100 + 8;
    } else if (code == 39) {
      pen_.foreground = -1;
    } else if (code == 49) {
      pen_.background = -1;
    } else if ((code == 38 || code == 48) && i + 2 < p.size() && p[i + 1] == 5) {
      (code == 38 ? pen_.foreground : pen_.background) = p[i + 2];
      // The 38;5;n and 48;5;n forms use up two more parameters. Any other form of 38 or 48 fails.
      i += 2;
    } else {
      ADD_FAILURE() << "attribute " << code;
    }
  }
}

void TerminalModel::Put(const std::string& glyph) {
  // A glyph written in the last column leaves the cursor there. Only the next glyph wraps to
  // column 0 of the next row, scrolling if it is the bottom one.
  if (wrapPending_) {
    column_ = 0;
    LineFeed();
  }
  ModelCell& cell = Cell(row_, column_);
  cell.glyph = glyph;
  cell.pen = pen_;
  lastGlyph_ = glyph;
  // With 80 columns, a glyph at column 79 sets the pending wrap and the column stays 79.
  if (column_ == columns_ - 1) {
    wrapPending_ = true;
  } else {
    ++column_;
  }
}

void TerminalModel::LineFeed() {
  wrapPending_ = false;
  if (row_ < rows_ - 1) {
    ++row_;
    return;
  }
  // At the bottom row the first row's cells are dropped and the resize appends new ones. Erase
  // then fills the new last row as back-colour erase requires. The column does not change.
  cells_.erase(cells_.begin(), cells_.begin() + columns_);
  cells_.resize(rows_ * columns_);
  Erase(rows_ - 1, 0, columns_);
}

void TerminalModel::Erase(int row, int from, int to) {
  ModelCell blank;
  // Only the pen's background carries into erased cells. The foreground and attributes are always
  // the terminal's own.
  if (backColorErase_) blank.pen.background = pen_.background;
  for (int c = from; c < to; ++c) Cell(row, c) = blank;
  // An erase cancels a deferred wrap, as a cursor move does.
  wrapPending_ = false;
}

}  // namespace tolv::testing
