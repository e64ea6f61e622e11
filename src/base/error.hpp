// The program's one failure path: every failure raises a FatalError carrying
// its error code and where it arose; the top of the program catches it and runs
// the fatal error report. The orderly end travels to the top as ProgramExit.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace tolv {

// Error codes as the fatal error report prints them.
enum ErrorCode : int {
  kErrOutOfRange = 5,
  kErrOverflow = 6,
  kErrDivisionByZero = 11,
  kErrTypeMismatch = 13,
  kErrPrinterNotReady = 24,
  kErrDeviceFault = 25,
  kErrOutOfPaper = 27,
  kErrBadChannel = 52,
  kErrChannelOpen = 55,
  kErrDeviceIo = 57,
  kErrDiskFull = 61,
  kErrDeviceUnavailable = 68,
  kErrPermissionDenied = 70,
  kErrDiskNotReady = 71,
  kErrDiskMedia = 72,
  kErrPathAccess = 75,
  kErrPathNotFound = 76,
};

class FatalError : public std::runtime_error {
 public:
  FatalError(int code, std::string module, unsigned address, std::string detail = {});
  int code() const { return code_; }
  // What failed in the user's words, where the raiser knows more than the code
  // ("Could not write TOLV.PRN in /home/ann: permission denied"); else empty.
  const std::string& detail() const { return detail_; }
  // Name of the source unit where the failure arose, e.g. "SCREEN".
  const std::string& module() const { return module_; }
  // Place of the failing operation within that unit.
  unsigned address() const { return address_; }

 private:
  int code_;
  std::string module_;
  unsigned address_;
  std::string detail_;
};

// Raises error `code` at the caller's place in the source. (The builtins stand
// in for std::source_location, which not every compiler of the build has.)
[[noreturn]] void Raise(int code, const char* file = __builtin_FILE(), unsigned line = __builtin_LINE());
// Raise, with the words that tell the user what failed (FatalError::detail).
[[noreturn]] void RaiseWithDetail(int code, std::string detail, const char* file = __builtin_FILE(),
                                  unsigned line = __builtin_LINE());

// The end of the program on its way to the top: status 0 after the orderly
// end, 255 after the fatal error report, 128 + n after signal n.
struct ProgramExit {
  int status;
};

}  // namespace tolv
