// The real terminal: the cell model drawn at the terminal's top-left corner
// by the frame encoder with the terminal's terminfo strings, keys read as raw
// bytes and decoded by the key decoder, the bell, and the cursor with its
// shape. Resize, stop and continue arrive through a self-pipe; the ending
// signals end the program on the spot. Every way out restores the terminal,
// and the last screen stays readable on it (the alternate screen is never used).
#pragma once

#include <termios.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys/key_decoder.hpp"
#include "console/screen/terminal.hpp"
#include "platform/frame_encoder.hpp"
#include "platform/terminal_capabilities.hpp"
#include "platform/terminal_signals.hpp"

namespace tolv {

// On a terminal one row short of the screen, the screen row left out of the
// picture: row 24 while it holds only its rule (or nothing), otherwise row 1,
// the banner, so that what the program writes low on the screen (the fatal
// error report scrolling the window) stays in view. 0 on a terminal that has
// room for every row.
int RowLeftOut(const ScreenImage& image, int terminalRows);

// The frame of `image` as a terminal of `terminalRows` rows shows it: the row
// left out is dropped and the rows below it move up, the cursor with them.
Frame FrameForRows(const ScreenImage& image, ColorScheme scheme, int terminalRows);

class TtyTerminal : public Terminal {
 public:
  // Takes over the terminal on `inFd` and `outFd`: raw mode, no echo, the
  // signal handlers. Throws std::runtime_error when they are not a terminal,
  // terminfo does not describe it, or it cannot address the cursor.
  explicit TtyTerminal(int inFd = 0, int outFd = 1);
  ~TtyTerminal() override;

  TtyTerminal(const TtyTerminal&) = delete;
  TtyTerminal& operator=(const TtyTerminal&) = delete;

  // Draws what changed in `image` and places the cursor in one write; while the
  // terminal is smaller than 80 x 24 it is only kept, to be drawn once the
  // terminal grows.
  void Present(const ScreenImage& image) override;

  // Keys typed while the terminal is too small wait until it is large enough;
  // Esc, F10 and Ctrl+C then end the program at once (ProgramExit{0}). Throws ProgramExit{128 + SIGHUP} when
  // the terminal goes away. (The ending signals end the process in their handler, wherever it is.)
  std::optional<KeyEvent> ReadKey(bool wait) override;

  void Ring() override;

  // The terminal has colours and NO_COLOR is unset or empty.
  bool HasColors() const override { return colors_; }

  // Gives the terminal back: modes as they were, cursor visible and of normal
  // shape, colours reset, the prompt below the last screen. Later calls do
  // nothing; the destructor calls it.
  void Shutdown();

 private:
  void EnterRawMode();
  void SetUpColors();
  TerminalStrings Strings() const;
  std::vector<KeySequence> TerminfoKeys() const;
  std::string EmergencyReset() const;
  std::string LeavingBytes() const;

  void Draw();
  void ShowNotice();
  bool TooSmall() const { return !HoldsScreen(columns_, rows_); }

  bool WaitForInput(int timeoutMs);
  void ReadBytes();
  void HandleSignals();
  void HandleResize();
  void Suspend();
  void QuerySize();
  int EscDelayLeft() const;
  void Queue(const std::vector<KeyEvent>& keys);
  void WriteOut(std::string_view bytes) const;

  int inFd_;
  int outFd_;
  termios savedModes_{};
  std::optional<TerminalSignals> signals_;
  bool open_ = false;

  KeyDecoder decoder_;
  std::deque<KeyEvent> keys_;
  std::chrono::steady_clock::time_point lastByte_{};

  ScreenImage image_;  // the last screen presented, redrawn after a resize
  bool presented_ = false;
  int rows_ = 0;
  int columns_ = 0;

  bool colors_ = false;
  ColorScheme scheme_ = ColorScheme::kMonochrome;
  std::optional<FrameEncoder> encoder_;

  std::string styleReset_;  // Se, or Ss with 0; empty where the terminal has no Ss
};

}  // namespace tolv
