/*
 * Type queues keys in keys_, and TypeWhenWaiting queues them in afterWait_. A waiting ReadKey
 * moves the afterWait_ keys into keys_, but only once keys_ is empty. Present keeps a copy of the
 * last image and counts the calls.
 */
#include "support/scripted_terminal.hpp"

#include "support/key_script.hpp"

namespace tolv::testing {

void ScriptedTerminal::Type(std::string_view script) {
  for (KeyEvent key : ParseKeyScript(script)) keys_.push_back(key);
}

void ScriptedTerminal::TypeWhenWaiting(std::string_view script) {
  for (KeyEvent key : ParseKeyScript(script)) afterWait_.push_back(key);
}

void ScriptedTerminal::Present(const ScreenImage& image) {
  presented_ = image;
  ++presents_;
}

// In one-at-a-time mode a look without waiting never sees a key; a waiting read with nothing left
// throws ScriptExhausted.
std::optional<KeyEvent> ScriptedTerminal::ReadKey(bool wait) {
  if (oneAtATime_ && !wait) return std::nullopt;
  if (keys_.empty() && wait) {
    keys_.insert(keys_.end(), afterWait_.begin(), afterWait_.end());
    afterWait_.clear();
  }
  if (keys_.empty()) {
    if (wait) throw ScriptExhausted();
    return std::nullopt;
  }
  KeyEvent key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace tolv::testing
