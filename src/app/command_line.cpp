// Reading the command line. Only arguments that begin with "--" (and -h) are
// options; a single dash begins an ordinary word, as /B and its neighbours
// have always been words of the session's command line.
#include "app/command_line.hpp"

namespace tolv {

namespace {

void AddWord(std::string& words, std::string_view word) {
  if (!words.empty()) words += ' ';
  words += word;
}

}  // namespace

std::string CommandLine::SessionText() const {
  std::string text = words;
  if (mono) AddWord(text, "/B");
  return text;
}

CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments) {
  CommandLine command;
  bool optionsEnded = false;
  bool batch = false;
  std::string_view batchOption;
  for (std::string_view argument : arguments) {
    if (optionsEnded || !argument.starts_with("--")) {
      if (!optionsEnded && argument == "-h") {
        command.action = CommandLine::Action::kHelp;
        return command;
      }
      AddWord(command.words, argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help") {
      command.action = CommandLine::Action::kHelp;
      return command;
    } else if (argument == "--version") {
      command.action = CommandLine::Action::kVersion;
      return command;
    } else if (argument == "--mono") {
      command.mono = true;
    } else if (argument == "--batch") {
      batch = true;
    } else if (argument.starts_with("--format=")) {
      batchOption = argument;
    } else {
      command.action = CommandLine::Action::kUsageError;
      command.offending = argument;
      command.complaint = "unknown option '" + std::string(argument) + "'";
      return command;
    }
  }
  if (batch) {
    command.action = CommandLine::Action::kBatch;
  } else if (!batchOption.empty()) {
    command.action = CommandLine::Action::kUsageError;
    command.offending = batchOption;
    command.complaint = "option '" + std::string(batchOption) + "' needs --batch";
  }
  return command;
}

}  // namespace tolv
