// The disk file behind a channel, replaced whole: the bytes go to a new
// temporary file beside it, which is flushed to the disk and renamed over the
// file only when the channel is closed. A failure anywhere, an abandoned
// channel or an abrupt end leaves the previous file as it was. The system
// calls go through FileCalls so tests can make any of them fail with the error
// of their choice (a full disk, an I/O error).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "console/channels/channel_devices.hpp"

namespace tolv {

// What a name refers to, symbolic links followed.
enum class FileKind { kMissing, kRegular, kDirectory, kOther };

struct FileStatus {
  FileKind kind = FileKind::kMissing;
  unsigned permissions = 0;  // the mode's permission bits, for a file that exists
};

// Thin wrappers over the system calls a report file needs. Each answers what
// the call answers, or the negated errno when it fails.
class FileCalls {
 public:
  virtual ~FileCalls() = default;
  virtual int Open(const char* path, int flags, unsigned mode);
  virtual long Write(int fd, const char* data, std::size_t size);
  virtual int Sync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);
  virtual int Unlink(const char* path);
  virtual int ChangeMode(int fd, unsigned permissions);
  // 0 when the process may write to `path` (an existing file).
  virtual int CheckWritable(const char* path);
  // 0 and `status` filled in, a missing name included; the negated errno
  // when the name cannot be looked at (a part of the path is not a folder).
  virtual int Status(const char* path, FileStatus& status);
  // The file a chain of symbolic links ends at; `path` itself when it is no
  // link or the link leads nowhere.
  virtual std::string FinalTarget(const char* path);
  // A number that tells this process's temporary names from another's.
  virtual long ProcessId();
};

// The calls as the system makes them.
FileCalls& SystemFileCalls();

// Prepares `name` to be replaced: a name that exists must be a regular file
// the process may write (75 for a directory or anything else, a FIFO or a
// device included, which are never opened; the code FileErrorCode gives for a
// file that may not be written), and the temporary file is created in its
// folder (76 for a missing folder, 70 where nothing may be created). Writes
// raise as the system fails them; the close flushes the file and renames it
// over `name`, raising on failure. Whenever the report does not arrive, the
// temporary file is removed and `name` keeps what it held.
std::unique_ptr<ChannelDevice> OpenPosixFile(std::string_view name, FileCalls& calls = SystemFileCalls());

// Removes the temporary file of every report still being written, with
// async-signal-safe calls only: for the end of the program on a signal.
void RemoveUnfinishedFiles() noexcept;

}  // namespace tolv
