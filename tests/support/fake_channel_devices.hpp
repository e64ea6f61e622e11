// In-memory devices behind the channels, for in-process tests: every file and
// every print job collects its bytes; the printer's state is set by the test;
// opening, writing and closing can be made to fail with a chosen error code.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "console/channels/channel_devices.hpp"

namespace tolv::testing {

class FakeChannelDevices : public ChannelDevices {
 public:
  // What one opened destination received.
  struct Output {
    std::string bytes;
    bool closed = false;    // finished through Close
    bool released = false;  // dropped without Close (or after a failing Close)
  };

  // Files by name, each the output of its latest opening (an opening empties).
  std::map<std::string, std::shared_ptr<Output>> files;
  std::vector<std::shared_ptr<Output>> printerJobs;
  PrinterState printer{PrinterState::Reach::kReachable, 3, true, {"none"}};
  int probes = 0;

  // Failures to plant: an error code raised by the next openings, by a write
  // once `writeLimit` bytes have been taken (the bytes before it are kept),
  // or by Close.
  int openError = 0;
  int printerOpenError = 0;  // raised by the printer's openings only
  std::string openDetail;    // the words an opening's failure carries, where it has any
  std::optional<std::size_t> writeLimit;
  int writeError = kErrDiskFull;
  bool printerWritesFail = true;  // false: the write limit holds for files only
  int closeError = 0;
  // Runs inside every Close, e.g. to look at the screen at that moment.
  std::function<void()> onClose;

  std::unique_ptr<ChannelDevice> OpenFile(std::string_view name) override {
    FailOpening(openError);
    auto output = std::make_shared<Output>();
    files[std::string(name)] = output;
    return std::make_unique<Device>(*this, output, "/fake/folder/" + std::string(name), true);
  }

  std::unique_ptr<ChannelDevice> OpenPrinter() override {
    FailOpening(openError != 0 ? openError : printerOpenError);
    printerJobs.push_back(std::make_shared<Output>());
    return std::make_unique<Device>(*this, printerJobs.back(),
                                    "PRN (job " + std::to_string(printerJobs.size()) + ")", false);
  }

  PrinterState ProbePrinter() override {
    ++probes;
    return printer;
  }

  // The bytes of the file `name`, or "(none)" when it was never opened.
  std::string FileBytes(const std::string& name) const {
    auto found = files.find(name);
    return found == files.end() ? "(none)" : found->second->bytes;
  }

 private:
  void FailOpening(int code) const {
    if (code == 0) return;
    if (openDetail.empty()) Raise(code);
    RaiseWithDetail(code, openDetail);
  }

  class Device : public ChannelDevice {
   public:
    Device(FakeChannelDevices& owner, std::shared_ptr<Output> output, std::string destination, bool file)
        : owner_(owner), output_(std::move(output)), destination_(std::move(destination)), file_(file) {}
    ~Device() override {
      if (!output_->closed) output_->released = true;
    }
    void Write(std::string_view bytes) override {
      if (owner_.writeLimit && (file_ || owner_.printerWritesFail)) {
        std::size_t room = *owner_.writeLimit - std::min(*owner_.writeLimit, output_->bytes.size());
        if (bytes.size() > room) {
          output_->bytes.append(bytes.substr(0, room));
          Raise(owner_.writeError);
        }
      }
      output_->bytes.append(bytes);
    }
    void Close() override {
      if (owner_.onClose) owner_.onClose();
      if (owner_.closeError != 0) Raise(owner_.closeError);
      output_->closed = true;
    }
    // A file as its full path, a print job as queue and job number.
    std::string Destination() const override { return destination_; }

   private:
    FakeChannelDevices& owner_;
    std::shared_ptr<Output> output_;
    std::string destination_;
    bool file_;
  };
};

}  // namespace tolv::testing
