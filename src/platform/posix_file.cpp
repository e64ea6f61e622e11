// The report file on POSIX: every Write goes straight to the temporary file, so
// a full disk or a failing medium stops the report at the operation that met
// it; the close makes the finished file take the report's name in one rename,
// which readers and a second instance writing at the same time see whole.
#include "platform/posix_file.hpp"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "base/error.hpp"
#include "platform/file_error_codes.hpp"

namespace tolv {

namespace {

// The temporary files being written, where a signal handler can reach them:
// fixed storage, and a slot counts as used only once its name is complete.
struct UnfinishedFile {
  volatile std::sig_atomic_t used = 0;
  char path[PATH_MAX] = {};
};

UnfinishedFile gUnfinished[8];

// The slot now holding `path`, or -1 when none is free (that file is then left
// behind by a signal, and still removed by every other way out).
int RememberUnfinished(const std::string& path) {
  if (path.size() >= sizeof gUnfinished[0].path) return -1;
  for (int slot = 0; slot < static_cast<int>(std::size(gUnfinished)); ++slot) {
    if (gUnfinished[slot].used) continue;
    std::memcpy(gUnfinished[slot].path, path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    gUnfinished[slot].used = 1;
    return slot;
  }
  return -1;
}

void ForgetUnfinished(int slot) {
  if (slot < 0) return;
  gUnfinished[slot].used = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

// How the report's failures are told: the file as the user named it and the
// folder it is in.
struct FileNames {
  std::string shown;     // "TOLV.PRN in /home/ann"
  std::string fullPath;  // "/home/ann/TOLV.PRN"
};

// The system's reason in the middle of a sentence: "permission denied".
std::string Reason(int osError) {
  std::string reason = std::strerror(osError);
  if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z' &&
      !(reason.size() > 1 && reason[1] >= 'A' && reason[1] <= 'Z'))
    reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
  return reason;
}

[[noreturn]] void RaiseFileError(int osError, bool fileExisted, const FileNames& names) {
  RaiseWithDetail(FileErrorCode(osError, fileExisted),
                  "Could not write " + names.shown + ": " + Reason(osError));
}

class PosixFileDevice : public ChannelDevice {
 public:
  // `temporary` is empty for a report written into the file in place.
  PosixFileDevice(FileCalls& calls, int fd, std::string temporary, std::string target, FileNames names)
      : calls_(calls),
        fd_(fd),
        temporary_(std::move(temporary)),
        target_(std::move(target)),
        names_(std::move(names)),
        slot_(temporary_.empty() ? -1 : RememberUnfinished(temporary_)) {}
  ~PosixFileDevice() override { Discard(); }

  void Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      long written = calls_.Write(fd_, bytes.data(), bytes.size());
      if (written == -EINTR) continue;
      // A write that takes nothing without an error would loop for ever.
      if (written == 0)
        RaiseWithDetail(kErrDeviceIo, "Could not write " + names_.shown + ": nothing was taken");
      if (written < 0) RaiseFileError(static_cast<int>(-written), true, names_);
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  void Close() override {
    int result;
    do {
      result = calls_.Sync(fd_);
    } while (result == -EINTR);
    if (result < 0) Fail(result);
    result = calls_.Close(std::exchange(fd_, -1));
    // After an interrupted close the descriptor is gone all the same.
    if (result < 0 && result != -EINTR) Fail(result);
    if (temporary_.empty()) return;
    result = calls_.Rename(temporary_.c_str(), target_.c_str());
    if (result < 0) Fail(result);
    temporary_.clear();
    ForgetUnfinished(std::exchange(slot_, -1));
  }

  std::string Destination() const override { return names_.fullPath; }

 private:
  [[noreturn]] void Fail(int negatedError) {
    Discard();
    RaiseFileError(-negatedError, true, names_);
  }

  // Releases whatever the report still holds: the descriptor, and the
  // temporary file unless it has become the report.
  void Discard() noexcept {
    if (fd_ >= 0) calls_.Close(std::exchange(fd_, -1));
    if (!temporary_.empty()) calls_.Unlink(temporary_.c_str());
    temporary_.clear();
    ForgetUnfinished(std::exchange(slot_, -1));
  }

  FileCalls& calls_;
  int fd_;
  std::string temporary_;  // empty once renamed or removed, or when written in place
  std::string target_;
  FileNames names_;
  int slot_;
};

// Creates a temporary file of a name no other file has, in the folder of
// `target`, and answers its descriptor (or the negated errno) and name.
std::pair<int, std::string> CreateTemporary(FileCalls& calls, const std::string& target) {
  static unsigned long counter = 0;
  const std::string stem = target + "." + std::to_string(calls.ProcessId()) + "-";
  for (int attempt = 0;; ++attempt) {
    std::string name = stem + std::to_string(++counter) + ".tmp";
    int fd;
    do {
      fd = calls.Open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    } while (fd == -EINTR);
    // Only a leftover of an earlier run of the same process number is in the way.
    if (fd != -EEXIST || attempt == 100) return {fd, std::move(name)};
  }
}

// Opens the existing regular file `target` to be written over in place,
// emptied; a name that has meanwhile become anything else is refused.
int OpenInPlace(FileCalls& calls, const std::string& target, const FileNames& names) {
  int fd;
  do {
    fd = calls.Open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0);
  } while (fd == -EINTR);
  if (fd < 0) RaiseFileError(-fd, true, names);
  FileStatus status;
  int result = calls.OpenedStatus(fd, status);
  if (result == 0 && status.kind != FileKind::kRegular) result = -EISDIR;
  if (result == 0) result = calls.Truncate(fd);
  if (result < 0) {
    calls.Close(fd);
    if (result == -EISDIR)
      RaiseWithDetail(kErrPathAccess, "Could not write " + names.shown + ": it is not a regular file");
    RaiseFileError(-result, true, names);
  }
  return fd;
}

// The folder part of `path`: "." for a bare name.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows `name`'s chain of links to the name it ends at, as the kernel
// follows a link when it protects links (fs.protected_symlinks): in a sticky
// folder anyone may write in, only a link of this user's or of the folder's
// owner's. The rule holds here whatever the setting, since the report is
// then renamed over the end of the chain, a step the kernel does not check.
std::string FollowLinks(FileCalls& calls, const std::string& name, const FileNames& names) {
  std::string path = name;
  // The kernel's own limit on links in a row.
  constexpr int kMostLinks = 40;
  for (int links = 0; links <= kMostLinks; ++links) {
    LinkFacts link;
    if (calls.LinkStatus(path.c_str(), link) < 0 || !link.isLink) return path;
    const std::string folder = FolderOf(path);
    FolderFacts facts;
    if (calls.FolderStatus(folder.c_str(), facts) == 0 && facts.sticky && facts.worldWritable &&
        link.owner != calls.EffectiveUser() && link.owner != facts.owner)
      RaiseWithDetail(kErrPathAccess,
                      "Did not write " + names.shown + ": it is a link another user put in a shared folder");
    if (link.text.empty()) break;
    path = link.text[0] == '/' || folder == "." ? link.text : folder + "/" + link.text;
  }
  RaiseWithDetail(kErrPathAccess, "Could not write " + names.shown + ": " + Reason(ELOOP));
}

}  // namespace

int FileCalls::Open(const char* path, int flags, unsigned mode) {
  int fd = ::open(path, flags, static_cast<mode_t>(mode));
  return fd >= 0 ? fd : -errno;
}

long FileCalls::Write(int fd, const char* data, std::size_t size) {
  ssize_t written = ::write(fd, data, size);
  return written >= 0 ? static_cast<long>(written) : -errno;
}

int FileCalls::Sync(int fd) { return ::fsync(fd) == 0 ? 0 : -errno; }

int FileCalls::Close(int fd) { return ::close(fd) == 0 ? 0 : -errno; }

int FileCalls::Rename(const char* from, const char* to) { return ::rename(from, to) == 0 ? 0 : -errno; }

int FileCalls::Unlink(const char* path) { return ::unlink(path) == 0 ? 0 : -errno; }

int FileCalls::ChangeMode(int fd, unsigned permissions) {
  return ::fchmod(fd, static_cast<mode_t>(permissions)) == 0 ? 0 : -errno;
}

int FileCalls::CheckWritable(const char* path) {
  return ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0 ? 0 : -errno;
}

int FileCalls::Status(const char* path, FileStatus& status) {
  struct stat facts;
  status = FileStatus{};
  if (::stat(path, &facts) != 0) return errno == ENOENT ? 0 : -errno;
  status.kind = S_ISREG(facts.st_mode)   ? FileKind::kRegular
                : S_ISDIR(facts.st_mode) ? FileKind::kDirectory
                                         : FileKind::kOther;
  status.permissions = facts.st_mode & 07777;
  return 0;
}

int FileCalls::LinkStatus(const char* path, LinkFacts& facts) {
  struct stat link;
  facts = LinkFacts{};
  if (::lstat(path, &link) != 0) return -errno;
  facts.isLink = S_ISLNK(link.st_mode);
  facts.owner = link.st_uid;
  if (!facts.isLink) return 0;
  char text[PATH_MAX];
  const ssize_t length = ::readlink(path, text, sizeof text);
  if (length < 0) return -errno;
  if (static_cast<std::size_t>(length) >= sizeof text) return -ENAMETOOLONG;
  facts.text.assign(text, static_cast<std::size_t>(length));
  return 0;
}

int FileCalls::FolderStatus(const char* path, FolderFacts& facts) {
  struct stat folder;
  facts = FolderFacts{};
  if (::stat(path, &folder) != 0) return -errno;
  facts.owner = folder.st_uid;
  facts.sticky = (folder.st_mode & S_ISVTX) != 0;
  facts.worldWritable = (folder.st_mode & S_IWOTH) != 0;
  return 0;
}

int FileCalls::OpenedStatus(int fd, FileStatus& status) {
  struct stat facts;
  status = FileStatus{};
  if (::fstat(fd, &facts) != 0) return -errno;
  status.kind = S_ISREG(facts.st_mode)   ? FileKind::kRegular
                : S_ISDIR(facts.st_mode) ? FileKind::kDirectory
                                         : FileKind::kOther;
  status.permissions = facts.st_mode & 07777;
  return 0;
}

int FileCalls::Truncate(int fd) { return ::ftruncate(fd, 0) == 0 ? 0 : -errno; }

unsigned FileCalls::EffectiveUser() { return ::geteuid(); }

std::string FileCalls::CurrentFolder() {
  char folder[PATH_MAX];
  return ::getcwd(folder, sizeof folder) != nullptr ? folder : "";
}

long FileCalls::ProcessId() { return static_cast<long>(::getpid()); }

FileCalls& SystemFileCalls() {
  static FileCalls calls;
  return calls;
}

std::unique_ptr<ChannelDevice> OpenPosixFile(std::string_view name, FileCalls& calls) {
  const std::string given(name);
  FileNames names;
  if (!given.empty() && given[0] == '/') {
    names.fullPath = given;
    names.shown = given;
  } else {
    const std::string folder = calls.CurrentFolder();
    names.fullPath = folder.empty() ? given : folder + "/" + given;
    names.shown = folder.empty() ? given : given + " in " + folder;
  }
  // A link is followed, so the report lands where the link leads and the
  // link stays; one that leads nowhere gets its file.
  const std::string target = FollowLinks(calls, given, names);
  FileStatus status;
  if (int result = calls.Status(target.c_str(), status); result < 0) RaiseFileError(-result, false, names);
  // A FIFO or a device is never opened: its open or its writes could wait for
  // ever, and it cannot be replaced whole.
  if (status.kind == FileKind::kDirectory)
    RaiseWithDetail(kErrPathAccess, "Could not write " + names.shown + ": it is a folder");
  if (status.kind == FileKind::kOther)
    RaiseWithDetail(kErrPathAccess, "Could not write " + names.shown + ": it is not a regular file");
  const bool existed = status.kind == FileKind::kRegular;
  if (existed) {
    if (int result = calls.CheckWritable(target.c_str()); result < 0) RaiseFileError(-result, true, names);
  }
  auto [fd, temporary] = CreateTemporary(calls, target);
  if (fd < 0) {
    // A folder that takes no new file, with a file in it this user may
    // write: the report goes into the file itself.
    if (existed && (fd == -EACCES || fd == -EPERM))
      return std::make_unique<PosixFileDevice>(calls, OpenInPlace(calls, target, names), std::string(),
                                               target, std::move(names));
    RaiseFileError(-fd, false, names);
  }
  // The report keeps the permissions the file had. Failing that, it has the
  // usual ones for a new file, which is no reason to lose the report.
  if (existed) calls.ChangeMode(fd, status.permissions);
  return std::make_unique<PosixFileDevice>(calls, fd, std::move(temporary), target, std::move(names));
}

void RemoveUnfinishedFiles() noexcept {
  for (const UnfinishedFile& file : gUnfinished) {
    if (file.used) ::unlink(file.path);
  }
}

}  // namespace tolv
