// The frame encoder as tables: from a screen the terminal already shows to the
// next one, the exact bytes sent. The terminal's strings are readable tokens
// ("<fg7>", "<3;1H>") of about the length of the real ones, so the choices that
// weigh lengths (moving or writing again, erasing or writing blanks) are made
// as on a real terminal.
#include "platform/frame_encoder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/text/cp437.hpp"

namespace tolv {
namespace {

TerminalStrings TokenStrings() {
  TerminalStrings strings;
  strings.attributesOff = "<sgr0>";
  strings.bold = "<bold>";
  strings.blink = "<blink>";
  strings.reverse = "<rev>";
  for (int color = 0; color < 16; ++color) strings.foreground[color] = "<fg" + std::to_string(color) + ">";
  for (int color = 0; color < 8; ++color) strings.background[color] = "<bg" + std::to_string(color) + ">";
  strings.clearScreen = "<clear>";
  strings.clearToEndOfLine = "<el>";
  strings.hideCursor = "<civis>";
  strings.showCursor = "<cnorm>";
  strings.backColorErase = true;
  strings.moveTo = [](int row, int column) {
    return "<" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H>";
  };
  strings.cursorStyle = [](int style) { return "<Ss" + std::to_string(style) + ">"; };
  for (int code = 0; code < 256; ++code) {
    strings.glyphs[code] = Cp437ToUtf8(std::string(1, static_cast<char>(code)));
  }
  return strings;
}

void Put(ScreenImage& image, int row, int column, std::string_view text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    image.At(row, column + static_cast<int>(i)) = {static_cast<std::uint8_t>(text[i]), attr};
  }
}

ScreenImage Filled(std::uint8_t attr) {
  ScreenImage image;
  image.cells.fill({' ', attr});
  return image;
}

struct Case {
  const char* name;
  ColorScheme scheme;
  std::function<void(ScreenImage&)> before;  // on a screen of blanks, white on blue or black
  std::function<void(ScreenImage&)> after;   // changes to `before`
  std::string expected;
  std::function<void(TerminalStrings&, int& columns)> terminal = nullptr;
};

TEST(FrameEncoder, SendsOnlyWhatChangedWithThePenLeftInForce) {
  const auto none = [](ScreenImage&) {};
  const Case cases[] = {
      {"an echoed character in the colours in force is one byte", ColorScheme::kSixteenColors,
       [](ScreenImage& s) {
         Put(s, 8, 62, "4000", 0x1F);
         s.cursorRow = 8, s.cursorColumn = 66, s.cursorShape = kLineCursorShape;
       },
       [](ScreenImage& s) { Put(s, 8, 66, "5", 0x1F), s.cursorColumn = 67; }, "5"},
      {"overtype in a reversed field in monochrome is one byte", ColorScheme::kMonochrome,
       [](ScreenImage& s) {
         Put(s, 6, 26, "Sample Session ", 0x70);
         s.cursorRow = 6, s.cursorColumn = 26, s.cursorShape = 0x0007;
       },
       [](ScreenImage& s) { Put(s, 6, 26, "X", 0x70), s.cursorColumn = 27; }, "X"},
      {"the blanks of a reversed field are written, never erased", ColorScheme::kMonochrome, none,
       [](ScreenImage& s) { Put(s, 6, 26, "     ", 0x70); }, "<6;26H><rev>     "},
      {"bold goes off with everything else, and the colours come back", ColorScheme::kEightColors, none,
       [](ScreenImage& s) { Put(s, 1, 1, "A", 0x1F), Put(s, 1, 2, "b", 0x17); },  // the cursor is there
       "<bold><fg7>A<sgr0><fg7><bg4>b"},
      {"a short gap is written again, a long one is jumped", ColorScheme::kSixteenColors,
       [](ScreenImage& s) { Put(s, 3, 1, "abcdefghij", 0x17); },
       [](ScreenImage& s) { Put(s, 3, 1, "X", 0x17), Put(s, 3, 4, "Y", 0x17), Put(s, 3, 20, "Z", 0x17); },
       "<3;1H>XbcY<3;20H>Z"},
      {"a row's blank end is erased in its background", ColorScheme::kSixteenColors,
       [](ScreenImage& s) { Put(s, 5, 1, "Percent Profit =  77.42%", 0x17); },
       [](ScreenImage& s) { Put(s, 5, 1, "                        ", 0x17); }, "<5;1H><el>"},
      {"a wider terminal is not painted beyond the screen", ColorScheme::kSixteenColors,
       [](ScreenImage& s) { Put(s, 5, 1, "Percent", 0x17); },
       [](ScreenImage& s) { Put(s, 5, 1, "       ", 0x17); }, "<5;1H>       ",
       [](TerminalStrings&, int& columns) { columns = 100; }},
      {"without back colour erase, blanks of a colour are written", ColorScheme::kSixteenColors,
       [](ScreenImage& s) { Put(s, 5, 1, "Percent", 0x17); },
       [](ScreenImage& s) { Put(s, 5, 1, "       ", 0x17); }, "<5;1H>       ",
       [](TerminalStrings& t, int&) { t.backColorErase = false; }},
      {"after the right edge the cursor is placed again", ColorScheme::kSixteenColors, none,
       [](ScreenImage& s) { Put(s, 2, 80, "A", 0x17), Put(s, 3, 1, "B", 0x17); }, "<2;80H><fg7>A<3;1H>B"},
      {"the last cell is written where the terminal does not scroll", ColorScheme::kSixteenColors, none,
       [](ScreenImage& s) { Put(s, 25, 80, "A", 0x17); }, "<25;80H><fg7>A"},
      {"the last cell is left alone where it would scroll", ColorScheme::kSixteenColors, none,
       [](ScreenImage& s) { Put(s, 25, 80, "A", 0x17); }, "",
       [](TerminalStrings& t, int&) { t.wrapsAtBottomRight = true; }},
      {"a blank takes the pen in force when only the background differs", ColorScheme::kSixteenColors, none,
       [](ScreenImage& s) { Put(s, 4, 1, "a", 0x1E), Put(s, 4, 2, " ", 0x47), Put(s, 4, 3, "b", 0x4E); },
       "<4;1H><fg11>a<bg1> b"},
      {"a run of an ASCII cell is the cell and a repeat where the terminal has rep",
       ColorScheme::kSixteenColors, none, [](ScreenImage& s) { Put(s, 2, 2, std::string(78, '='), 0x17); },
       "<2;2H><fg7>=<rep77>",
       [](TerminalStrings& t, int&) {
         t.repeatLast = [](int n) { return "<rep" + std::to_string(n) + ">"; };
       }},
      // Terminals repeat nothing after a glyph of several bytes (tmux).
      {"a rule of box characters is written out even where the terminal has rep", ColorScheme::kSixteenColors,
       none, [](ScreenImage& s) { Put(s, 2, 2, std::string(3, '\xC4'), 0x17); },
       "<2;2H><fg7>\u2500\u2500\u2500",
       [](TerminalStrings& t, int&) {
         t.repeatLast = [](int n) { return "<rep" + std::to_string(n) + ">"; };
       }},
      {"a repeat only where it is shorter, and only up to the last change", ColorScheme::kSixteenColors,
       [](ScreenImage& s) { Put(s, 2, 1, "xxxxxxxxxxxxx", 0x17); },
       [](ScreenImage& s) { Put(s, 2, 1, "yyyyyyyyyyy", 0x17), Put(s, 2, 20, "zz", 0x17); },
       "<2;1H>y<rep10><2;20H>zz",
       [](TerminalStrings& t, int&) {
         t.repeatLast = [](int n) { return "<rep" + std::to_string(n) + ">"; };
       }},
      {"blanks inside a row are one erase where the terminal has ech", ColorScheme::kSixteenColors,
       [](ScreenImage& s) {
         Put(s, 6, 1, "Sample Session and a long tail of text", 0x1E), Put(s, 6, 60, "x", 0x17);
       },
       [](ScreenImage& s) { Put(s, 6, 15, std::string(24, ' '), 0x1E); }, "<6;16H><ech23>",
       [](TerminalStrings& t, int&) {
         t.eraseCharacters = [](int n) { return "<ech" + std::to_string(n) + ">"; };
       }},
      {"an erase of blanks of the terminal's own colours needs no back colour erase",
       ColorScheme::kMonochrome,
       [](ScreenImage& s) {
         Put(s, 6, 1, "Sample Session and a long tail of text", 0x07), Put(s, 6, 60, "x", 0x07);
       },
       [](ScreenImage& s) { Put(s, 6, 15, std::string(24, ' '), 0x07); }, "<6;16H><ech23>",
       [](TerminalStrings& t, int&) {
         t.backColorErase = false;
         t.eraseCharacters = [](int n) { return "<ech" + std::to_string(n) + ">"; };
       }},
      {"without back colour erase, blanks of a colour are written, ech or not", ColorScheme::kSixteenColors,
       [](ScreenImage& s) {
         Put(s, 6, 1, "Sample Session and a long tail of text", 0x1E), Put(s, 6, 60, "x", 0x17);
       },
       [](ScreenImage& s) { Put(s, 6, 15, std::string(24, ' '), 0x1E); }, "<6;16H>" + std::string(23, ' '),
       [](TerminalStrings& t, int&) {
         t.backColorErase = false;
         t.eraseCharacters = [](int n) { return "<ech" + std::to_string(n) + ">"; };
       }},
      {"an unchanged screen sends nothing", ColorScheme::kSixteenColors,
       [](ScreenImage& s) { Put(s, 1, 1, "\xC4\xC4", 0x17), s.cursorShape = kLineCursorShape; }, none, ""},
  };
  for (const Case& c : cases) {
    TerminalStrings strings = TokenStrings();
    int columns = kScreenColumns;
    if (c.terminal) c.terminal(strings, columns);
    FrameEncoder encoder(strings);
    encoder.SetSize(kScreenRows, columns);
    ScreenImage image = Filled(c.scheme == ColorScheme::kMonochrome ? 0x07 : 0x17);
    c.before(image);
    encoder.Update(FrameOfImage(image, c.scheme));
    c.after(image);
    EXPECT_EQ(encoder.Update(FrameOfImage(image, c.scheme)), c.expected) << c.name;
  }
}

TEST(FrameEncoder, TheFirstScreenClearsInItsMostCommonBackground) {
  FrameEncoder encoder(TokenStrings());
  ScreenImage image = Filled(0x17);
  Put(image, 25, 1, "Hi", 0x07);
  Put(image, 25, 3, std::string(78, ' '), 0x07);
  EXPECT_EQ(encoder.Update(FrameOfImage(image, ColorScheme::kSixteenColors)),
            "<sgr0><bg4><clear><25;1H><fg7><bg0>Hi<el><civis>");
}

TEST(FrameEncoder, ATerminalThatCannotClearGetsEveryCellWritten) {
  TerminalStrings strings = TokenStrings();
  strings.clearScreen.clear();
  FrameEncoder encoder(strings);
  std::string expected = "<sgr0>";
  for (int row = 1; row <= kScreenRows; ++row) expected += "<" + std::to_string(row) + ";1H><el>";
  EXPECT_EQ(encoder.Update(FrameOfImage(Filled(0x07), ColorScheme::kMonochrome)), expected + "<civis>");
}

TEST(FrameEncoder, AfterForgettingEverythingIsDrawnAgain) {
  FrameEncoder encoder(TokenStrings());
  ScreenImage image = Filled(0x07);
  Put(image, 2, 1, "Hi", 0x07);
  const std::string first = encoder.Update(FrameOfImage(image, ColorScheme::kMonochrome));
  EXPECT_EQ(first, "<sgr0><clear><2;1H>Hi<civis>");
  encoder.Forget();
  EXPECT_EQ(encoder.Update(FrameOfImage(image, ColorScheme::kMonochrome)), first);
  // Only the pen and cursor lost: the cells are not sent again.
  encoder.ForgetPenAndCursor();
  EXPECT_EQ(encoder.Update(FrameOfImage(image, ColorScheme::kMonochrome)), "<civis>");
}

TEST(FrameEncoder, TheCursorChangesOnlyWhenItsPlaceOrLookDoes) {
  FrameEncoder encoder(TokenStrings());
  ScreenImage image = Filled(0x07);
  encoder.Update(FrameOfImage(image, ColorScheme::kMonochrome));
  struct Step {
    int row, column;
    std::uint16_t shape;
    std::string expected;
  };
  const Step steps[] = {
      {5, 10, 0x0007, "<5;10H><cnorm><Ss2>"}, {5, 10, 0x0007, ""},
      {5, 10, kLineCursorShape, "<Ss4>"},     {6, 1, kLineCursorShape, "<6;1H>"},
      {6, 1, kHiddenCursorShape, "<civis>"},  {6, 1, kLineCursorShape, "<cnorm>"},
  };
  for (const Step& step : steps) {
    image.cursorRow = step.row, image.cursorColumn = step.column, image.cursorShape = step.shape;
    EXPECT_EQ(encoder.Update(FrameOfImage(image, ColorScheme::kMonochrome)), step.expected)
        << step.row << "," << step.column << " " << step.shape;
  }
  // A terminal without cursor styles shows only visible or hidden.
  TerminalStrings plain = TokenStrings();
  plain.cursorStyle = nullptr;
  FrameEncoder noStyles(plain);
  image.cursorShape = 0x0007;
  EXPECT_EQ(noStyles.Update(FrameOfImage(image, ColorScheme::kMonochrome)), "<sgr0><clear><6;1H><cnorm>");
}

TEST(FrameOfImage, CellsAsTheTerminalShowsThem) {
  struct CellCase {
    std::uint8_t ch, attr;
    ColorScheme scheme;
    ShownCell expected;
  };
  const CellCase cases[] = {
      {'A', 0x1E, ColorScheme::kSixteenColors, {'A', {11, 4, false, false, false}}},
      {'A', 0x9E, ColorScheme::kEightColors, {'A', {3, 4, true, true, false}}},
      {'A', 0x70, ColorScheme::kMonochrome, {'A', {-1, -1, false, false, true}}},
      {' ', 0x70, ColorScheme::kMonochrome, {' ', {-1, -1, false, false, true}}},     // stays reversed
      {' ', 0x8F, ColorScheme::kMonochrome, {' ', {-1, -1, false, false, false}}},    // only blank
      {' ', 0x1E, ColorScheme::kSixteenColors, {' ', {-1, 4, false, false, false}}},  // only background
      {'A', 0x11, ColorScheme::kSixteenColors, {' ', {-1, 4, false, false, false}}},  // hidden text
      {0, 0x17, ColorScheme::kSixteenColors, {' ', {-1, 4, false, false, false}}},    // code 0 is blank
      {0xC4, 0x07, ColorScheme::kMonochrome, {0xC4, {-1, -1, false, false, false}}},
  };
  for (const CellCase& c : cases) {
    ScreenImage image;
    image.At(1, 1) = {c.ch, c.attr};
    EXPECT_EQ(FrameOfImage(image, c.scheme).cells[0], c.expected)
        << int(c.ch) << " attr " << int(c.attr) << " scheme " << int(c.scheme);
  }
}

}  // namespace
}  // namespace tolv
