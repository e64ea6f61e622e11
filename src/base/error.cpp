// Builds the fatal error value: the unit name is the source file's base name in
// capitals, the address the source line in hexadecimal.
#include "base/error.hpp"

#include <string_view>

#include "base/ascii.hpp"

namespace tolv {

namespace {

std::string ModuleName(std::string_view path) {
  if (auto slash = path.find_last_of('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
  if (auto dot = path.find('.'); dot != std::string_view::npos) path = path.substr(0, dot);
  std::string name;
  for (char c : path) name += AsciiUpper(c);
  return name.empty() ? "TOLV" : name;
}

std::string Describe(int code, const std::string& module, unsigned address) {
  return "error " + std::to_string(code) + " in " + module + " at " + std::to_string(address);
}

}  // namespace

FatalError::FatalError(int code, std::string module, unsigned address, std::string detail)
    : std::runtime_error(Describe(code, module, address)),
      code_(code),
      module_(std::move(module)),
      address_(address),
      detail_(std::move(detail)) {}

void Raise(int code, const char* file, unsigned line) { throw FatalError(code, ModuleName(file), line); }

void RaiseWithDetail(int code, std::string detail, const char* file, unsigned line) {
  throw FatalError(code, ModuleName(file), line, std::move(detail));
}

}  // namespace tolv
