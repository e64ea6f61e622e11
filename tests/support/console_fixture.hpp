// A console over the scripted terminal and the settable clock, for tests that
// run the program's routines in-process.
#pragma once

#include <gtest/gtest.h>

#include "console/console.hpp"
#include "support/error_code.hpp"
#include "support/fake_clock.hpp"
#include "support/screen_text.hpp"
#include "support/scripted_terminal.hpp"

namespace tolv::testing {

class ConsoleTest : public ::testing::Test {
 protected:
  ScriptedTerminal terminal;
  FakeClock clock;
  Console console{terminal, clock};

  const ScreenImage& Screen() const { return console.Image(); }
  std::string Row(int row, int first = 1, int last = kScreenColumns) const {
    return RowText(console.Image(), row, first, last);
  }
  // Fills rows with a marker character so moved rows show.
  void MarkRows(int first, int last) {
    for (int row = first; row <= last; ++row)
      console.PutCells(std::string(kScreenColumns, static_cast<char>('A' + row - 1)), 0, row, 1, 0x07);
  }
};

}  // namespace tolv::testing
