// The terminal decisions as tables: whether the program can draw on it at
// all, when colours are used, how each attribute is shown in the three colour
// schemes, the cursor styles, and the notice for a terminal too small for the
// screen.
#include "platform/terminal_capabilities.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace tolv {
namespace {

TEST(WhyNotDrivable, CursorAddressingOnADisplayIsNeeded) {
  struct Case {
    bool cursorAddressing;
    bool hardcopy;
    std::optional<std::string> reason;
  };
  const Case cases[] = {
      {true, false, std::nullopt},
      {false, false, "it has no cursor addressing (cup)"},
      {true, true, "it prints on paper and cannot redraw"},
      {false, true, "it prints on paper and cannot redraw"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WhyNotDrivable(c.cursorAddressing, c.hardcopy), c.reason)
        << "cup " << c.cursorAddressing << " hc " << c.hardcopy;
  }
}

TEST(WantColors, TheTerminalsColoursUnlessNoColorIsSet) {
  struct Case {
    bool terminalHasColors;
    const char* noColor;
    bool expected;
  };
  const Case cases[] = {
      {true, nullptr, true}, {true, "", true},        {true, "1", false},
      {true, "0", false},    {false, nullptr, false}, {false, "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WantColors(c.terminalHasColors, c.noColor), c.expected)
        << c.terminalHasColors << " NO_COLOR=" << (c.noColor ? c.noColor : "(unset)");
  }
}

TEST(ChooseColorScheme, ByColours) {
  struct Case {
    bool want;
    int colors;
    ColorScheme expected;
  };
  const Case cases[] = {
      {true, 256, ColorScheme::kSixteenColors},                                        // xterm-256color
      {true, 16, ColorScheme::kSixteenColors},                                         // xterm-16color
      {true, 15, ColorScheme::kEightColors},    {true, 8, ColorScheme::kEightColors},  // xterm, linux, screen
      {true, 7, ColorScheme::kMonochrome},      {true, 2, ColorScheme::kMonochrome},
      {false, 256, ColorScheme::kMonochrome},  // NO_COLOR
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseColorScheme(c.want, c.colors), c.expected) << c.colors << " colours";
}

// ANSI numbers: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
TEST(LookOfAttribute, SixteenColours) {
  struct Case {
    std::uint8_t attribute;
    int foreground, background;
    bool blink, blank;
  };
  const Case cases[] = {
      {0x07, 7, 0, false, false},   // white on black
      {0x1E, 11, 4, false, false},  // yellow on blue
      {0x0F, 15, 0, false, false},  // bright white
      {0x08, 8, 0, false, false},   // dark grey
      {0x0B, 14, 0, false, false},  // light cyan
      {0x0C, 9, 0, false, false},   // light red
      {0x06, 3, 0, false, false},   // brown
      {0x70, 0, 7, false, false},   // black on white
      {0x8C, 9, 0, true, false},    // blinking light red
      {0x00, 7, 0, false, true},    // black on black: a blank on black
      {0x77, 0, 7, false, true},    // white on white: a blank on white
  };
  for (const Case& c : cases) {
    const CellLook look = LookOfAttribute(c.attribute, ColorScheme::kSixteenColors);
    SCOPED_TRACE(static_cast<int>(c.attribute));
    EXPECT_EQ(look.foreground, c.foreground);
    EXPECT_EQ(look.background, c.background);
    EXPECT_EQ(look.blink, c.blink);
    EXPECT_EQ(look.blank, c.blank);
    EXPECT_FALSE(look.bold);
    EXPECT_FALSE(look.reverse);
  }
}

TEST(LookOfAttribute, EightColoursShowBrightAsBold) {
  struct Case {
    std::uint8_t attribute;
    int foreground, background;
    bool bold;
  };
  const Case cases[] = {
      {0x07, 7, 0, false}, {0x0F, 7, 0, true},
      {0x1E, 3, 4, true},  {0x19, 4, 4, true},  // light blue on blue: bold blue
      {0x08, 7, 0, false},                      // dark grey on black: bold black would not show
  };
  for (const Case& c : cases) {
    const CellLook look = LookOfAttribute(c.attribute, ColorScheme::kEightColors);
    SCOPED_TRACE(static_cast<int>(c.attribute));
    EXPECT_EQ(look.foreground, c.foreground);
    EXPECT_EQ(look.background, c.background);
    EXPECT_EQ(look.bold, c.bold);
  }
}

TEST(LookOfAttribute, MonochromeShowsBrightAsBoldAndBackgroundsReversed) {
  struct Case {
    std::uint8_t attribute;
    bool bold, reverse, blink, blank;
  };
  const Case cases[] = {
      {0x07, false, false, false, false}, {0x0F, true, false, false, false},
      {0x70, false, true, false, false},  {0x1E, true, true, false, false},
      {0x87, false, false, true, false},  {0x00, false, false, false, true},
  };
  for (const Case& c : cases) {
    const CellLook look = LookOfAttribute(c.attribute, ColorScheme::kMonochrome);
    SCOPED_TRACE(static_cast<int>(c.attribute));
    EXPECT_EQ(look.bold, c.bold);
    EXPECT_EQ(look.reverse, c.reverse);
    EXPECT_EQ(look.blink, c.blink);
    EXPECT_EQ(look.blank, c.blank);
  }
}

TEST(CursorStyleParameter, BlockAndUnderlineWhereTheTerminalHasSs) {
  EXPECT_EQ(CursorStyleParameter(CursorLook::kBlock, true), 2);
  EXPECT_EQ(CursorStyleParameter(CursorLook::kUnderline, true), 4);
  EXPECT_EQ(CursorStyleParameter(CursorLook::kHidden, true), std::nullopt);
  EXPECT_EQ(CursorStyleParameter(CursorLook::kBlock, false), std::nullopt);
  EXPECT_EQ(CursorStyleParameter(CursorLook::kUnderline, false), std::nullopt);
}

TEST(SmallTerminal, SizesAndNotice) {
  EXPECT_TRUE(HoldsScreen(80, 25));
  EXPECT_TRUE(HoldsScreen(200, 60));
  EXPECT_FALSE(HoldsScreen(79, 25));
  EXPECT_TRUE(HoldsScreen(80, 24));  // the default of most terminals: one row is left out
  EXPECT_FALSE(HoldsScreen(80, 23));
  EXPECT_FALSE(HoldsScreen(79, 24));
  EXPECT_EQ(SmallTerminalNotice(70, 20), "tolv needs a terminal of at least 80 x 24; this one is 70 x 20.");
  EXPECT_EQ(SmallTerminalNotice(132, 23), "tolv needs a terminal of at least 80 x 24; this one is 132 x 23.");
}

}  // namespace
}  // namespace tolv
