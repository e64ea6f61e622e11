// What the console services need from a terminal: show the cell model, hand
// over key events, ring the bell (Ring, from Bell). The real terminal (platform/tty_terminal)
// and the scripted test terminal implement it.
#pragma once

#include <optional>

#include "console/keys/key_event.hpp"
#include "console/screen/screen_image.hpp"
#include "console/sound/bell.hpp"

namespace tolv {

class Terminal : public Bell {
 public:
  virtual ~Terminal() = default;

  // Makes the terminal show `image`, cursor included.
  virtual void Present(const ScreenImage& image) = 0;

  // The next key event. With `wait`, blocks until one arrives (using no
  // processor time); without, answers nullopt when none is waiting.
  virtual std::optional<KeyEvent> ReadKey(bool wait) = 0;

  // True when the terminal shows colours (the display probe's answer).
  virtual bool HasColors() const = 0;
};

}  // namespace tolv
