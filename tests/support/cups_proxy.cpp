// The proxy runs as a child of the test; it prints its port once it listens.
#include "support/cups_proxy.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace tolv::testing {

namespace {

// Beside the private server's script, which the build names.
std::string ProxyScript() {
  return (std::filesystem::path(TOLV_CUPS_SCRIPT).parent_path() / "cups_proxy.py").string();
}

}  // namespace

std::string CupsProxy::WhyUnavailable() {
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) return "python3 is not installed";
  return {};
}

CupsProxy::CupsProxy(const std::string& upstreamSocket, Fault fault, int operation) {
  int out[2];
  if (pipe(out) != 0) return;
  const char* action = fault == Fault::kCut ? "cut" : "stall";
  // A pass-through proxy waits for an operation no request has.
  const std::string which = fault == Fault::kNone ? "65535"
                            : operation == 0      ? "any"
                                                  : std::to_string(operation);
  const std::string script = ProxyScript();
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execlp("python3", "python3", script.c_str(), upstreamSocket.c_str(), action, which.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  FILE* lines = fdopen(out[0], "r");
  if (lines == nullptr) {
    close(out[0]);
    return;
  }
  int port = 0;
  if (pid_ > 0 && std::fscanf(lines, "port %d", &port) == 1) port_ = port;
  std::fclose(lines);
}

CupsProxy::~CupsProxy() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

}  // namespace tolv::testing
