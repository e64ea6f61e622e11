// The batch mode of the built program: the replies typed into the full
// screen and the same replies fed to --batch --format=raw give the same
// report file bytes, the time fixed on both sides; and the exit statuses a
// script sees.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tmux_session.hpp"

namespace tolv::e2e {
namespace {

constexpr const char* kEpoch = "SOURCE_DATE_EPOCH=1700000000";  // 2023-11-14 22:13:20 UTC

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Shell {
  int status;
  std::string out;
  std::string err;
};

// Runs a shell command line in `folder`; "$TOLV" names the program.
Shell RunShell(const std::filesystem::path& folder, const std::string& command) {
  const std::string line =
      "cd '" + folder.string() + "' && TOLV='" + TOLV_BINARY + "' && { " + command + "; } >.out 2>.err";
  const int raw = std::system(("bash -c \"" + line + "\"").c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(folder / ".out"), ReadFile(folder / ".err")};
}

// Three passes: typed figures, a new title with the figures kept as
// defaults, and the defaults alone. An empty string is Enter on the default.
const std::vector<std::vector<std::string>> kPasses = {
    {"", "2500", "300.25", "0", "12.5", "3100", "18"},
    {"Second fund", "", "", "", "", "2900", ""},
    {"", "", "", "", "", "", ""},
};

TEST(BatchEndToEnd, TheScreenAndTheBatchWriteTheSameReportFile) {
  TmuxSession tolv({{}, {kEpoch}});
  std::string typed;
  std::string replies;
  for (const std::vector<std::string>& pass : kPasses) {
    tolv.WaitForText("Enter session TITLE >");
    for (std::size_t i = 0; i < pass.size(); ++i) {
      // Del from the title field's first column empties it for a new title.
      if (i == 0 && !pass[i].empty()) tolv.Keys(std::vector<std::string>(45, "DC"));
      if (!pass[i].empty()) tolv.Type(pass[i]);
      tolv.Keys({"Enter"});
      replies += pass[i] + "\n";
    }
    tolv.WaitForText("Press C to continue");
    std::filesystem::remove(tolv.Workdir() / "TOLV.PRN");
    tolv.Type("f");
    tolv.WaitUntil([&](const PaneScreen&) { return std::filesystem::exists(tolv.Workdir() / "TOLV.PRN"); });
    // The file is renamed into place whole.
    typed += ReadFile(tolv.Workdir() / "TOLV.PRN");
  }
  const PaneScreen screen = tolv.WaitForText("Enter session TITLE >");
  EXPECT_NE(screen.Text(1).find("Nov 14, 2023"), std::string::npos) << screen.Text(1);
  tolv.Keys({"Escape"});
  EXPECT_EQ(tolv.WaitForExit(), 0);

  std::ofstream(tolv.Workdir() / "replies") << replies;
  const Shell batch =
      RunShell(tolv.Workdir(), std::string(kEpoch) + " \\$TOLV --batch --format=raw <replies");
  EXPECT_EQ(batch.status, 0) << batch.err;
  EXPECT_EQ(batch.err, "");
  ASSERT_NE(typed.find("11-14-2023"), std::string::npos);
  ASSERT_NE(typed.find("22:13:20"), std::string::npos);
  EXPECT_EQ(batch.out, typed);
}

TEST(BatchEndToEnd, ExitStatusesAndMessagesForScripts) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tolv-batch-e2e-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  struct Case {
    std::string command;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"printf 'A\\\\n1\\\\n2\\\\n' | \\$TOLV --batch --format=json", 0, ""},
      {"printf 'A\\\\n1\\\\nx\\\\n' | \\$TOLV --batch", 1,
       "tolv: line 3: x is not a number: type digits, a point and commas, like 12,500.50\n"},
      {"\\$TOLV --batch --format=pdf </dev/null", 2,
       "tolv: unknown format 'pdf' (text, raw or json)\nUsage: tolv --batch [--format=text|raw|json]\n"},
      {"\\$TOLV --batch </dev/null >&-", 1, "tolv: writing the reports: Bad file descriptor\n"},
      // The reader goes away after one byte: the broken pipe ends the run.
      {"yes '' | head -n 7000 | \\$TOLV --batch | head -c 1 >/dev/null; exit \\${PIPESTATUS[2]}", 1,
       "tolv: writing the reports: Broken pipe\n"},
  };
  for (const Case& c : cases) {
    const Shell run = RunShell(folder, c.command);
    EXPECT_EQ(run.status, c.status) << c.command << "\n" << run.err;
    EXPECT_EQ(run.err, c.err) << c.command;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tolv::e2e
