// CLEARLNE: a pending cursor comes back to column 1 of the row
// its next character would have gone to, as the cursor queries report it.
#include "screenlib/CLEARLNE.hpp"

#include <string>

#include "console/screen/colour.hpp"

namespace tolv {

void CLEARLNE(ScreenWriter& screen, std::int16_t row) {
  screen.SetColors(colour::kWhite, colour::kBlack);
  const int cursorRow = screen.CursorRow();
  const int cursorColumn = screen.CursorColumn();
  // Rows 24 and 25 may lie below the window; the whole screen lets them be
  // addressed. The previous window is not put back.
  if (row > 23) screen.SetTextWindow(1, 25);
  screen.MoveCursor(row, 1);
  screen.WriteText(std::string(kScreenColumns, ' '));
  if (cursorRow >= 1 && cursorRow <= kScreenRows) screen.MoveCursor(cursorRow, cursorColumn);
}

}  // namespace tolv
