// The key decoder: the US keyboard's scan codes, the table of sequences the
// common terminals send for the PC's extended keys, and the matcher that cuts
// the input into keys. Unknown control sequences are swallowed whole; invalid
// UTF-8 is dropped a byte at a time so the input after it survives.
#include "console/keys/key_decoder.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "console/text/cp437.hpp"
#include "console/text/utf8.hpp"

namespace tolv {

namespace {

constexpr char kEscByte = '\x1b';
// A control sequence longer than this is garbage, not a key; it is dropped and
// its tail swallowed without being kept.
constexpr std::size_t kLongestControlSequence = 32;

// ---- The US keyboard ---------------------------------------------------

struct UsKey {
  std::uint8_t scan = 0;
  bool shifted = false;
};

// Rows of the US keyboard: the scan code of each row's first key, its
// characters unshifted and shifted.
struct KeyboardRow {
  std::uint8_t firstScan;
  std::string_view plain;
  std::string_view shifted;
};

constexpr KeyboardRow kUsRows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},  {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"}, {0x2B, "\\", "|"},
    {0x2C, "zxcvbnm,./", "ZXCVBNM<>?"},      {0x39, " ", ""},
};

constexpr std::array<UsKey, 128> BuildUsKeys() {
  std::array<UsKey, 128> keys{};
  for (const KeyboardRow& row : kUsRows) {
    for (std::size_t i = 0; i < row.plain.size(); ++i) {
      keys[static_cast<unsigned char>(row.plain[i])] = {static_cast<std::uint8_t>(row.firstScan + i), false};
    }
    for (std::size_t i = 0; i < row.shifted.size(); ++i) {
      keys[static_cast<unsigned char>(row.shifted[i])] = {static_cast<std::uint8_t>(row.firstScan + i), true};
    }
  }
  return keys;
}

constexpr std::array<UsKey, 128> kUsKeys = BuildUsKeys();

// Control bytes that are not Ctrl+letter: Ctrl with the key that carries the
// symbol (Ctrl+2 gives the NUL byte, Ctrl+6 the 0x1E).
struct ControlSymbol {
  std::uint8_t byte;
  std::uint8_t scan;
};
constexpr ControlSymbol kControlSymbols[] = {
    {0x00, 0x03}, {0x1C, 0x2B}, {0x1D, 0x1B}, {0x1E, 0x07}, {0x1F, 0x0C}};

KeyEvent ControlKey(std::uint8_t byte) {
  switch (byte) {
    case 8:
    case 127:
      return {scan::kBackspace, 8, 0};
    case 9:
      return {scan::kTab, 9, 0};
    case 13:
      return {scan::kEnter, 13, 0};
    case 27:
      return {scan::kEsc, 27, 0};
    default:
      break;
  }
  for (const ControlSymbol& symbol : kControlSymbols) {
    if (symbol.byte == byte) return {symbol.scan, byte, kModCtrl};
  }
  // 1 to 26: Ctrl with that letter. The BIOS keeps the character for these
  // (0 only for Ctrl+2), so the byte stays the character.
  return {kUsKeys['a' + byte - 1].scan, byte, kModCtrl};
}

// ---- Extended keys with modifiers ---------------------------------------

struct ExtendedRow {
  std::uint8_t plain, shift, ctrl, alt;
};

// The PC BIOS scan codes of the extended keys alone and with Shift, Ctrl, Alt.
constexpr ExtendedRow kExtendedKeys[] = {
    {0x3B, 0x54, 0x5E, 0x68},  // F1
    {0x3C, 0x55, 0x5F, 0x69},  // F2
    {0x3D, 0x56, 0x60, 0x6A},  // F3
    {0x3E, 0x57, 0x61, 0x6B},  // F4
    {0x3F, 0x58, 0x62, 0x6C},  // F5
    {0x40, 0x59, 0x63, 0x6D},  // F6
    {0x41, 0x5A, 0x64, 0x6E},  // F7
    {0x42, 0x5B, 0x65, 0x6F},  // F8
    {0x43, 0x5C, 0x66, 0x70},  // F9
    {0x44, 0x5D, 0x67, 0x71},  // F10
    {0x85, 0x87, 0x89, 0x8B},  // F11
    {0x86, 0x88, 0x8A, 0x8C},  // F12
    {0x47, 0x47, 0x77, 0x97},  // Home
    {0x48, 0x48, 0x8D, 0x98},  // Up
    {0x49, 0x49, 0x84, 0x99},  // PgUp
    {0x4B, 0x4B, 0x73, 0x9B},  // Left
    {0x4D, 0x4D, 0x74, 0x9D},  // Right
    {0x4F, 0x4F, 0x75, 0x9F},  // End
    {0x50, 0x50, 0x91, 0xA0},  // Down
    {0x51, 0x51, 0x76, 0xA1},  // PgDn
    {0x52, 0x52, 0x92, 0xA2},  // Ins
    {0x53, 0x53, 0x93, 0xA3},  // Del
    {0x0F, 0x0F, 0x94, 0xA5},  // Tab (Shift+Tab is the back tab, character 0)
};

// ---- The sequence table --------------------------------------------------

// Keys that xterm reports with a modifier parameter, 1 + (1 Shift, 2 Alt,
// 4 Ctrl): CSI 1;5D is Ctrl+Left, CSI 15;2~ Shift+F5. Without modifiers the
// letter forms come as CSI A and the tilde forms as CSI 15~.
struct ModifiableKey {
  std::string_view parameter;
  char final;
  std::uint8_t scan;
};

constexpr ModifiableKey kModifiableKeys[] = {
    // Cursor keys, Home and End: xterm in normal cursor mode, and everything
    // that copies it (tmux, screen, VTE terminals, the linux console's arrows).
    {"1", 'A', scan::kUp},
    {"1", 'B', scan::kDown},
    {"1", 'C', scan::kRight},
    {"1", 'D', scan::kLeft},
    {"1", 'H', scan::kHome},
    {"1", 'F', scan::kEnd},
    // F1-F4 with modifiers (xterm); alone they come as SS3 P-S, listed below.
    {"1", 'P', scan::kF1},
    {"1", 'Q', scan::kF2},
    {"1", 'R', scan::kF3},
    {"1", 'S', scan::kF4},
    // The editing keypad and F5-F12 in VT220 numbering: xterm, rxvt, tmux,
    // screen and the linux console all send these.
    {"2", '~', scan::kIns},
    {"3", '~', scan::kDel},
    {"5", '~', scan::kPgUp},
    {"6", '~', scan::kPgDn},
    {"15", '~', scan::kF5},
    {"17", '~', scan::kF6},
    {"18", '~', scan::kF7},
    {"19", '~', scan::kF8},
    {"20", '~', scan::kF9},
    {"21", '~', scan::kF10},
    {"23", '~', scan::kF11},
    {"24", '~', scan::kF12},
    // VT220 Find and Select stand for Home and End on tmux, screen and the
    // linux console; rxvt numbers them 7 and 8.
    {"1", '~', scan::kHome},
    {"4", '~', scan::kEnd},
    {"7", '~', scan::kHome},
    {"8", '~', scan::kEnd},
    // F1-F4 of rxvt and of xterm in its VT220 keyboard mode.
    {"11", '~', scan::kF1},
    {"12", '~', scan::kF2},
    {"13", '~', scan::kF3},
    {"14", '~', scan::kF4},
};

// rxvt marks modified tilde keys by the final byte instead: ^ Ctrl, $ Shift,
// @ Ctrl+Shift.
struct RxvtFinal {
  char final;
  std::uint8_t modifiers;
};
constexpr RxvtFinal kRxvtFinals[] = {
    {'^', kModCtrl}, {'$', kModLeftShift}, {'@', static_cast<std::uint8_t>(kModCtrl | kModLeftShift)}};

// Sequences with a fixed meaning.
struct FixedSequence {
  std::string_view bytes;
  std::uint8_t scan;
  std::uint8_t modifiers;
};

constexpr FixedSequence kFixedSequences[] = {
    // SS3 forms: VT100 application cursor mode (xterm, tmux and screen once a
    // program has sent smkx) and the F1-F4 of xterm, tmux, screen and VT220.
    {"\x1bOA", scan::kUp, 0},
    {"\x1bOB", scan::kDown, 0},
    {"\x1bOC", scan::kRight, 0},
    {"\x1bOD", scan::kLeft, 0},
    {"\x1bOH", scan::kHome, 0},
    {"\x1bOF", scan::kEnd, 0},
    {"\x1bOP", scan::kF1, 0},
    {"\x1bOQ", scan::kF2, 0},
    {"\x1bOR", scan::kF3, 0},
    {"\x1bOS", scan::kF4, 0},
    // The linux console's F1-F5.
    {"\x1b[[A", scan::kF1, 0},
    {"\x1b[[B", scan::kF2, 0},
    {"\x1b[[C", scan::kF3, 0},
    {"\x1b[[D", scan::kF4, 0},
    {"\x1b[[E", scan::kF5, 0},
    // rxvt: Shift with the arrows as CSI a-d, Ctrl with them as SS3 a-d.
    {"\x1b[a", scan::kUp, kModLeftShift},
    {"\x1b[b", scan::kDown, kModLeftShift},
    {"\x1b[c", scan::kRight, kModLeftShift},
    {"\x1b[d", scan::kLeft, kModLeftShift},
    {"\x1bOa", scan::kUp, kModCtrl},
    {"\x1bOb", scan::kDown, kModCtrl},
    {"\x1bOc", scan::kRight, kModCtrl},
    {"\x1bOd", scan::kLeft, kModCtrl},
    // Shift+F3 to Shift+F10 on rxvt and the linux console (F13-F20 of a
    // VT220). Their Shift+F1 and Shift+F2 repeat F11 and F12 and stay those.
    {"\x1b[25~", scan::kF3, kModLeftShift},
    {"\x1b[26~", scan::kF4, kModLeftShift},
    {"\x1b[28~", scan::kF5, kModLeftShift},
    {"\x1b[29~", scan::kF6, kModLeftShift},
    {"\x1b[31~", scan::kF7, kModLeftShift},
    {"\x1b[32~", scan::kF8, kModLeftShift},
    {"\x1b[33~", scan::kF9, kModLeftShift},
    {"\x1b[34~", scan::kF10, kModLeftShift},
    // Back tab (Shift+Tab): every terminal of the ANSI family.
    {"\x1b[Z", scan::kTab, kModLeftShift},
};

// The modifiers of xterm's parameter m = 1 + (1 Shift, 2 Alt, 4 Ctrl).
std::uint8_t XtermModifiers(int parameter) {
  const int bits = parameter - 1;
  std::uint8_t modifiers = 0;
  if (bits & 1) modifiers |= kModLeftShift;
  if (bits & 2) modifiers |= kModAlt;
  if (bits & 4) modifiers |= kModCtrl;
  return modifiers;
}

std::vector<KeySequence> BuiltInSequences() {
  std::vector<KeySequence> table;
  const std::string csi = "\x1b[";
  for (const ModifiableKey& key : kModifiableKeys) {
    const std::string parameter(key.parameter);
    if (key.final == '~') {
      table.push_back({csi + parameter + key.final, ExtendedKey(key.scan)});
    } else if (key.final < 'P' || key.final > 'S') {
      // F1-F4 alone come as SS3 (below), never as a bare CSI P-S.
      table.push_back({csi + key.final, ExtendedKey(key.scan)});
    }
    for (int m = 2; m <= 8; ++m) {
      table.push_back(
          {csi + parameter + ';' + std::to_string(m) + key.final, ExtendedKey(key.scan, XtermModifiers(m))});
    }
    if (key.final != '~') continue;
    for (const RxvtFinal& rxvt : kRxvtFinals) {
      table.push_back({csi + parameter + rxvt.final, ExtendedKey(key.scan, rxvt.modifiers)});
    }
  }
  for (const FixedSequence& fixed : kFixedSequences) {
    table.push_back({std::string(fixed.bytes), ExtendedKey(fixed.scan, fixed.modifiers)});
  }
  // Keypad Enter in application keypad mode (xterm, rxvt).
  table.push_back({"\x1bOM", KeyForCharacter('\r')});
  return table;
}

// ---- Control sequences and UTF-8 ------------------------------------------

enum class Scan { kComplete, kIncomplete, kBroken, kOverlong };
struct ScanResult {
  Scan scan;
  std::size_t length;  // the bytes that belong to the sequence
};

// Measures the control sequence (ESC [ or ESC O, parameter and intermediate
// bytes, a final byte) at the front of `bytes`.
ScanResult ScanControlSequence(std::string_view bytes) {
  // The linux console's ESC [ [ x has a second '[' where the final byte would be.
  if (bytes[1] == '[' && bytes.size() > 2 && bytes[2] == '[') {
    if (bytes.size() < 4) return {Scan::kIncomplete, bytes.size()};
    const auto b = static_cast<std::uint8_t>(bytes[3]);
    return b >= 0x20 && b <= 0x7E ? ScanResult{Scan::kComplete, 4} : ScanResult{Scan::kBroken, 3};
  }
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (b >= 0x40 && b <= 0x7E) return {Scan::kComplete, i + 1};
    if (b < 0x20 || b > 0x3F) return {Scan::kBroken, i};
    if (i + 1 >= kLongestControlSequence) return {Scan::kOverlong, i + 1};
  }
  return {Scan::kIncomplete, bytes.size()};
}

