// The console's channel operations: thin forwards to the channel table, which
// holds the rules (counter, width, fit rule, error codes). Opening and closing
// wait on a device (a print job is created, then handed over), so the screen
// is brought up to date before them.
#include "console/console.hpp"

namespace tolv {

void Console::OpenChannel(std::string_view name, int channel) {
  Present();
  // The device takes the notice as it opens; the devices hold it no longer,
  // so they never reach a console that has gone.
  ChannelDevices& devices = channels_.Devices();
  devices.SetWaitNotice([this](const std::string& text) { ShowWaitNotice(text); });
  try {
    channels_.Open(name, channel);
  } catch (...) {
    devices.SetWaitNotice(nullptr);
    throw;
  }
  devices.SetWaitNotice(nullptr);
}

void Console::SetChannelWidth(int channel, int width) { channels_.SetWidth(channel, width); }

void Console::CloseChannel(int channel) {
  if (channels_.IsOpen(channel)) Present();
  channels_.Close(channel);
}

void Console::CloseAllChannels() {
  Present();
  channels_.CloseAll();
}

void Console::WriteText(int channel, std::string_view text) { channels_.WriteText(channel, text); }

void Console::WriteLine(int channel, std::string_view text) { channels_.WriteLine(channel, text); }

void Console::WriteUnfitted(int channel, std::string_view text) { channels_.WriteUnfitted(channel, text); }

void Console::TabTo(int channel, int column) { channels_.TabTo(channel, column); }

void Console::SkipColumns(int channel, int count) { channels_.SkipColumns(channel, count); }

// Called from inside a device's operation, which the program is waiting on:
// the status row says what for, in the current colours, and the terminal
// shows it at once.
void Console::ShowWaitNotice(const std::string& text) {
  BlankRow(kScreenRows);
  PutCells(std::string_view(text).substr(0, kScreenColumns - 2), 0, kScreenRows, 2, attribute_);
  Present();
}

}  // namespace tolv
