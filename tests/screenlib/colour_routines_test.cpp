// The seven colour routines: each sets exactly its foreground on black with
// colour, and white on black without (the two whites in both modes).
#include <cstdint>

#include "screenlib/colours.hpp"
#include "support/console_fixture.hpp"

namespace tolv::testing {
namespace {

struct ColourCase {
  const char* name;
  void (*routine)(ScreenWriter&, std::int16_t);
  std::uint8_t colourAttribute;
  std::uint8_t monochromeAttribute;
};

const ColourCase kColourCases[] = {
    {"IWHITE", IWHITE, 0x0F, 0x0F},   {"WHITE", WHITE, 0x07, 0x07},   {"LTRED", LTRED, 0x0C, 0x07},
    {"LTGREEN", LTGREEN, 0x0A, 0x07}, {"LTCYAN", LTCYAN, 0x0B, 0x07}, {"LTMAG", LTMAG, 0x0D, 0x07},
    {"LTYELL", LTYELL, 0x0E, 0x07},
};

using ColourRoutinesTest = ConsoleTest;

TEST_F(ColourRoutinesTest, EachSetsItsColourOnBlackAndFallsBackToWhiteWithoutColour) {
  for (const ColourCase& c : kColourCases) {
    // Any nonzero flag means colour; the true flag of the program is -1.
    for (std::int16_t flag : {std::int16_t{-1}, std::int16_t{1}}) {
      console.screen.SetColors(4, 6);  // a background other than black, so a kept one shows
      c.routine(console.screen, flag);
      EXPECT_EQ(Screen().attribute, c.colourAttribute) << c.name << " with colour flag " << flag;
    }
    console.screen.SetColors(4, 6);
    c.routine(console.screen, 0);
    EXPECT_EQ(Screen().attribute, c.monochromeAttribute) << c.name << " without colour";
  }
}

TEST_F(ColourRoutinesTest, TheColourAppliesToTheTextWrittenNextOnly) {
  console.screen.MoveCursor(3, 1);
  LTRED(console.screen, -1);
  console.screen.WriteText("a");
  LTGREEN(console.screen, -1);
  console.screen.WriteText("b");
  EXPECT_EQ(AttributeAt(Screen(), 3, 1), 0x0C);
  EXPECT_EQ(AttributeAt(Screen(), 3, 2), 0x0A);
  EXPECT_EQ(Row(3, 1, 2), "ab");
}

}  // namespace
}  // namespace tolv::testing
