// What the output channels need from the machine: a disk file in the working
// directory and the printer behind "LPT1:", each taking bytes unchanged, plus
// the printer's state for the status probe. The platform layer implements it
// (files and the printing system); tests use an in-memory stand-in.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolv {

// One opened destination of a channel.
class ChannelDevice {
 public:
  // Dropping a device without Close releases it: a file is closed as it
  // stands, a print job is abandoned.
  virtual ~ChannelDevice() = default;
  // Passes every byte on unchanged, or raises the device's error code.
  virtual void Write(std::string_view bytes) = 0;
  // Finishes the output (a file closed, a print job handed over), adding
  // nothing; raises the device's error code when that fails.
  virtual void Close() = 0;
  // Where the bytes went, in the user's words, once Close has succeeded: a
  // file's full path, or a print queue and its job ("PDF (job 12)"); empty
  // where the device cannot tell.
  virtual std::string Destination() const { return {}; }
};

// Told, with what the program waits for in the user's words, when a device
// keeps the program waiting more than a moment (a slow print server), so the
// screen never looks frozen.
using WaitNotice = std::function<void(const std::string&)>;

// The printer as the printing system describes it, before any reading of it.
struct PrinterState {
  enum class Reach { kNoServer, kNoDestination, kReachable };
  Reach reach = Reach::kNoServer;
  int state = 3;                     // 3 idle, 4 processing, 5 stopped
  bool accepting = true;             // whether it takes new jobs
  std::vector<std::string> reasons;  // state reasons; "none" when there are none
};

class ChannelDevices {
 public:
  virtual ~ChannelDevices() = default;
  // Creates the file `name` in the working directory, or empties it when it
  // exists; raises 76, 75, 70, 61, 72 or 57 as the failure is.
  virtual std::unique_ptr<ChannelDevice> OpenFile(std::string_view name) = 0;
  // Starts one raw print job on the default printer; raises 68 when there is
  // no printer to print on or the job cannot be started.
  virtual std::unique_ptr<ChannelDevice> OpenPrinter() = 0;
  // The default printer's state; answers within about a second even when no
  // printing system is reachable.
  virtual PrinterState ProbePrinter() = 0;

  // Where the devices say what keeps the program waiting; the channel table
  // sets it while a device opens, and an opened device keeps its own copy.
  void SetWaitNotice(WaitNotice notice) { waitNotice_ = std::move(notice); }
  const WaitNotice& CurrentWaitNotice() const { return waitNotice_; }

 private:
  WaitNotice waitNotice_;
};

}  // namespace tolv
