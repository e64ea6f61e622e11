// The PC character set (code page 437) as today's terminals know it: one table
// from the 256 codes to Unicode characters, used to show the cell model and to
// read typed characters back. Drawing and decoding are left to their callers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolv {

// The character a code is shown as: 0 as a blank, 1 to 31 and 127 as the PC's
// glyphs, never a control character.
char32_t Cp437ToUnicode(std::uint8_t code);

// The code of a character typed on the keyboard: only the printable codes 32 to
// 126 and 128 to 255 are answered; anything else (controls, the glyphs of codes
// 1 to 31 and 127, characters outside the set) gives nullopt.
std::optional<std::uint8_t> UnicodeToCp437(char32_t character);

// A text in the PC character set as UTF-8, each code as Cp437ToUnicode shows it.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace tolv
