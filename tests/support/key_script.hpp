// Key scripts: the keys of a test written as text. Plain characters type
// themselves, exactly as the key decoder hears them typed (UTF-8 characters of
// the PC set included); <Name> is a named key. The scripted terminal
// queues the keys.
//
//   <Enter> <Esc> <Tab> <Bs> <Ins> <Del> <Home> <End> <PgUp> <PgDn>
//   <Up> <Down> <Left> <Right> <F1> .. <F12>
//   modifiers on those keys: S- C- A- (or Shift+ Ctrl+ Alt+): <S-F10> <C-Left> <S-Tab>
//   a character with Ctrl or Alt: <Ctrl+C> (or <C-c>), <Alt+x> (<Alt+X> is Alt+Shift+X)
//   <lt> for '<'; <#SSCCMM> for any event by hex scan code, character, modifiers
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys/key_event.hpp"

namespace tolv::testing {

// The key events of `script`; throws std::invalid_argument on an unknown name,
// a modifier a key cannot take, an unclosed '<' or a character outside the PC set.
std::vector<KeyEvent> ParseKeyScript(std::string_view script);

// The script that ParseKeyScript reads back as `keys`: plain characters where
// typing gives the key, the names above otherwise, <#SSCCMM> as the last resort.
std::string KeyScriptText(std::span<const KeyEvent> keys);

}  // namespace tolv::testing
