// The report file on POSIX: the OS errors as the program's codes, the calls
// failing on demand (full disk, I/O error, interrupted and short writes, a
// failed flush or rename), and the real file system in a temporary working
// directory: bytes unchanged, the previous report kept until the new one is
// whole, a link, a directory, a missing directory, a FIFO and devices, a
// read-only file, a folder without write permission, two writers at once, a
// full disk and the file size limit.
#include "platform/posix_file.hpp"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "console/sound/bell_speaker.hpp"
#include "console/sound/tones.hpp"
#include "platform/file_error_codes.hpp"
#include "platform/system_channel_devices.hpp"
#include "platform/terminal_signals.hpp"
#include "report/ReportChannel.hpp"
#include "report/WriteSessionReport.hpp"
#include "support/fake_channel_devices.hpp"
#include "support/recording_speaker.hpp"
#include "support/report_fixture.hpp"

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

// System calls that fail as the test says, on a folder that holds at most
// the report file and the temporary files made beside it.
class FakeFileCalls : public FileCalls {
 public:
  FileKind kind = FileKind::kMissing;  // what "TOLV.PRN" is
  int statusError = 0;
  int writableError = 0;
  int createError = 0;
  int takenNames = 0;                     // temporary names already in use
  int interruptions = 0;                  // EINTR answers before each success
  std::size_t chunk = 1 << 20;            // the most one write takes
  std::optional<std::size_t> writeLimit;  // bytes taken before writeError
  int writeError = ENOSPC;
  int syncError = 0;
  std::string synced;  // what was written when the last sync returned
  int closeError = 0;
  int renameError = 0;
  std::string written;
  std::vector<std::string> created;  // temporary names, in order
  std::vector<std::string> renamed;  // "from > to"
  std::vector<std::string> unlinked;
  int opensOfTheReport = 0;
  bool reportOpens = false;  // whether the report file itself may be opened
  int truncations = 0;
  int closes = 0;

  int Open(const char* path, int flags, unsigned) override {
    if (std::string(path) == "TOLV.PRN") {
      ++opensOfTheReport;
      EXPECT_TRUE(flags & O_NOFOLLOW) << "the file written in place is never a link";
      return reportOpens ? 4 : -EACCES;
    }
    EXPECT_TRUE(flags & O_EXCL) << "a temporary file is always a new one";
    if (Interrupted()) return -EINTR;
    if (createError != 0) return -createError;
    if (takenNames > 0) {
      --takenNames;
      return -EEXIST;
    }
    created.push_back(path);
    return 3;
  }
  long Write(int, const char* data, std::size_t size) override {
    if (Interrupted()) return -EINTR;
    if (writeLimit && written.size() >= *writeLimit) return -writeError;
    std::size_t taken = std::min({size, chunk, writeLimit ? *writeLimit - written.size() : size});
    written.append(data, taken);
    return static_cast<long>(taken);
  }
  int Sync(int) override {
    if (syncError != 0) return -syncError;
    synced = written;
    return 0;
  }
  int Close(int) override {
    ++closes;
    return closeError != 0 ? -closeError : 0;
  }
  int Rename(const char* from, const char* to) override {
    if (renameError != 0) return -renameError;
    EXPECT_EQ(synced, written) << "renamed before every byte was on the disk";
    renamed.push_back(std::string(from) + " > " + to);
    return 0;
  }
  int Unlink(const char* path) override {
    unlinked.push_back(path);
    return 0;
  }
  int ChangeMode(int, unsigned) override { return 0; }
  int CheckWritable(const char*) override { return -writableError; }
  int Status(const char*, FileStatus& status) override {
    status = FileStatus{kind, 0644};
    return -statusError;
  }
  int LinkStatus(const char*, LinkFacts& facts) override {
    facts = LinkFacts{};
    return kind == FileKind::kMissing ? -ENOENT : 0;
  }
  int OpenedStatus(int, FileStatus& status) override {
    status = FileStatus{kind, 0644};
    return 0;
  }
  int Truncate(int) override {
    ++truncations;
    return 0;
  }
  std::string CurrentFolder() override { return "/home/ann"; }
  long ProcessId() override { return 42; }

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

TEST(PosixFileCalls, WhatTheNameIsDecidesTheCodeBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    FileKind kind;
    int statusError;
    int writableError;
    int createError;
    int code;
  };
  const Case cases[] = {
      {"a part of the path is a file", FileKind::kMissing, ENOTDIR, 0, 0, 76},
      {"the folder is missing", FileKind::kMissing, 0, 0, ENOENT, 76},
      {"a directory", FileKind::kDirectory, 0, 0, 0, 75},
      {"a FIFO or a device", FileKind::kOther, 0, 0, 0, 75},
      {"a read-only file", FileKind::kRegular, 0, EACCES, 0, 75},
      {"a file on a read-only disk", FileKind::kRegular, 0, EROFS, 0, 70},
      {"a program being run", FileKind::kRegular, 0, ETXTBSY, 0, 70},
      {"a folder where nothing may be created", FileKind::kMissing, 0, 0, EACCES, 70},
      {"a read-only disk", FileKind::kMissing, 0, 0, EROFS, 70},
      {"no room for another file", FileKind::kMissing, 0, 0, ENOSPC, 61},
  };
  for (const Case& test : cases) {
    FakeFileCalls calls;
    calls.kind = test.kind;
    calls.statusError = test.statusError;
    calls.writableError = test.writableError;
    calls.createError = test.createError;
    EXPECT_EQ(ErrorCodeOf([&] { OpenPosixFile("TOLV.PRN", calls); }), test.code) << test.what;
    EXPECT_EQ(calls.opensOfTheReport, 0) << test.what << ": the report file itself is never opened";
    EXPECT_TRUE(calls.renamed.empty()) << test.what;
  }
}

