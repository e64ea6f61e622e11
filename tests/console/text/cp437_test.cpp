// The PC character set on a Unicode terminal: the glyphs shown for the codes,
// what typed characters read back as, and that no code reaches the terminal
// as a control character.
#include "console/text/cp437.hpp"

#include <gtest/gtest.h>

namespace tolv {
namespace {

// All 256 codes are checked, and each must map to a character at or above the space that is
// neither DEL nor one of the C1 controls from 0x80 to 0x9F.
TEST(Cp437, NoCodeIsShownAsAControlCharacter) {
  for (int code = 0; code <= 255; ++code) {
    const char32_t shown = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    SCOPED_TRACE(code);
    EXPECT_GE(shown, U' ');
    EXPECT_FALSE(shown >= 0x7F && shown <= 0x9F) << "DEL or a C1 control";
  }
}

// Pairs a byte code with the Unicode character the terminal is expected to show for it.
struct Glyph {
  std::uint8_t code;
  char32_t character;
};

TEST(Cp437, CodesAndTheirCharacters) {
  const Glyph glyphs[] = {{0, U' '},        {1, U'\u263A'},   {7, U'\u2022'},   {13, U'\u266A'},
                          {27, U'\u2190'},  {'A', U'A'},      {127, U'\u2302'}, {130, U'\u00E9'},
                          {156, U'\u00A3'}, {179, U'\u2502'}, {196, U'\u2500'}, {205, U'\u2550'},
                          {219, U'\u2588'}, {225, U'\u00DF'}, {254, U'\u25A0'}, {255, U'\u00A0'}};
  for (const Glyph& glyph : glyphs) {
    SCOPED_TRACE(glyph.code);
    EXPECT_EQ(Cp437ToUnicode(glyph.code), glyph.character);
  }
}

// The round trip covers 32 to 255 and skips 127, whose glyph reads back as nothing.
TEST(Cp437, EveryPrintableCodeReadsBackFromItsCharacter) {
  for (int code = 32; code <= 255; ++code) {
    if (code == 127) continue;
    const auto byte = static_cast<std::uint8_t>(code);
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(byte)), std::optional<std::uint8_t>(byte)) << code;
  }
}

// Controls, C1 characters, the glyphs shown for codes below 32 and for 127, and characters outside
// the set must all yield nullopt.
TEST(Cp437, CharactersWithoutAPrintableCodeReadAsNothing) {
  for (char32_t character : {U'\0', U'\t', U'\r', U'\x1b', U'\x7f', U'\u009B', U'\u263A', U'\u2302',
                             U'\u20AC', U'\U0001F600', U'\u00C0'}) {
    EXPECT_EQ(UnicodeToCp437(character), std::nullopt) << static_cast<unsigned>(character);
  }
}

// The string_view is given an explicit length of 2 so the NUL byte is converted rather than ending
// the text. The NUL is shown as a space.
TEST(Cp437, TextsBecomeUtf8) {
  EXPECT_EQ(Cp437ToUtf8("Ver. 1.1"), "Ver. 1.1");
  EXPECT_EQ(Cp437ToUtf8("\xC4\xC4\xB3\x82"), "\u2500\u2500\u2502\u00E9");
  EXPECT_EQ(Cp437ToUtf8(std::string_view("\x00\x01", 2)), " \u263A");
}

}  // namespace
}  // namespace tolv
