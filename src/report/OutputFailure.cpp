// Failed outputs: which failures the user can answer by choosing again, and
// what to tell them. A failed output is shown until a key is pressed, so the
// user reads it before the output menu takes the status row again.
#include "report/OutputFailure.hpp"

#include "report/ReportChannel.hpp"
#include "session/StatusMessage.hpp"

namespace tolv {

namespace {

constexpr std::string_view kPressAKey = " - press a key";

std::string_view MeaningOf(int code) {
  switch (code) {
    case kErrDeviceFault:
      return "the printer failed while printing";
    case kErrDeviceUnavailable:
      return "no printer is available";
    case kErrDiskFull:
      return "the disk is full";
    case kErrPermissionDenied:
      return "permission denied";
    case kErrDiskNotReady:
      return "the disk is not ready";
    case kErrDiskMedia:
      return "input/output error";
    case kErrPathAccess:
      return "it is a folder or not a regular file";
    case kErrPathNotFound:
      return "the folder does not exist";
    default:
      return "the device failed";
  }
}

}  // namespace

bool IsOutputFailure(int code) {
  return code == kErrDeviceFault || (code >= kErrDeviceIo && code <= kErrPathNotFound);
}

std::string OutputFailureText(const FatalError& error, bool toPrinter) {
  if (!error.detail().empty()) return error.detail();
  const std::string what = toPrinter ? std::string("Could not print the report")
                                     : "Could not write " + std::string(kReportFileName);
  return what + ": " + std::string(MeaningOf(error.code()));
}

void ReportOutputFailure(ProgramState& state, const FatalError& error, bool toPrinter) {
  const std::string text = OutputFailureText(error, toPrinter);
  ShowStatusMessage(
      state, ShortenedInTheMiddle(text, kStatusMessageWidth - kPressAKey.size()) + std::string(kPressAKey));
  state.console.keys.EditorBeep();
  state.console.keys.WaitKeyText();
}

}  // namespace tolv
