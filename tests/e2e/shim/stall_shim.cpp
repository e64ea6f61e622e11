// Preloaded into the program by the end-to-end tests: makes the report file's
// open or its first write hang the way a dead network disk or a FIFO without
// a reader does, so the tests can end the program while it hangs there.
//   TOLV_STALL=open   opening any name holding "TOLV.PRN" hangs
//   TOLV_STALL=write  writing to a file whose name holds "TOLV.PRN" hangs
// On hanging, the shim creates the file "stalled" in the working directory.
// The hang is a read of a pipe nobody writes to: it sleeps in the kernel and
// is restarted after every signal handler that returns, as a real one is.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool Stalls(const char* what) {
  const char* mode = std::getenv("TOLV_STALL");
  return mode != nullptr && std::strcmp(mode, what) == 0;
}

[[noreturn]] void Hang() {
  using OpenFunction = int (*)(const char*, int, ...);
  auto realOpen = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open"));
  close(realOpen("stalled", O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
  int ends[2];
  if (pipe(ends) != 0) abort();
  char byte;
  for (;;) {
    if (read(ends[0], &byte, 1) >= 0) abort();  // nobody writes; an EINTR only comes back here
  }
}

bool IsReportName(const char* path) { return path != nullptr && std::strstr(path, "TOLV.PRN") != nullptr; }

int OpenThrough(const char* symbol, const char* path, int flags, va_list arguments) {
  unsigned mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(arguments, unsigned) : 0;
  if (Stalls("open") && IsReportName(path)) Hang();
  using OpenFunction = int (*)(const char*, int, ...);
  auto real = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, symbol));
  return real(path, flags, mode);
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const int fd = OpenThrough("open", path, flags, arguments);
  va_end(arguments);
  return fd;
}

int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const int fd = OpenThrough("open64", path, flags, arguments);
  va_end(arguments);
  return fd;
}

ssize_t write(int fd, const void* data, size_t size) {
  if (Stalls("write") && fd > 2) {
    char link[64], target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length > 0) {
      target[length] = '\0';
      if (IsReportName(target)) Hang();
    }
  }
  using WriteFunction = ssize_t (*)(int, const void*, size_t);
  static auto real = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));
  return real(fd, data, size);
}

}  // extern "C"
