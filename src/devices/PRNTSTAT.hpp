// PRNTSTAT: the printer-ready prompt. A ready printer answers "OK" silently;
// otherwise the status row says what is wrong, the alarm sounds and one key
// decides: e, E or Esc give up ("E"), any other key means "go on and print".
// The caller repaints the row afterwards.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.hpp"

namespace tolv {

// The message for a probe result, leading and trailing blank included; none
// when the printer is ready (neither busy, out of paper nor in error, and
// present). Busy is told first, then out of paper, then error.
std::optional<std::string_view> PrinterNotReadyMessage(std::int16_t printerStatus);

// Probes printer `printerNumber` of `devices` once and leaves "OK", "E" or the one-character
// text of the key typed in `printerCheckResult`; when not ready, the message
// stays on row 25 in yellow on blue with the cursor after it, and the alarm
// sounds on `tones`.
void PRNTSTAT(Console& console, Tones& tones, ChannelDevices& devices, const std::int16_t& printerNumber,
              std::string& printerCheckResult);

}  // namespace tolv
