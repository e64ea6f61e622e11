// Padding in terminfo strings: dropped wherever it stands, and only padding.
#include "platform/terminfo.hpp"

#include <gtest/gtest.h>

namespace tolv {
namespace {

TEST(WithoutPadding, DropsTheDelaysAndKeepsEverythingElse) {
  const std::pair<const char*, const char*> cases[] = {
      {"\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"},
      {"$<5>\x1b[1m$<2/>x", "\x1b[1mx"},
      {"\x1b[7m$<1.5*>", "\x1b[7m"},
      {"$<", "$<"},                    // not closed
      {"a$<>b", "a$<>b"},              // no delay in it
      {"price $<5x>", "price $<5x>"},  // not a delay
      {"", ""},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(terminfo::WithoutPadding(text), expected) << ::testing::PrintToString(std::string(text));
  }
}

}  // namespace
}  // namespace tolv
