// The ncurses terminal: ncurses is used for output only; keys
// are read straight from the terminal with poll(), so waiting costs no
// processor time, and decoded by the key decoder built with the terminal's
// terminfo key strings.
#include "platform/ncurses_terminal.hpp"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>

#include "console/cp437.hpp"
#include "console/error.hpp"

namespace tolv {

namespace {

static_assert(COLOR_BLACK == 0 && COLOR_RED == 1 && COLOR_GREEN == 2 && COLOR_YELLOW == 3 &&
                  COLOR_BLUE == 4 && COLOR_MAGENTA == 5 && COLOR_CYAN == 6 && COLOR_WHITE == 7,
              "the colour decisions speak in ANSI colour numbers");

// The terminfo key strings the decoder learns, with the PC key each stands for.
struct TerminfoKey {
  const char* capability;
  std::uint8_t scan;
  std::uint8_t modifiers;
};

constexpr TerminfoKey kTerminfoKeys[] = {
    {"kf1", 0x3B, 0},
    {"kf2", 0x3C, 0},
    {"kf3", 0x3D, 0},
    {"kf4", 0x3E, 0},
    {"kf5", 0x3F, 0},
    {"kf6", 0x40, 0},
    {"kf7", 0x41, 0},
    {"kf8", 0x42, 0},
    {"kf9", 0x43, 0},
    {"kf10", scan::kF10, 0},
    {"kf11", scan::kF11, 0},
    {"kf12", scan::kF12, 0},
    {"khome", scan::kHome, 0},
    {"kend", scan::kEnd, 0},
    {"kich1", scan::kIns, 0},
    {"kdch1", scan::kDel, 0},
    {"kpp", scan::kPgUp, 0},
    {"knp", scan::kPgDn, 0},
    {"kcuu1", scan::kUp, 0},
    {"kcud1", scan::kDown, 0},
    {"kcub1", scan::kLeft, 0},
    {"kcuf1", scan::kRight, 0},
    {"kcbt", scan::kTab, kModLeftShift},
    {"kLFT", scan::kLeft, kModLeftShift},
    {"kRIT", scan::kRight, kModLeftShift},
    // Extended names, present in the entries of xterm and its relatives.
    {"kLFT5", scan::kLeft, kModCtrl},
    {"kRIT5", scan::kRight, kModCtrl},
    {"kEND5", scan::kEnd, kModCtrl},
};

// A string capability of the current terminal, nullptr where it has none.
char* Capability(const char* name) {
  char* value = tigetstr(name);
  return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

std::string CapabilityText(const char* name) {
  const char* value = Capability(name);
  return value ? value : "";
}

// The screen's box drawing goes out as UTF-8. Only the character type follows
// the environment, so numbers keep the C conventions; where the environment
// names no UTF-8 locale, the C locale's UTF-8 variant stands in.
void UseUtf8Characters() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

NcursesTerminal::NcursesTerminal(int inFd, int outFd) : inFd_(inFd), outFd_(outFd) {
  if (!isatty(inFd_) || !isatty(outFd_) || tcgetattr(inFd_, &savedModes_) != 0) {
    throw std::runtime_error("standard input and output must be a terminal");
  }
  // The handlers go in first: ncurses then leaves SIGINT, SIGTERM and
  // SIGWINCH to them instead of installing its own.
  signals_.emplace(inFd_, outFd_, savedModes_);
  UseUtf8Characters();
  inFile_ = fdopen(dup(inFd_), "r");
  outFile_ = fdopen(dup(outFd_), "w");
  screen_ = (inFile_ && outFile_) ? newterm(nullptr, outFile_, inFile_) : nullptr;
  if (screen_ == nullptr) {
    if (inFile_) std::fclose(inFile_);
    if (outFile_) std::fclose(outFile_);
    const char* type = std::getenv("TERM");
    throw std::runtime_error(std::string("cannot drive a terminal of type ") + (type ? type : "(unset)"));
  }
  SuppressAlternateScreen();
  raw();
  noecho();
  nonl();
  // ncurses would cut a refresh short whenever keys wait; every frame is drawn whole.
  typeahead(-1);
  SetUpColors();
  SetUpCursorStyles();
  signals_->SetEmergencyReset(EmergencyReset());
  decoder_ = KeyDecoder(TerminfoKeys());
  QuerySize();
  if (TooSmall()) ShowNotice();
}

NcursesTerminal::~NcursesTerminal() { Shutdown(); }

// ncurses switches to the alternate screen on its first output and back at the
// end, which would take the last screen away with it. The switch is undone at
// once and both strings are emptied, so the program draws on the normal screen.
void NcursesTerminal::SuppressAlternateScreen() {
  char* enter = Capability("smcup");
  char* leave = Capability("rmcup");
  refresh();  // ncurses' start-up output, the switch included
  if (enter && *enter && leave) {
    WriteOut(leave);
    // Leaving restores the shell's cursor; ncurses believes it at the top left.
    if (const char* home = Capability("home")) WriteOut(home);
  }
  if (enter) *enter = '\0';
  if (leave) *leave = '\0';
  clearok(curscr, TRUE);  // what ncurses cleared was the alternate screen
}

void NcursesTerminal::SetUpColors() {
  colors_ = WantColors(has_colors(), std::getenv("NO_COLOR"));
  if (colors_) {
    start_color();
    // Every cell of the screen names its colours; the terminal's own stay for
    // the rest of it. This also keeps endwin from blanking the bottom line to
    // reset its colours, which would wipe row 25 of the last screen.
    use_default_colors();
  }
  scheme_ = ChooseColorScheme(colors_, colors_ ? COLORS : 0, colors_ ? COLOR_PAIRS : 0);
}

void NcursesTerminal::SetUpCursorStyles() {
  styleCapability_ = CapabilityText("Ss");
  styleReset_ = CapabilityText("Se");
  if (styleReset_.empty() && !styleCapability_.empty()) styleReset_ = tiparm(styleCapability_.c_str(), 0);
}

std::vector<KeySequence> NcursesTerminal::TerminfoKeys() const {
  std::vector<KeySequence> keys;
  for (const TerminfoKey& entry : kTerminfoKeys) {
    if (const char* bytes = Capability(entry.capability)) {
      keys.push_back({bytes, ExtendedKey(entry.scan, entry.modifiers)});
    }
  }
  if (const char* bytes = Capability("kent")) keys.push_back({bytes, KeyForCharacter('\r')});
  return keys;
}

// What a fatal signal writes: attributes and colours off, cursor visible and
// of normal shape, and a fresh line for the shell's message.
std::string NcursesTerminal::EmergencyReset() const {
  std::string reset = CapabilityText("sgr0");
  if (colors_) reset += CapabilityText("op");
  reset += CapabilityText("cnorm");
  reset += styleReset_;
  return reset + "\r\n";
}

// ---- Output ------------------------------------------------------------------

void NcursesTerminal::Present(const ScreenImage& image) {
  image_ = image;
  presented_ = true;
  if (!TooSmall()) Draw(image_);
}

void NcursesTerminal::Draw(const ScreenImage& image) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) DrawCell(row, column, image.At(row, column));
  }
  ShowCursor(image);
}

