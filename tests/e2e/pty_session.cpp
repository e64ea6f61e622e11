// The pseudo-terminal harness: the program forked onto a pseudo-terminal's
// slave side, its output gathered by a reader thread.
#include "pty_session.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <stdexcept>

namespace tolv::e2e {

// Sets everything up in an order the rest of the class depends on: the work folder, the
// pseudo-terminal pair, its size and saved modes, then the child, and only then the reader thread.
// A temporary folder gets the process id plus a random number, so sessions run side by side never
// share one.
PtySession::PtySession(Options options) {
  workdir_ = options.workdir;
  if (workdir_.empty()) {
    std::random_device random;
    workdir_ = std::filesystem::temp_directory_path() /
               ("tolv-pty-" + std::to_string(getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(workdir_);
    // Marks the folder as made here, so the destructor removes it; a folder passed in through
    // options is left alone.
    ownWorkdir_ = true;
  }
  // O_NOCTTY keeps the test process from taking this terminal as its own controlling terminal;
  // O_CLOEXEC keeps the master out of the program after exec.
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("no pty");
  slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) throw std::runtime_error("no pty slave");
  // The size is set before the fork, so the program's first size query already reads 80 x 25.
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  ioctl(slave_, TIOCSWINSZ, &size);
  // Saved before the program can change anything, for ModesBefore to compare against later.
  tcgetattr(slave_, &before_);
  // The child sets its environment before exec, which allocates: it is forked
  // before the reader thread starts, so no lock of that thread's can be held.
  pid_ = fork();
  if (pid_ == 0) {
    // setsid leaves the child with no controlling terminal, which TIOCSCTTY needs before it can
    // make the slave the controlling terminal; signals the terminal raises then reach the program.
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    // dup2 does not copy the close-on-exec flag, so descriptors 0 to 2 survive exec while the
    // original slave_ descriptor closes.
    for (int fd = 0; fd < 3; ++fd) dup2(slave_, fd);
    // Statuses 126 and 127 tell a failed chdir or exec apart from an end of the program's own.
    if (chdir(workdir_.c_str()) != 0) _exit(126);
    setenv("TERM", options.term.c_str(), 1);
    unsetenv("NO_COLOR");
    // No sound card and no printing system are needed: the bell stands in.
    setenv("SSH_CONNECTION", "test", 1);
    // Applied after the fixed variables, so an entry in options.env overrides them.
    for (const std::string& variable : options.env) putenv(const_cast<char*>(variable.c_str()));
    execl(TOLV_BINARY, TOLV_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  reader_ = std::thread([this] { Drain(); });
}

PtySession::~PtySession() {
  // ended_ is set only by WaitForExit; without it a child nobody reaped is killed and reaped here.
  if (!ended_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  // Lifts any StopOutput before the slave is closed.
  ResumeOutput();
  close(slave_);  // with the program's copies gone, the reader's read ends
  // The join comes before master_ is closed, because Drain is still reading master_ until its read
  // fails.
  if (reader_.joinable()) reader_.join();
  close(master_);
  if (ownWorkdir_) {
    std::error_code ignored;
    std::filesystem::remove_all(workdir_, ignored);
  }
}

// Runs on the reader thread and appends each chunk under mutex_, waking every WaitForOutput
// caller; it returns on the first read of zero or an error.
void PtySession::Drain() {
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count <= 0) return;
    std::lock_guard lock(mutex_);
    output_.append(buffer, static_cast<std::size_t>(count));
    grown_.notify_all();
  }
}

void PtySession::Type(std::string_view bytes) {
  while (!bytes.empty()) {
    // A write may take only part of the bytes, so the loop resends the rest; on an error it gives
    // up quietly.
    const ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Passing an earlier OutputSize as `from` limits the search to output written after it. The search
// runs again on each wake-up and once more at the timeout, and the result says whether the text
// was found.
bool PtySession::WaitForOutput(std::string_view text, std::chrono::milliseconds timeout, std::size_t from) {
  std::unique_lock lock(mutex_);
  return grown_.wait_for(lock, timeout, [&] { return output_.find(text, from) != std::string::npos; });
}

std::string PtySession::OutputFrom(std::size_t offset) {
  std::lock_guard lock(mutex_);
  // An offset at or past the end gives an empty string rather than letting substr throw.
  return offset < output_.size() ? output_.substr(offset) : std::string();
}

std::size_t PtySession::OutputSize() {
  std::lock_guard lock(mutex_);
  return output_.size();
}

void PtySession::Signal(int signal) { kill(pid_, signal); }

// Polls every 5 ms and answers the raw wait status, which callers read with ExitedWith or
// DescribeWaitStatus.
std::optional<int> PtySession::WaitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      ended_ = true;
      return status;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool PtySession::WaitForStop(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    // WUNTRACED makes waitpid report a stop as well as an end; only a stop answers true.
    if (waitpid(pid_, &status, WNOHANG | WUNTRACED) == pid_ && WIFSTOPPED(status)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void PtySession::StopOutput() { tcflow(slave_, TCOOFF); }

void PtySession::ResumeOutput() { tcflow(slave_, TCOON); }

termios PtySession::Modes() const {
  termios modes{};
  tcgetattr(slave_, &modes);
  return modes;
}

// For example, an exit with 143 reads "exit status 143", and a status that is neither an exit nor
// a signal death shows as its raw number.
std::string DescribeWaitStatus(std::optional<int> waitStatus) {
  if (!waitStatus) return "still running";
  if (WIFEXITED(*waitStatus)) return "exit status " + std::to_string(WEXITSTATUS(*waitStatus));
  if (WIFSIGNALED(*waitStatus)) return "killed by signal " + std::to_string(WTERMSIG(*waitStatus));
  return "wait status " + std::to_string(*waitStatus);
}

}  // namespace tolv::e2e