bool IsPrintableAscii(std::uint8_t b) { return b >= 0x20 && b <= 0x7E; }

// ESC ] (OSC), ESC P (DCS), ESC _ (APC), ESC ^ (PM) and ESC X (SOS) open a
// string that runs to its terminator.
bool IsStringIntroducer(std::uint8_t b) { return b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X'; }

// ESC [ M and the three bytes of button, column and row.
constexpr std::size_t kMouseReportLength = 6;

}  // namespace

// ---- Key events -------------------------------------------------------------

KeyEvent KeyForCharacter(std::uint8_t ch) {
  if (ch >= 0x80) return {0, ch, 0};
  if (ch < 0x20 || ch == 0x7F) return ControlKey(ch);
  const UsKey& key = kUsKeys[ch];
  return {key.scan, ch, static_cast<std::uint8_t>(key.shifted ? kModLeftShift : 0)};
}

KeyEvent ExtendedKey(std::uint8_t plainScan, std::uint8_t modifiers) {
  const auto* row = std::find_if(std::begin(kExtendedKeys), std::end(kExtendedKeys),
                                 [plainScan](const ExtendedRow& r) { return r.plain == plainScan; });
  if (row == std::end(kExtendedKeys)) return {plainScan, 0, modifiers};
  std::uint8_t code = row->plain;
  if (modifiers & kModAlt) {
    code = row->alt;
  } else if (modifiers & kModCtrl) {
    code = row->ctrl;
  } else if (modifiers & (kModLeftShift | kModRightShift)) {
    code = row->shift;
  }
  return {code, 0, modifiers};
}

