// LPTSTAT: a state reason is a keyword that may carry a
// severity suffix (-report, -warning, -error); offline, paused and shutdown
// count whatever their severity.
#include "devices/LPTSTAT.hpp"

#include <algorithm>
#include <string_view>

namespace tolv {

namespace {

constexpr int kStoppedState = 5;

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string_view WithoutSeverity(std::string_view reason) {
  for (std::string_view suffix : {"-report", "-warning", "-error"})
    if (EndsWith(reason, suffix)) return reason.substr(0, reason.size() - suffix.size());
  return reason;
}

template <typename Test>
bool AnyReason(const PrinterState& state, Test test) {
  return std::any_of(state.reasons.begin(), state.reasons.end(),
                     [&](const std::string& reason) { return test(std::string_view(reason)); });
}

bool IsOutOfPaper(std::string_view reason) {
  return StartsWith(reason, "media-empty") || StartsWith(reason, "media-needed");
}

bool IsOffline(std::string_view reason) {
  std::string_view base = WithoutSeverity(reason);
  return base == "offline" || base == "paused" || base == "shutdown";
}

bool IsError(std::string_view reason) { return EndsWith(reason, "-error"); }

}  // namespace

std::int16_t LptStatusOf(const PrinterState& state) {
  if (state.reach != PrinterState::Reach::kReachable) return kLptAbsent;
  if (AnyReason(state, IsOutOfPaper)) return kLptOutOfPaper | kLptSelected;
  if (state.state == kStoppedState || !state.accepting || AnyReason(state, IsOffline)) return kLptBusy;
  if (AnyReason(state, IsError)) return kLptSelected | kLptError;
  return kLptSelected;
}

std::int16_t LPTSTAT(Presenter& screen, ChannelDevices& devices, const std::int16_t& printerNumber) {
  if (printerNumber != 1) return kLptAbsent;
  // Asking the printing system may take a second: the screen is current first.
  screen.Present();
  return LptStatusOf(devices.ProbePrinter());
}

}  // namespace tolv
