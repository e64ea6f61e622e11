// The sound library loaded on first use: what counts as loaded.
#include "platform/alsa_library.hpp"

#include <gtest/gtest.h>

namespace tolv::testing {
namespace {

TEST(AlsaLibrary, LoadsOnlyALibraryWithEveryFunction) {
  const struct {
    const char* soname;
    bool loads;
  } cases[] = {
      {kAlsaSoname, true},
      {"libtolv-absent.so.2", false},
      // Present, but without the sound functions.
      {"libm.so.6", false},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadAlsaLibrary(c.soname).has_value(), c.loads) << c.soname;
  EXPECT_NE(SystemAlsaLibrary(), nullptr);
}

}  // namespace
}  // namespace tolv::testing
