// The printer-ready prompt in a real terminal, with the alarm played through
// ALSA into a capture file in real time: the message is on the terminal while
// the alarm still sounds, not after it, and the alarm is heard whole.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "support/capture_analysis.hpp"
#include "support/private_cups_server.hpp"
#include "tmux_session.hpp"

namespace tolv::e2e {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

// A folder of the test's own holding an ALSA configuration whose default
// device writes what it plays to capture.raw beside it.
class CaptureFolder {
 public:
  CaptureFolder() {
    std::string pattern = (fs::temp_directory_path() / "tolv-alarm-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    std::ofstream(path_ / "asound.conf")
        << "pcm.!default {\n  type file\n  slave.pcm { type null }\n  file \"" << Capture().string()
        << "\"\n  format \"raw\"\n  truncate true\n}\n";
  }
  ~CaptureFolder() { fs::remove_all(path_); }
  CaptureFolder(const CaptureFolder&) = delete;
  CaptureFolder& operator=(const CaptureFolder&) = delete;

  const fs::path& Path() const { return path_; }
  fs::path Capture() const { return path_ / "capture.raw"; }

 private:
  fs::path path_;
};

TEST(PrinterAlarmEndToEnd, TheMessageIsOnTheTerminalWhileTheAlarmStillSounds) {
  if (auto why = testing::PrivateCupsServer::WhyUnavailable()) GTEST_SKIP() << *why;
  testing::PrivateCupsServer cups;
  ASSERT_TRUE(cups.Running());
  ASSERT_TRUE(cups.SetPrinter("stopped"));
  CaptureFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  TmuxSession::Options options;
  options.workdir = folder.Path();
  options.env = {"CUPS_SERVER=" + cups.Directory() + "/run/cups.sock", "HOME=" + cups.Directory(),
                 "ALSA_CONFIG_PATH=" + (folder.Path() / "asound.conf").string()};
  TmuxSession tolv(options);
  tolv.WaitForText("Enter session TITLE >");
  for (int i = 0; i < 7; ++i) tolv.Keys({"Enter"});
  tolv.WaitForText("Press C to continue");

  // The alarm lasts about a second. Poll as fast as the terminal answers.
  const std::string message = " Printer is OFFLINE or BUSY - please fix it and press a key! (E=exit) ";
  const auto pressed = steady_clock::now();
  tolv.Type("p");
  PaneScreen screen = tolv.Screen();
  while (!Shows(screen, 25, 2, message) && steady_clock::now() - pressed < milliseconds(3000))
    screen = tolv.Screen();
  const auto shownAfter = std::chrono::duration_cast<milliseconds>(steady_clock::now() - pressed);
  ASSERT_TRUE(Shows(screen, 25, 2, message)) << screen.Text(25);
  std::cout << "[ measured ] message on the terminal " << shownAfter.count() << " ms after P\n";
  EXPECT_LT(shownAfter, milliseconds(150)) << "the whole alarm lasts 1,009 ms";

  // Give up, then leave, so the sound card is closed and the capture whole.
  tolv.Type("e");
  tolv.WaitForText("PREPARE PRINTER AND PRESS A KEY");
  tolv.Type("x");
  tolv.WaitForText("Press C to continue");
  // The alarm's last note goes on in the background, and the program's end
  // silences the speaker at once: leave only when the capture holds silence
  // after the alarm, so what is measured is the alarm and not how soon the
  // keys above were answered.
  std::vector<std::int16_t> samples;
  std::vector<testing::SampleSpan> sounds;
  const auto deadline = steady_clock::now() + milliseconds(5000);
  for (;;) {
    samples = testing::ReadCapture(folder.Capture().string());
    sounds = testing::Sounds(samples);
    const bool heardWhole =
        !sounds.empty() &&
        samples.size() > sounds.back().end + static_cast<std::size_t>(testing::kCaptureRate / 100);
    if (heardWhole || steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(milliseconds(5));  // the capture grows in real time
  }
  tolv.Keys({"F10"});
  ASSERT_EQ(tolv.WaitForExit(), 0);

  samples = testing::ReadCapture(folder.Capture().string());
  sounds = testing::Sounds(samples);
  ASSERT_EQ(sounds.size(), 1u) << "the alarm, whole";
  EXPECT_NEAR(sounds[0].Milliseconds(), 460.0 + 10 * 1000.0 / 18.2, 3.0);
}

}  // namespace
}  // namespace tolv::e2e
