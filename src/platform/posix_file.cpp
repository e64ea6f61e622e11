// The report file on POSIX: every Write goes straight to the file, so a full
// disk or a failing medium stops the report at the operation that met it and
// nothing is left waiting in a buffer when the channel closes.
#include "platform/posix_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "console/error.hpp"
#include "platform/file_error_codes.hpp"

namespace tolv {

namespace {

class PosixFileDevice : public ChannelDevice {
 public:
  PosixFileDevice(FileCalls& calls, int fd) : calls_(calls), fd_(fd) {}
  ~PosixFileDevice() override {
    if (fd_ >= 0) calls_.Close(fd_);
  }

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
    int result = calls_.Close(std::exchange(fd_, -1));
    // After an interrupted close the descriptor is gone all the same.
    if (result < 0 && result != -EINTR) Raise(FileErrorCode(-result, true));
  }

 private:
  FileCalls& calls_;
  int fd_;
};

}  // namespace

int FileCalls::Open(const char* path, int flags, unsigned mode) {
  int fd = ::open(path, flags, static_cast<mode_t>(mode));
  return fd >= 0 ? fd : -errno;
}

long FileCalls::Write(int fd, const char* data, std::size_t size) {
  ssize_t written = ::write(fd, data, size);
  return written >= 0 ? static_cast<long>(written) : -errno;
}

int FileCalls::Close(int fd) { return ::close(fd) == 0 ? 0 : -errno; }

bool FileCalls::Exists(const char* path) {
  struct stat status;
  return ::lstat(path, &status) == 0;
}

FileCalls& SystemFileCalls() {
  static FileCalls calls;
  return calls;
}

std::unique_ptr<ChannelDevice> OpenPosixFile(std::string_view name, FileCalls& calls) {
  std::string path(name);
  int fd;
  do {
    fd = calls.Open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  } while (fd == -EINTR);
  if (fd < 0) Raise(FileErrorCode(-fd, calls.Exists(path.c_str())));
  return std::make_unique<PosixFileDevice>(calls, fd);
}

}  // namespace tolv
