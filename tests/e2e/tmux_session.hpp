// The built program in a real terminal emulator: a private tmux server runs it
// in a pane of the given size; the test types with send-keys and reads the
// screen, characters and colours, with capture-pane.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tolv::e2e {

// One cell of the captured pane: its character (UTF-8) and colours as PC
// colour numbers (foreground 0-15, background 0-7; -1 for the default).
struct PaneCell {
  std::string ch = " ";
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool reverse = false;
};

struct PaneScreen {
  std::vector<std::vector<PaneCell>> rows;
  // Text of a row from `first` to `last` (1-based, inclusive).
  std::string Text(int row, int first = 1, int last = -1) const;
  const PaneCell& At(int row, int column) const { return rows.at(row - 1).at(column - 1); }
  std::string All() const;
};

// True when `text` (ASCII) stands at (row, column).
inline bool Shows(const PaneScreen& screen, int row, int column, const std::string& text) {
  return screen.Text(row, column, column + static_cast<int>(text.size()) - 1) == text;
}

// Parses capture-pane -e output into cells.
PaneScreen ParseCapture(const std::string& capture, int width);

class TmuxSession {
 public:
  struct Options {
    std::vector<std::string> args;
    std::vector<std::string> env;  // NAME=value, added to the program's environment
    int width = 80;
    int height = 25;
    std::filesystem::path workdir{};  // default: a fresh temporary folder
    std::string term = "tmux-256color";
  };

  explicit TmuxSession(Options options);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // tmux key names: "Enter", "Escape", "F10", "BSpace", "Up", "S-F10", "C-c"...
  // sent at once, as a user typing ahead; "Escape" only last (a key right
  // behind it would make it Alt+key). What the keys do is waited for with
  // WaitUntil or WaitForText, never for a time.
  void Keys(const std::vector<std::string>& keys);
  // Types text literally.
  void Type(const std::string& text);
  void Resize(int width, int height);

  PaneScreen Screen();
  // Polls the screen until `ready` holds; answers the last screen seen either way.
  PaneScreen WaitUntil(const std::function<bool(const PaneScreen&)>& ready,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10));
  PaneScreen WaitForText(const std::string& text,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // The program's exit status once it has ended.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Sends a signal to the program.
  void Signal(int signal);
  const std::filesystem::path& Workdir() const { return workdir_; }

 private:
  std::string Tmux(const std::string& arguments);

  std::string socket_;
  std::filesystem::path workdir_;
  std::filesystem::path statusFile_;
  std::filesystem::path pidFile_;
  bool ownWorkdir_ = false;
  int width_;
};

}  // namespace tolv::e2e
