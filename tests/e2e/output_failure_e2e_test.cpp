// The usage and version texts on an output that takes nothing: a full disk
// or a closed standard output is said on standard error, with status 1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <utility>

namespace tolv::e2e {
namespace {

// Runs the program with `option`, its standard output redirected as `output`
// says, and answers its exit status and what it wrote on standard error.
std::pair<int, std::string> RunTolv(const char* option, const char* output) {
  std::string errors;
  const std::string line = std::string("('") + TOLV_BINARY + "' " + option + " " + output + ") 2>&1";
  FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) return {-1, errors};
  char buffer[512];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) errors.append(buffer, got);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, errors};
}

TEST(OutputFailure, HelpAndVersionSayAFailedWriteAndExitWith1) {
  for (const char* option : {"--help", "--version"}) {
    const struct {
      const char* what;
      const char* output;
      const char* reason;
    } cases[] = {
        {"a full disk", ">/dev/full", "No space left on device"},
        {"a closed output", ">&-", "Bad file descriptor"},
    };
    for (const auto& c : cases) {
      const auto [status, errors] = RunTolv(option, c.output);
      EXPECT_EQ(status, 1) << option << ", " << c.what;
      EXPECT_EQ(errors, std::string("tolv: cannot write to standard output: ") + c.reason + "\n")
          << option << ", " << c.what;
    }
    EXPECT_EQ(RunTolv(option, ">/dev/null"), std::make_pair(0, std::string()))
        << option << " on an output that works";
  }
}

}  // namespace
}  // namespace tolv::e2e
