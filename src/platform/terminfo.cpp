// The terminfo description, read through the terminfo library's own calls.
#include "platform/terminfo.hpp"

#include <term.h>

namespace tolv::terminfo {

bool Load(int fd) {
  int status = 0;
  // setupterm answers 0 on success; on any failure, Unload drops whatever description it left, so
  // no partial one stays loaded.
  if (setupterm(nullptr, fd, &status) == 0) return true;
  Unload();
  return false;
}

void Unload() {
  // Resetting cur_term makes a second Unload do nothing.
  if (cur_term != nullptr) del_curterm(cur_term);
  cur_term = nullptr;
}

const char* String(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr answers (char*)-1 for a name that is not a string capability.
  return value == reinterpret_cast<const char*>(-1) ? nullptr : value;  // NOLINT(performance-no-int-to-ptr)
}

std::string Text(const char* name) {
  const char* value = String(name);
  return value ? WithoutPadding(value) : "";
}

int Number(const char* name) { return tigetnum(name); }

// tigetflag answers -1 for a name that is no boolean capability and 0 for one absent; both count
// as false.
bool Flag(const char* name) { return tigetflag(name) > 0; }

std::string Fill(const std::string& capability, int first, int second) {
  const char* filled = tiparm(capability.c_str(), first, second);
  return filled ? WithoutPadding(filled) : "";
}

std::string WithoutPadding(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "$<") == 0) {
      const std::size_t end = text.find('>', i + 2);
      const std::string_view delay = text.substr(i + 2, end == text.npos ? 0 : end - i - 2);
      // Only a closed, non-empty delay of digits, '.', '*' or '/' is padding. For "ab$<5>c", i
      // jumps to the '>' and the loop's ++i resumes at 'c', giving "abc". "$<x>" and an unclosed
      // "$<" are copied as they stand.
      if (end != text.npos && !delay.empty() && delay.find_first_not_of("0123456789.*/") == delay.npos) {
        i = end;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace tolv::terminfo
