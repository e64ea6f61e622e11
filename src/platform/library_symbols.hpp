// Filling a table of a library's functions from a handle dlopen gave: the
// printing and the sound library are both loaded on first use this way.
#pragma once

#include <dlfcn.h>

namespace tolv {

// Fills `entry` from the function named `name` in `handle`; false when the
// library has no such function.
template <typename Function>
bool FindLibraryFunction(void* handle, const char* name, Function& entry) {
  void* symbol = dlsym(handle, name);
  entry = reinterpret_cast<Function>(symbol);
  return symbol != nullptr;
}

}  // namespace tolv
