// The status row and the orderly exit: row 25 blanked whatever window is set,
// the window left at rows 4 to 25; the exit closing open channels first, then
// leaving "done" alone on row 22 with rows 23 and 25 blank, and status 0.
#include <cstdio>
#include <string>
#include <utility>

#include "session/ClearStatusRow.hpp"
#include "session/ExitProgram.hpp"
#include "session/program_state.hpp"
#include "support/console_fixture.hpp"
#include "support/fake_channel_devices.hpp"

namespace tolv::testing {
namespace {

class StatusLineTest : public ConsoleTest {
 protected:
  ProgramState state{console, tones, devices};

  std::string AttributesOf(int attribute) const {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", attribute);
    std::string row;
    for (int column = 1; column <= kScreenColumns; ++column) row += hex;
    return row;
  }

  // Runs ExitProgram and answers the status it ended with.
  int Exit() {
    try {
      ExitProgram(state);
    } catch (const ProgramExit& exit) {
      return exit.status;
    }
    ADD_FAILURE() << "ExitProgram returned";
    return -1;
  }
};

TEST_F(StatusLineTest, ClearStatusRowBlanksRow25WhateverTheWindow) {
  const std::pair<int, int> windows[] = {{3, 23}, {1, 24}, {4, 25}, {25, 25}};
  for (std::int16_t colorMode : {std::int16_t{-1}, std::int16_t{0}}) {
    for (auto [top, bottom] : windows) {
      SCOPED_TRACE("window " + std::to_string(top) + "-" + std::to_string(bottom));
      state.colorMode = colorMode;
      console.screen.SetTextWindow(1, 25);
      MarkRows(1, 25);
      console.screen.PutCells(std::string(80, '#'), 0, 25, 1, 0x4E);
      console.screen.SetTextWindow(top, bottom);
      console.screen.SetColors(12, 3);

      ClearStatusRow(state);

      EXPECT_EQ(Row(25), std::string(80, ' '));
      EXPECT_EQ(RowAttributes(Screen(), 25), AttributesOf(0x07));
      // Writing the 80th column scrolls nothing: the rows above keep their marks.
      EXPECT_EQ(Row(4), std::string(80, 'D'));
      EXPECT_EQ(Row(24), std::string(80, 'X'));
      EXPECT_EQ(Screen().windowTop, 4);
      EXPECT_EQ(Screen().windowBottom, 25);
      EXPECT_EQ(Screen().attribute, 0x07);
    }
  }
}

TEST_F(StatusLineTest, ExitLeavesDoneAloneOnRow22AndEndsWithStatusZero) {
  for (std::int16_t colorMode : {std::int16_t{-1}, std::int16_t{0}}) {
    SCOPED_TRACE(colorMode ? "colour" : "monochrome");
    state.colorMode = colorMode;
    console.screen.SetTextWindow(1, 25);
    MarkRows(1, 25);
    // What the output menu leaves: the result lines and the menu on row 25.
    console.screen.MoveCursor(22, 5);
    console.screen.WriteText("Percent Profit   =   77.42%");
    console.screen.MoveCursor(23, 5);
    console.screen.WriteText("    Annualized   =  114.78%");
    console.screen.SetTextWindow(3, 25);
    console.screen.SetColors(14, 0);

    EXPECT_EQ(Exit(), 0);

    EXPECT_EQ(Row(22), std::string(9, ' ') + "done" + std::string(67, ' '));
    EXPECT_EQ(RowAttributes(Screen(), 22), AttributesOf(0x07));
    EXPECT_EQ(Row(23), std::string(80, ' '));
    EXPECT_EQ(Row(25), std::string(80, ' '));
    EXPECT_EQ(Row(21), std::string(80, 'U'));
    EXPECT_EQ(Row(24), std::string(80, 'X'));
    EXPECT_EQ(console.screen.CursorRow(), 22);
    EXPECT_EQ(console.screen.CursorColumn(), 14);
    // The last screen reached the terminal before the end.
    EXPECT_EQ(RowText(terminal.LastPresented(), 22), Row(22));
  }
}

TEST_F(StatusLineTest, ExitClosesAnOpenChannelBeforeTouchingTheScreen) {
  state.channels.Open("TOLV.PRN", 4);
  state.channels.WriteText(4, "half a report");
  console.screen.SetTextWindow(1, 25);
  MarkRows(1, 25);
  std::string row25AtClose;
  devices.onClose = [&] { row25AtClose = Row(25); };

  EXPECT_EQ(Exit(), 0);

  EXPECT_TRUE(devices.files.at("TOLV.PRN")->closed);
  EXPECT_EQ(devices.FileBytes("TOLV.PRN"), "half a report");
  EXPECT_FALSE(state.channels.IsOpen(4));
  EXPECT_EQ(row25AtClose, std::string(80, 'Y'));
}

}  // namespace
}  // namespace tolv::testing
