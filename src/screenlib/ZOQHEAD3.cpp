// ZOQHEAD3: the heading row and the two rules. The notice is
// centred by its own length only, so the date's length shifts it while the
// version block stays fixed at the right.
#include "screenlib/ZOQHEAD3.hpp"

#include "console/screen/colour.hpp"
#include "screenlib/NICEDATE.hpp"

namespace tolv {

namespace {

constexpr char kRuleChar = static_cast<char>(196);  // the single horizontal line

// Bright white on blue for the date and version blocks, white on black without colour.
void BlockColours(Console& console, bool inColour) {
  if (inColour) {
    console.screen.SetColors(colour::kBrightWhite, colour::kBlue);
  } else {
    console.screen.SetColors(colour::kWhite, colour::kBlack);
  }
}

// Blanks before the notice: 26 less half its length rounded up (worked out in
// single precision and cut to a whole number), so a notice of odd length L
// starts where one of length L + 1 does.
int NoticeIndent(std::size_t length) {
  float half = static_cast<float>(length) / 2.0f + 0.5f;
  return 26 - static_cast<int>(half);
}

void WriteRule(Console& console, int row) {
  console.screen.MoveCursor(row, 1);
  console.screen.WriteText(" " + std::string(78, kRuleChar) + " ");
}

}  // namespace

void ZOQHEAD3(Console& console, const std::string& notice, const std::string& version,
              std::int16_t colorMode) {
  const bool inColour = colorMode != 0;
  console.screen.SetTextWindow(1, 25);
  console.screen.MoveCursor(1, 1);
  console.screen.WriteText(std::string(kScreenColumns, ' '));

  console.screen.SetColors(colour::kWhite, colour::kBlack);
  console.screen.MoveCursor(1, 1);
  console.screen.WriteText(" ");

  std::string date;
  NICEDATE(console, date);
  BlockColours(console, inColour);
  console.screen.WriteText(" " + date + " ");

  console.screen.SetColors(inColour ? colour::kLightGreen : colour::kWhite, colour::kBlack);
  console.screen.SkipColumns(NoticeIndent(notice.size()));
  console.screen.WriteText(notice);

  BlockColours(console, inColour);
  console.screen.MoveCursor(1, kScreenColumns - static_cast<int>(version.size()) - 2);
  console.screen.WriteText(" " + version + " ");

  console.screen.SetColors(inColour ? colour::kLightMagenta : colour::kWhite, colour::kBlack);
  WriteRule(console, 2);
  WriteRule(console, 24);
  console.screen.SetColors(colour::kWhite, colour::kBlack);
}

}  // namespace tolv
