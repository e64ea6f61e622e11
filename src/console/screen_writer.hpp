// The screen writer: console output on the cell model. It keeps the text
// window and its scrolling, the output position with the deferred line end
// after column 80, the colours in force and the fit rule, and writes raw cells
// and the visible cursor for the field editor. It presents the model to the
// terminal when asked (the Presenter the other services are given); reading
// keys and the channels are services of their own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/presenter.hpp"
#include "console/screen/screen_image.hpp"
#include "console/screen/terminal.hpp"

namespace tolv {

class ScreenWriter final : public Presenter {
 public:
  // `terminal` outlives the writer.
  explicit ScreenWriter(Terminal& terminal);

  ScreenWriter(const ScreenWriter&) = delete;
  ScreenWriter& operator=(const ScreenWriter&) = delete;

  // Window := rows top to bottom; cursor := (top, 1); nothing is cleared.
  void SetTextWindow(int top, int bottom);
  // Blanks the window's rows in the current colours; cursor := (top, 1).
  void ClearWindow();
  // Row inside the window, or 25; column 1 to 80. Error 5 otherwise.
  void MoveCursor(int row, int column);
  void HideCursor();
  // Foreground 0 to 31 (16 and up blink), background 0 to 15. Error 5 beyond.
  void SetColors(int foreground, int background);
  // Writes at the cursor, with the fit rule; no line end.
  void WriteText(std::string_view text);
  // WriteText, then a line end.
  void WriteLine(std::string_view text = {});
  // The writing path of formatted numbers: WriteText without the fit rule.
  void WriteUnfitted(std::string_view text);
  // Pads with blanks up to `column` (a line advance first when past it).
  void TabTo(int column);
  void SkipColumns(int count);
  int CursorRow() const;
  int CursorColumn() const;

  // Writes characters straight into cells from (row, column) of `page`,
  // continuing on the next row after column 80; moves no cursor and scrolls
  // nothing. Only page 0 is on the screen: text for any other page, and an
  // empty text, writes nothing.
  void PutCells(std::string_view text, int page, int row, int column, std::uint8_t attribute);
  // Puts the visible cursor on a cell without changing where output goes.
  void PlaceCursor(int row, int column, int page);
  void SetCursorShape(std::uint16_t shape);

  // The line reader's editing: the visible cursor shown at the output
  // position as a line; the character before the output position blanked and
  // the position moved back onto it (to the row above from column 1); `count`
  // cells blanked from the output position on, within its row.
  void ShowInputCursor();
  void EraseBehindCursor();
  void BlankFromCursor(std::size_t count);

  // The whole screen as the text window, in plain white on black, output
  // going on where it stands: the fatal error report's screen.
  void TakeWholeScreen();

  // True when the terminal shows colours (the display probe's answer).
  bool ShowsColours() const;

  void Present() override;
  void PresentWaiting(const std::string& text) override;

  const ScreenImage& Image() const { return image_; }

 private:
  void PutChar(std::uint8_t ch);
  void LineAdvance();
  void ScrollWindowUp();
  void BlankRow(int row);
  void ApplyFitRule(std::size_t length);
  void SyncVisibleCursor();

  Terminal& terminal_;
  ScreenImage image_;
};

}  // namespace tolv
