// Channels: the bytes of each operation are laid out first, with the column
// counter following them, and handed to the device in one piece, so a failing
// write stops the operation where the device stopped it.
#include "console/channels/channels.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/ascii.hpp"
#include "base/error.hpp"

namespace tolv {

namespace {

constexpr int kPrinterWidth = 80;

bool IsPrinterName(std::string_view name) {
  return std::equal(name.begin(), name.end(), kPrinterName.begin(), kPrinterName.end(),
                    [](char a, char b) { return AsciiUpper(a) == b; });
}

void CheckNumber(int number) {
  if (number < Channels::kLowest || number > Channels::kHighest) Raise(kErrBadChannel);
}

}  // namespace

int NormaliseTabColumn(int column, int width) {
  if (column < 1) column = 1;
  if (column > width) {
    column %= width;
    if (column == 0) column = 1;
  }
  return column;
}

Channels::Channels(ChannelDevices& devices, Presenter& screen) : devices_(devices), screen_(screen) {}

std::unique_ptr<ChannelDevice> Channels::OpenDevice(std::string_view name) {
  // The device takes the notice as it opens and keeps its own copy; the
  // devices hold it no longer, so they never reach a table that has gone.
  devices_.SetWaitNotice([this](const std::string& text) { screen_.PresentWaiting(text); });
  try {
    std::unique_ptr<ChannelDevice> device =
        IsPrinterName(name) ? devices_.OpenPrinter() : devices_.OpenFile(name);
    devices_.SetWaitNotice(nullptr);
    return device;
  } catch (...) {
    devices_.SetWaitNotice(nullptr);
    throw;
  }
}

void Channels::Open(std::string_view name, int number) {
  // Opening waits on a device (a print job is created): the screen is current
  // first.
  screen_.Present();
  CheckNumber(number);
  if (table_[number].device) Raise(kErrChannelOpen);
  if (name.empty()) Raise(kErrBadChannel);
  Channel channel;
  channel.device = OpenDevice(name);
  if (IsPrinterName(name)) channel.width = kPrinterWidth;
  table_[number] = std::move(channel);
}

void Channels::SetWidth(int number, int width) {
  Channel& channel = OpenOne(number);
  if (width < 1 || width > kNoLimit) Raise(kErrOutOfRange);
  channel.width = width;
}

void Channels::Close(int number) {
  // Closing an open channel waits on its device (a print job is handed over).
  if (IsOpen(number)) screen_.Present();
  CloseOne(number);
}

void Channels::CloseOne(int number) {
  CheckNumber(number);
  std::unique_ptr<ChannelDevice> device = std::exchange(table_[number], Channel{}).device;
  if (!device) return;
  lastDestination_.clear();
  device->Close();
  lastDestination_ = device->Destination();
}

void Channels::CloseAll() {
  screen_.Present();
  std::exception_ptr first;
  for (int number = kLowest; number <= kHighest; ++number) {
    try {
      CloseOne(number);
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

void Channels::CloseAllQuietly() noexcept {
  for (int number = kLowest; number <= kHighest; ++number) {
    try {
      Close(number);
    } catch (...) {
      // The program is ending on an earlier failure; this one has no report.
    }
  }
}

bool Channels::IsOpen(int number) const {
  return number >= kLowest && number <= kHighest && table_[number].device != nullptr;
}

int Channels::Column(int number) const { return OpenOne(number).column; }

int Channels::Width(int number) const { return OpenOne(number).width; }

void Channels::WriteText(int number, std::string_view text) {
  Channel& channel = OpenOne(number);
  std::string bytes;
  if (FitRuleBreaks(channel, text.size())) AppendLineEnd(channel, bytes);
  AppendText(channel, text, bytes);
  Emit(number, bytes);
}

void Channels::WriteLine(int number, std::string_view text) {
  Channel& channel = OpenOne(number);
  std::string bytes;
  if (FitRuleBreaks(channel, text.size())) AppendLineEnd(channel, bytes);
  AppendText(channel, text, bytes);
  AppendLineEnd(channel, bytes);
  Emit(number, bytes);
}

void Channels::WriteUnfitted(int number, std::string_view text) {
  Channel& channel = OpenOne(number);
  std::string bytes;
  AppendText(channel, text, bytes);
  Emit(number, bytes);
}

void Channels::TabTo(int number, int column) {
  Channel& channel = OpenOne(number);
  std::string bytes;
  AppendTab(channel, column, bytes);
  Emit(number, bytes);
}

void Channels::SkipColumns(int number, int count) {
  Channel& channel = OpenOne(number);
  std::string bytes;
  AppendTab(channel, channel.column + std::max(count, 0), bytes);
  Emit(number, bytes);
}

// ---- private ----------------------------------------------------------

Channels::Channel& Channels::OpenOne(int number) {
  CheckNumber(number);
  if (!table_[number].device) Raise(kErrBadChannel);
  return table_[number];
}

const Channels::Channel& Channels::OpenOne(int number) const {
  CheckNumber(number);
  if (!table_[number].device) Raise(kErrBadChannel);
  return table_[number];
}

void Channels::Emit(int number, const std::string& bytes) {
  if (bytes.empty()) return;
  try {
    table_[number].device->Write(bytes);
  } catch (...) {
    // Dropping the device releases it as it stands: the channel is closed.
    table_[number] = Channel{};
    throw;
  }
}

bool Channels::FitRuleBreaks(const Channel& channel, std::size_t length) {
  if (channel.width == kNoLimit || length == 0 || channel.column == 1) return false;
  int left = std::max(channel.width - channel.column + 1, 0);
  return length > static_cast<std::size_t>(left);
}

void Channels::AppendLineEnd(Channel& channel, std::string& bytes) {
  bytes += "\r\n";
  channel.column = 1;
}

void Channels::AppendText(Channel& channel, std::string_view text, std::string& bytes) {
  for (char c : text) {
    auto code = static_cast<unsigned char>(c);
    if (code >= 32) {
      // A full line ends before the next printable character, so a line
      // holds exactly `width` of them.
      if (channel.width != kNoLimit && channel.column > channel.width) AppendLineEnd(channel, bytes);
      bytes += c;
      ++channel.column;
    } else {
      // A carriage return starts the line again; the form feed, the end-of-file
      // mark and the other control codes leave the counter where it is.
      bytes += c;
      if (code == '\r') channel.column = 1;
    }
  }
}

void Channels::AppendTab(Channel& channel, int column, std::string& bytes) {
  int target = NormaliseTabColumn(column, channel.width);
  if (channel.column > target) AppendLineEnd(channel, bytes);
  while (channel.column < target) AppendText(channel, " ", bytes);
}

}  // namespace tolv
