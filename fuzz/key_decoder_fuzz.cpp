// Fuzzes the key decoder: any bytes, cut into reads anywhere, with the Esc
// delay passing at random. Nothing may crash, every key produced must be one a
// keyboard can give (never a raw control byte dressed as a character), and
// after the delay nothing may stay pending.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "console/key_decoder.hpp"

namespace {

bool IsKeyboardKey(const tolv::KeyEvent& key) {
  using namespace tolv;
  if (key.modifiers & ~(kModLeftShift | kModCtrl | kModAlt)) return false;
  if (key.ch == 0) return key.scan != 0;  // an extended key or Alt combination
  if (key.ch >= 0x80) return key.scan == 0 && key.modifiers == 0;
  if (key.ch == 0x7F) return false;
  // Printable ASCII and the control keys are exactly what typing that byte gives.
  return key == KeyForCharacter(key.ch);
}

void Check(const std::vector<tolv::KeyEvent>& keys) {
  for (const tolv::KeyEvent& key : keys) {
    if (!IsKeyboardKey(key)) std::abort();
  }
}

}  // namespace

// The first byte of every step says how many bytes the next read holds
// (1 to 16) and, in its top bit, whether the Esc delay passes after it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tolv::KeyDecoder decoder;
  std::size_t position = 0;
  while (position < size) {
    const std::uint8_t step = data[position++];
    const std::size_t length = std::min<std::size_t>((step & 0x0F) + 1, size - position);
    Check(decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + position), length)));
    position += length;
    if (step & 0x80) {
      Check(decoder.Timeout());
      if (decoder.Pending()) std::abort();
    }
  }
  Check(decoder.Timeout());
  if (decoder.Pending()) std::abort();
  return 0;
}
