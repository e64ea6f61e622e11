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

// A name as it is itself, links not followed.
struct LinkFacts {
  bool isLink = false;
  unsigned owner = 0;  // the link's owner
  std::string text;    // where a link leads, as written in it
};

// The folder a link stands in, for the rule on following it.
struct FolderFacts {
  unsigned owner = 0;
  bool sticky = false;         // only an entry's owner may remove or rename it
  bool worldWritable = false;  // anyone may create entries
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
  // 0 and `facts` filled in when the name exists (a link that leads nowhere
  // included); the negated errno otherwise.
  virtual int LinkStatus(const char* path, LinkFacts& facts);
  virtual int FolderStatus(const char* path, FolderFacts& facts);
  // What an open descriptor refers to.
  virtual int OpenedStatus(int fd, FileStatus& status);
  // Empties the file open on `fd`.
  virtual int Truncate(int fd);
  // The user whose rights the process's file operations have.
  virtual unsigned EffectiveUser();
  // The working directory's absolute path; empty when it cannot be told.
  virtual std::string CurrentFolder();
  // A number that tells this process's temporary names from another's.
  virtual long ProcessId();
};

// The calls as the system makes them.
FileCalls& SystemFileCalls();

// Prepares `name` to be replaced. A link is followed to where it leads only
// as the kernel's protection of links would follow it for this user: in a
// folder anyone may write in but only owners may delete from (such as /tmp),
// a link is followed only when it belongs to this user or to the folder's
// owner; any other link is refused with 75, so no other user can send the
// report over a file of this user's. A link that leads nowhere gets the file
// it names created, the link kept. A name that exists must be a regular file
// the process may write (75 for a directory or anything else, a FIFO or a
// device included, which are never opened; the code FileErrorCode gives for a
// file that may not be written), and the temporary file is created in its
// folder (76 for a missing folder, 70 where nothing may be created). Writes
// raise as the system fails them; the close flushes the file and renames it
// over `name`, raising on failure. Whenever the report does not arrive, the
// temporary file is removed and `name` keeps what it held.
// Where nothing new may be created in the folder but the file itself may be
// written, the report is written into the file in place (emptied, then
// written and flushed): it arrives, but not whole-or-nothing.
// Every failure carries its words (FatalError::detail): the file, its folder
// and the system's reason. The device's Destination is the file's full path.
std::unique_ptr<ChannelDevice> OpenPosixFile(std::string_view name, FileCalls& calls = SystemFileCalls());

// Removes the temporary file of every report still being written, with
// async-signal-safe calls only: for the end of the program on a signal.
void RemoveUnfinishedFiles() noexcept;

}  // namespace tolv
