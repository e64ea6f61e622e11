// The machine's devices behind the output channels: report files through the
// POSIX calls, the printer through the printing system. main.cpp gives one
// to the console.
#pragma once

#include "console/channels/channel_devices.hpp"

namespace tolv {

class SystemChannelDevices : public ChannelDevices {
 public:
  std::unique_ptr<ChannelDevice> OpenFile(std::string_view name) override;
  std::unique_ptr<ChannelDevice> OpenPrinter() override;
  PrinterState ProbePrinter() override;
};

}  // namespace tolv
