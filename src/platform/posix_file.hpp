// The disk file behind a channel: created or emptied in the working directory,
// written through as the channel hands over bytes, closed without adding
// anything. The system calls go through FileCalls so tests can make any of
// them fail with the error of their choice (a full disk, an I/O error).
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "console/channel_devices.hpp"

namespace tolv {

// Thin wrappers over the system calls a report file needs. Each answers what
// the call answers, or the negated errno when it fails.
class FileCalls {
 public:
  virtual ~FileCalls() = default;
  virtual int Open(const char* path, int flags, unsigned mode);
  virtual long Write(int fd, const char* data, std::size_t size);
  virtual int Close(int fd);
  // Whether anything exists under `path` (not following a last symbolic link).
  virtual bool Exists(const char* path);
};

// The calls as the system makes them.
FileCalls& SystemFileCalls();

// Creates or empties `name` for writing; raises the code FileErrorCode gives
// when the system refuses. Writes and the close raise likewise.
std::unique_ptr<ChannelDevice> OpenPosixFile(std::string_view name, FileCalls& calls = SystemFileCalls());

}  // namespace tolv
