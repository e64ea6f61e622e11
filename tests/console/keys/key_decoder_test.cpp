// The key decoder: what each terminal's bytes mean as PC keys, the Esc delay,
// input split anywhere, garbage and damaged UTF-8, and the terminal's own
// key strings taking precedence over the built-in table.
#include "console/keys/key_decoder.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace tolv {
namespace {

// Short aliases keep the rows of the case table on one line.
constexpr std::uint8_t kShift = kModLeftShift;
constexpr std::uint8_t kCtrl = kModCtrl;
constexpr std::uint8_t kAlt = kModAlt;

// The character and the modifiers default to zero, since most extended keys carry neither.
KeyEvent Key(std::uint8_t scanCode, std::uint8_t ch = 0, std::uint8_t modifiers = 0) {
  return {scanCode, ch, modifiers};
}

// This is the Esc key as given once the delay has passed. After an Esc prefix, Esc comes as Alt
// with character 0 instead.
const KeyEvent kEscKey = Key(0x01, 27);

// All bytes arrive in one read, and then Timeout is called, so a trailing Esc, open sequence or
// string is settled as if the pause had come.
std::vector<KeyEvent> DecodeWhole(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<KeyEvent> keys = decoder.Feed(bytes);
  for (KeyEvent key : decoder.Timeout()) keys.push_back(key);
  return keys;
}

// Each byte is its own read, and Timeout is called only at the very end, so no split between bytes
// counts as a pause. Since both paths must give the same keys for every case, the decoder has to
// carry partial sequences, Esc prefixes and UTF-8 across reads.
std::vector<KeyEvent> DecodeByteByByte(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<KeyEvent> keys;
  for (char byte : bytes) {
    for (KeyEvent key : decoder.Feed(std::string_view(&byte, 1))) keys.push_back(key);
  }
  for (KeyEvent key : decoder.Timeout()) keys.push_back(key);
  return keys;
}

// This is one table row. `what` is the human description and the test name, `bytes` is the raw
// input, and `keys` is what both decoding paths must return.
struct Case {
  const char* what;
  std::string bytes;
  std::vector<KeyEvent> keys;
};

// GoogleTest calls this to print a parameter, so a failure shows the description rather than a
// dump of the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// Every row runs through both decoding paths. Esc before a byte that starts no known sequence
// reads as Alt with that key. Strings run to BEL or ST, and nothing inside them becomes a key. An
// X10 mouse report takes the three bytes after its prefix whatever they are, even Esc. Damaged
// UTF-8 drops only its own bytes, so in "\xc3(" the lead byte is lost but '(' survives.
const Case kCases[] = {
    // Function keys: xterm, tmux and screen (SS3 and the VT220 numbering)
    {"F1 xterm", "\x1bOP", {Key(0x3B)}},
    {"F2 xterm", "\x1bOQ", {Key(0x3C)}},
    {"F3 xterm", "\x1bOR", {Key(0x3D)}},
    {"F4 xterm", "\x1bOS", {Key(0x3E)}},
    {"F5", "\x1b[15~", {Key(0x3F)}},
    {"F6", "\x1b[17~", {Key(0x40)}},
    {"F7", "\x1b[18~", {Key(0x41)}},
    {"F8", "\x1b[19~", {Key(0x42)}},
    {"F9", "\x1b[20~", {Key(0x43)}},
    {"F10", "\x1b[21~", {Key(0x44)}},
    {"F11", "\x1b[23~", {Key(0x85)}},
    {"F12", "\x1b[24~", {Key(0x86)}},
    // ... rxvt and VT220 keyboards, the linux console
    {"F1 VT220", "\x1b[11~", {Key(0x3B)}},
    {"F4 VT220", "\x1b[14~", {Key(0x3E)}},
    {"F1 linux", "\x1b[[A", {Key(0x3B)}},
    {"F5 linux", "\x1b[[E", {Key(0x3F)}},
    // ... with modifiers
    {"Shift+F10 xterm", "\x1b[21;2~", {Key(0x5D, 0, kShift)}},
    {"Shift+F10 rxvt and linux", "\x1b[34~", {Key(0x5D, 0, kShift)}},
    {"Shift+F3 rxvt", "\x1b[25~", {Key(0x56, 0, kShift)}},
    {"Shift+F1 xterm", "\x1b[1;2P", {Key(0x54, 0, kShift)}},
    {"Ctrl+F1 xterm", "\x1b[1;5P", {Key(0x5E, 0, kCtrl)}},
    {"Alt+F12 xterm", "\x1b[24;3~", {Key(0x8C, 0, kAlt)}},
    {"Ctrl+F5 rxvt", "\x1b[15^", {Key(0x62, 0, kCtrl)}},
    // Cursor keys in normal and application mode
    {"Up", "\x1b[A", {Key(0x48)}},
    {"Down", "\x1b[B", {Key(0x50)}},
    {"Right", "\x1b[C", {Key(0x4D)}},
    {"Left", "\x1b[D", {Key(0x4B)}},
    {"Up application", "\x1bOA", {Key(0x48)}},
    {"Left application", "\x1bOD", {Key(0x4B)}},
    {"Home xterm", "\x1b[H", {Key(0x47)}},
    {"Home application", "\x1bOH", {Key(0x47)}},
    {"Home VT220", "\x1b[1~", {Key(0x47)}},
    {"Home rxvt", "\x1b[7~", {Key(0x47)}},
    {"End xterm", "\x1b[F", {Key(0x4F)}},
    {"End application", "\x1bOF", {Key(0x4F)}},
    {"End VT220", "\x1b[4~", {Key(0x4F)}},
    {"End rxvt", "\x1b[8~", {Key(0x4F)}},
    {"Ins", "\x1b[2~", {Key(0x52)}},
    {"Del", "\x1b[3~", {Key(0x53)}},
    {"PgUp", "\x1b[5~", {Key(0x49)}},
    {"PgDn", "\x1b[6~", {Key(0x51)}},
    {"Shift+Tab", "\x1b[Z", {Key(0x0F, 0, kShift)}},
    {"Ctrl+Left xterm", "\x1b[1;5D", {Key(0x73, 0, kCtrl)}},
    {"Ctrl+Right xterm", "\x1b[1;5C", {Key(0x74, 0, kCtrl)}},
    {"Ctrl+End xterm", "\x1b[1;5F", {Key(0x75, 0, kCtrl)}},
    {"Ctrl+Left rxvt", "\x1bOd", {Key(0x73, 0, kCtrl)}},
    {"Ctrl+End rxvt", "\x1b[8^", {Key(0x75, 0, kCtrl)}},
    {"Shift+Up xterm", "\x1b[1;2A", {Key(0x48, 0, kShift)}},
    {"Shift+Left rxvt", "\x1b[d", {Key(0x4B, 0, kShift)}},
    {"Alt+Left xterm", "\x1b[1;3D", {Key(0x9B, 0, kAlt)}},
    {"Ctrl+Alt+Del xterm", "\x1b[3;7~", {Key(0xA3, 0, kCtrl | kAlt)}},
    // Control bytes
    {"Ctrl+A", "\x01", {Key(0x1E, 1, kCtrl)}},
    {"Ctrl+C", "\x03", {Key(0x2E, 3, kCtrl)}},
    {"Ctrl+E", "\x05", {Key(0x12, 5, kCtrl)}},
    {"Ctrl+F", "\x06", {Key(0x21, 6, kCtrl)}},
    {"Ctrl+P", "\x10", {Key(0x19, 16, kCtrl)}},
    {"Ctrl+Z", "\x1a", {Key(0x2C, 26, kCtrl)}},
    {"Ctrl+Space", std::string(1, '\0'), {Key(0x03, 0, kCtrl)}},
    {"Ctrl+backslash", "\x1c", {Key(0x2B, 0x1C, kCtrl)}},
    {"Backspace as DEL", "\x7f", {Key(0x0E, 8)}},
    {"Backspace as BS", "\x08", {Key(0x0E, 8)}},
    {"Enter as CR", "\r", {Key(0x1C, 13)}},
    {"LF is Ctrl+J, not Enter", "\n", {Key(0x24, 10, kCtrl)}},
    {"Tab", "\t", {Key(0x0F, 9)}},
    // Esc and Alt
    {"lone Esc after the delay", "\x1b", {kEscKey}},
    {"Alt+Esc", "\x1b\x1b", {Key(0x01, 0, kAlt)}},
    {"Alt+Esc then Esc", "\x1b\x1b\x1b", {Key(0x01, 0, kAlt), kEscKey}},
    {"Alt+Ctrl+C", "\x1b\x03", {Key(0x2E, 0, kCtrl | kAlt)}},
    {"Alt+Backspace as DEL", "\x1b\x7f", {Key(0x0E, 0, kAlt)}},
    {"Alt+Backspace as BS", "\x1b\x08", {Key(0x0E, 0, kAlt)}},
    {"Alt+Enter", "\x1b\r", {Key(0x1C, 0, kAlt)}},
    {"Alt+Ctrl+J", "\x1b\n", {Key(0x24, 0, kCtrl | kAlt)}},
    {"Alt+Tab", "\x1b\t", {Key(0xA5, 0, kAlt)}},
    {"Alt+Up as Esc before its sequence", "\x1b\x1b[A", {Key(0x98, 0, kAlt)}},
    {"Alt+F1 as Esc before its sequence", "\x1b\x1bOP", {Key(0x68, 0, kAlt)}},
    {"Alt with a character of no key", "\x1b\xc3\xa9x", {Key(0x2D, 'x')}},
    {"Alt+close bracket after the delay", "\x1b]", {Key(0x1B, 0, kAlt)}},
    {"Alt+Shift+P after the delay", "\x1bP", {Key(0x19, 0, kAlt | kShift)}},
    {"Alt+x", "\x1bx", {Key(0x2D, 0, kAlt)}},
    {"Alt+Shift+X", "\x1bX", {Key(0x2D, 0, kAlt | kShift)}},
    {"Alt+c",
     "\x1b"
     "c",
     {Key(0x2E, 0, kAlt)}},
    {"Alt+1 has its own code",
     "\x1b"
     "1",
     {Key(0x78, 0, kAlt)}},
    {"Alt+[ after the delay", "\x1b[", {Key(0x1A, 0, kAlt)}},
    {"Alt+Shift+O after the delay", "\x1bO", {Key(0x18, 0, kAlt | kShift)}},
    {"Alt+[ cut by a control byte", "\x1b[\x03", {Key(0x1A, 0, kAlt), Key(0x2E, 3, kCtrl)}},
    // Printable ASCII with its US scan codes
    {"lower case", "a", {Key(0x1E, 'a')}},
    {"upper case", "A", {Key(0x1E, 'A', kShift)}},
    {"digit", "1", {Key(0x02, '1')}},
    {"shifted digit", "!", {Key(0x02, '!', kShift)}},
    {"space", " ", {Key(0x39, ' ')}},
    {"tilde", "~", {Key(0x29, '~', kShift)}},
    {"a figure",
     "12.50\r",
     {Key(0x02, '1'), Key(0x03, '2'), Key(0x34, '.'), Key(0x06, '5'), Key(0x0B, '0'), Key(0x1C, 13)}},
    {"keys in a row", "\x1b[A\x1b[Bq", {Key(0x48), Key(0x50), Key(0x10, 'q')}},
    // UTF-8 characters of the PC set, and others
    {"e acute", "\xc3\xa9", {Key(0, 130)}},
    {"u umlaut", "\xc3\xbc", {Key(0, 129)}},
    {"pound sign", "\xc2\xa3", {Key(0, 156)}},
    {"box drawing", "\xe2\x94\x80", {Key(0, 196)}},
    {"euro sign has no code",
     "a\xe2\x82\xac"
     "b",
     {Key(0x1E, 'a'), Key(0x30, 'b')}},
    {"emoji has no code",
     "\xf0\x9f\x98\x80"
     "b",
     {Key(0x30, 'b')}},
    {"C1 control has no code",
     "\xc2\x9b"
     "b",
     {Key(0x30, 'b')}},
    // Garbage: unknown sequences are swallowed whole
    {"unknown tilde key", "\x1b[99~", {}},
    {"terminal answer", "\x1b[?1;2c", {}},
    {"unknown modifier form", "\x1b[1;5X", {}},
    {"unknown SS3", "\x1bO5P", {}},
    {"unknown linux form",
     "\x1b[[Z"
     "b",
     {Key(0x30, 'b')}},
    {"bracketed paste markers", "\x1b[200~hi\x1b[201~", {Key(0x23, 'h'), Key(0x17, 'i')}},
    {"sequence cut by a control byte", "\x1b[12\x03", {Key(0x2E, 3, kCtrl)}},
    {"sequence cut by the delay", "\x1b[1;5", {}},
    {"overlong sequence", "\x1b[" + std::string(100, '1') + "~b", {Key(0x30, 'b')}},
    // Strings run to their terminator, or to the delay, whatever they hold
    {"OSC ended by BEL",
     "\x1b]0;x\x07"
     "a",
     {Key(0x1E, 'a')}},
    {"OSC ended by ST", "\x1b]0;title\x1b\\a", {Key(0x1E, 'a')}},
    {"OSC holding control bytes",
     "\x1b]52;c;\r\n\t\x7f\x03\x08\x07"
     "a",
     {Key(0x1E, 'a')}},
    {"DCS", "\x1bP1$r0m\x1b\\a", {Key(0x1E, 'a')}},
    {"APC", "\x1b_Gi=1;OK\x1b\\a", {Key(0x1E, 'a')}},
    {"PM", "\x1b^private\x1b\\a", {Key(0x1E, 'a')}},
    {"SOS", "\x1bXstart\x1b\\a", {Key(0x1E, 'a')}},
    {"string cut by the delay", "\x1b]0;x", {}},
    {"string ended by the next sequence", "\x1b]0;x\x1b[A", {Key(0x48)}},
    // Mouse reports
    {"X10 mouse report", "\x1b[M #!a", {Key(0x1E, 'a')}},
    {"X10 mouse report with high bytes",
     "\x1b[M\xff\xc3\xa9"
     "a",
     {Key(0x1E, 'a')}},
    {"X10 mouse report holding an Esc",
     "\x1b[M\x1b\x1b\x1b"
     "a",
     {Key(0x1E, 'a')}},
    {"X10 mouse report cut by the delay", "\x1b[M ", {}},
    {"SGR mouse press and release", "\x1b[<0;12;5M\x1b[<0;12;5ma", {Key(0x1E, 'a')}},
    // Damaged UTF-8 costs only its own bytes
    {"stray continuation",
     "\x80"
     "a",
     {Key(0x1E, 'a')}},
    {"lead without continuation", "\xc3(", {Key(0x0A, '(', kShift)}},
    {"truncated three-byte form",
     "\xe2\x94"
     "a",
     {Key(0x1E, 'a')}},
    {"truncated at the end", "\xe2\x94", {}},
    {"overlong form",
     "\xc0\xaf"
     "a",
     {Key(0x1E, 'a')}},
    {"surrogate",
     "\xed\xa0\x80"
     "a",
     {Key(0x1E, 'a')}},
    {"beyond U+10FFFF",
     "\xf5\x80\x80\x80"
     "a",
     {Key(0x1E, 'a')}},
    {"invalid then valid", "\xff\xfe\xc3\xa9", {Key(0, 130)}},
};

// The fixture is empty. It exists only so that the two tests below can be parameterized over
// kCases.
class KeyDecoderCases : public ::testing::TestWithParam<Case> {};

// Every row must decode the same whether its bytes come at once or one at a time.
TEST_P(KeyDecoderCases, DecodesTheBytesAtOnce) { EXPECT_EQ(DecodeWhole(GetParam().bytes), GetParam().keys); }

TEST_P(KeyDecoderCases, DecodesTheBytesFedOneByOne) {
  EXPECT_EQ(DecodeByteByByte(GetParam().bytes), GetParam().keys);
}

// GoogleTest accepts only letters, digits and '_' in parameter names, so every other character
// becomes '_'. For example, "Shift+F10 xterm" gives "Shift_F10_xterm". Two descriptions that map
// to one name would clash.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  for (const char* c = info.param.what; *c; ++c)
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Table, KeyDecoderCases, ::testing::ValuesIn(kCases), CaseName);

