// Key scripts: every key is built by the decoder's own key
// functions, so a script types exactly what a terminal would deliver, and the
// text of a key is found by trying the names the parser knows.
#include "support/key_script.hpp"

#include <cctype>
#include <charconv>
#include <optional>
#include <stdexcept>

#include "console/keys/key_decoder.hpp"
#include "console/text/cp437.hpp"
#include "console/text/utf8.hpp"

namespace tolv::testing {

namespace {

// Keys that take modifiers; Tab alone is the character key of byte 9.
struct ExtendedName {
  // NamedKey and KeyText search this table in order. "Tab" is also a character name: with no
  // modifiers <Tab> is byte 9, and only with modifiers, as in <S-Tab>, does it reach this entry.
  std::string_view name;
  std::uint8_t scan;
};
constexpr ExtendedName kExtendedNames[] = {
    {"F1", 0x3B},          {"F2", 0x3C},
    {"F3", 0x3D},          {"F4", 0x3E},
    {"F5", 0x3F},          {"F6", 0x40},
    {"F7", 0x41},          {"F8", 0x42},
    {"F9", 0x43},          {"F10", scan::kF10},
    {"F11", scan::kF11},   {"F12", scan::kF12},
    {"Ins", scan::kIns},   {"Del", scan::kDel},
    {"Home", scan::kHome}, {"End", scan::kEnd},
    {"PgUp", scan::kPgUp}, {"PgDn", scan::kPgDn},
    {"Up", scan::kUp},     {"Down", scan::kDown},
    {"Left", scan::kLeft}, {"Right", scan::kRight},
    {"Tab", scan::kTab},
};

// Keys named for their character; they take no modifiers.
struct CharacterName {
  std::string_view name;
  std::uint8_t ch;
};
// "lt" exists because a bare '<' in a script always starts a bracketed key.
constexpr CharacterName kCharacterNames[] = {{"Esc", 27}, {"Enter", 13}, {"Bs", 8}, {"Tab", 9}, {"lt", '<'}};

struct Modifier {
  std::string_view shortForm;
  std::string_view longForm;
  std::uint8_t bit;
};
// ModifierText writes the prefixes in this order; TakeModifiers accepts them in any order.
constexpr Modifier kModifiers[] = {
    {"S-", "Shift+", kModLeftShift}, {"C-", "Ctrl+", kModCtrl}, {"A-", "Alt+", kModAlt}};

[[noreturn]] void Refuse(std::string_view what, std::string_view script) {
  throw std::invalid_argument("key script \"" + std::string(script) + "\": " + std::string(what));
}

// Names and modifiers match in any case, so <home> and <c-left> work; the cast to unsigned char
// keeps bytes above 0x7F valid for tolower.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Removes the modifier prefixes at the front of `text`, returning their bits.
// A prefix must leave at least one character behind it.
std::uint8_t TakeModifiers(std::string_view& text) {
  std::uint8_t modifiers = 0;
  // Passes repeat until one finds no prefix, so "C-S-" and "S-C-" both collect two bits, and a
  // repeated prefix only sets its bit again. For "<S-F10>", text "S-F10>..." becomes "F10>..."
  // with kModLeftShift. The size check keeps "C-" at the end of a script from being taken as a
  // prefix.
  for (bool found = true; found;) {
    found = false;
    for (const Modifier& modifier : kModifiers) {
      for (std::string_view form : {modifier.shortForm, modifier.longForm}) {
        if (text.size() > form.size() && SameIgnoringCase(text.substr(0, form.size()), form)) {
          modifiers |= modifier.bit;
          text.remove_prefix(form.size());
          found = true;
        }
      }
    }
  }
  return modifiers;
}

// Alt accepts printable ASCII. Ctrl turns the upper-cased character into its control code: 'c'
// becomes 0x43 & 0x1F = 0x03. Any other modifier combination gives nullopt, which the caller
// reports as no such key.
std::optional<KeyEvent> CharacterWithModifier(char c, std::uint8_t modifiers) {
  const auto byte = static_cast<std::uint8_t>(c);
  if (modifiers == kModAlt && byte >= 0x20 && byte <= 0x7E) return AltKey(byte);
  const auto upper = static_cast<std::uint8_t>(std::toupper(byte));
  if (modifiers == kModCtrl && upper >= 0x40 && upper <= 0x5F) return KeyForCharacter(upper & 0x1F);
  return std::nullopt;
}

// Exactly six hex digits, read as scan, character and modifiers: "3B0000" gives scan 0x3B,
// character 0, modifiers 0. Input is refused if from_chars stops before the end.
std::optional<KeyEvent> HexKey(std::string_view digits) {
  unsigned value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  if (digits.size() != 6 || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return KeyEvent{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                  static_cast<std::uint8_t>(value)};
}

// With modifiers the character names and the # form are skipped, so <C-Esc> falls through to the
// extended names and fails.
std::optional<KeyEvent> NamedKey(std::string_view name, std::uint8_t modifiers) {
  if (modifiers == 0) {
    for (const CharacterName& key : kCharacterNames) {
      if (SameIgnoringCase(name, key.name)) return KeyForCharacter(key.ch);
    }
    if (name.starts_with('#')) return HexKey(name.substr(1));
  }
  for (const ExtendedName& key : kExtendedNames) {
    if (SameIgnoringCase(name, key.name)) return ExtendedKey(key.scan, modifiers);
  }
  return std::nullopt;
}

// Reads the <...> key that starts at script[start]; moves `start` past it.
KeyEvent ParseBracketed(std::string_view script, std::size_t& start) {
  std::string_view rest = script.substr(start + 1);
  const std::uint8_t modifiers = TakeModifiers(rest);
  std::optional<KeyEvent> key;
  std::size_t length = 0;
  // This branch is tried before the search for '>', so in <Alt+>> the first '>' is the character
  // and the second closes the key.
  if (modifiers != 0 && rest.size() >= 2 && rest[1] == '>') {
    key = CharacterWithModifier(rest[0], modifiers);  // <Alt+x>, also <Alt+>>
    length = 1;
  } else if (std::size_t close = rest.find('>'); close != std::string_view::npos) {
    key = NamedKey(rest.substr(0, close), modifiers);
    length = close;
  } else {
    Refuse("a '<' without its '>'", script);
  }
  // rest is a suffix of script, so script.size() - rest.size() is where rest starts. For "<C-c>x",
  // 6 - 3 + 1 + 1 = 5, the index of 'x'.
  const std::size_t end = script.size() - rest.size() + length + 1;
  if (!key) Refuse("no such key: " + std::string(script.substr(start, end - start)), script);
  start = end;
  return *key;
}

// Reads the plain character at script[start] (UTF-8); moves `start` past it.
KeyEvent ParsePlain(std::string_view script, std::size_t& start) {
  // ASCII is used as it is; other characters become their CP437 byte, the byte the decoder itself
  // would receive.
  const Utf8Character decoded = DecodeUtf8(script.substr(start));
  if (decoded.status != Utf8Character::Status::kValid) Refuse("invalid UTF-8", script);
  start += decoded.length;
  if (decoded.character < 0x80) return KeyForCharacter(static_cast<std::uint8_t>(decoded.character));
  std::optional<std::uint8_t> code = UnicodeToCp437(decoded.character);
  if (!code) Refuse("a character outside the PC character set", script);
  return KeyForCharacter(*code);
}

std::string Hex2(unsigned value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[(value >> 4) & 0xF], kDigits[value & 0xF]};
}

// The modifier prefixes in their fixed order: S-, C-, A-.
std::string ModifierText(std::uint8_t modifiers) {
  std::string text;
  for (const Modifier& modifier : kModifiers) {
    if (modifiers & modifier.bit) text += modifier.shortForm;
  }
  return text;
}

// Each form is checked by rebuilding the key with the same function ParseKeyScript would use, so
// the text reads back as the same event. The order is: plain character, character name, extended
// name, Ctrl, Alt, and hex last. '<' and 0x7F are never written plain.
std::string KeyText(const KeyEvent& key) {
  if (key.ch >= 0x20 && key.ch != '<' && key.ch != 0x7F && key == KeyForCharacter(key.ch)) {
    return Cp437ToUtf8(std::string(1, static_cast<char>(key.ch)));
  }
  for (const CharacterName& name : kCharacterNames) {
    if (key == KeyForCharacter(name.ch)) return "<" + std::string(name.name) + ">";
  }
  for (const ExtendedName& name : kExtendedNames) {
    // The values 0 to 7 go through every subset of Shift (bit 0), Ctrl (bit 1) and Alt (bit 2).
    for (unsigned modifiers = 0; modifiers < 8; ++modifiers) {
      const auto bits =
          static_cast<std::uint8_t>((modifiers & 1 ? kModLeftShift : 0) | (modifiers & 2 ? kModCtrl : 0) |
                                    (modifiers & 4 ? kModAlt : 0));
      if (name.scan == scan::kTab && bits == 0) continue;  // <Tab> is the character key
      if (key == ExtendedKey(name.scan, bits)) return "<" + ModifierText(bits) + std::string(name.name) + ">";
    }
  }
  // Control code 0x03 with exactly kModCtrl gives 0x03 | 0x40 = 'C', so the text is <Ctrl+C>.
  if (key.ch < 0x20 && key.modifiers == kModCtrl && key == KeyForCharacter(key.ch)) {
    return "<Ctrl+" + std::string(1, static_cast<char>(key.ch | 0x40)) + ">";
  }
  // c is a byte but stops at 0x7E, so the loop ends.
  for (std::uint8_t c = 0x20; c <= 0x7E; ++c) {
    if (key == AltKey(c)) return "<Alt+" + std::string(1, static_cast<char>(c)) + ">";
  }
  // The last resort covers any event; scan 0x12, character 0x34 and modifiers 0x56 give
  // "<#123456>".
  return "<#" + Hex2(key.scan) + Hex2(key.ch) + Hex2(key.modifiers) + ">";
}

}  // namespace

// Each parser moves position past what it read; an empty script gives no keys.
std::vector<KeyEvent> ParseKeyScript(std::string_view script) {
  std::vector<KeyEvent> keys;
  std::size_t position = 0;
  while (position < script.size()) {
    keys.push_back(script[position] == '<' ? ParseBracketed(script, position) : ParsePlain(script, position));
  }
  return keys;
}

// Each key's text is self-contained, so joining the texts gives a script that reads back key by
// key.
std::string KeyScriptText(std::span<const KeyEvent> keys) {
  std::string text;
  for (const KeyEvent& key : keys) text += KeyText(key);
  return text;
}

}  // namespace tolv::testing
