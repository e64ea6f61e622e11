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

class PosixFileDevice : public ChannelDevice {
 public:
  PosixFileDevice(FileCalls& calls, int fd, std::string temporary, std::string target)
      : calls_(calls),
        fd_(fd),
        temporary_(std::move(temporary)),
        target_(std::move(target)),
        slot_(RememberUnfinished(temporary_)) {}
  ~PosixFileDevice() override { Discard(); }

  void Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      long written = calls_.Write(fd_, bytes.data(), bytes.size());
      if (written == -EINTR) continue;
      // A write that takes nothing without an error would loop for ever.
      if (written == 0) Raise(kErrDeviceIo);
      if (written < 0) Raise(FileErrorCode(static_cast<int>(-written), true));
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
    result = calls_.Rename(temporary_.c_str(), target_.c_str());
    if (result < 0) Fail(result);
    temporary_.clear();
    ForgetUnfinished(std::exchange(slot_, -1));
  }

 private:
  [[noreturn]] void Fail(int negatedError) {
    Discard();
    Raise(FileErrorCode(-negatedError, true));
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
  std::string temporary_;  // empty once renamed or removed
  std::string target_;
  int slot_;
};

// Creates a temporary file of a name no other file has, in the folder of
// `target`, and answers its descriptor and name.
std::pair<int, std::string> CreateTemporary(FileCalls& calls, const std::string& target) {
  static unsigned long counter = 0;
  const std::string stem = target + "." + std::to_string(calls.ProcessId()) + "-";
  for (int attempt = 0;; ++attempt) {
    std::string name = stem + std::to_string(++counter) + ".tmp";
    int fd;
    do {
      fd = calls.Open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    } while (fd == -EINTR);
    if (fd >= 0) return {fd, std::move(name)};
    // Only a leftover of an earlier run of the same process number is in the way.
    if (fd != -EEXIST || attempt == 100) Raise(FileErrorCode(-fd, false));
  }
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

std::string FileCalls::FinalTarget(const char* path) {
  struct stat facts;
  if (::lstat(path, &facts) != 0 || !S_ISLNK(facts.st_mode)) return path;
  char* resolved = ::realpath(path, nullptr);
  if (resolved == nullptr) return path;
  std::string target(resolved);
  std::free(resolved);
  return target;
}

long FileCalls::ProcessId() { return static_cast<long>(::getpid()); }

FileCalls& SystemFileCalls() {
  static FileCalls calls;
  return calls;
}

std::unique_ptr<ChannelDevice> OpenPosixFile(std::string_view name, FileCalls& calls) {
  // A link is followed, so the report lands where the link leads and the
  // link stays.
  const std::string target = calls.FinalTarget(std::string(name).c_str());
  FileStatus status;
  if (int result = calls.Status(target.c_str(), status); result < 0) Raise(FileErrorCode(-result, false));
  // A FIFO or a device is never opened: its open or its writes could wait for
  // ever, and it cannot be replaced whole.
  if (status.kind == FileKind::kDirectory || status.kind == FileKind::kOther) Raise(kErrPathAccess);
  const bool existed = status.kind == FileKind::kRegular;
  if (existed) {
    if (int result = calls.CheckWritable(target.c_str()); result < 0) Raise(FileErrorCode(-result, true));
  }
  auto [fd, temporary] = CreateTemporary(calls, target);
  // The report keeps the permissions the file had. Failing that, it has the
  // usual ones for a new file, which is no reason to lose the report.
  if (existed) calls.ChangeMode(fd, status.permissions);
  return std::make_unique<PosixFileDevice>(calls, fd, std::move(temporary), target);
}

void RemoveUnfinishedFiles() noexcept {
  for (const UnfinishedFile& file : gUnfinished) {
    if (file.used) ::unlink(file.path);
  }
}

}  // namespace tolv
