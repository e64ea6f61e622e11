// The real terminal. Only the terminal's description is taken from the
// terminfo library (no curses screen): the frame encoder turns the cell model
// into bytes with its strings, and they go out in one write per frame. Keys
// are read straight from the terminal with poll(), so waiting costs no
// processor time, and decoded by the key decoder built with the terminal's
// terminfo key strings.
#include "platform/tty_terminal.hpp"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>

#include "base/error.hpp"
#include "console/text/cp437.hpp"
#include "console/text/utf8.hpp"
#include "platform/terminal_capabilities.hpp"
#include "platform/terminfo.hpp"

namespace tolv {

namespace {

// The terminfo key strings the decoder learns, with the PC key each stands for.
struct TerminfoKey {
  const char* capability;
  std::uint8_t scan;
  std::uint8_t modifiers;
};

constexpr TerminfoKey kTerminfoKeys[] = {
    {"kf1", scan::kF1, 0},
    {"kf2", scan::kF2, 0},
    {"kf3", scan::kF3, 0},
    {"kf4", scan::kF4, 0},
    {"kf5", scan::kF5, 0},
    {"kf6", scan::kF6, 0},
    {"kf7", scan::kF7, 0},
    {"kf8", scan::kF8, 0},
    {"kf9", scan::kF9, 0},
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

using terminfo::Flag;
using terminfo::Number;

const char* Capability(const char* name) { return terminfo::String(name); }

std::string CapabilityText(const char* name) { return terminfo::Text(name); }

// The screen's box drawing goes out as UTF-8. Only the character type follows
// the environment, so numbers keep the C conventions; where the environment
// names no UTF-8 locale, the C locale's UTF-8 variant stands in.
void UseUtf8Characters() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

constexpr std::uint8_t kRuleChar = 196;
constexpr std::uint8_t kCtrlC = 3;

bool HoldsOnlyRule(const ScreenImage& image, int row) {
  for (int column = 1; column <= kScreenColumns; ++column) {
    const std::uint8_t ch = image.cells[(row - 1) * kScreenColumns + (column - 1)].ch;
    if (ch != kRuleChar && ch != ' ' && ch != 0) return false;
  }
  return true;
}

// The keys that leave the program from the small terminal's notice, which
// otherwise has no way out but growing the terminal.
bool EndsFromTheNotice(const KeyEvent& key) {
  return key.ch == 27 || key.ch == kCtrlC || (key.ch == 0 && key.scan == scan::kF10 && key.modifiers == 0);
}

// The terminal's repeat (rep) takes the character and the count and writes
// the character first; a glyph of several bytes cannot be its parameter, so
// the glyph is written as any other and only the rest of rep follows it.
// Null where the terminal has no rep or its rep is of another form.
std::function<std::string(int)> RepeatAfterGlyph(const std::string& rep) {
  if (rep.empty()) return nullptr;
  const std::string sample = terminfo::Fill(rep, 'x', 2);
  if (sample.size() < 2 || sample[0] != 'x' || sample.find('x', 1) != std::string::npos) return nullptr;
  return [rep](int count) { return terminfo::Fill(rep, 'x', count + 1).substr(1); };
}

}  // namespace

int RowLeftOut(const ScreenImage& image, int terminalRows) {
  if (terminalRows >= kScreenRows) return 0;
  return HoldsOnlyRule(image, kScreenRows - 1) ? kScreenRows - 1 : 1;
}

Frame FrameForRows(const ScreenImage& image, ColorScheme scheme, int terminalRows) {
  Frame frame = FrameOfImage(image, scheme);
  const int leftOut = RowLeftOut(image, terminalRows);
  if (leftOut == 0) return frame;
  const auto rowStart = [&frame](int row) { return frame.cells.begin() + (row - 1) * kScreenColumns; };
  std::copy(rowStart(leftOut + 1), frame.cells.end(), rowStart(leftOut));
  // The last row is beyond the terminal: it stays as a cleared terminal has it.
  std::fill(rowStart(kScreenRows), frame.cells.end(), ShownCell{});
  if (frame.cursorRow + 1 > leftOut) --frame.cursorRow;
  return frame;
}

TtyTerminal::TtyTerminal(int inFd, int outFd) : inFd_(inFd), outFd_(outFd) {
  if (!isatty(inFd_) || !isatty(outFd_) || tcgetattr(inFd_, &savedModes_) != 0) {
    throw std::runtime_error("standard input and output must be a terminal");
  }
  const char* type = std::getenv("TERM");
  const bool described = terminfo::Load(outFd_);
  const auto lack =
      described ? WhyNotDrivable(Capability("cup") != nullptr, terminfo::Flag("hc")) : std::nullopt;
  if (!described || lack) {
    terminfo::Unload();
    throw std::runtime_error(std::string("cannot drive a terminal of type ") + (type ? type : "(unset)") +
                             (lack ? ": " + *lack : ""));
  }
  open_ = true;
  signals_.emplace(inFd_, outFd_, savedModes_);
  UseUtf8Characters();
  EnterRawMode();
  SetUpColors();
  styleReset_ = CapabilityText("Se");
  if (styleReset_.empty() && Capability("Ss") != nullptr) styleReset_ = terminfo::Fill(Capability("Ss"), 0);
  encoder_.emplace(Strings());
  signals_->SetEmergencyReset(EmergencyReset());
  decoder_ = KeyDecoder(TerminfoKeys());
  QuerySize();
  if (TooSmall()) ShowNotice();
}

TtyTerminal::~TtyTerminal() { Shutdown(); }

// Raw input as the key decoder wants it: no line editing, echo, signals, flow
// control or CR translation. Output processing stays as it was.
void TtyTerminal::EnterRawMode() {
  termios modes = savedModes_;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | BRKINT | PARMRK | ISTRIP);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  tcsetattr(inFd_, TCSADRAIN, &modes);
}

void TtyTerminal::SetUpColors() {
  const bool hasColors = Number("colors") >= 8 && Capability("setaf") && Capability("setab");
  colors_ = WantColors(hasColors, std::getenv("NO_COLOR"));
  scheme_ = ChooseColorScheme(colors_, colors_ ? Number("colors") : 0);
}

// The strings the frame encoder draws with, computed once.
TerminalStrings TtyTerminal::Strings() const {
  TerminalStrings strings;
  strings.attributesOff = CapabilityText("sgr0");
  strings.bold = CapabilityText("bold");
  strings.blink = CapabilityText("blink");
  // Where the terminal has no reverse video, its standout shows a field.
  strings.reverse = Capability("rev") ? CapabilityText("rev") : CapabilityText("smso");
  if (scheme_ != ColorScheme::kMonochrome) {
    const int foregrounds = scheme_ == ColorScheme::kSixteenColors ? 16 : 8;
    for (int color = 0; color < foregrounds; ++color) {
      strings.foreground[color] = terminfo::Fill(Capability("setaf"), color);
    }
    for (int color = 0; color < 8; ++color)
      strings.background[color] = terminfo::Fill(Capability("setab"), color);
  }
  strings.clearScreen = CapabilityText("clear");
  strings.clearToEndOfLine = CapabilityText("el");
  strings.hideCursor = CapabilityText("civis");
  strings.showCursor = CapabilityText("cnorm");
  strings.backColorErase = Flag("bce");
  strings.wrapsAtBottomRight = Flag("am") && !Flag("xenl");
  const std::string cup = CapabilityText("cup");
  strings.moveTo = [cup](int row, int column) { return terminfo::Fill(cup, row, column); };
  if (const char* style = Capability("Ss")) {
    const std::string ss = style;
    strings.cursorStyle = [ss](int parameter) { return terminfo::Fill(ss, parameter); };
  }
  if (const char* ech = Capability("ech")) {
    const std::string erase = ech;
    strings.eraseCharacters = [erase](int count) { return terminfo::Fill(erase, count); };
  }
  strings.repeatLast = RepeatAfterGlyph(CapabilityText("rep"));
  for (int code = 0; code < 256; ++code) {
    char32_t character = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    // A character the locale cannot show one cell wide would shift the row.
    if (wcwidth(static_cast<wchar_t>(character)) != 1) character = U'?';
    AppendUtf8(strings.glyphs[code], character);
  }
  return strings;
}

std::vector<KeySequence> TtyTerminal::TerminfoKeys() const {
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
std::string TtyTerminal::EmergencyReset() const {
  std::string reset = CapabilityText("sgr0");
  if (colors_) reset += CapabilityText("op");
  reset += CapabilityText("cnorm");
  reset += styleReset_;
  return reset + "\r\n";
}

// ---- Output ------------------------------------------------------------------

void TtyTerminal::Present(const ScreenImage& image) {
  image_ = image;
  presented_ = true;
  if (!TooSmall()) Draw();
}

void TtyTerminal::Draw() { WriteOut(encoder_->Update(FrameForRows(image_, scheme_, rows_))); }

// The notice replaces whatever the terminal showed; the screen is drawn
// afresh once the terminal is large enough.
void TtyTerminal::ShowNotice() {
  std::string out = CapabilityText("sgr0") + CapabilityText("civis") + CapabilityText("clear");
  out += SmallTerminalNotice(columns_, rows_);
  WriteOut(out);
  encoder_->Forget();
}

void TtyTerminal::Ring() {
  const std::string bell = CapabilityText("bel");
  WriteOut(bell.empty() ? "\a" : bell);
}

void TtyTerminal::WriteOut(std::string_view bytes) const {
  while (!bytes.empty()) {
    const ssize_t written = write(outFd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the terminal is gone; nothing to restore on it
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// ---- Input -------------------------------------------------------------------

std::optional<KeyEvent> TtyTerminal::ReadKey(bool wait) {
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
bool TtyTerminal::WaitForInput(int timeoutMs) {
  pollfd fds[2] = {{inFd_, POLLIN, 0}, {signals_->WakeFd(), POLLIN, 0}};
  const int ready = poll(fds, 2, timeoutMs);
  if (ready < 0) return errno == EINTR;  // the signal's byte is in the pipe
  if (ready == 0) return false;
  if (fds[1].revents & POLLIN) HandleSignals();
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) ReadBytes();
  return true;
}

void TtyTerminal::ReadBytes() {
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

void TtyTerminal::HandleSignals() {
  bool redraw = false;
  std::vector<int> signals = signals_->TakeSignals();
  for (std::size_t i = 0; i < signals.size(); ++i) {
    const int signal = signals[i];
    if (signal == SIGTSTP) {
      Suspend();
      // The continue arrived while stopping; one redraw answers both.
      for (int later : signals_->TakeSignals()) signals.push_back(later);
      redraw = true;
    } else {
      // A resize or a continue: the ending signals never come through here,
      // their own handler ends the program on the spot.
      redraw = true;
    }
  }
  if (redraw) HandleResize();
}

// After a resize or a stop the terminal may have reflowed, cleared or been
// written over by others: the size is asked again and everything drawn anew.
void TtyTerminal::HandleResize() {
  EnterRawMode();
  QuerySize();
  encoder_->Forget();
  if (TooSmall()) {
    ShowNotice();
  } else if (presented_) {
    Draw();
  } else {
    WriteOut(CapabilityText("clear"));
  }
}

// Gives the terminal to the shell as the end does, and stops; the redraw
// follows when the program continues.
void TtyTerminal::Suspend() {
  WriteOut(LeavingBytes());
  tcsetattr(inFd_, TCSADRAIN, &savedModes_);
  // The stop signal itself is caught, so the process stops by the one that
  // cannot be.
  kill(getpid(), SIGSTOP);
}

void TtyTerminal::QuerySize() {
  winsize size{};
  if (ioctl(outFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows_ = size.ws_row;
    columns_ = size.ws_col;
  } else {
    rows_ = Number("lines") > 0 ? Number("lines") : kScreenRows;
    columns_ = Number("cols") > 0 ? Number("cols") : kScreenColumns;
  }
  encoder_->SetSize(rows_, columns_);
}

int TtyTerminal::EscDelayLeft() const {
  const auto waited = std::chrono::steady_clock::now() - lastByte_;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(kEscDelay - waited);
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

void TtyTerminal::Queue(const std::vector<KeyEvent>& keys) {
  if (TooSmall()) {
    for (const KeyEvent& key : keys)
      if (EndsFromTheNotice(key)) throw ProgramExit{0};
  }
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

// ---- Ending --------------------------------------------------------------------

// Attributes and colours off, the cursor visible and of normal shape, and on
// the row after the program's last output (the row of "done", of the error
// report), so the screen stays readable above the shell's prompt; only from
// the bottom row does the new line scroll the screen.
std::string TtyTerminal::LeavingBytes() const {
  std::string tail = CapabilityText("sgr0");
  if (colors_) tail += CapabilityText("op");
  tail += CapabilityText("cnorm") + styleReset_;
  const std::string cursorAddress = CapabilityText("cup");
  // The cursor's row as the terminal shows it (one up below a row left out).
  const int leftOut = RowLeftOut(image_, rows_);
  const int shownRow = image_.cursorRow - (leftOut != 0 && image_.cursorRow > leftOut ? 1 : 0);
  const int promptRow = shownRow + 1;  // 1-based
  if (!TooSmall() && promptRow <= rows_) {
    tail += terminfo::Fill(cursorAddress, promptRow - 1, 0);
  } else {
    if (!TooSmall()) tail += terminfo::Fill(cursorAddress, shownRow - 1, 0);
    tail += "\r\n";
  }
  return tail;
}

void TtyTerminal::Shutdown() {
  if (!open_) return;
  open_ = false;
  WriteOut(LeavingBytes());
  tcsetattr(inFd_, TCSADRAIN, &savedModes_);
  signals_.reset();
  encoder_.reset();
  terminfo::Unload();
}

}  // namespace tolv
