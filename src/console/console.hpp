// The console services: the 25 x 80 screen with its colours, text window and
// cursor; keyboard input; the raw cell, key and cursor primitives the field
// editor works with; the numbered output channels; the system texts and the
// two ways the program ends.
// The cell model changes in memory only; the terminal is brought up to date
// before every wait (for a key, a sound, the printer, a channel's device) and
// once at the end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/clock.hpp"
#include "base/error.hpp"
#include "console/channels/channels.hpp"
#include "console/keys/key_event.hpp"
#include "console/screen/screen_image.hpp"
#include "console/screen/terminal.hpp"
#include "console/sound/tones.hpp"

namespace tolv {

class Console {
 public:
  // `tones` plays every sound and `devices` hold the files and the printer
  // behind the channels; both outlive the console. `commandLine` is the text
  // typed after the program's name (the arguments joined by single blanks).
  Console(Terminal& terminal, Clock& clock, Tones& tones, ChannelDevices& devices,
          std::string commandLine = {});

  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // ---- Screen ---------------------------------------------------------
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
  // Pads with blanks up to `column` (a line advance first when past it).
  void TabTo(int column);
  void SkipColumns(int count);
  int CursorRow() const;
  int CursorColumn() const;
  // The writing path of formatted numbers: WriteText without the fit rule.
  void WriteUnfitted(std::string_view text);

  // ---- Keyboard input -------------------------------------------------
  // Reads an edited line of up to 255 characters, echoing at the cursor.
  std::string ReadLine();
  // ReadLine over a suggestion of `suggestionLength` characters shown from the
  // cursor on: the first character typed blanks the suggestion's cells, so the
  // screen shows only what is typed. The caller decides what an empty reply
  // stands for. `typed` is a reply already typed, given back to edit: it is
  // written at the cursor and the line goes on from its end.
  std::string ReadLineOver(std::size_t suggestionLength, std::string_view typed = {});
  // The waiting key as text (two characters, NUL and the scan code, for a key
  // without a character); empty when no key is waiting.
  std::string ReadKeyText();
  // Waits for one key and returns its character as a one-character text.
  std::string WaitKeyText();

  // ---- Screen cells, key events, cursor, beep -------------------------
  // Writes characters straight into cells from (row, column) of `page`,
  // continuing on the next row after column 80; moves no cursor and scrolls
  // nothing. A page outside 0 to 3 or an empty text writes nothing.
  void PutCells(std::string_view text, int page, int row, int column, std::uint8_t attribute);
  // The waiting key event, left waiting; nullopt when none is waiting.
  std::optional<KeyEvent> PeekKey();
  // Like PeekKey, but waits until a key is there (the terminal is brought up
  // to date first).
  KeyEvent WaitForKey();
  // Removes the waiting key event, waiting for one if needed.
  KeyEvent TakeKey();
  // Drops every key typed so far.
  void DiscardTypeAhead();
  // Modifiers of the last key read, plus kInsertLock while the lock is on.
  std::uint8_t ShiftState() const;
  // Puts the visible cursor on a cell without changing where output goes.
  void PlaceCursor(int row, int column, int page);
  void SetCursorShape(std::uint16_t shape);
  // The field editor's refusal sound. It never keeps typed keys waiting: with
  // a key already waiting it is put off until the keys run out, and refusals
  // in a row while keys wait sound as one beep.
  void EditorBeep();
  // Ctrl+C reaches the program as an ordinary key, so there is no break
  // handler to silence; kept so the editor reads as it behaves.
  void QuietBreak() {}
  void RestoreBreak() {}
  // The console bell.
  void Beep();

  // ---- Output channels ------------------------------------------------
  // The files and the printer behind the channels.
  ChannelDevices& channelDevices() const { return channels_.Devices(); }
  // Opens channel 1 to 255 on "LPT1:" or on a file of the working directory,
  // created or emptied; errors 52 and 55, or the device's.
  void OpenChannel(std::string_view name, int channel);
  // Width 1 to 254 columns, or 255 for no limit; errors 5 and 52.
  void SetChannelWidth(int channel, int width);
  // A channel that is not open is ignored.
  void CloseChannel(int channel);
  void CloseAllChannels();
  // The screen's writing operations on an open channel (error 52 otherwise),
  // with the channel's width in place of the screen's 80 columns.
  void WriteText(int channel, std::string_view text);
  void WriteLine(int channel, std::string_view text = {});
  void WriteUnfitted(int channel, std::string_view text);
  void TabTo(int channel, int column);
  void SkipColumns(int channel, int count);
  const Channels& channels() const { return channels_; }

  // ---- Tones ----------------------------------------------------------
  // The speaker's tone service.
  Tones& tones() { return tones_; }
  // Sounds `frequency` Hz for `ticks` clock ticks of 1/18.2 s in the
  // background, after the tone before it has ended; 0 ticks stops the tone.
  // Error 5 for a length outside 0 to 65,535 ticks or a frequency of 1 to 36
  // or below 0.
  void PlayTone(int frequency, double ticks);

  // ---- System texts ---------------------------------------------------
  std::string CommandLineText() const;
  std::string DateText();  // mm-dd-yyyy
  std::string TimeText();  // hh:mm:ss, rounded to the nearest second

  // ---- Ending ---------------------------------------------------------
  // The orderly end: open channels closed, exit status 0; the screen keeps
  // its content.
  [[noreturn]] void EndProgram();
  // Writes the fatal error report (closing every channel after its first
  // line), waits for a key, ends with status 255.
  [[noreturn]] void ReportFatalError(const FatalError& error);

  // Brings the terminal up to date with the cell model.
  void Present();

  // ---- State, for the layers above and for tests ----------------------
  const ScreenImage& Image() const { return image_; }
  int WindowTop() const { return windowTop_; }
  int WindowBottom() const { return windowBottom_; }
  std::uint8_t CurrentAttribute() const { return attribute_; }
  bool CursorPending() const { return column_ > kScreenColumns; }
  Terminal& terminal() { return terminal_; }
  Clock& clock() { return clock_; }

 private:
  void PutChar(std::uint8_t ch);
  void LineAdvance();
  void ScrollWindowUp();
  void BlankRow(int row);
  void ApplyFitRule(std::size_t length);
  void SyncVisibleCursor();
  void EraseBehindCursor();
  void ShowWaitNotice(const std::string& text);
  void BlankFromCursor(std::size_t count);
  std::optional<KeyEvent> NextFromTerminal(bool wait);

  Terminal& terminal_;
  Clock& clock_;
  std::string commandLine_;

  ScreenImage image_;
  int windowTop_ = 1;
  int windowBottom_ = 24;
  int row_ = 1;
  int column_ = 1;  // 81 while pending
  std::uint8_t attribute_ = 0x07;

  Channels channels_;
  Tones& tones_;

  std::optional<KeyEvent> waiting_;
  bool beepOwed_ = false;
  std::uint8_t lastModifiers_ = 0;
  bool insertLock_ = false;
};

}  // namespace tolv
