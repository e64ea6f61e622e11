// ASCII letter case: only a to z change, whatever the locale, which is how the
// program compares replies, the command line, device and module names.
#pragma once

#include <string>

namespace tolv {

constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string AsciiUpperCased(std::string text) {
  for (char& c : text) c = AsciiUpper(c);
  return text;
}

}  // namespace tolv
