// UTF-8, the encoding today's terminals speak: appending a character to a byte
// string and reading one from the front of a byte string. cp437 maps the
// characters to and from the PC character set.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tolv {

// Appends the UTF-8 form of `character` (at most U+10FFFF) to `out`.
void AppendUtf8(std::string& out, char32_t character);

struct Utf8Character {
  enum class Status { kValid, kInvalid, kIncomplete };
  Status status;
  std::size_t length = 0;  // bytes of a valid character
  char32_t character = 0;
};

// Reads the character at the front of non-empty `bytes`: kValid with its
// length, kIncomplete when the bytes end inside a character that is valid so
// far, kInvalid for a stray, overlong, surrogate or out-of-range form.
Utf8Character DecodeUtf8(std::string_view bytes);

}  // namespace tolv
