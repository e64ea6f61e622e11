// PRNTSTAT: only busy, out of paper, error and a missing port
// stop the printing; the selected and acknowledge bits play no part. The
// message colours are fixed, whatever the display mode.
#include "devices/PRNTSTAT.hpp"

#include <string_view>

#include "console/screen/colour.hpp"
#include "devices/BITS.hpp"
#include "devices/LPTSTAT.hpp"
#include "devices/SOUND.hpp"

namespace tolv {

namespace {

constexpr std::int16_t kNotReadyMask = 0xAB;
constexpr std::int16_t kBusyBit = 7;
constexpr std::int16_t kPaperBit = 5;
constexpr std::int16_t kErrorBit = 3;
constexpr int kStatusRow = 25;
constexpr int kMessageForeground = colour::kYellow;
constexpr int kMessageBackground = colour::kBlue;

}  // namespace

std::optional<std::string_view> PrinterNotReadyMessage(std::int16_t printerStatus) {
  if ((printerStatus & kNotReadyMask) == 0) return std::nullopt;
  if (TestBit(printerStatus, kBusyBit)) return " Printer is OFFLINE or BUSY ";
  if (TestBit(printerStatus, kPaperBit)) return " Printer is OUT OF PAPER ";
  if (TestBit(printerStatus, kErrorBit)) return " Printer is OFF (or I/O error) ";
  return " Printer is unavailable ";
}

void PRNTSTAT(Console& console, Tones& tones, ChannelDevices& devices, const std::int16_t& printerNumber,
              std::string& printerCheckResult) {
  std::int16_t printerStatus = LPTSTAT(console.screen, devices, printerNumber);
  printerCheckResult.clear();
  std::optional<std::string_view> message = PrinterNotReadyMessage(printerStatus);
  if (!message) {
    printerCheckResult = "OK";
    return;
  }
  // Columns 1 to 79 are blanked in the colours of the caller; column 80 stays.
  console.screen.MoveCursor(kStatusRow, 1);
  console.screen.WriteText(std::string(79, ' '));
  console.screen.MoveCursor(kStatusRow, 2);
  console.screen.SetColors(kMessageForeground, kMessageBackground);
  console.screen.WriteText(std::string(*message) + "- please fix it and press a key! (E=exit) ");
  PrinterAlarm(console.screen, tones);
  printerCheckResult = console.keys.WaitKeyText();
  if (printerCheckResult == "e" || printerCheckResult == "\x1b") printerCheckResult = "E";
}

}  // namespace tolv
