// The report file on POSIX: the OS errors as the program's codes, the calls
// failing on demand (full disk, I/O error, interrupted and short writes), and
// the real file system in a temporary working directory: bytes unchanged, an
// existing file emptied, a directory, a missing directory, a read-only file,
// a directory without write permission, a full device, and whole reports.
#include "platform/posix_file.hpp"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "console/fake_channel_devices.hpp"
#include "platform/file_error_codes.hpp"
#include "platform/system_channel_devices.hpp"
#include "report/ReportChannel.hpp"
#include "report/WriteSessionReport.hpp"
#include "report/report_fixture.hpp"

namespace tolv::testing {
namespace {

namespace fs = std::filesystem;

TEST(FileErrorCode, MapsSystemErrorsOntoTheProgramsCodes) {
  struct Case {
    int osError;
    bool existed;
    int code;
  };
  const Case cases[] = {
      {ENOENT, false, 76}, {ENOTDIR, false, 76}, {EISDIR, true, 75}, {EACCES, true, 75}, {EPERM, true, 75},
      {EACCES, false, 70}, {EPERM, false, 70},   {EROFS, false, 70}, {EROFS, true, 70},  {ETXTBSY, true, 70},
      {EBUSY, true, 70},   {ENOSPC, true, 61},   {EDQUOT, true, 61}, {EIO, true, 72},    {EMFILE, false, 57},
      {EBADF, true, 57},   {ELOOP, false, 57},
  };
  for (const Case& test : cases)
    EXPECT_EQ(FileErrorCode(test.osError, test.existed), test.code) << "errno " << test.osError;
}

// System calls that fail as the test says.
class FakeFileCalls : public FileCalls {
 public:
  int openError = 0;
  bool exists = false;
  int interruptions = 0;                  // EINTR answers before each success
  std::size_t chunk = 1 << 20;            // the most one write takes
  std::optional<std::size_t> writeLimit;  // bytes taken before writeError
  int writeError = ENOSPC;
  int closeError = 0;
  std::string written;
  int closes = 0;

  int Open(const char*, int, unsigned) override {
    if (Interrupted()) return -EINTR;
    return openError != 0 ? -openError : 3;
  }
  long Write(int, const char* data, std::size_t size) override {
    if (Interrupted()) return -EINTR;
    if (writeLimit && written.size() >= *writeLimit) return -writeError;
    std::size_t taken = std::min({size, chunk, writeLimit ? *writeLimit - written.size() : size});
    written.append(data, taken);
    return static_cast<long>(taken);
  }
  int Close(int) override {
    ++closes;
    return closeError != 0 ? -closeError : 0;
  }
  bool Exists(const char*) override { return exists; }

 private:
  int pending_ = 0;
  bool Interrupted() {
    if (pending_ < interruptions) {
      ++pending_;
      return true;
    }
    pending_ = 0;
    return false;
  }
};

TEST(PosixFileCalls, FailedOpensAskWhetherTheFileExisted) {
  FakeFileCalls calls;
  calls.openError = EACCES;
  calls.exists = true;
  EXPECT_EQ(ErrorCodeOf([&] { OpenPosixFile("TOLV.PRN", calls); }), 75);
  calls.exists = false;
  EXPECT_EQ(ErrorCodeOf([&] { OpenPosixFile("TOLV.PRN", calls); }), 70);
  calls.openError = ENOENT;
  EXPECT_EQ(ErrorCodeOf([&] { OpenPosixFile("NO/TOLV.PRN", calls); }), 76);
}

TEST(PosixFileCalls, InterruptedAndShortWritesAreCarriedOn) {
  FakeFileCalls calls;
  calls.interruptions = 2;
  calls.chunk = 3;
  auto device = OpenPosixFile("TOLV.PRN", calls);
  device->Write("a report line\r\n");
  device->Close();
  EXPECT_EQ(calls.written, "a report line\r\n");
  EXPECT_EQ(calls.closes, 1);
}

TEST(PosixFileCalls, AFailingWriteOrCloseRaisesItsCode) {
  const std::pair<int, int> writeCases[] = {{ENOSPC, 61}, {EDQUOT, 61}, {EIO, 72}, {EROFS, 70}, {EBADF, 57}};
  for (const auto& [osError, code] : writeCases) {
    FakeFileCalls calls;
    calls.writeLimit = 5;
    calls.writeError = osError;
    auto device = OpenPosixFile("TOLV.PRN", calls);
    EXPECT_EQ(ErrorCodeOf([&] { device->Write("more than five bytes"); }), code) << "errno " << osError;
    EXPECT_EQ(calls.written, "more ");
  }
  FakeFileCalls calls;
  calls.closeError = EIO;
  auto device = OpenPosixFile("TOLV.PRN", calls);
  EXPECT_EQ(ErrorCodeOf([&] { device->Close(); }), 72);
  device.reset();
  EXPECT_EQ(calls.closes, 1) << "a failed close is not repeated";
  calls.closeError = EINTR;
  EXPECT_EQ(ErrorCodeOf([&] { OpenPosixFile("TOLV.PRN", calls)->Close(); }), 0);
}

// A fresh working directory for each test, removed afterwards.
class PosixFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    char pattern[] = "/tmp/tolvfileXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }

