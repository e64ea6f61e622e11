// ASCII letter case: only a to z change, whatever the locale, which is how the
// program compares replies, the command line, device and module names; and
// replies trimmed of the blanks around them.
#pragma once

#include <string>
#include <string_view>

namespace tolv {

constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string AsciiUpperCased(std::string text) {
  for (char& c : text) c = AsciiUpper(c);
  return text;
}

// `text` without the blanks (spaces) before and after it.
inline std::string TrimmedBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

}  // namespace tolv
