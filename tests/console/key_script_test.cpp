// Key scripts: the notation reads as the keys a terminal would deliver, and
// text and keys convert into each other without loss.
#include "support/key_script.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "console/keys/key_decoder.hpp"

namespace tolv::testing {
namespace {

// Each expected entry is {scan, ch, modifiers} and pairs with one bracketed name in the script
// below, in order. Two spellings can give one key: <Ctrl+C> and <C-c> both give Ctrl+C, and the
// lower-case <f11> is read as F11. Alt+X differs from Alt+x only by the left-shift bit. <lt> is
// how a plain '<' is written.
TEST(KeyScript, NamesReadAsThePcKeys) {
  const std::vector<KeyEvent> expected = {
      {0x44, 0, 0},                        // <F10>
      {0x5D, 0, kModLeftShift},            // <S-F10>
      {0x85, 0, 0},                        // <F11>
      {0x73, 0, kModCtrl},                 // <C-Left>
      {0x0F, 0, kModLeftShift},            // <S-Tab>
      {0x0F, 9, 0},                        // <Tab>
      {0x01, 27, 0},                       // <Esc>
      {0x1C, 13, 0},                       // <Enter>
      {0x0E, 8, 0},                        // <Bs>
      {0x52, 0, 0},                        // <Ins>
      {0x53, 0, 0},                        // <Del>
      {0x48, 0, 0},                        // <Up>
      {0x2E, 3, kModCtrl},                 // <Ctrl+C>
      {0x2E, 3, kModCtrl},                 // <C-c>
      {0x2D, 0, kModAlt},                  // <Alt+x>
      {0x2D, 0, kModAlt | kModLeftShift},  // <Alt+X>
      {0x34, 0, kModAlt | kModLeftShift},  // <Alt+>>
      {0x33, '<', kModLeftShift},          // <lt>
      {0x00, 0x00, 0x00},                  // <#000000>, the empty key
  };
  EXPECT_EQ(ParseKeyScript("<F10><S-F10><f11><C-Left><S-Tab><Tab><Esc><Enter><Bs><Ins><Del><Up>"
                           "<Ctrl+C><C-c><Alt+x><Alt+X><Alt+>><lt><#000000>"),
            expected);
}

// The same text, once as script notation and once as the raw bytes a terminal sends. The bytes
// have '<' in place of <lt>, and é and ─ as UTF-8, so the parser must give exactly what the
// decoder gives for them.
TEST(KeyScript, PlainCharactersAreTypedAsTheDecoderHearsThem) {
  const std::string text = "12.50 Abc~!<lt>\u00E9\u2500";
  const std::string typed = "12.50 Abc~!<\xC3\xA9\xE2\x94\x80";
  // No Esc is left pending at the end of the bytes, so Feed alone returns every key and no Timeout
  // is needed.
  KeyDecoder decoder;
  EXPECT_EQ(ParseKeyScript(text), decoder.Feed(typed));
}

TEST(KeyScript, TextReadsBackToItself) {
  for (const char* text :
       {"12.50<Enter>", "<Ins>ab<End>", "<Esc>", "<Ctrl+C>", "<Alt+x>", "<S-Tab>", "<Bs><Del>",
        "<F1><F2><F3><F4><F5><F6><F7><F8><F9><F10><F11><F12>", "<S-F10><C-Left><C-Right><C-End>",
        "<S-C-A-Del><A-Up>", "a<lt>b>c", "Caf\u00E9 \u2500", "<Ctrl+@><Alt+1>", "<#3BE000>"}) {
    // Text goes to keys and back to text, and must come back unchanged, so each key has one
    // spelling the writer always uses. For example, "a<lt>b>c" shows that only '<' is escaped
    // while '>' stays plain.
    EXPECT_EQ(KeyScriptText(ParseKeyScript(text)), text);
  }
}

// Keys go to text and back to keys, the reverse of the round trip above. This covers each byte
// character, Alt with each printable ASCII character, and the listed scan codes under every
// modifier set.
TEST(KeyScript, EveryKeyReadsBackFromItsText) {
  std::vector<KeyEvent> keys;
  for (int ch = 0; ch <= 255; ++ch) keys.push_back(KeyForCharacter(static_cast<std::uint8_t>(ch)));
  for (int ch = 0x20; ch <= 0x7E; ++ch) keys.push_back(AltKey(static_cast<std::uint8_t>(ch)));
  for (int scanCode : {0x3B, 0x44, 0x85, 0x86, 0x47, 0x48, 0x4F, 0x52, 0x53, 0x0F}) {
    // The single bits 2, 4 and 8, and their combinations 6 and 14.
    for (std::uint8_t modifiers : {0, 2, 4, 8, 6, 14}) {
      keys.push_back(ExtendedKey(static_cast<std::uint8_t>(scanCode), modifiers));
    }
  }
  keys.push_back({0x48, 0xE0, 0});  // not a key any terminal sends
  // Right shift alone, unlike the left-shift bit carried by the shifted keys above. It and the
  // line before need the <#...> hex form to come back.
  keys.push_back({0x3B, 0, kModRightShift});
  EXPECT_EQ(ParseKeyScript(KeyScriptText(keys)), keys);
}

TEST(KeyScript, MistakesAreRefused) {
  for (const char* text :
       {"<Nope>", "<F1", "<S-a>", "<Ctrl+1>", "<C-A-x>", "<S-Esc>", "<#12>", "<>", "\u20AC", "\xC3"}) {
    // The stream insert names the offending text in the failure message. Among the cases are an
    // unknown name, an unclosed bracket, Shift or Ctrl+Alt on a plain letter, a character the set
    // lacks and a lone UTF-8 lead byte.
    EXPECT_THROW(ParseKeyScript(text), std::invalid_argument) << text;
  }
}

}  // namespace
}  // namespace tolv::testing
