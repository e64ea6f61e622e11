// The terminfo description: see the header.
#include "platform/terminfo.hpp"

#include <term.h>

namespace tolv::terminfo {

bool Load(int fd) {
  int status = 0;
  if (setupterm(nullptr, fd, &status) == 0) return true;
  Unload();
  return false;
}

void Unload() {
  if (cur_term != nullptr) del_curterm(cur_term);
  cur_term = nullptr;
}

const char* String(const char* name) {
  const char* value = tigetstr(name);
  return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

std::string Text(const char* name) {
  const char* value = String(name);
  return value ? value : "";
}

int Number(const char* name) { return tigetnum(name); }

bool Flag(const char* name) { return tigetflag(name) > 0; }

std::string Fill(const std::string& capability, int first, int second) {
  const char* filled = tiparm(capability.c_str(), first, second);
  return filled ? filled : "";
}

}  // namespace tolv::terminfo
