// The program-wide state: created once at start-up, alive for the whole run,
// handed to the main routines. Flags are -1 for true and 0 for false.
#pragma once

#include <cstdint>
#include <string>

#include "calc/account_figures.hpp"
#include "console/console.hpp"

namespace tolv {

// Where the report goes.
inline constexpr std::int16_t kTargetPrinter = 2;
inline constexpr std::int16_t kTargetFile = 3;

struct ProgramState {
  explicit ProgramState(Console& programConsole) : console(programConsole) {}

  Console& console;
  AccountFigures figures;         // the session record, carried from pass to pass
  std::int16_t colorMode = -1;    // decided once at start-up
  std::string replyText;          // the last reply or key text
  std::string defaultText;        // the current prompt's default
  std::int16_t scanCode = 0;      // key that ended the last field edit or key read
  std::int16_t outputTarget = 0;  // 0 none yet, kTargetPrinter or kTargetFile
  std::string formFeedText;       // one character, code 12
  // What the next pass's status row says until the first key (where the last
  // report went, why the pass began again); empty for nothing.
  std::string passMessage;
};

}  // namespace tolv