// A lone Esc yields nothing at first. Pending tells the reader to wait for the pause, and Timeout
// then gives the Esc key and clears the pending state.
TEST(KeyDecoder, EscWaitsForTheDelayBeforeItIsTheEscKey) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("\x1b").empty());
  EXPECT_TRUE(decoder.Pending());
  EXPECT_EQ(decoder.Timeout(), std::vector<KeyEvent>{kEscKey});
  EXPECT_FALSE(decoder.Pending());
}

TEST(KeyDecoder, ACharacterAfterTheDelayIsNoLongerAlt) {
  KeyDecoder decoder;
  decoder.Feed("\x1b");
  EXPECT_EQ(decoder.Timeout(), std::vector<KeyEvent>{kEscKey});
  // Once Timeout has settled the Esc, 'x' is a plain letter with no Alt modifier.
  EXPECT_EQ(decoder.Feed("x"), std::vector<KeyEvent>{Key(0x2D, 'x')});
}

// The first read leaves the sequence open. The second completes it as F10 without any Timeout, and
// nothing is left pending.
TEST(KeyDecoder, ASequenceSplitAcrossReadsNeedsNoDelay) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("\x1b[2").empty());
  EXPECT_EQ(decoder.Feed("1~"), std::vector<KeyEvent>{Key(0x44)});
  EXPECT_FALSE(decoder.Pending());
}

