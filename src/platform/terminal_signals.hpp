// The signals a full-screen program answers. Resize, stop and continue, and
// the ending signals (SIGWINCH, SIGTSTP, SIGCONT, SIGTERM, SIGHUP, SIGINT) only
// write their number into a self-pipe, which the terminal's key wait watches
// and acts on. The fatal ones (SIGSEGV, SIGABRT, SIGBUS, SIGFPE) restore the
// terminal on the spot, with async-signal-safe calls only, and then take their
// course.
#pragma once

#include <termios.h>

#include <string_view>
#include <vector>

namespace tolv {

class TerminalSignals {
 public:
  // Installs the handlers (one instance at a time). A fatal signal restores
  // `savedModes` on `ttyFd` and writes the emergency reset to `outFd`.
  TerminalSignals(int ttyFd, int outFd, const termios& savedModes);
  // Puts the previous handlers back and closes the pipe.
  ~TerminalSignals();

  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // The bytes a fatal signal writes to the terminal (attributes off, cursor
  // visible and of normal shape); up to 255 bytes are kept.
  void SetEmergencyReset(std::string_view bytes);

  // Readable as soon as a signal has arrived.
  int WakeFd() const { return pipe_[0]; }

  // The signals that have arrived since the last call, oldest first.
  std::vector<int> TakeSignals();

 private:
  int pipe_[2] = {-1, -1};
};

}  // namespace tolv
