/*
 * Runs the built program inside a private tmux server and reads its screen back as coloured cells.
 * The constructor writes a tmux config and a shell script that enters the working folder, exports
 * the extra variables, runs the program, writes its exit status to a file, and then sleeps so the
 * pane stays open. Every command goes through Tmux(), which shells out with popen. Screen()
 * captures the pane with escapes, and ParseCapture turns its SGR sequences into a pen that is
 * copied into each cell. WaitUntil and WaitForExit poll every 50 ms, and the destructor kills the
 * server.
 */
#include "tmux_session.hpp"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace tolv::e2e {

namespace {

// Single-quotes text for sh; each embedded quote becomes '\'' (close, escaped quote, reopen), so
// it's turns into 'it'\''s'.
std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// Collects the command's whole stdout until EOF; the exit status from pclose is discarded, and
// Tmux() appends 2>&1 so tmux errors come back as text.
std::string Run(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  pclose(pipe);
  return output;
}

// Terminal colour numbers (ANSI order: red is 1) as PC colour numbers (blue is 1).
int PcColour(int ansi) {
  // Indexed by ANSI number; ANSI 1 (red) gives PC 4 and ANSI 4 (blue) gives PC 1; bright ANSI 9
  // gives kPc[1] + 8 = 12.
  static constexpr int kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  if (ansi < 0) return -1;
  if (ansi < 8) return kPc[ansi];
  if (ansi < 16) return kPc[ansi - 8] + 8;
  return ansi;  // beyond the 16 colours: kept as is
}

// The lead byte gives the sequence length; continuation or invalid bytes count as 1, so the parser
// always advances.
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

void ApplySgr(const std::string& parameters, PaneCell& pen) {
  std::vector<int> values;
  std::stringstream stream(parameters);
  std::string item;
  while (std::getline(stream, item, ';')) values.push_back(item.empty() ? 0 : std::stoi(item));
  if (values.empty()) values.push_back(0);
  for (std::size_t i = 0; i < values.size(); ++i) {
    int v = values[i];
    if (v == 0) {
      pen = PaneCell{};
    } else if (v == 1) {
      pen.bold = true;
    } else if (v == 22) {
      pen.bold = false;
    } else if (v == 7) {
      pen.reverse = true;
    } else if (v == 27) {
      pen.reverse = false;
    } else if (v >= 30 && v <= 37) {
      pen.foreground = PcColour(v - 30);
    } else if (v >= 90 && v <= 97) {
      pen.foreground = PcColour(v - 90 + 8);
    } else if (v == 39) {
      pen.foreground = -1;
    } else if (v >= 40 && v <= 47) {
      pen.background = PcColour(v - 40);
    } else if (v >= 100 && v <= 107) {
      pen.background = PcColour(v - 100 + 8);
    } else if (v == 49) {
      pen.background = -1;
    } else if ((v == 38 || v == 48) && i + 2 < values.size() && values[i + 1] == 5) {
      (v == 38 ? pen.foreground : pen.background) = PcColour(values[i + 2]);
      i += 2;
    }
  }
}

}  // namespace

std::string PaneScreen::Text(int row, int first, int last) const {
  const auto& cells = rows.at(row - 1);
  // A negative last means up to the row's end; rows and columns are 1-based, and at() throws
  // outside the row.
  if (last < 0) last = static_cast<int>(cells.size());
  std::string text;
  for (int column = first; column <= last; ++column) text += cells.at(column - 1).ch;
  return text;
}

std::string PaneScreen::All() const {
  std::string text;
  for (std::size_t row = 1; row <= rows.size(); ++row) text += Text(static_cast<int>(row)) + "\n";
  return text;
}

PaneScreen ParseCapture(const std::string& capture, int width) {
  PaneScreen screen;
  std::stringstream stream(capture);
  std::string line;
  PaneCell pen;
  while (std::getline(stream, line)) {
    std::vector<PaneCell> cells;
    for (std::size_t i = 0; i < line.size();) {
      if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
        // Finds the final letter of the CSI sequence; only 'm' changes the pen, other sequences
        // are skipped, and without a final letter the rest of the line is dropped.
        std::size_t end = line.find_first_of("ABCDEFGHJKSTfmhl", i + 2);
        if (end == std::string::npos) break;
        if (line[end] == 'm') ApplySgr(line.substr(i + 2, end - i - 2), pen);
        i = end + 1;
        continue;
      }
      std::size_t length = Utf8Length(static_cast<unsigned char>(line[i]));
      // The pen is declared outside the line loop, so colours set on one line carry into the
      // following lines.
      PaneCell cell = pen;
      cell.ch = line.substr(i, length);
      cells.push_back(cell);
      i += length;
    }
    PaneCell blank;
    // Short rows are padded to width with spaces in the current background and the default
    // foreground; longer rows are not cut.
    blank.background = pen.background;
    while (static_cast<int>(cells.size()) < width) cells.push_back(blank);
    screen.rows.push_back(std::move(cells));
  }
  return screen;
}