  static std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  // Runs `action` in a child process for which file permissions bind (as the
  // user nobody when the test runs as root) and answers the error code it
  // raised, or -1 when it raised none.
  static int ErrorCodeWithoutPrivileges(const std::function<void()>& action) {
    pid_t pid = fork();
    if (pid == 0) {
      constexpr uid_t kNobody = 65534;
      if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
        _exit(250);
      int code = ErrorCodeOf(action);
      _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 251;
    return code == 0 ? -1 : code;
  }

  fs::path dir_;

 private:
  fs::path previous_;
};

TEST_F(PosixFileTest, EveryByteIsWrittenUnchangedAndClosingAddsNothing) {
  std::string bytes;
  for (int code = 0; code < 256; ++code) bytes += static_cast<char>(code);
  auto device = OpenPosixFile("TOLV.PRN");
  device->Write(bytes);
  device->Write("\x0c\x1a\r\n");
  device->Close();
  EXPECT_EQ(Contents("TOLV.PRN"), bytes + "\x0c\x1a\r\n");
}

TEST_F(PosixFileTest, OpeningEmptiesAnExistingFileAtOnce) {
  std::ofstream("TOLV.PRN") << std::string(1000, 'x');
  auto device = OpenPosixFile("TOLV.PRN");
  EXPECT_EQ(fs::file_size("TOLV.PRN"), 0u);
  device->Write("new");
  device->Close();
  EXPECT_EQ(Contents("TOLV.PRN"), "new");
}

TEST_F(PosixFileTest, ANameThatIsADirectoryOrUnderAMissingOneCannotBeOpened) {
  fs::create_directory("TOLV.PRN");
  EXPECT_EQ(ErrorCodeOf([] { OpenPosixFile("TOLV.PRN"); }), 75);
  EXPECT_EQ(ErrorCodeOf([] { OpenPosixFile("missing/TOLV.PRN"); }), 76);
}

TEST_F(PosixFileTest, AReadOnlyFileIsAnAccessError) {
  std::ofstream("TOLV.PRN") << "kept";
  fs::permissions("TOLV.PRN", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(ErrorCodeWithoutPrivileges([] { OpenPosixFile("TOLV.PRN"); }), 75);
  EXPECT_EQ(Contents("TOLV.PRN"), "kept");
}

TEST_F(PosixFileTest, ADirectoryWithoutWritePermissionRefusesANewFile) {
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(ErrorCodeWithoutPrivileges([] { OpenPosixFile("TOLV.PRN"); }), 70);
  EXPECT_FALSE(fs::exists("TOLV.PRN"));
}

TEST_F(PosixFileTest, AFullDeviceFailsTheWriteWithDiskFull) {
  // The full device answers every write with "no space left".
  ASSERT_TRUE(fs::exists("/dev/full"));
  fs::create_symlink("/dev/full", "TOLV.PRN");
  auto device = OpenPosixFile("TOLV.PRN");
  EXPECT_EQ(ErrorCodeOf([&] { device->Write("a line\r\n"); }), 61);
}

// Whole reports through the console onto the real file system.
class ReportFileTest : public PosixFileTest {
 protected:
  void SetUp() override {
    PosixFileTest::SetUp();
    console.AttachChannelDevices(devices);
    state.formFeedText = std::string(1, '\f');
  }
  void Report(const AccountFigures& figures) {
    state.figures = figures;
    state.outputTarget = 3;
    OpenReportFile(console);
    console.SetChannelWidth(kReportChannel, kReportWidth);
    WriteSessionReport(state);
  }

  ScriptedTerminal terminal;
  FakeClock clock;
  Console console{terminal, clock};
  ProgramState state{console};
  SystemChannelDevices devices;
};

TEST_F(ReportFileTest, TheFileHoldsExactlyTheLastReport) {
  Report(ExtremeSession());
  Report(SampleSession());
  FakeChannelDevices memory;
  console.AttachChannelDevices(memory);
  Report(SampleSession());
  EXPECT_EQ(Contents("TOLV.PRN"), memory.FileBytes("TOLV.PRN"));
}

TEST_F(ReportFileTest, AReportOnAFullDeviceEndsWithDiskFullAndTheChannelClosed) {
  fs::create_symlink("/dev/full", "TOLV.PRN");
  EXPECT_EQ(ErrorCodeOf([&] { Report(SampleSession()); }), 61);
  EXPECT_FALSE(console.channels().IsOpen(kReportChannel));
}

}  // namespace
}  // namespace tolv::testing
