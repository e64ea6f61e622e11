// A bell: all the bell speaker needs of the terminal. The terminal is one.
#pragma once

namespace tolv {

class Bell {
 public:
  // One ring of the bell.
  virtual void Ring() = 0;

 protected:
  ~Bell() = default;
};

}  // namespace tolv