void NcursesTerminal::DrawCell(int row, int column, const Cell& cell) {
  const CellLook look = LookOfAttribute(cell.attr, scheme_);
  wchar_t text[2] = {static_cast<wchar_t>(look.blank ? U' ' : Cp437ToUnicode(cell.ch)), L'\0'};
  // A character the locale cannot show one cell wide would shift the row.
  if (wcwidth(text[0]) != 1) text[0] = L'?';
  if (look.pair != 0 && !pairsReady_[look.pair]) {
    init_pair(static_cast<short>(look.pair), static_cast<short>(look.foreground),
              static_cast<short>(look.background));
    pairsReady_[look.pair] = true;
  }
  attr_t attributes = A_NORMAL;
  if (look.bold) attributes |= A_BOLD;
  if (look.blink) attributes |= A_BLINK;
  if (look.reverse) attributes |= A_REVERSE;
  cchar_t character;
  setcchar(&character, text, attributes, static_cast<short>(look.pair), nullptr);
  // The bottom-right cell of a 25-row terminal reports ERR (the cursor cannot
  // move on) but is drawn all the same.
  mvadd_wch(row - 1, column - 1, &character);
}

void NcursesTerminal::ShowCursor(const ScreenImage& image) {
  const CursorLook look = LookOfCursorShape(image.cursorShape);
  if (look == CursorLook::kHidden) {
    curs_set(0);
    refresh();
    return;
  }
  move(image.cursorRow - 1, image.cursorColumn - 1);
  refresh();
  curs_set(1);
  const std::optional<int> style = CursorStyleParameter(look, !styleCapability_.empty());
  if (style && style != style_) {
    WriteOut(tiparm(styleCapability_.c_str(), *style));
    style_ = style;
  }
}