// Whatever is still being swallowed waits for the delay like a kept-back Esc,
// so the reader asks for the timeout that ends it.
TEST(KeyDecoder, AnOpenSequenceOrStringIsPendingUntilThePause) {
  // One overlong CSI of 40 digits and one OSC title string, each left open at the end of the read.
  for (const std::string& start : {"\x1b[" + std::string(40, '1'), std::string("\x1b]0;title")}) {
    KeyDecoder decoder;
    EXPECT_TRUE(decoder.Feed(start).empty());
    EXPECT_TRUE(decoder.Pending());
    // The pause ends the swallowing and gives no key at all.
    EXPECT_TRUE(decoder.Timeout().empty());
    EXPECT_FALSE(decoder.Pending());
    // Digits after the pause are plain keys, which shows that the decoder no longer reads them as
    // more of the sequence it discarded.
    EXPECT_EQ(decoder.Feed("1234\r"), (std::vector<KeyEvent>{Key(0x02, '1'), Key(0x03, '2'), Key(0x04, '3'),
                                                             Key(0x05, '4'), Key(0x1C, 13)}));
  }
}

TEST(KeyDecoder, TheTerminalsOwnKeyStringsAddToAndOverrideTheTable) {
  // The terminal's strings can be new ones, or can replace built-in meanings: the table reads
  // "\x1b[1~" as Home, and here it becomes End.
  const KeySequence terminalKeys[] = {
      {"\x1b\t", Key(0x0F, 0, kShift)},  // the linux console's back tab
      {"\x1b[224z", Key(0x3B)},          // a terminal with F1 of its own
      {"\x1b[1~", Key(0x4F)},            // a terminal whose Find key is End
  };
  KeyDecoder decoder(terminalKeys);
  EXPECT_EQ(decoder.Feed("\x1b\t"), std::vector<KeyEvent>{Key(0x0F, 0, kShift)});
  EXPECT_EQ(decoder.Feed("\x1b[224z"), std::vector<KeyEvent>{Key(0x3B)});
  EXPECT_EQ(decoder.Feed("\x1b[1~"), std::vector<KeyEvent>{Key(0x4F)});
  // A sequence the terminal list does not name still decodes through the built-in table.
  EXPECT_EQ(decoder.Feed("\x1b[A"), std::vector<KeyEvent>{Key(0x48)});
}