TEST(PosixFileCalls, TheReportIsWrittenBesideAndRenamedOverTheFileOnClose) {
  FakeFileCalls calls;
  calls.kind = FileKind::kRegular;
  calls.takenNames = 2;  // left over by an earlier run with the same process number
  calls.interruptions = 2;
  calls.chunk = 3;
  auto device = OpenPosixFile("TOLV.PRN", calls);
  ASSERT_EQ(calls.created.size(), 1u);
  const std::string temporary = calls.created[0];
  EXPECT_EQ(temporary.rfind("TOLV.PRN.42-", 0), 0u) << temporary;
  device->Write("a report line\r\n");
  EXPECT_TRUE(calls.renamed.empty()) << "nothing replaces the file before the close";
  device->Close();
  EXPECT_EQ(calls.written, "a report line\r\n");
  EXPECT_EQ(calls.renamed, std::vector<std::string>{temporary + " > TOLV.PRN"});
  EXPECT_TRUE(calls.unlinked.empty());
  device.reset();
  EXPECT_EQ(calls.closes, 1);
}

TEST(PosixFileCalls, AnyFailureOrAnAbandonedReportRemovesTheTemporaryFile) {
  enum Stage { kWrite, kSync, kClose, kRename, kAbandon };
  struct Case {
    Stage stage;
    int osError;
    int code;
  };
  const Case cases[] = {
      {kWrite, ENOSPC, 61}, {kWrite, EDQUOT, 61}, {kWrite, EIO, 72},     {kWrite, EROFS, 70},
      {kWrite, EFBIG, 57},  {kSync, EIO, 72},     {kSync, ENOSPC, 61},   {kClose, EIO, 72},
      {kClose, EDQUOT, 61}, {kRename, EBUSY, 70}, {kRename, EISDIR, 75}, {kRename, EIO, 72},
      {kAbandon, 0, 0},
  };
  for (const Case& test : cases) {
    FakeFileCalls calls;
    calls.kind = FileKind::kRegular;
    auto device = OpenPosixFile("TOLV.PRN", calls);
    if (test.stage == kWrite) {
      calls.writeLimit = 5;
      calls.writeError = test.osError;
    }
    if (test.stage == kSync) calls.syncError = test.osError;
    if (test.stage == kClose) calls.closeError = test.osError;
    if (test.stage == kRename) calls.renameError = test.osError;
    const int code = ErrorCodeOf([&] {
      device->Write("more than five bytes");
      if (test.stage != kAbandon) device->Close();
    });
    device.reset();  // as the channel drops it
    EXPECT_EQ(code, test.code) << "stage " << test.stage << " errno " << test.osError;
    EXPECT_TRUE(calls.renamed.empty()) << "stage " << test.stage;
    EXPECT_EQ(calls.unlinked, calls.created) << "stage " << test.stage;
    EXPECT_EQ(calls.closes, 1) << "stage " << test.stage << ": closed once, failed or not";
  }
}