KeyEvent AltKey(std::uint8_t ch) {
  if (ch >= 0x80) return KeyForCharacter(ch);
  if (ch == '\t') return ExtendedKey(scan::kTab, kModAlt);
  KeyEvent key = KeyForCharacter(ch);
  // Alt with the top row's 1 to = has its own codes, 0x78 to 0x83.
  if (IsPrintableAscii(ch) && key.scan >= 0x02 && key.scan <= 0x0D)
    key.scan = static_cast<std::uint8_t>(key.scan + 0x76);
  key.ch = 0;
  key.modifiers |= kModAlt;
  return key;
}

namespace {

// `key` as it comes with Alt held as well: Esc before a whole key sequence
// (ESC ESC [ A) is how several terminals send Alt with that key.
KeyEvent WithAlt(KeyEvent key) {
  if (key.modifiers & kModAlt) return key;
  if (key.ch != 0) return AltKey(key.ch);
  for (const ExtendedRow& row : kExtendedKeys) {
    if (key.scan == row.plain || key.scan == row.shift || key.scan == row.ctrl) {
      return {row.alt, 0, static_cast<std::uint8_t>(key.modifiers | kModAlt)};
    }
  }
  return {key.scan, 0, static_cast<std::uint8_t>(key.modifiers | kModAlt)};
}

}  // namespace

