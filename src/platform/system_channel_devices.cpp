// SystemChannelDevices: each device comes from its own adapter unit.
#include "platform/system_channel_devices.hpp"

#include "platform/cups_printer.hpp"
#include "platform/posix_file.hpp"

namespace tolv {

std::unique_ptr<ChannelDevice> SystemChannelDevices::OpenFile(std::string_view name) {
  return OpenPosixFile(name);
}

std::unique_ptr<ChannelDevice> SystemChannelDevices::OpenPrinter() {
  return StartCupsJob(CurrentWaitNotice());
}

PrinterState SystemChannelDevices::ProbePrinter() { return ProbeCupsPrinter(); }

}  // namespace tolv