// The words a piece of code raised its error with, or "" when it raised none.
template <typename Action>
std::string DetailOf(Action&& action) {
  try {
    action();
  } catch (const FatalError& error) {
    return error.detail();
  }
  return {};
}

TEST(PosixFileCalls, AFolderThatTakesNoNewFileGetsTheReportWrittenIntoTheFileInPlace) {
  FakeFileCalls calls;
  calls.kind = FileKind::kRegular;
  calls.createError = EACCES;
  calls.reportOpens = true;
  auto device = OpenPosixFile("TOLV.PRN", calls);
  EXPECT_EQ(calls.truncations, 1) << "emptied before it is written";
  device->Write("a report line\r\n");
  device->Close();
  EXPECT_EQ(calls.written, "a report line\r\n");
  EXPECT_TRUE(calls.renamed.empty());
  EXPECT_TRUE(calls.unlinked.empty());
  EXPECT_EQ(device->Destination(), "/home/ann/TOLV.PRN");
  device.reset();
  EXPECT_EQ(calls.closes, 1);
}

TEST(PosixFileCalls, EachFailureNamesTheFileItsFolderAndTheReason) {
  struct Case {
    const char* what;
    FileKind kind;
    int writableError;
    int createError;
    bool reportOpens;
    int code;
    const char* detail;
  };
  const Case cases[] = {
      {"a read-only file", FileKind::kRegular, EACCES, 0, false, 75,
       "Could not write TOLV.PRN in /home/ann: permission denied"},
      {"a folder that takes nothing", FileKind::kMissing, 0, EACCES, false, 70,
       "Could not write TOLV.PRN in /home/ann: permission denied"},
      {"a file that cannot be opened in such a folder", FileKind::kRegular, 0, EACCES, false, 75,
       "Could not write TOLV.PRN in /home/ann: permission denied"},
      {"a full disk: the file is not written over in place", FileKind::kRegular, 0, ENOSPC, true, 61,
       "Could not write TOLV.PRN in /home/ann: no space left on device"},
      {"a directory", FileKind::kDirectory, 0, 0, false, 75,
       "Could not write TOLV.PRN in /home/ann: it is a folder"},
      {"a FIFO", FileKind::kOther, 0, 0, false, 75,
       "Could not write TOLV.PRN in /home/ann: it is not a regular file"},
  };
  for (const Case& test : cases) {
    FakeFileCalls calls;
    calls.kind = test.kind;
    calls.writableError = test.writableError;
    calls.createError = test.createError;
    calls.reportOpens = test.reportOpens;
    EXPECT_EQ(ErrorCodeOf([&] { OpenPosixFile("TOLV.PRN", calls); }), test.code) << test.what;
    EXPECT_EQ(DetailOf([&] { OpenPosixFile("TOLV.PRN", calls); }), test.detail) << test.what;
  }
  FakeFileCalls calls;
  calls.kind = FileKind::kRegular;
  auto device = OpenPosixFile("TOLV.PRN", calls);
  calls.writeLimit = 0;
  calls.writeError = EIO;
  EXPECT_EQ(DetailOf([&] { device->Write("x"); }),
            "Could not write TOLV.PRN in /home/ann: input/output error");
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

  // The names in the working directory, sorted.
  static std::vector<std::string> Names(const fs::path& folder = ".") {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Runs `body` in a child process and answers its exit status, or 300 + n
  // when signal n ended it. A child that hangs is ended by the alarm.
  static int InChild(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
      alarm(20);
      _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 300 + WTERMSIG(status);
  }

  // Runs `action` in a child process for which file permissions bind (as the
  // user nobody when the test runs as root) and answers the error code it
  // raised, or -1 when it raised none.
  static int ErrorCodeWithoutPrivileges(const std::function<void()>& action) {
    const int code = InChild([&] {
      constexpr uid_t kNobody = 65534;
      if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
        return 250;
      return ErrorCodeOf(action);
    });
    return code == 0 ? -1 : code;
  }

  // Runs `body` in a child process with the working directory on a file
  // system of one page (a private mount only the child sees), and answers
  // its exit status; nullopt where the machine does not allow the mount.
  static std::optional<int> OnATinyDisk(const std::function<int()>& body) {
    fs::create_directory("disk");
    const int status = InChild([&] {
      if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          mount("tolv", "disk", "tmpfs", 0, "size=4k") != 0 || chdir("disk") != 0)
        return 250;
      return body();
    });
    if (status == 250) return std::nullopt;
    return status;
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
  EXPECT_EQ(Names(), std::vector<std::string>{"TOLV.PRN"});
}

TEST_F(PosixFileTest, ThePreviousReportStaysUntilTheNewOneIsClosedWhole) {
  std::ofstream("TOLV.PRN") << std::string(1000, 'x');
  fs::permissions("TOLV.PRN", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  auto device = OpenPosixFile("TOLV.PRN");
  device->Write("new");
  EXPECT_EQ(Contents("TOLV.PRN"), std::string(1000, 'x'));
  device->Close();
  EXPECT_EQ(Contents("TOLV.PRN"), "new");
  EXPECT_EQ(fs::status("TOLV.PRN").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
      << "the report keeps the file's permissions";
  // A report dropped before its close leaves nothing of itself.
  OpenPosixFile("TOLV.PRN")->Write("cut");
  EXPECT_EQ(Contents("TOLV.PRN"), "new");
  EXPECT_EQ(Names(), std::vector<std::string>{"TOLV.PRN"});
}

TEST_F(PosixFileTest, ALinkedReportFileIsReplacedWhereTheLinkLeads) {
  fs::create_directory("store");
  std::ofstream("store/report") << "old";
  fs::create_symlink("store/report", "TOLV.PRN");
  auto device = OpenPosixFile("TOLV.PRN");
  device->Write("new");
  device->Close();
  EXPECT_TRUE(fs::is_symlink("TOLV.PRN"));
  EXPECT_EQ(Contents("store/report"), "new");
  EXPECT_EQ(Names("store"), std::vector<std::string>{"report"});
}

TEST_F(PosixFileTest, ALinkThatLeadsNowhereGetsItsFileAndStays) {
  fs::create_directory("store");
  fs::create_symlink("store/report", "TOLV.PRN");
  auto device = OpenPosixFile("TOLV.PRN");
  device->Write("new");
  device->Close();
  EXPECT_TRUE(fs::is_symlink("TOLV.PRN"));
  EXPECT_EQ(Contents("store/report"), "new");
  EXPECT_EQ(Names("store"), std::vector<std::string>{"report"});
  EXPECT_EQ(device->Destination(), (dir_ / "TOLV.PRN").string());
}

TEST_F(PosixFileTest, ANameThatIsADirectoryOrUnderAMissingOneCannotBeOpened) {
  fs::create_directory("TOLV.PRN");
  EXPECT_EQ(ErrorCodeOf([] { OpenPosixFile("TOLV.PRN"); }), 75);
  EXPECT_EQ(ErrorCodeOf([] { OpenPosixFile("missing/TOLV.PRN"); }), 76);
  EXPECT_EQ(Names(), std::vector<std::string>{"TOLV.PRN"});
}

TEST_F(PosixFileTest, AFifoOrADeviceIsRefusedWithoutWaitingOnIt) {
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a FIFO nobody reads", [] { ASSERT_EQ(mkfifo("TOLV.PRN", 0666), 0); }},
      {"a link to the full device", [] { fs::create_symlink("/dev/full", "TOLV.PRN"); }},
      {"a link to the null device", [] { fs::create_symlink("/dev/null", "TOLV.PRN"); }},
  };
  for (const Case& test : cases) {
    test.make();
    const fs::file_type before = fs::status("TOLV.PRN").type();
    // A blocking open would hang the child until its alarm ends it.
    EXPECT_EQ(InChild([] { return ErrorCodeOf([] { OpenPosixFile("TOLV.PRN"); }); }), 75) << test.what;
    EXPECT_EQ(fs::status("TOLV.PRN").type(), before) << test.what;
    EXPECT_EQ(Names(), std::vector<std::string>{"TOLV.PRN"}) << test.what;
    fs::remove("TOLV.PRN");
  }
}

TEST_F(PosixFileTest, AReadOnlyFileIsAnAccessError) {
  std::ofstream("TOLV.PRN") << "kept";
  fs::permissions("TOLV.PRN", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(ErrorCodeWithoutPrivileges([] { OpenPosixFile("TOLV.PRN"); }), 75);
  EXPECT_EQ(Contents("TOLV.PRN"), "kept");
}

TEST_F(PosixFileTest, AFolderWithoutWritePermissionTakesNoReport) {
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(ErrorCodeWithoutPrivileges([] { OpenPosixFile("TOLV.PRN"); }), 70);
  EXPECT_FALSE(fs::exists("TOLV.PRN"));
}

// The folder takes no new file, but the file is writable: the report is
// written into it, in place, keeping the file and its permissions.
TEST_F(PosixFileTest, AWritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
  std::ofstream("TOLV.PRN") << "an older and longer report";
  fs::permissions("TOLV.PRN", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
  const auto permissions = fs::status("TOLV.PRN").permissions();
  struct stat before {};
  ASSERT_EQ(stat("TOLV.PRN", &before), 0);
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(ErrorCodeWithoutPrivileges([] {
              auto device = OpenPosixFile("TOLV.PRN");
              device->Write("new report");
              device->Close();
            }),
            -1);
  EXPECT_EQ(Contents("TOLV.PRN"), "new report");
  struct stat after {};
  ASSERT_EQ(stat("TOLV.PRN", &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, written over";
  EXPECT_EQ(fs::status("TOLV.PRN").permissions(), permissions);
  EXPECT_EQ(Names(), std::vector<std::string>{"TOLV.PRN"});
}

TEST_F(PosixFileTest, TwoWritersAtOnceLeaveOneWholeReportAtEveryMoment) {
  constexpr std::size_t kSize = 64 * 1024;
  auto writer = [](char letter) {
    return [letter] {
      const std::string block(1024, letter);
      for (int report = 0; report < 30; ++report) {
        auto device = OpenPosixFile("TOLV.PRN");
        for (std::size_t done = 0; done < kSize; done += block.size()) device->Write(block);
        device->Close();
      }
      return 0;
    };
  };
  pid_t writers[2];
  int index = 0;
  for (char letter : {'a', 'b'}) {
    writers[index] = fork();
    if (writers[index] == 0) _exit(ErrorCodeOf(writer(letter)));
    ++index;
  }
  // Every look at the file while they write finds nothing yet, or one whole report.
  int looks = 0, broken = 0, running = 2;
  int statuses[2] = {-1, -1};
  while (running > 0) {
    if (fs::exists("TOLV.PRN")) {
      const std::string seen = Contents("TOLV.PRN");
      ++looks;
      if (seen != std::string(kSize, 'a') && seen != std::string(kSize, 'b')) ++broken;
    }
    for (int i = 0; i < 2; ++i) {
      if (statuses[i] < 0 && waitpid(writers[i], &statuses[i], WNOHANG) == writers[i]) --running;
    }
  }
  for (int status : statuses) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(broken, 0) << "of " << looks << " looks";
  const std::string last = Contents("TOLV.PRN");
  EXPECT_TRUE(last == std::string(kSize, 'a') || last == std::string(kSize, 'b'));
  EXPECT_EQ(Names(), std::vector<std::string>{"TOLV.PRN"});
}

// A TOLV.PRN link in a folder everyone may write in, such as /tmp: another
// user may have planted it there to have the report replace a file of this
// user's. The link is followed exactly where the kernel's protection of links
// (fs.protected_symlinks) would follow it for this user, and refused with 75
// elsewhere; the setting is switched on for the test and put back after it.
class PlantedLinkTest : public PosixFileTest {
 protected:
  static constexpr const char* kSetting = "/proc/sys/fs/protected_symlinks";

  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a link another user as its owner";
    std::ifstream in(kSetting);
    if (!std::getline(in, saved_)) GTEST_SKIP() << kSetting << " cannot be read here";
    if (!Protect("1")) GTEST_SKIP() << kSetting << " cannot be changed here";
    changed_ = true;
    PosixFileTest::SetUp();
  }
  void TearDown() override {
    if (!changed_) return;
    PosixFileTest::TearDown();
    Protect(saved_);
  }
  static bool Protect(const std::string& value) {
    std::ofstream out(kSetting);
    out << value << "\n";
    out.flush();
    return static_cast<bool>(out);
  }

 private:
  std::string saved_;
  bool changed_ = false;
};

TEST_F(PlantedLinkTest, IsFollowedOnlyWhereTheKernelWouldFollowIt) {
  constexpr uid_t kFolderOwner = 12345;
  constexpr uid_t kOtherUser = 65534;
  struct Case {
    const char* what;
    unsigned folderMode;
    uid_t linkOwner;
  };
  const Case cases[] = {
      {"another user's link in a shared sticky folder", 01777, kOtherUser},
      {"the folder owner's link there", 01777, kFolderOwner},
      {"this user's own link there", 01777, 0},
      {"another user's link in a shared folder that is not sticky", 0777, kOtherUser},
      {"another user's link in a sticky folder only its group may write", 01775, kOtherUser},
  };
  for (const Case& test : cases) {
    const fs::path shared = dir_ / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(chown(shared.c_str(), kFolderOwner, kFolderOwner), 0);
    ASSERT_EQ(chmod(shared.c_str(), test.folderMode), 0);
    const fs::path victim = dir_ / "victim";
    std::ofstream(victim) << "root's own file";
    const fs::path link = shared / "TOLV.PRN";
    fs::create_symlink(victim, link);
    ASSERT_EQ(lchown(link.c_str(), test.linkOwner, test.linkOwner), 0);

    // What the kernel does with the link for this user.
    const int fd = open(link.c_str(), O_WRONLY | O_APPEND);
    const bool kernelFollows = fd >= 0;
    if (fd >= 0) close(fd);

    fs::current_path(shared);
    const int code = ErrorCodeOf([] {
      auto device = OpenPosixFile("TOLV.PRN");
      device->Write("the report");
      device->Close();
    });
    fs::current_path(dir_);
    EXPECT_EQ(code == 0, kernelFollows) << test.what << ": code " << code;
    if (kernelFollows) {
      EXPECT_EQ(Contents(victim), "the report") << test.what;
    } else {
      EXPECT_EQ(code, 75) << test.what;
      EXPECT_EQ(Contents(victim), "root's own file") << test.what;
    }
    EXPECT_TRUE(fs::is_symlink(link)) << test.what;
    fs::remove_all(shared);
  }
}

TEST_F(PlantedLinkTest, IsRefusedEvenWhereTheKernelDoesNotProtectLinks) {
  ASSERT_TRUE(Protect("0"));
  const fs::path shared = dir_ / "shared";
  fs::create_directory(shared);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  std::ofstream(dir_ / "victim") << "root's own file";
  fs::create_symlink(dir_ / "victim", shared / "TOLV.PRN");
  ASSERT_EQ(lchown((shared / "TOLV.PRN").c_str(), 65534, 65534), 0);
  fs::current_path(shared);
  const std::string detail = DetailOf([] { OpenPosixFile("TOLV.PRN"); });
  const int code = ErrorCodeOf([] { OpenPosixFile("TOLV.PRN"); });
  fs::current_path(dir_);
  EXPECT_EQ(code, 75);
  EXPECT_EQ(detail, "Did not write TOLV.PRN in " + shared.string() +
                        ": it is a link another user put in a shared folder");
  EXPECT_EQ(Contents(dir_ / "victim"), "root's own file");
}

// Whole reports through the console onto the real file system.
class ReportFileTest : public PosixFileTest {
 protected:
  void SetUp() override {
    PosixFileTest::SetUp();
    state.formFeedText = std::string(1, '\f');
  }
  void Report(const AccountFigures& figures) { ReportThrough(state, figures); }
  static void ReportThrough(ProgramState& through, const AccountFigures& figures) {
    through.figures = figures;
    through.outputTarget = 3;
    OpenReportFile(through.channels);
    through.channels.SetWidth(kReportChannel, kReportWidth);
    WriteSessionReport(through);
  }

  ScriptedTerminal terminal;
  FakeClock clock;
  SystemChannelDevices devices;
  BellSpeaker speaker{terminal};
  ManualSoundClock soundClock;
  Tones tones{speaker, soundClock};
  Console console{terminal, clock, tones};
  ProgramState state{console, tones, devices};
};

TEST_F(ReportFileTest, TheFileHoldsExactlyTheLastReport) {
  Report(ExtremeSession());
  Report(SampleSession());
  // The same report through the in-memory file device.
  FakeChannelDevices memory;
  Console memoryConsole{terminal, clock, tones};
  ProgramState memoryState{memoryConsole, tones, memory};
  memoryState.formFeedText = state.formFeedText;
  ReportThrough(memoryState, SampleSession());
  EXPECT_EQ(Contents("TOLV.PRN"), memory.FileBytes("TOLV.PRN"));
}

// The child's verdict on a report that failed: the code it raised when the
// channel is closed, the previous report is there and nothing else is.
int VerdictAfterAFailedReport(int code, const Channels& channels) {
  if (channels.IsOpen(kReportChannel)) return 1;
  std::ifstream in("TOLV.PRN");
  std::string previous;
  std::getline(in, previous);
  if (previous != "previous report") return 2;
  if (std::distance(fs::directory_iterator("."), fs::directory_iterator()) != 1) return 3;
  return code;
}

TEST_F(ReportFileTest, AFullDiskEndsTheReportWithDiskFullAndKeepsThePreviousOne) {
  std::optional<int> status = OnATinyDisk([&] {
    std::ofstream("TOLV.PRN") << "previous report\n";
    const int code = ErrorCodeOf([&] { Report(SampleSession()); });
    return VerdictAfterAFailedReport(code, state.channels);
  });
  if (!status) GTEST_SKIP() << "no private tmpfs mount allowed here";
  EXPECT_EQ(*status, 61);
}

TEST_F(ReportFileTest, TheFileSizeLimitIsAWriteErrorAndNotTheEnd) {
  std::ofstream("TOLV.PRN") << "previous report\n";
  const int status = InChild([&] {
    IgnoreWriteFailureSignals();
    const rlimit limit{100, 100};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 250;
    const int code = ErrorCodeOf([&] { Report(SampleSession()); });
    return VerdictAfterAFailedReport(code, state.channels);
  });
  EXPECT_EQ(status, 57) << "300 + n: signal n ended the report";
}

}  // namespace
}  // namespace tolv::testing