// ---- The decoder ------------------------------------------------------------

// Built once: every decoder shares it.
const KeyDecoder::SequenceTable& KeyDecoder::BuiltInTable() {
  static const SequenceTable table = [] {
    SequenceTable built;
    for (KeySequence& entry : BuiltInSequences()) built.insert_or_assign(std::move(entry.bytes), entry.key);
    return built;
  }();
  return table;
}

KeyDecoder::KeyDecoder(std::span<const KeySequence> terminalKeys) {
  for (const KeySequence& entry : terminalKeys) {
    if (entry.bytes.size() < 2 || entry.bytes[0] != kEscByte) continue;
    terminalSequences_.insert_or_assign(entry.bytes, entry.key);
  }
  for (const SequenceTable& table : {std::cref(terminalSequences_), std::cref(BuiltInTable())}) {
    for (const auto& [bytes, key] : table) longest_ = std::max(longest_, bytes.size());
  }
}

std::vector<KeyEvent> KeyDecoder::Feed(std::string_view bytes) {
  pending_.append(bytes);
  return Decode(false);
}

std::vector<KeyEvent> KeyDecoder::Timeout() { return Decode(true); }

std::vector<KeyEvent> KeyDecoder::Decode(bool final) {
  std::vector<KeyEvent> keys;
  std::string_view rest = pending_;
  while (!rest.empty()) {
    if (skipping_ == Skipping::kString) {
      if (!SkipString(rest, final)) break;
      continue;
    }
    if (skipping_ == Skipping::kControlTail) {
      const auto b = static_cast<std::uint8_t>(rest[0]);
      if (b >= 0x20 && b <= 0x7E) {
        rest.remove_prefix(1);
        // The final byte ends the swallowed sequence.
        if (b > 0x3F) skipping_ = Skipping::kNone;
        continue;
      }
      skipping_ = Skipping::kNone;
    }
    const Match match = MatchFront(rest, final);
    if (match.outcome == Outcome::kNeedMore) break;
    if (match.outcome == Outcome::kKey) keys.push_back(match.key);
    if (match.outcome == Outcome::kDropAndSkipTail) skipping_ = Skipping::kControlTail;
    if (match.outcome == Outcome::kDropAndSkipString) skipping_ = Skipping::kString;
    rest.remove_prefix(match.length);
  }
  pending_.erase(0, pending_.size() - rest.size());
  // A pause ends any sequence or string still open: what is typed after it is
  // new input.
  if (final) {
    skipping_ = Skipping::kNone;
    pending_.clear();
  }
  return keys;
}