TmuxSession::TmuxSession(Options options) : width_(options.width) {
  std::random_device random;
  // Pid plus a random number keeps the servers of concurrent tests apart; the same name also names
  // the temporary folder.
  socket_ = "tolv-e2e-" + std::to_string(getpid()) + "-" + std::to_string(random());
  workdir_ = options.workdir;
  if (workdir_.empty()) {
    workdir_ = std::filesystem::temp_directory_path() / socket_;
    std::filesystem::create_directories(workdir_);
    ownWorkdir_ = true;
  }
  statusFile_ = workdir_ / ".exit-status";
  // Clears a status left by an earlier run so that WaitForExit cannot read it.
  std::filesystem::remove(statusFile_);

  std::filesystem::path config = workdir_ / ".tmux.conf";
  std::ofstream(config) << "set -g status off\nset -g default-terminal " << options.term
                        << "\nset -sg escape-time 0\nset -g history-limit 100\n";
  std::filesystem::path script = workdir_ / ".run.sh";
  {
    std::ofstream out(script);
    out << "cd " << Quote(workdir_.string()) << "\n";
    for (const auto& variable : options.env) out << "export " << Quote(variable) << "\n";
    out << Quote(TOLV_BINARY);
    for (const auto& argument : options.args) out << " " << Quote(argument);
    // exec sleep keeps the pane alive after the program ends, so its last screen can still be
    // captured.
    out << "\necho $? > " << Quote(statusFile_.string()) << "\nexec sleep 3600\n";
  }
  // The script path is quoted, then the whole sh command is quoted again as the single command
  // argument of new-session.
  Tmux("-f " + Quote(config.string()) + " new-session -d -x " + std::to_string(options.width) + " -y " +
       std::to_string(options.height) + " -s tolv " + Quote("sh " + Quote(script.string())));
}

TmuxSession::~TmuxSession() {
  // Errors are ignored so the destructor never throws.
  Tmux("kill-server");
  if (ownWorkdir_) {
    std::error_code ignored;
    std::filesystem::remove_all(workdir_, ignored);
  }
}

std::string TmuxSession::Tmux(const std::string& arguments) {
  return Run("tmux -L " + socket_ + " " + arguments + " 2>&1");
}

void TmuxSession::Keys(const std::vector<std::string>& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // The program tells a lone Esc from Alt+key by the pause after it, so a
    // key sent right behind an Esc would join it: the test waits for what the
    // Esc shows before it sends more.
    if (keys[i] == "Escape" && i + 1 < keys.size())
      throw std::invalid_argument("Keys: Escape must be the last key; wait for what it shows first");
    Tmux("send-keys -t tolv " + keys[i]);
  }
}

void TmuxSession::Type(const std::string& text) { Tmux("send-keys -t tolv -l " + Quote(text)); }

void TmuxSession::Resize(int width, int height) {
  // Later captures pad rows to this new width.
  width_ = width;
  Tmux("resize-window -t tolv -x " + std::to_string(width) + " -y " + std::to_string(height));
}

PaneScreen TmuxSession::Screen() { return ParseCapture(Tmux("capture-pane -p -e -N -t tolv"), width_); }

PaneScreen TmuxSession::WaitUntil(const std::function<bool(const PaneScreen&)>& ready,
                                  std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  PaneScreen screen = Screen();
  // The screen is read at least once even with a zero timeout; on timeout the last screen is
  // returned, so the caller must check it.
  while (!ready(screen) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    screen = Screen();
  }
  return screen;
}

PaneScreen TmuxSession::WaitForText(const std::string& text, std::chrono::milliseconds timeout) {
  return WaitUntil([&](const PaneScreen& screen) { return screen.All().find(text) != std::string::npos; },
                   timeout);
}

std::optional<int> TmuxSession::WaitForExit(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    std::ifstream in(statusFile_);
    int status;
    // The status file appears only once the program has ended; until then the read fails and
    // polling goes on.
    if (in >> status) return status;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void TmuxSession::Signal(int signal) {
  // pane_pid is the sh running the script, so the program is its first child; once sh has exec'd
  // sleep it has no children, and nothing is sent.
  std::string shell = Tmux("display -p -t tolv '#{pane_pid}'");
  std::ifstream children("/proc/" + std::to_string(std::stoi(shell)) + "/task/" +
                         std::to_string(std::stoi(shell)) + "/children");
  int child;
  if (children >> child) kill(child, signal);
}

}  // namespace tolv::e2e
