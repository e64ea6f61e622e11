// The terminal of the in-process tests: keys come from a script the test
// queues, every presented screen is kept for inspection, bells are counted.
// Waiting for a key when the script is used up ends the test run's session
// with ScriptExhausted instead of hanging.
#pragma once

#include <deque>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "console/screen/terminal.hpp"

namespace tolv::testing {

struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script is used up") {}
};

class ScriptedTerminal : public Terminal {
 public:
  // Queues the keys of a script such as "12.50<Enter>" or "<F10>".
  void Type(std::string_view script);
  void Queue(KeyEvent key) { keys_.push_back(key); }
  // Queues keys the user types only once the program waits for a key: a
  // look without waiting does not see them.
  void TypeWhenWaiting(std::string_view script);
  // From now on keys reach the program one at a time, each only once it waits
  // for a key: a user who types after each answer, never ahead, so each
  // refusal of the field editor beeps at once instead of being owed.
  void TypeOneAtATime() { oneAtATime_ = true; }
  bool ScriptDone() const { return keys_.empty() && afterWait_.empty(); }

  void Present(const ScreenImage& image) override;
  std::optional<KeyEvent> ReadKey(bool wait) override;
  void Ring() override { ++bells_; }
  bool HasColors() const override { return colors_; }

  void SetColors(bool colors) { colors_ = colors; }
  int Bells() const { return bells_; }
  int Presents() const { return presents_; }
  const ScreenImage& LastPresented() const { return presented_; }

 private:
  std::deque<KeyEvent> keys_;
  std::deque<KeyEvent> afterWait_;
  ScreenImage presented_;
  int presents_ = 0;
  int bells_ = 0;
  bool colors_ = true;
  bool oneAtATime_ = false;
};

}  // namespace tolv::testing