// Swallows the string's bytes from the front of `rest` up to and with its
// terminator: BEL, or ST (ESC \). An Esc followed by anything else ends the
// string too, and stays to begin what follows. False when the bytes ran out
// first (an Esc at the very end is kept until the next byte shows what it is).
bool KeyDecoder::SkipString(std::string_view& rest, bool final) {
  const std::size_t end = rest.find_first_of("\x07\x1b");
  if (end == std::string_view::npos) {
    rest = {};
    return false;
  }
  if (rest[end] == '\x07') {
    rest.remove_prefix(end + 1);
    skipping_ = Skipping::kNone;
    return true;
  }
  if (end + 1 == rest.size()) {
    // The string's last byte before a pause is part of it, Esc or not.
    rest.remove_prefix(final ? end + 1 : end);
    return false;
  }
  rest.remove_prefix(rest[end + 1] == '\\' ? end + 2 : end);
  skipping_ = Skipping::kNone;
  return true;
}

KeyDecoder::Match KeyDecoder::MatchFront(std::string_view bytes, bool final) const {
  const auto first = static_cast<std::uint8_t>(bytes[0]);
  if (first == 0x1B) return MatchEscape(bytes, final);
  if (first < 0x80) return {Outcome::kKey, 1, KeyForCharacter(first)};
  const Utf8Character utf8 = DecodeUtf8(bytes);
  switch (utf8.status) {
    case Utf8Character::Status::kIncomplete:
      if (!final) return {Outcome::kNeedMore};
      [[fallthrough]];
    case Utf8Character::Status::kInvalid:
      return {Outcome::kDrop, 1};
    case Utf8Character::Status::kValid:
      break;
  }
  if (std::optional<std::uint8_t> code = UnicodeToCp437(utf8.character)) {
    return {Outcome::kKey, utf8.length, KeyForCharacter(*code)};
  }
  return {Outcome::kDrop, utf8.length};  // a character the PC cannot show
}

