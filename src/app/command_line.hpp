// What the command line asks for, read before anything touches the terminal:
// a word of help or of version, a usage error, the batch mode, or a session. Long options
// follow the usual habits (`--name`, `--` ends them, an unknown one is an
// error); every other word belongs to the session's command line, where the
// monochrome switch /B is looked for anywhere.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolv {

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError, kBatch };

  Action action = Action::kRun;
  // --mono: the long spelling of /B.
  bool mono = false;
  // The arguments that are not options, joined with single blanks.
  std::string words;
  // The argument that was not understood (kUsageError), and why, in a few words.
  std::string offending;
  std::string complaint;

  // The text the session reads as its command line: the words, and /B for
  // --mono, so the switch has one meaning whichever way it was given.
  std::string SessionText() const;
};

// Reads the arguments after the program's name, in order: the first of
// -h/--help, --version or an unknown option decides, as if the program
// stopped reading there. Otherwise --batch anywhere asks for the batch mode,
// which reads the arguments again for its own options (--format=...).
CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments);

}  // namespace tolv
