// Numbered output channels 1 to 255 on a disk file or on the printer "LPT1:":
// the column counter, the line width and its line ends, the fit rule and
// moving to a column, and the error codes of misuse. The bytes themselves go
// to the devices the platform provides (ChannelDevices). Whatever waits on a
// device (opening, closing, a device that is slow) presents the screen first.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "base/presenter.hpp"
#include "console/channels/channel_devices.hpp"

namespace tolv {

// The printer's device name; any letter case opens it.
inline constexpr std::string_view kPrinterName = "LPT1:";

// A column for moving to: below 1 counts as 1; past `width` it wraps modulo
// `width`, 0 counting as 1.
int NormaliseTabColumn(int column, int width);

class Channels {
 public:
  static constexpr int kLowest = 1;
  static constexpr int kHighest = 255;
  // A width of 255 means no limit: no line ends are added and no fit rule holds.
  static constexpr int kNoLimit = 255;

  // Both outlive the table; `screen` is told when a device keeps the program
  // waiting.
  Channels(ChannelDevices& devices, Presenter& screen);
  Channels(const Channels&) = delete;
  Channels& operator=(const Channels&) = delete;
  // Releases whatever is still open, without finishing it.
  ~Channels() = default;

  // Opens `number` on "LPT1:" (any letter case) or on the file `name`; error
  // 52 for a number outside 1 to 255 or an empty name, 55 when already open,
  // the device's code when it fails.
  void Open(std::string_view name, int number);
  // Width 1 to 255 (error 5 otherwise) of an open channel (error 52 otherwise).
  void SetWidth(int number, int width);
  // Finishes and closes the channel; one that is not open is ignored. The
  // channel counts as closed even when finishing it fails.
  void Close(int number);
  // Closes every open channel; the first failure is raised after all are closed.
  void CloseAll();
  // Closes every open channel and ignores failures (for the fatal error report).
  void CloseAllQuietly() noexcept;

  bool IsOpen(int number) const;
  // Where the bytes of the channel closed last went (the device's word for
  // it), once it was finished without failure; empty otherwise.
  const std::string& LastDestination() const { return lastDestination_; }
  // The column counter (1 at the start of a line) of an open channel.
  int Column(int number) const;
  int Width(int number) const;

  // Writes with the fit rule for the channel's width; no line end.
  void WriteText(int number, std::string_view text);
  // WriteText, then the line end 13, 10.
  void WriteLine(int number, std::string_view text = {});
  // Writes without the fit rule (formatted numbers).
  void WriteUnfitted(int number, std::string_view text);
  // Pads with blanks up to `column`, after a line end when already past it.
  void TabTo(int number, int column);
  // Moves `count` columns on (a negative count counts as 0).
  void SkipColumns(int number, int count);

 private:
  struct Channel {
    std::unique_ptr<ChannelDevice> device;
    int column = 1;
    int width = kNoLimit;
  };

  void CloseOne(int number);
  Channel& OpenOne(int number);
  const Channel& OpenOne(int number) const;
  // The printer or the file `name`, opened with the wait notice in place.
  std::unique_ptr<ChannelDevice> OpenDevice(std::string_view name);
  // Hands the bytes of one operation to the device; a failing device drops
  // the channel before its error travels on.
  void Emit(int number, const std::string& bytes);
  static bool FitRuleBreaks(const Channel& channel, std::size_t length);
  static void AppendLineEnd(Channel& channel, std::string& bytes);
  static void AppendText(Channel& channel, std::string_view text, std::string& bytes);
  static void AppendTab(Channel& channel, int column, std::string& bytes);

  ChannelDevices& devices_;
  Presenter& screen_;
  std::array<Channel, kHighest + 1> table_{};
  std::string lastDestination_;
};

}  // namespace tolv
