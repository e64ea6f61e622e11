// The status row's messages. A failed output is shown until a key is pressed,
// so the user reads it before the output menu takes the row again.
#include "report/StatusMessage.hpp"

#include "console/screen/colour.hpp"
#include "report/ReportChannel.hpp"

namespace tolv {

namespace {

constexpr int kStatusRow = 25;
constexpr std::uint8_t kPlainAttribute = 0x07;
constexpr std::uint8_t kColourMessageAttribute = (colour::kBlue << 4) | colour::kYellow;
constexpr std::uint8_t kMonoMessageAttribute = 0x70;
// The message starts in column 2 and leaves column 80 blank.
constexpr std::size_t kMessageWidth = kScreenColumns - 2;
constexpr std::string_view kPressAKey = " - press a key";

// The text cut in its middle to `width` characters; both ends usually say
// more (what failed, and why) than the middle of a long folder name.
std::string Shortened(std::string_view text, std::size_t width) {
  if (text.size() <= width) return std::string(text);
  constexpr std::string_view kCut = "...";
  const std::size_t head = (width - kCut.size()) / 2;
  const std::size_t tail = width - kCut.size() - head;
  return std::string(text.substr(0, head)) + std::string(kCut) + std::string(text.substr(text.size() - tail));
}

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

void ShowStatusMessage(ProgramState& state, std::string_view message) {
  const std::string text = " " + Shortened(message, kMessageWidth) + " ";
  const std::uint8_t attribute = state.colorMode != 0 ? kColourMessageAttribute : kMonoMessageAttribute;
  state.console.PutCells(text, 0, kStatusRow, 1, attribute);
  if (text.size() < kScreenColumns)
    state.console.PutCells(std::string(kScreenColumns - text.size(), ' '), 0, kStatusRow,
                           static_cast<int>(text.size()) + 1, kPlainAttribute);
}

void ClearStatusMessage(ProgramState& state) {
  state.console.PutCells(std::string(kScreenColumns, ' '), 0, kStatusRow, 1, kPlainAttribute);
}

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
  ShowStatusMessage(state, Shortened(text, kMessageWidth - kPressAKey.size()) + std::string(kPressAKey));
  state.console.EditorBeep();
  state.console.WaitKeyText();
}

}  // namespace tolv
