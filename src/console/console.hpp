// The console: the screen writer and the keyboard over one terminal, the line
// reader that needs both, the system texts (command line, date, time) and the
// two ways the program ends. The routines receive the service they use: the
// screen writer alone, or the console when they also read keys or texts.
// The channels and the tones are not the console's; the program state holds
// them.
#pragma once

#include <string>
#include <string_view>

#include "base/clock.hpp"
#include "base/error.hpp"
#include "console/channels/channels.hpp"
#include "console/keyboard.hpp"
#include "console/screen_writer.hpp"
#include "console/sound/tones.hpp"

namespace tolv {

class Console {
 public:
  // `terminal`, `clock` and `tones` outlive the console. `commandLine` is the
  // text typed after the program's name (the arguments joined by single
  // blanks).
  Console(Terminal& terminal, Clock& clock, Tones& tones, std::string commandLine = {});

  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  ScreenWriter screen;
  Keyboard keys;

  // Reads an edited line of up to 255 characters, echoing at the cursor.
  std::string ReadLine();
  // ReadLine over a suggestion of `suggestionLength` characters shown from the
  // cursor on: the first character typed blanks the suggestion's cells, so the
  // screen shows only what is typed. The caller decides what an empty reply
  // stands for. `typed` is a reply already typed, given back to edit: it is
  // written at the cursor and the line goes on from its end.
  std::string ReadLineOver(std::size_t suggestionLength, std::string_view typed = {});

  std::string CommandLineText() const;
  std::string DateText();  // mm-dd-yyyy
  std::string TimeText();  // hh:mm:ss, rounded to the nearest second

  // The orderly end: the open `channels` closed, exit status 0; the screen
  // keeps its content.
  [[noreturn]] void EndProgram(Channels& channels);
  // Writes the fatal error report (closing every one of `channels` after its
  // first line), waits for a key, ends with status 255.
  [[noreturn]] void ReportFatalError(const FatalError& error, Channels& channels);

 private:
  Clock& clock_;
  Tones& tones_;
  std::string commandLine_;
};

}  // namespace tolv