void NcursesTerminal::ShowNotice() {
  curs_set(0);
  erase();
  mvaddstr(0, 0, SmallTerminalNotice(columns_, rows_).c_str());
  clearok(curscr, TRUE);
  refresh();
}

void NcursesTerminal::Bell() { beep(); }

void NcursesTerminal::WriteOut(std::string_view bytes) const {
  while (!bytes.empty()) {
    const ssize_t written = write(outFd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the terminal is gone; nothing to restore on it
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// ---- Input -------------------------------------------------------------------

std::optional<KeyEvent> NcursesTerminal::ReadKey(bool wait) {
  for (;;) {
    if (!keys_.empty() && !TooSmall()) {
      const KeyEvent key = keys_.front();
      keys_.pop_front();
      return key;
    }
    if (decoder_.Pending() && EscDelayLeft() == 0) {
      Queue(decoder_.Timeout());
      continue;
    }
    const int timeoutMs = !wait ? 0 : decoder_.Pending() ? EscDelayLeft() : -1;
    if (!WaitForInput(timeoutMs) && !wait) return std::nullopt;
  }
}

// Waits up to `timeoutMs` (-1: for ever) for bytes or a signal and handles
// them; false when the time ran out with nothing to handle.
bool NcursesTerminal::WaitForInput(int timeoutMs) {
  pollfd fds[2] = {{inFd_, POLLIN, 0}, {signals_->WakeFd(), POLLIN, 0}};
  const int ready = poll(fds, 2, timeoutMs);
  if (ready < 0) return errno == EINTR;  // the signal's byte is in the pipe
  if (ready == 0) return false;
  if (fds[1].revents & POLLIN) HandleSignals();
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) ReadBytes();
  return true;
}

void NcursesTerminal::ReadBytes() {
  char buffer[256];
  const ssize_t count = read(inFd_, buffer, sizeof buffer);
  if (count > 0) {
    lastByte_ = std::chrono::steady_clock::now();
    Queue(decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(count))));
    return;
  }
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // End of input or an I/O error: the terminal has hung up.
  throw ProgramExit{128 + SIGHUP};
}

void NcursesTerminal::HandleSignals() {
  for (int signal : signals_->TakeSignals()) {
    if (signal != SIGWINCH) throw ProgramExit{128 + signal};
    HandleResize();
  }
}

void NcursesTerminal::HandleResize() {
  QuerySize();
  resizeterm(rows_, columns_);
  if (TooSmall()) {
    ShowNotice();
    return;
  }
  // The terminal may have reflowed or cleared what it showed: draw it all.
  erase();
  clearok(curscr, TRUE);
  if (presented_) {
    Draw(image_);
  } else {
    refresh();
  }
}

void NcursesTerminal::QuerySize() {
  winsize size{};
  if (ioctl(outFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows_ = size.ws_row;
    columns_ = size.ws_col;
  } else {
    rows_ = LINES;
    columns_ = COLS;
  }
}

int NcursesTerminal::EscDelayLeft() const {
  const auto waited = std::chrono::steady_clock::now() - lastByte_;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(kEscDelay - waited);
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

void NcursesTerminal::Queue(const std::vector<KeyEvent>& keys) {
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

// ---- Ending --------------------------------------------------------------------

void NcursesTerminal::Shutdown() {
  if (screen_ == nullptr) return;
  // The shell's prompt goes on the row after the program's last output (the
  // row of "done", of the error report), so the screen stays readable above
  // it; only from the bottom row does the new line scroll the screen.
  std::string tail = styleReset_;
  const char* cursorAddress = Capability("cup");
  const int promptRow = image_.cursorRow + 1;  // 1-based
  if (!TooSmall() && cursorAddress && promptRow <= rows_) {
    tail += tiparm(cursorAddress, promptRow - 1, 0);
  } else {
    if (!TooSmall() && cursorAddress) tail += tiparm(cursorAddress, image_.cursorRow - 1, 0);
    tail += "\r\n";
  }
  curs_set(1);
  endwin();  // attributes and colours off, cursor to the bottom line, modes as they were
  WriteOut(tail);
  delscreen(screen_);
  screen_ = nullptr;
  std::fclose(outFile_);
  std::fclose(inFile_);
  tcsetattr(inFd_, TCSADRAIN, &savedModes_);
  signals_.reset();
}

}  // namespace tolv