TEST(KeyDecoder, TerminalStringsThatAreNotEscapeSequencesAreIgnored) {
  // Strings that do not start with Esc, a lone Esc and an empty string are all dropped, so control
  // bytes keep their meaning and Esc still resolves only through the delay.
  const KeySequence terminalKeys[] = {
      {"\x7f", Key(0x53)},  // kdch1 as DEL: 127 stays Backspace
      {"\x08", Key(0x4B)},  // kcub1 as BS: 8 stays Backspace
      {"\x1b", Key(0x3B)},  // a lone Esc never becomes a function key
      {"", Key(0x3B)},
  };
  KeyDecoder decoder(terminalKeys);
  EXPECT_EQ(decoder.Feed("\x7f\x08"), (std::vector<KeyEvent>{Key(0x0E, 8), Key(0x0E, 8)}));
  // The result is ignored because it is empty while the Esc waits.
  decoder.Feed("\x1b");
  EXPECT_EQ(decoder.Timeout(), std::vector<KeyEvent>{kEscKey});
}

// The US keyboard table: every printable character has a key, and two
// characters share a key only as its unshifted and shifted face.
TEST(KeyForCharacter, EveryPrintableCharacterHasItsOwnKeyFace) {
  // Each insert records a (scan, modifiers) face. A failed insert means two characters landed on
  // the same face.
  std::set<std::pair<std::uint8_t, std::uint8_t>> faces;  // (scan, shifted)
  for (int ch = 0x20; ch <= 0x7E; ++ch) {
    const KeyEvent key = KeyForCharacter(static_cast<std::uint8_t>(ch));
    SCOPED_TRACE(static_cast<char>(ch));
    EXPECT_NE(key.scan, 0);
    EXPECT_EQ(key.ch, ch);
    // The table uses only the unshifted face or the left-shift face.
    EXPECT_TRUE(key.modifiers == 0 || key.modifiers == kShift);
    EXPECT_TRUE(faces.insert({key.scan, key.modifiers}).second) << "two characters on one key face";
  }
  for (int ch = 'a'; ch <= 'z'; ++ch) {
    // In ASCII, ch - 32 maps 'a'..'z' to 'A'..'Z', so each letter must share its scan code with
    // its capital.
    EXPECT_EQ(KeyForCharacter(static_cast<std::uint8_t>(ch)).scan,
              KeyForCharacter(static_cast<std::uint8_t>(ch - 32)).scan);
  }
}

TEST(KeyForCharacter, TheLettersTheProgramListensFor) {
  // The named scan constants must agree with the character table.
  EXPECT_EQ(KeyForCharacter('c').scan, scan::kC);
  EXPECT_EQ(KeyForCharacter('p').scan, scan::kP);
  EXPECT_EQ(KeyForCharacter('f').scan, scan::kF);
  EXPECT_EQ(KeyForCharacter('e').scan, scan::kE);
  // A capital letter carries the left-shift modifier along with its own character.
  EXPECT_EQ(KeyForCharacter('E'), Key(scan::kE, 'E', kShift));
}

}  // namespace
}  // namespace tolv
