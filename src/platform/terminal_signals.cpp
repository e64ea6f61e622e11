// Signal handling for the terminal: the handlers reach their
// data through file-scope variables, the only way a handler can; they are set
// before the handlers are installed and cleared after they are removed.
#include "platform/terminal_signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include "platform/posix_file.hpp"

namespace tolv {

namespace {

constexpr int kWakeSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};
// The terminal's own stops: a read or a mode change from the background.
constexpr int kTerminalStopSignals[] = {SIGTTIN, SIGTTOU};
// Every signal whose default action ends the process without a core file,
// and the resource limit on processor time; the real-time signals too (their
// range is known only at run time).
constexpr int kEndingSignals[] = {SIGTERM,   SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2,  SIGALRM,
                                  SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,   SIGPWR,  SIGSTKFLT};
// The ones that end it with a core file, which they still leave.
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP};

volatile std::sig_atomic_t gWakeFd = -1;
volatile std::sig_atomic_t gTtyFd = -1;
volatile std::sig_atomic_t gOutFd = -1;
termios gSavedModes;
char gReset[256];
volatile std::sig_atomic_t gResetLength = 0;
struct sigaction gPrevious[NSIG];

void OnWakeSignal(int signal) {
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(signal);
  // A full pipe already holds enough wake-ups; the byte may be lost.
  [[maybe_unused]] ssize_t written = write(gWakeFd, &byte, 1);
  errno = savedErrno;
}

// Gives the terminal back as far as it takes it at once: the modes (which
// never wait for output to drain) and the reset bytes, written without
// waiting, so a terminal that reads nothing more cannot hold the end up. The
// descriptor's flags are shared with the shell and are put back as they were.
void RestoreTerminalAtOnce() {
  tcsetattr(gTtyFd, TCSANOW, &gSavedModes);
  const int flags = fcntl(gOutFd, F_GETFL);
  if (flags < 0) return;
  fcntl(gOutFd, F_SETFL, flags | O_NONBLOCK);
  [[maybe_unused]] ssize_t written = write(gOutFd, gReset, static_cast<std::size_t>(gResetLength));
  fcntl(gOutFd, F_SETFL, flags);
}

// The end on a signal, wherever the program is (waiting for a key, blocked in
// a write or an open, working through queued keys): the unfinished report is
// removed, the terminal restored, and the process ends at once.
void OnEndingSignal(int signal) {
  RemoveUnfinishedFiles();
  RestoreTerminalAtOnce();
  _exit(128 + signal);
}

// A read or a mode change from the background stops the program as the stop
// key does, but on the spot: the call that raised the signal would only raise
// it again once restarted. The terminal is given back first; once continued,
// the continue signal's own wake-up redraws the screen.
void OnTerminalStopSignal(int) {
  const int savedErrno = errno;
  RestoreTerminalAtOnce();
  kill(getpid(), SIGSTOP);
  errno = savedErrno;
}

void OnFatalSignal(int signal) {
  RemoveUnfinishedFiles();
  RestoreTerminalAtOnce();
  // Whatever handled the signal before (the default action: a core dump, or a
  // sanitizer's report) takes over once this handler returns.
  sigaction(signal, &gPrevious[signal], nullptr);
  raise(signal);
}

void Install(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  // No other signal of the program cuts into a handler's restore.
  sigfillset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal, &action, &gPrevious[signal]);
}

}  // namespace

void IgnoreWriteFailureSignals() {
  for (int signal : {SIGPIPE, SIGXFSZ}) {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

TerminalSignals::TerminalSignals(int ttyFd, int outFd, const termios& savedModes) {
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot create the signal pipe");
  gWakeFd = pipe_[1];
  gTtyFd = ttyFd;
  gOutFd = outFd;
  gSavedModes = savedModes;
  gResetLength = 0;
  // SA_RESTART spares the program's other reads and writes an EINTR on every
  // resize; poll() in the key wait returns early all the same.
  for (int signal : kWakeSignals) Install(signal, OnWakeSignal, SA_RESTART);
  for (int signal : kTerminalStopSignals) Install(signal, OnTerminalStopSignal, SA_RESTART);
  for (int signal : kEndingSignals) Install(signal, OnEndingSignal, 0);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Install(signal, OnEndingSignal, 0);
  for (int signal : kFatalSignals) Install(signal, OnFatalSignal, 0);
}

TerminalSignals::~TerminalSignals() {
  for (int signal : kWakeSignals) sigaction(signal, &gPrevious[signal], nullptr);
  for (int signal : kTerminalStopSignals) sigaction(signal, &gPrevious[signal], nullptr);
  for (int signal : kEndingSignals) sigaction(signal, &gPrevious[signal], nullptr);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaction(signal, &gPrevious[signal], nullptr);
  for (int signal : kFatalSignals) sigaction(signal, &gPrevious[signal], nullptr);
  gWakeFd = -1;
  close(pipe_[0]);
  close(pipe_[1]);
}

void TerminalSignals::SetEmergencyReset(std::string_view bytes) {
  gResetLength = 0;
  const std::size_t length = std::min(bytes.size(), sizeof gReset - 1);
  std::memcpy(gReset, bytes.data(), length);
  gResetLength = static_cast<std::sig_atomic_t>(length);
}

std::vector<int> TerminalSignals::TakeSignals() {
  std::vector<int> signals;
  unsigned char buffer[64];
  for (;;) {
    const ssize_t count = read(pipe_[0], buffer, sizeof buffer);
    if (count <= 0) break;
    signals.insert(signals.end(), buffer, buffer + count);
  }
  return signals;
}

}  // namespace tolv
