// The error a piece of code raises, for tables of failing cases.
#pragma once

#include "base/error.hpp"

namespace tolv::testing {

// Runs `action` and answers the error code it raised, or 0 when it raised none.
template <typename Action>
int ErrorCodeOf(Action&& action) {
  try {
    action();
  } catch (const FatalError& error) {
    return error.code();
  }
  return 0;
}

}  // namespace tolv::testing
