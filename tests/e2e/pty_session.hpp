// The built program on a raw pseudo-terminal of 80 x 25, for the cases a
// terminal emulator hides: the exact way the process ended (its exit status,
// or the signal that killed it), the terminal modes it leaves behind, and a
// terminal that stops taking output (flow control, as after XOFF).
#pragma once

#include <sys/wait.h>
#include <termios.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tolv::e2e {

class PtySession {
 public:
  struct Options {
    std::vector<std::string> env;  // NAME=value, added to the program's environment
    std::string term = "xterm-256color";
    std::filesystem::path workdir;  // default: a fresh temporary folder
  };

  explicit PtySession(Options options);
  // Kills the program if it still runs.
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Bytes as the keyboard sends them.
  void Type(std::string_view bytes);
  // Waits until the program's output from byte `from` on holds `text`.
  bool WaitForOutput(std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(10),
                     std::size_t from = 0);
  // Everything the program wrote since `offset`.
  std::string OutputFrom(std::size_t offset);
  std::size_t OutputSize();

  void Signal(int signal);
  // The wait status (as waitpid gives it) once the program has ended.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Waits until the program has stopped (a stop signal took effect); false
  // when it has not in time.
  bool WaitForStop(std::chrono::milliseconds timeout = std::chrono::seconds(10));

  // Suspends and resumes the terminal's output: the program's writes block.
  void StopOutput();
  void ResumeOutput();

  // The terminal's modes now, and as they were before the program started.
  termios Modes() const;
  const termios& ModesBefore() const { return before_; }
  const std::filesystem::path& Workdir() const { return workdir_; }

 private:
  void Drain();

  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  termios before_{};
  std::filesystem::path workdir_;
  bool ownWorkdir_ = false;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable grown_;
  std::string output_;
};

// The wait status of an exit with `status` (not a death by a signal).
inline bool ExitedWith(std::optional<int> waitStatus, int status) {
  return waitStatus && WIFEXITED(*waitStatus) && WEXITSTATUS(*waitStatus) == status;
}

std::string DescribeWaitStatus(std::optional<int> waitStatus);

}  // namespace tolv::e2e
