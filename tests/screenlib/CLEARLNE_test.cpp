// Clearing one row: all 80 columns blank in white on black whatever they held,
// the cursor put back, and the window widened only for rows 24 and 25.
#include "screenlib/CLEARLNE.hpp"

#include <string>

#include "support/console_fixture.hpp"

namespace tolv::testing {
namespace {

// A window, the row to clear and the window expected afterwards.
struct ClearCase {
  const char* name;
  int windowTop, windowBottom;
  int row;
  int expectedTop, expectedBottom;
};

using ClearLineTest = ConsoleTest;

std::string WhiteOnBlackRow() {
  std::string attributes;
  // Two hex digits per cell, so the row is "07" repeated 80 times.
  for (int column = 1; column <= kScreenColumns; ++column) attributes += "07";
  return attributes;
}

TEST_F(ClearLineTest, BlanksTheRowPutsTheCursorBackAndWidensTheWindowOnlyBelowRow23) {
  // Rows 23 and 4 leave the window as it was. Rows 24 and 25 set it to 1-25, even when row 25 was
  // already inside rows 4-25.
  const ClearCase cases[] = {
      {"row 23 inside rows 4-25", 4, 25, 23, 4, 25}, {"row 4 inside rows 4-25", 4, 25, 4, 4, 25},
      {"row 24 below rows 3-23", 3, 23, 24, 1, 25},  {"row 25 below rows 4-24", 4, 24, 25, 1, 25},
      {"row 25 inside rows 4-25", 4, 25, 25, 1, 25},
  };
  for (const ClearCase& c : cases) {
    SCOPED_TRACE(c.name);
    console.screen.SetTextWindow(1, 25);
    MarkRows(1, 25);
    // The row first holds '#' in 0x1E in every cell, so its blanks and 0x07 afterwards can only
    // come from CLEARLNE.
    for (int column = 1; column <= 80; ++column) console.screen.PutCells("#", 0, c.row, column, 0x1E);
    console.screen.SetTextWindow(c.windowTop, c.windowBottom);
    // Colours 14 on 1 are set before the call; afterwards the screen's current attribute is 0x07.
    console.screen.SetColors(14, 1);
    console.screen.MoveCursor(c.windowTop + 2, 33);

    CLEARLNE(console.screen, static_cast<std::int16_t>(c.row));

    EXPECT_EQ(Row(c.row), std::string(80, ' '));
    EXPECT_EQ(RowAttributes(Screen(), c.row), WhiteOnBlackRow());
    EXPECT_EQ(Row(c.row - 1), std::string(80, static_cast<char>('A' + c.row - 2)));
    EXPECT_EQ(Screen().attribute, 0x07);
    EXPECT_EQ(Screen().windowTop, c.expectedTop);
    EXPECT_EQ(Screen().windowBottom, c.expectedBottom);
    EXPECT_EQ(console.screen.CursorRow(), c.windowTop + 2);
    EXPECT_EQ(console.screen.CursorColumn(), 33);
  }
}

TEST_F(ClearLineTest, APendingCursorComesBackToColumnOneOfItsNextRow) {
  console.screen.SetTextWindow(4, 25);
  console.screen.MoveCursor(10, 71);
  // The write runs from column 71 to 71 + 10 - 1 = 80, so the cursor waits at the line end.
  console.screen.WriteText("0123456789");  // ends in column 80: pending
  ASSERT_TRUE(Screen().LineEndPending());
  // Clearing row 23 moves a pending cursor at row 10 to row 11, column 1, and leaves the written
  // text alone.
  CLEARLNE(console.screen, 23);
  EXPECT_FALSE(Screen().LineEndPending());
  EXPECT_EQ(console.screen.CursorRow(), 11);
  EXPECT_EQ(console.screen.CursorColumn(), 1);
  EXPECT_EQ(Row(10, 71, 80), "0123456789");
}

TEST_F(ClearLineTest, ARowAboveTheWindowIsARequestOutOfRange) {
  console.screen.SetTextWindow(4, 25);
  // Row 2 lies above the window top of 4.
  EXPECT_EQ(ErrorCodeOf([&] { CLEARLNE(console.screen, 2); }), kErrOutOfRange);
}

}  // namespace
}  // namespace tolv::testing
