// The private server: the script sets the directory up, the scheduler runs as
// a child of the test process (so stopping it is a SIGTERM and a wait, with no
// process left behind), and the script adds the queue once it answers.
#include "support/private_cups_server.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace tolv::testing {

namespace {

namespace fs = std::filesystem;

// Named by the build: a cached compiler may leave __FILE__ relative to a
// directory the test does not run in.
const std::string& ScriptPath() {
  // TOLV_CUPS_SCRIPT is a macro from the build; it is copied into a string once and reused.
  static const std::string path = TOLV_CUPS_SCRIPT;
  return path;
}

bool Installed(const char* program) {
  // The sbin directories are added to PATH because the scheduler and admin tools may live there;
  // an exit status of 0 from command -v means the program was found.
  std::string command = std::string("PATH=$PATH:/usr/sbin:/sbin command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace

std::optional<std::string> PrivateCupsServer::WhyUnavailable() {
  for (const char* program : {"cupsd", "lpadmin", "lpstat", "cupsenable"})
    if (!Installed(program))
      return std::string(program) + " is not installed (packages cups-daemon, cups-client)";
  if (!fs::exists(ScriptPath())) return "cups_private.sh is not beside the test source";
  return std::nullopt;
}

std::optional<std::string> PrivateCupsServer::WhyNoPdfQueue() {
  if (!Installed("pdfinfo")) return "pdfinfo is not installed (package poppler-utils)";
  // Runs the script's pdfdriver check against /tmp; any nonzero exit means no driver is available.
  const std::string line = "bash '" + ScriptPath() + "' pdfdriver /tmp >/dev/null 2>&1";
  if (std::system(line.c_str()) != 0) return "no generic PDF driver or text filter (package cups-filters)";
  return std::nullopt;
}

PrivateCupsServer::PrivateCupsServer(Options options) {
  // mkdtemp fills in XXXXXX in place. If it fails, dir_ stays empty and pid_ stays -1, so
  // Running() is false and the destructor removes nothing.
  char pattern[] = "/tmp/cupsXXXXXX";
  if (mkdtemp(pattern) == nullptr) return;
  dir_ = pattern;
  // These variables are set before any script runs so the children of std::system inherit them.
  // Unsetting LPDEST and PRINTER leaves the choice of default queue to the server.
  SetEnvironment("CUPS_SERVER", (dir_ + "/run/cups.sock").c_str());
  SetEnvironment("HOME", dir_.c_str());
  SetEnvironment("LPDEST", nullptr);
  SetEnvironment("PRINTER", nullptr);
  // Returning early at any step leaves pid_ at -1.
  if (!Script("init")) return;
  if (options.passwordForJobs && !Script("passwordjobs")) return;
  pid_t pid = fork();
  // The child sends stdout and stderr to the log, whose directory was made by the init call to
  // Script. _exit(127) runs only if execl fails, and it skips the atexit handlers the child copied
  // from the test process.
  if (pid == 0) {
    int log = open((dir_ + "/log/cupsd.out").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    execl("/bin/bash", "bash", ScriptPath().c_str(), "run", dir_.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  pid_ = pid;
  // A fork failure, a server that never answers or a queue that was not added all stop the child,
  // so Running() then reports false.
  if (pid_ < 0 || !Script("wait") || !Script("queue")) Stop();
}

// The order is: stop the scheduler, restore the environment, then remove the directory it ran in.
PrivateCupsServer::~PrivateCupsServer() {
  Stop();
  for (const auto& [name, value] : savedEnvironment_) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  if (!dir_.empty()) {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
}

void PrivateCupsServer::Stop() {
  // The guard makes a second Stop do nothing; waitpid reaps the child so no zombie remains.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

bool PrivateCupsServer::SetPrinter(const std::string& how) { return Script("printer", how); }

bool PrivateCupsServer::AddPdfQueue() { return Script("pdfqueue"); }

std::string PrivateCupsServer::JobPath(int job) const {
  return (fs::path(dir_) / "jobs" / (std::to_string(job) + ".prn")).string();
}

std::string PrivateCupsServer::JobType(int job) const {
  std::ifstream in(fs::path(dir_) / "jobs" / (std::to_string(job) + ".type"));
  std::string type;
  std::getline(in, type);
  return type;
}

// Polls every 20 ms until the file exists or the deadline passes, then reads the whole file in
// binary.
std::optional<std::string> PrivateCupsServer::WaitForJob(int job, std::chrono::milliseconds patience) {
  const fs::path path = JobPath(job);
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!fs::exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int PrivateCupsServer::JobsArrived() const {
  int count = 0;
  std::error_code ignored;
  // Because of the error_code, a missing jobs directory counts as zero jobs instead of throwing.
  for (const auto& entry : fs::directory_iterator(fs::path(dir_) / "jobs", ignored))
    if (entry.path().extension() == ".prn") ++count;
  return count;
}

std::string PrivateCupsServer::JobsNotCompleted() const {
  // CUPS_SERVER is set in the command itself, and the output is collected 1024 bytes at a time.
  const std::string command = "CUPS_SERVER='" + Socket() + "' lpstat -W not-completed -o 2>/dev/null";
  std::string listed;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "(lpstat did not run)";
  char buffer[1024];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) listed.append(buffer, got);
  pclose(pipe);
  return listed;
}

bool PrivateCupsServer::Script(const std::string& command, const std::string& arguments) const {
  std::error_code ignored;
  // The log directory must exist before the shell opens the redirect. dir_ and the script path are
  // quoted, but arguments are not, so one string can pass several words.
  fs::create_directories(fs::path(dir_) / "log", ignored);
  std::string line = "bash '" + ScriptPath() + "' " + command + " '" + dir_ + "' " + arguments + " >>'" +
                     dir_ + "/log/script.out' 2>&1";
  return std::system(line.c_str()) == 0;
}

void PrivateCupsServer::SetEnvironment(const char* name, const char* value) {
  // Only the first call for a name saves its value, so the destructor restores the value from
  // before the test; a null value unsets the variable.
  if (savedEnvironment_.count(name) == 0) {
    const char* old = std::getenv(name);
    savedEnvironment_[name] = old ? std::optional<std::string>(old) : std::nullopt;
  }
  if (value) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

}  // namespace tolv::testing
