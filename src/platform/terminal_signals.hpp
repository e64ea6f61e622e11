// The signals a full-screen program answers. Resize, stop and continue
// (SIGWINCH, SIGTSTP, SIGCONT) only write their number into a self-pipe, which
// the terminal's key wait watches and acts on. The terminal's stops from the
// background (SIGTTIN, SIGTTOU) give the terminal back and stop at once. Every
// other signal whose default action ends the process (SIGTERM, SIGHUP, SIGINT,
// SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPROF, the real-time signals, ...)
// ends the program on the spot with status 128 + n, wherever it is, and the
// fatal ones (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, ...) take their
// course; all of them first remove an unfinished report file and restore the
// terminal without waiting on it, with async-signal-safe calls only.
#pragma once

#include <termios.h>

#include <string_view>
#include <vector>

namespace tolv {

// SIGPIPE and SIGXFSZ ignored, so a write to a closed pipe or past the file
// size limit fails as a write, with its error code, instead of killing the
// program; for the whole run, from its start.
void IgnoreWriteFailureSignals();

class TerminalSignals {
 public:
  // Installs the handlers (one instance at a time). An ending or fatal signal
  // restores `savedModes` on `ttyFd` and writes the emergency reset to `outFd`.
  TerminalSignals(int ttyFd, int outFd, const termios& savedModes);
  // Puts the previous handlers back and closes the pipe.
  ~TerminalSignals();

  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // The bytes an ending or fatal signal writes to the terminal (attributes off, cursor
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
