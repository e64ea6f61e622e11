// The one switch for the golden files: with TOLV_UPDATE_GOLDEN=1 in the
// environment the comparisons write the expected files instead, to be
// reviewed in the diff.
#pragma once

#include <cstdlib>
#include <string_view>

namespace tolv::testing {

inline bool RewritingGoldenFiles() {
  const char* value = std::getenv("TOLV_UPDATE_GOLDEN");
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace tolv::testing
