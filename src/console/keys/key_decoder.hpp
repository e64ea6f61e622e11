// Turns the bytes a terminal sends into the key events of a US PC keyboard: a
// table of byte sequences plus a small prefix matcher. It has no clock and no
// file descriptor: the caller feeds the bytes it reads and says when the Esc
// delay has passed without more input; reading and timing are the platform's.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys/key_event.hpp"

namespace tolv {

// How long an Esc waits for the rest of a sequence before it is the Esc key.
inline constexpr std::chrono::milliseconds kEscDelay{25};

// The bytes one terminal sends for one key.
struct KeySequence {
  std::string bytes;
  KeyEvent key;
};

// The key event typing byte `ch` gives: printable ASCII with its US scan code
// (Shift held for upper case and the shifted symbols), 127 and 8 Backspace,
// CR Enter, 9 Tab, 27 Esc, the other control bytes (LF among them, as Ctrl+J)
// Ctrl with the letter or symbol key, and 128 to 255 a character without a
// scan code.
KeyEvent KeyForCharacter(std::uint8_t ch);

// The key event of an extended key (character 0) whose unmodified scan code is
// `plainScan`, pressed with `modifiers` held: the PC's own scan codes for the
// Shift, Ctrl and Alt forms (Alt before Ctrl before Shift), e.g. Ctrl+Left 0x73.
KeyEvent ExtendedKey(std::uint8_t plainScan, std::uint8_t modifiers = 0);

// The key event of Alt with the key ASCII byte `ch` gives: character 0 and the
// key's scan code, its Ctrl or Shift kept (the top row's digits and Tab have
// codes of their own with Alt). Bytes from 128 give KeyForCharacter(ch).
KeyEvent AltKey(std::uint8_t ch);

class KeyDecoder {
 public:
  // `terminalKeys` are the terminal's own key strings (from its terminfo entry);
  // they take precedence over the built-in table. Strings that do not begin
  // with Esc or are a single byte are ignored: those bytes keep their fixed
  // meaning (Backspace, Tab, control keys).
  explicit KeyDecoder(std::span<const KeySequence> terminalKeys = {});

  // Takes the next bytes read from the terminal; returns the keys they complete,
  // in order. Bytes that may begin a longer sequence are kept back.
  std::vector<KeyEvent> Feed(std::string_view bytes);

  // The Esc delay has passed with no further byte: settles whatever was kept
  // back (a lone Esc becomes the Esc key) and returns the resulting keys.
  std::vector<KeyEvent> Timeout();

  // True while bytes are kept back, or a sequence or string is being
  // swallowed, waiting for more input or for Timeout.
  bool Pending() const { return !pending_.empty() || skipping_ != Skipping::kNone; }

 private:
  enum class Outcome { kKey, kNeedMore, kDrop, kDropAndSkipTail, kDropAndSkipString };
  enum class Skipping { kNone, kControlTail, kString };
  struct Match {
    Outcome outcome;
    std::size_t length = 0;
    KeyEvent key{};
  };

  std::vector<KeyEvent> Decode(bool final);
  bool SkipString(std::string_view& rest, bool final);
  Match MatchFront(std::string_view bytes, bool final) const;
  Match MatchEscape(std::string_view bytes, bool final) const;
  bool MatchTable(std::string_view bytes, Match& match) const;

  using SequenceTable = std::map<std::string, KeyEvent, std::less<>>;
  static const SequenceTable& BuiltInTable();

  SequenceTable terminalSequences_;  // consulted before the built-in table
  std::size_t longest_ = 0;
  std::string pending_;
  // kControlTail after an overlong control sequence: its remaining parameter
  // bytes and final byte are still to be swallowed. kString inside a string:
  // everything up to its terminator is.
  Skipping skipping_ = Skipping::kNone;
};

}  // namespace tolv