KeyDecoder::Match KeyDecoder::MatchEscape(std::string_view bytes, bool final) const {
  const KeyEvent escKey = KeyForCharacter(0x1B);
  if (bytes.size() == 1) return final ? Match{Outcome::kKey, 1, escKey} : Match{Outcome::kNeedMore};
  Match match{Outcome::kNeedMore};
  if (MatchTable(bytes, match) && !(final && match.outcome == Outcome::kNeedMore)) return match;

  const auto second = static_cast<std::uint8_t>(bytes[1]);
  if (second == '[' && bytes.size() > 2 && bytes[2] == 'M') {
    // A mouse report of the X10 protocol: ESC [ M and three bytes of any value.
    if (bytes.size() >= kMouseReportLength) return {Outcome::kDrop, kMouseReportLength};
    return final ? Match{Outcome::kDrop, bytes.size()} : Match{Outcome::kNeedMore};
  }
  if (second == '[' || second == 'O') {
    ScanResult sequence = ScanControlSequence(bytes);
    switch (sequence.scan) {
      case Scan::kComplete:
        return {Outcome::kDrop, sequence.length};
      case Scan::kOverlong:
        return {Outcome::kDropAndSkipTail, sequence.length};
      case Scan::kIncomplete:
        if (!final) return {Outcome::kNeedMore};
        break;
      case Scan::kBroken:
        break;
    }
    // Cut short by a pause or a byte that cannot belong to it: ESC [ or ESC O
    // alone was Alt with that key; a longer start is dropped.
    if (sequence.length > 2) return {Outcome::kDrop, sequence.length};
    return {Outcome::kKey, 2, AltKey(second)};
  }
  if (IsStringIntroducer(second)) {
    // OSC, DCS, APC, PM and SOS run to their terminator; alone before a pause
    // the introducer was Alt with its key.
    if (bytes.size() > 2) return {Outcome::kDropAndSkipString, 2};
    return final ? Match{Outcome::kKey, 2, AltKey(second)} : Match{Outcome::kNeedMore};
  }
  if (second == 0x1B) {
    // Esc before a key sequence is that key with Alt; Esc Esc alone, or before
    // a third Esc, is Alt+Esc.
    if (bytes.size() == 2) return final ? Match{Outcome::kKey, 2, AltKey(0x1B)} : Match{Outcome::kNeedMore};
    if (bytes[2] == kEscByte) return {Outcome::kKey, 2, AltKey(0x1B)};
    Match inner = MatchEscape(bytes.substr(1), final);
    if (inner.outcome == Outcome::kNeedMore) return inner;
    inner.length += 1;
    if (inner.outcome == Outcome::kKey) inner.key = WithAlt(inner.key);
    return inner;
  }
  if (second >= 0x80) {
    // Alt with a character of no key on the US keyboard: both go.
    const Utf8Character utf8 = DecodeUtf8(bytes.substr(1));
    if (utf8.status == Utf8Character::Status::kIncomplete && !final) return {Outcome::kNeedMore};
    return {Outcome::kDrop, 1 + (utf8.status == Utf8Character::Status::kValid ? utf8.length : 1)};
  }
  // Any other byte straight after Esc, printable or a control code (Backspace,
  // Enter and Tab among them), is that key with Alt held.
  return {Outcome::kKey, 2, AltKey(second)};
}

// Looks `bytes` up in the sequence tables: true with a key when an entry is a
// prefix of the bytes, true with kNeedMore when the bytes begin an entry.
bool KeyDecoder::MatchTable(std::string_view bytes, Match& match) const {
  const SequenceTable* tables[] = {&terminalSequences_, &BuiltInTable()};
  const std::size_t longest = std::min(longest_, bytes.size());
  for (std::size_t length = 2; length <= longest; ++length) {
    for (const SequenceTable* table : tables) {
      auto found = table->find(bytes.substr(0, length));
      if (found != table->end()) {
        match = {Outcome::kKey, length, found->second};
        return true;
      }
    }
  }
  for (const SequenceTable* table : tables) {
    auto next = table->lower_bound(bytes);
    if (next != table->end() && next->first.starts_with(bytes)) {
      match = {Outcome::kNeedMore};
      return true;
    }
  }
  return false;
}

}  // namespace tolv
