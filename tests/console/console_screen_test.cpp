// The console screen: window and scrolling, the pending cursor after column
// 80, the fit rule, moving to a column, the cursor queries and error 5.
#include <functional>
#include <string>

#include "support/console_fixture.hpp"

namespace tolv::testing {
namespace {

using ScreenTest = ConsoleTest;

// Starts with the window on rows 1 to 24 and attribute 0x07; the cursor stays hidden until input
// is read.
TEST_F(ScreenTest, StartsWithWindowOneToTwentyFourInWhiteOnBlack) {
  EXPECT_EQ(Screen().windowTop, 1);
  EXPECT_EQ(Screen().windowBottom, 24);
  EXPECT_EQ(Screen().attribute, 0x07);
  EXPECT_EQ(LookOfCursorShape(Screen().cursorShape), CursorLook::kHidden);
}

TEST_F(ScreenTest, EightyBlanksOnTheBottomRowLeaveTheCursorPendingAndScrollNothing) {
  // MarkRows fills row n with the letter 'A'+n-1, so row 24 is all 'X' and row 25 all 'Y', which
  // lets a test see where each row moved.
  MarkRows(1, 25);
  console.screen.SetTextWindow(4, 25);
  console.screen.MoveCursor(25, 1);
  console.screen.WriteText(std::string(80, ' '));
  // Eighty characters from column 1 fill row 25 exactly. The cursor is left pending and nothing
  // scrolls yet. CursorRow and CursorColumn report the next character's position as 25, 1, since
  // that character scrolls the window rather than going to a row 26.
  EXPECT_TRUE(Screen().LineEndPending());
  EXPECT_EQ(console.screen.CursorRow(), 25);
  EXPECT_EQ(console.screen.CursorColumn(), 1);
  EXPECT_EQ(Screen().cursorColumn, 80);  // the visible cursor stays on column 80
  EXPECT_EQ(Row(24), std::string(80, 'X'));
  EXPECT_EQ(Row(25), std::string(80, ' '));

  // Only rows 4 to 25 move up: row 4 now holds row 5's 'E', and row 3 keeps its 'C'.
  console.screen.WriteText("z");  // the next character wraps: rows 4 to 25 move up
  EXPECT_EQ(Row(3), std::string(80, 'C'));
  EXPECT_EQ(Row(4), std::string(80, 'E'));
  EXPECT_EQ(Row(24), std::string(80, ' '));
  EXPECT_EQ(Row(25), "z" + std::string(79, ' '));
  EXPECT_EQ(console.screen.CursorRow(), 25);
  EXPECT_EQ(console.screen.CursorColumn(), 2);
}

// Colours 14 on 1 give attribute 0x1E. The line advance from the window's last row scrolls only
// rows 5 to 10: "line", written over row 10's J's, moves to row 9, and row 10 is blanked in 0x1E,
// while rows 4 and 11 keep their letters.
TEST_F(ScreenTest, ScrollingMovesOnlyTheWindowAndBlanksInCurrentColours) {
  MarkRows(1, 25);
  console.screen.SetTextWindow(5, 10);
  console.screen.MoveCursor(10, 1);
  console.screen.SetColors(14, 1);
  console.screen.WriteLine("line");
  EXPECT_EQ(Row(4), std::string(80, 'D'));
  EXPECT_EQ(Row(5), std::string(80, 'F'));
  EXPECT_EQ(Row(9), "line" + std::string(76, 'J'));
  EXPECT_EQ(Row(10), std::string(80, ' '));
  EXPECT_EQ(AttributeAt(Screen(), 10, 1), 0x1E);
  EXPECT_EQ(Row(11), std::string(80, 'K'));
  EXPECT_EQ(console.screen.CursorRow(), 10);
  EXPECT_EQ(console.screen.CursorColumn(), 1);
}

// Row 25 lies below the window 3 to 23, yet the cursor may be placed there. A line advance from it
// scrolls the window instead: row 25 keeps "end" over its Y's, rows 3 to 23 move up, and the
// cursor goes to row 23, column 1.
TEST_F(ScreenTest, LineAdvanceFromRowTwentyFiveBelowTheWindowScrollsTheWindow) {
  MarkRows(1, 25);
  console.screen.SetTextWindow(3, 23);
  console.screen.MoveCursor(25, 1);
  console.screen.WriteLine("end");
  EXPECT_EQ(Row(2), std::string(80, 'B'));
  EXPECT_EQ(Row(3), std::string(80, 'D'));
  EXPECT_EQ(Row(23), std::string(80, ' '));
  EXPECT_EQ(Row(25), "end" + std::string(77, 'Y'));
  EXPECT_EQ(console.screen.CursorRow(), 23);
  EXPECT_EQ(console.screen.CursorColumn(), 1);
}

// The cursor goes to the new window's top row, column 1, and the rows keep their letters.
TEST_F(ScreenTest, SetTextWindowMovesTheCursorAndClearsNothing) {
  MarkRows(1, 25);
  console.screen.MoveCursor(10, 40);
  console.screen.SetTextWindow(6, 20);
  EXPECT_EQ(console.screen.CursorRow(), 6);
  EXPECT_EQ(console.screen.CursorColumn(), 1);
  EXPECT_EQ(Row(6), std::string(80, 'F'));
}

// Colours 10 on 1 give attribute 0x1A, so every cell of rows 3 to 5 reads "1A" in RowAttributes.
// The cursor is left at the window's top-left.
TEST_F(ScreenTest, ClearWindowBlanksOnlyTheWindowInTheCurrentColours) {
  MarkRows(1, 25);
  console.screen.SetTextWindow(3, 5);
  console.screen.SetColors(10, 1);
  console.screen.ClearWindow();
  EXPECT_EQ(Row(2), std::string(80, 'B'));
  for (int row = 3; row <= 5; ++row) {
    EXPECT_EQ(Row(row), std::string(80, ' '));
    EXPECT_EQ(RowAttributes(Screen(), row), [] {
      std::string s;
      for (int i = 0; i < 80; ++i) s += "1A";
      return s;
    }());
  }
  EXPECT_EQ(Row(6), std::string(80, 'F'));
  EXPECT_EQ(console.screen.CursorRow(), 3);
  EXPECT_EQ(console.screen.CursorColumn(), 1);
}

// One placement case on row 10. Only the first letter's cell and the final cursor position are
// checked.
struct WriteCase {
  const char* name;
  int column;                 // where the text starts on row 10
  int length;                 // a text of this many letters
  bool fitted;                // WriteText (fit rule) or WriteUnfitted
  int firstRow, firstColumn;  // where its first letter lands
  int endRow, endColumn;      // CursorRow / CursorColumn afterwards
};

class FitRuleTest : public ConsoleTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(FitRuleTest, PlacesTheText) {
  const WriteCase& c = GetParam();
  console.screen.MoveCursor(10, c.column);
  std::string text;
  // Letters run a to z and repeat, so the first letter is always 'a'.
  for (int i = 0; i < c.length; ++i) text += static_cast<char>('a' + i % 26);
  if (c.fitted) {
    console.screen.WriteText(text);
  } else {
    console.screen.WriteUnfitted(text);
  }
  EXPECT_EQ(Screen().At(c.firstRow, c.firstColumn).ch, 'a');
  EXPECT_EQ(console.screen.CursorRow(), c.endRow);
  EXPECT_EQ(console.screen.CursorColumn(), c.endColumn);
}

// fits_exactly: 61+20 ends in column 80, leaving the cursor pending and reported as 11, 1.
// too_long: from 70, only 11 columns are left for 20 letters, so the text moves to 11, 1 and ends
// at column 21. unfitted: 11 letters go on row 10 and 9 on row 11, ending at column 10. over_255:
// 256 letters start at 11, 1 even from column 5; 256 = 3×80+16 gives 14, 17. exactly_255: 255 from
// column 1 never moves and ends at 13, 16.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitRuleTest,
    ::testing::Values(WriteCase{"fits_exactly", 61, 20, true, 10, 61, 11, 1},
                      WriteCase{"too_long_moves_down", 70, 20, true, 11, 1, 11, 21},
                      WriteCase{"unfitted_wraps_after_80", 70, 20, false, 10, 70, 11, 10},
                      WriteCase{"column_one_never_moves", 1, 100, true, 10, 1, 11, 21},
                      WriteCase{"over_255_starts_in_column_one", 5, 256, true, 11, 1, 14, 17},
                      WriteCase{"exactly_255_from_column_one", 1, 255, true, 10, 1, 13, 16}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ScreenTest, APendingCursorHasNoColumnsLeft) {
  console.screen.MoveCursor(10, 71);
  console.screen.WriteText(std::string(10, 'x'));
  ASSERT_TRUE(Screen().LineEndPending());
  // Columns 71 to 80 are filled, so no columns remain. The reported row is the one the next
  // character goes to, even though the visible cursor is still on row 10.
  EXPECT_EQ(console.screen.CursorRow(), 11);  // the row the next character goes to
  console.screen.WriteText("y");
  EXPECT_EQ(Screen().At(11, 1).ch, 'y');
  EXPECT_EQ(Screen().At(10, 80).ch, 'x');
}

// WriteLine in the pending state makes one advance, to row 11, not two.
TEST_F(ScreenTest, ALineEndEndsThePendingStateWithOneAdvance) {
  console.screen.MoveCursor(10, 71);
  console.screen.WriteLine(std::string(10, 'x'));
  EXPECT_FALSE(Screen().LineEndPending());
  EXPECT_EQ(console.screen.CursorRow(), 11);
  EXPECT_EQ(console.screen.CursorColumn(), 1);
}

// A TabTo case on row 10: the start column, the requested column, and the position expected
// afterwards.
struct TabCase {
  const char* name;
  int startColumn;
  int target;
  int rowAfter, columnAfter;
};

class TabToTest : public ConsoleTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabToTest, MovesWithBlanks) {
  const TabCase& c = GetParam();
  console.screen.MoveCursor(10, c.startColumn);
  console.screen.TabTo(c.target);
  EXPECT_EQ(console.screen.CursorRow(), c.rowAfter);
  EXPECT_EQ(console.screen.CursorColumn(), c.columnAfter);
}

// below_one: -7 counts as 1, which is behind column 3, so the cursor advances to 11, 1.
// past_width: 85 mod 80 = 5. multiple_of_width: 160 mod 80 = 0 counts as 1, which the cursor is
// already on, so it stays on row 10.
INSTANTIATE_TEST_SUITE_P(Cases, TabToTest,
                         ::testing::Values(TabCase{"forward", 1, 5, 10, 5},
                                           TabCase{"already_there", 5, 5, 10, 5},
                                           TabCase{"behind_makes_a_line_advance", 10, 5, 11, 5},
                                           TabCase{"below_one_counts_as_one", 3, -7, 11, 1},
                                           TabCase{"past_width_wraps_modulo", 1, 85, 10, 5},
                                           TabCase{"multiple_of_width_counts_as_one", 1, 160, 10, 1}),
                         [](const auto& test) { return std::string(test.param.name); });

// After the line advance, 4 blanks cover row 11, columns 1 to 4. The K in column 5 shows that the
// target cell itself is not written.
TEST_F(ScreenTest, TabToBehindTheCursorWritesBlanksOnTheNextRow) {
  MarkRows(11, 11);
  console.screen.MoveCursor(10, 10);
  console.screen.TabTo(5);
  EXPECT_EQ(Row(11, 1, 5), "    K");
}

// From column 3, 4 blanks cover columns 3 to 6 and leave the cursor at 7. A negative count moves
// nothing.
TEST_F(ScreenTest, SkipColumnsWritesThatManyBlanksAndNothingForANegativeCount) {
  MarkRows(10, 10);
  console.screen.MoveCursor(10, 3);
  console.screen.SkipColumns(4);
  EXPECT_EQ(Row(10, 1, 8), "JJ    JJ");
  EXPECT_EQ(console.screen.CursorColumn(), 7);
  console.screen.SkipColumns(-3);
  EXPECT_EQ(console.screen.CursorColumn(), 7);
  EXPECT_EQ(console.screen.CursorRow(), 10);
}

// With the window on rows 3 to 23, MoveCursor refuses rows outside it except row 25, which is
// accepted below. Foregrounds run 0 to 31, backgrounds 0 to 15, and window rows 1 to 25 with top
// not below bottom.
TEST_F(ScreenTest, RequestsOutOfRangeAreErrorFive) {
  console.screen.SetTextWindow(3, 23);
  const std::vector<std::pair<const char*, std::function<void()>>> requests = {
      {"row above the window", [&] { console.screen.MoveCursor(1, 1); }},
      {"row 24 below the window", [&] { console.screen.MoveCursor(24, 1); }},
      {"column 0", [&] { console.screen.MoveCursor(5, 0); }},
      {"column 81", [&] { console.screen.MoveCursor(5, 81); }},
      {"window top 0", [&] { console.screen.SetTextWindow(0, 10); }},
      {"window bottom 26", [&] { console.screen.SetTextWindow(1, 26); }},
      {"window upside down", [&] { console.screen.SetTextWindow(10, 9); }},
      {"foreground 32", [&] { console.screen.SetColors(32, 0); }},
      {"background 16", [&] { console.screen.SetColors(7, 16); }},
      {"negative colour", [&] { console.screen.SetColors(-1, 0); }},
  };
  for (const auto& [what, request] : requests) EXPECT_EQ(ErrorCodeOf(request), kErrOutOfRange) << what;
  EXPECT_EQ(ErrorCodeOf([&] { console.screen.MoveCursor(25, 1); }), 0);
  EXPECT_EQ(ErrorCodeOf([&] { console.screen.SetColors(31, 15); }), 0);
}

// Derived from these cases: the low 4 foreground bits are the low nibble, background & 7 is bits 4
// to 6, and foreground 16 to 31 sets bit 7. So 31, 0 gives 0x8F, and 2, 9 gives 0x12 because 9 & 7
// = 1.
TEST_F(ScreenTest, ColoursMakeTheAttribute) {
  const std::vector<std::tuple<int, int, std::uint8_t>> cases = {{7, 0, 0x07}, {15, 0, 0x0F}, {14, 1, 0x1E},
                                                                 {0, 7, 0x70}, {31, 0, 0x8F}, {2, 9, 0x12}};
  for (auto [fg, bg, attr] : cases) {
    console.screen.SetColors(fg, bg);
    EXPECT_EQ(Screen().attribute, attr) << fg << "," << bg;
  }
}

TEST_F(ScreenTest, PutCellsWritesStraightIntoCellsAndMovesNoCursor) {
  console.screen.MoveCursor(3, 7);
  // 45 cells from row 6, column 70 put 11 there (columns 70 to 80) and 34 on row 7 (columns 1 to
  // 34), so column 35 stays blank.
  console.screen.PutCells(std::string(45, 'q'), 0, 6, 70, 0x1E);
  EXPECT_EQ(Row(6, 70, 80), std::string(11, 'q'));
  EXPECT_EQ(Row(7, 1, 35), std::string(34, 'q') + " ");
  EXPECT_EQ(AttributeAt(Screen(), 7, 34), 0x1E);
  EXPECT_EQ(console.screen.CursorRow(), 3);
  EXPECT_EQ(console.screen.CursorColumn(), 7);
  // Neither call changes the shown screen, which is checked below on row 1.
  console.screen.PutCells("zz", 4, 1, 1, 0x07);  // no such page
  console.screen.PutCells("zz", 1, 1, 1, 0x07);  // a page that is not shown
  EXPECT_EQ(Row(1, 1, 2), "  ");
}

TEST_F(ScreenTest, PlaceCursorAndShapeLeaveTheOutputPosition) {
  console.screen.MoveCursor(3, 7);
  // Column 85 on row 6 is 5 columns past the row's end, so the visible cursor goes to row 7,
  // column 5. The output position reported by CursorRow stays at 3.
  console.screen.PlaceCursor(6, 85, 0);  // a cell past column 80 is on the next row
  console.screen.SetCursorShape(0x0507);
  EXPECT_EQ(Screen().cursorRow, 7);
  EXPECT_EQ(Screen().cursorColumn, 5);
  EXPECT_EQ(LookOfCursorShape(Screen().cursorShape), CursorLook::kUnderline);
  EXPECT_EQ(console.screen.CursorRow(), 3);
  // Hiding changes only the cursor shape; the cursor stays on row 7.
  console.screen.HideCursor();
  EXPECT_EQ(LookOfCursorShape(Screen().cursorShape), CursorLook::kHidden);
  EXPECT_EQ(Screen().cursorRow, 7);
}

}  // namespace
}  // namespace tolv::testing
