// The real terminal: the cell model drawn through ncursesw at the terminal's
// top-left corner, keys read as raw bytes and decoded by the key decoder, the
// bell, and the cursor with its shape. Resize arrives through a self-pipe.
// Every way out restores the terminal, and the last screen stays readable on
// it (the alternate screen is never used).
#pragma once

#include <termios.h>

#include <bitset>
#include <chrono>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_decoder.hpp"
#include "console/terminal.hpp"
#include "platform/terminal_capabilities.hpp"
#include "platform/terminal_signals.hpp"

struct screen;  // ncurses' SCREEN, kept out of this header

namespace tolv {

class NcursesTerminal : public Terminal {
 public:
  // Takes over the terminal on `inFd` and `outFd`: raw mode, no echo, the
  // signal handlers. Throws std::runtime_error when they are not a terminal,
  // ncurses cannot start on it, or it cannot address the cursor.
  explicit NcursesTerminal(int inFd = 0, int outFd = 1);
  ~NcursesTerminal() override;

  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  // Draws `image` and places the cursor in one refresh; while the terminal is
  // smaller than 80 x 25 it is only kept, to be drawn once the terminal grows.
  void Present(const ScreenImage& image) override;

  // Keys typed while the terminal is too small wait until it is large enough.
  // Throws ProgramExit{128 + SIGHUP} when the terminal goes away. (The ending
  // signals end the process in their handler, wherever it is.)
  std::optional<KeyEvent> ReadKey(bool wait) override;

  void Bell() override;

  // The terminal has colours and NO_COLOR is unset or empty.
  bool HasColors() const override { return colors_; }

  // Gives the terminal back: modes as they were, cursor visible and of normal
  // shape, colours reset, the prompt below the last screen. Later calls do
  // nothing; the destructor calls it.
  void Shutdown();

 private:
  void SuppressAlternateScreen();
  void SetUpColors();
  void SetUpCursorStyles();
  std::vector<KeySequence> TerminfoKeys() const;
  std::string EmergencyReset() const;

  void Draw(const ScreenImage& image);
  void DrawCell(int row, int column, const Cell& cell);
  void ShowCursor(const ScreenImage& image);
  void ShowNotice();
  bool TooSmall() const { return !HoldsScreen(columns_, rows_); }

  bool WaitForInput(int timeoutMs);
  void ReadBytes();
  void HandleSignals();
  void HandleResize();
  void QuerySize();
  int EscDelayLeft() const;
  void Queue(const std::vector<KeyEvent>& keys);
  void WriteOut(std::string_view bytes) const;

  int inFd_;
  int outFd_;
  termios savedModes_{};
  std::optional<TerminalSignals> signals_;
  std::FILE* inFile_ = nullptr;
  std::FILE* outFile_ = nullptr;
  ::screen* screen_ = nullptr;

  KeyDecoder decoder_;
  std::deque<KeyEvent> keys_;
  std::chrono::steady_clock::time_point lastByte_{};

  ScreenImage image_;  // the last screen presented, redrawn after a resize
  bool presented_ = false;
  int rows_ = 0;
  int columns_ = 0;

  bool colors_ = false;
  ColorScheme scheme_ = ColorScheme::kMonochrome;
  std::bitset<128> pairsReady_;

  std::string styleCapability_;  // Ss, empty where the terminal lacks it
  std::string styleReset_;       // Se, or Ss with 0
  std::optional<int> style_;     // the DECSCUSR parameter last sent
};

}  // namespace tolv
