// The one rule that ties the console's services together: whatever makes the
// program wait (for a key, a tone, the printer, a file) first brings the
// terminal up to date with the screen model, so what the user must answer is
// on the screen. The screen writer implements it; the keyboard, the channels
// and the device routines are handed one.
#pragma once

#include <string>

namespace tolv {

class Presenter {
 public:
  // Brings the terminal up to date with the screen model.
  virtual void Present() = 0;
  // Present, with `text` on the status row saying what the program waits for:
  // a device is keeping it waiting longer than a moment.
  virtual void PresentWaiting(const std::string& text) = 0;

 protected:
  ~Presenter() = default;
};

}  // namespace tolv
