// The command line: which argument decides, what is a usage error, and what
// the session is left to read, down to the colour mode --mono selects.
#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/SelectDisplayMode.hpp"
#include "support/console_fixture.hpp"

namespace tolv::testing {
namespace {

using Action = CommandLine::Action;

struct ParseCase {
  std::vector<std::string_view> arguments;
  Action action;
  std::string sessionText;  // for kRun
  std::string offending;
};

const ParseCase kCases[] = {
    {{}, Action::kRun, "", ""},
    {{"/B"}, Action::kRun, "/B", ""},
    {{"a", "/b", "c"}, Action::kRun, "a /b c", ""},
    // A single dash begins a word; only -h is an option.
    {{"-x", "-", "-mono"}, Action::kRun, "-x - -mono", ""},
    {{"--mono"}, Action::kRun, "/B", ""},
    {{"--mono", "x"}, Action::kRun, "x /B", ""},
    {{"x", "--mono", "--mono"}, Action::kRun, "x /B", ""},
    // "--" ends the options: what follows is words, however it is spelled.
    {{"--", "--help", "-h", "--bogus", "--"}, Action::kRun, "--help -h --bogus --", ""},
    {{"a", "--", "--mono"}, Action::kRun, "a --mono", ""},
    {{"-h"}, Action::kHelp, "", ""},
    {{"--help"}, Action::kHelp, "", ""},
    {{"/B", "--help", "--bogus"}, Action::kHelp, "", ""},
    {{"x", "-h", "--version"}, Action::kHelp, "", ""},
    {{"--version"}, Action::kVersion, "", ""},
    {{"--mono", "--version", "--help"}, Action::kVersion, "", ""},
    {{"--bogus"}, Action::kUsageError, "", "--bogus"},
    {{"/B", "--bogus", "--help"}, Action::kUsageError, "", "--bogus"},
    // Near misses of known options are not guessed at.
    {{"--mon"}, Action::kUsageError, "", "--mon"},
    {{"--mono=yes"}, Action::kUsageError, "", "--mono=yes"},
    {{"--HELP"}, Action::kUsageError, "", "--HELP"},
    {{"---help"}, Action::kUsageError, "", "---help"},
    {{"-h", "x"}, Action::kHelp, "", ""},
    {{"--", "x", "-h"}, Action::kRun, "x -h", ""},
    // --batch anywhere hands the arguments to the batch mode, which reads its
    // own; its format alone is a usage error.
    {{"--format=raw", "--batch"}, Action::kBatch, "", ""},
    {{"/B", "--batch"}, Action::kBatch, "", ""},
    {{"--batch", "--help"}, Action::kHelp, "", ""},
    {{"--batchx"}, Action::kUsageError, "", "--batchx"},
    {{"--format=json"}, Action::kUsageError, "", "--format=json"},
    {{"--", "--batch"}, Action::kRun, "--batch", ""},
};

std::string Shown(const std::vector<std::string_view>& arguments) {
  std::string shown;
  for (std::string_view argument : arguments) shown += "[" + std::string(argument) + "]";
  return shown;
}

TEST(CommandLineTest, TheFirstDecidingArgumentWinsAndTheRestAreWords) {
  for (const ParseCase& c : kCases) {
    const CommandLine command = ParseCommandLine(c.arguments);
    EXPECT_EQ(command.action, c.action) << Shown(c.arguments);
    EXPECT_EQ(command.offending, c.offending) << Shown(c.arguments);
    if (c.action == Action::kRun) {
      EXPECT_EQ(command.SessionText(), c.sessionText) << Shown(c.arguments);
    }
  }
}

using CommandLineSessionTest = ConsoleTest;

TEST_F(CommandLineSessionTest, MonoAndTheSwitchBothTurnColourOff) {
  terminal.SetColors(true);
  const struct {
    std::vector<std::string_view> arguments;
    std::int16_t colorMode;
  } cases[] = {
      {{}, -1}, {{"--mono"}, 0}, {{"/b"}, 0}, {{"--", "--mono"}, -1}, {{"-mono"}, -1},
  };
  for (const auto& c : cases) {
    const CommandLine command = ParseCommandLine(c.arguments);
    ASSERT_EQ(command.action, Action::kRun) << Shown(c.arguments);
    Console session(terminal, clock, tones, command.SessionText());
    ProgramState state(session, tones, devices);
    SelectDisplayMode(state);
    EXPECT_EQ(state.colorMode, c.colorMode) << Shown(c.arguments);
  }
}

}  // namespace
}  // namespace tolv::testing
