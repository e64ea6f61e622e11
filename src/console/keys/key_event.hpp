// One key press as the PC keyboard delivers it: a scan code, a character code
// (0 for keys without a character) and the modifiers held. Names for the keys
// the program tells apart.
#pragma once

#include <cstdint>

namespace tolv {

// Modifier bits, laid out as the PC keyboard's shift-state byte.
enum KeyModifier : std::uint8_t {
  kModRightShift = 0x01,
  kModLeftShift = 0x02,
  kModCtrl = 0x04,
  kModAlt = 0x08,
  kInsertLock = 0x80,  // only in ShiftState(), never in a key event
};

// Scan codes of a US PC keyboard.
namespace scan {
inline constexpr std::uint8_t kEsc = 0x01;
inline constexpr std::uint8_t kBackspace = 0x0E;
inline constexpr std::uint8_t kTab = 0x0F;
inline constexpr std::uint8_t kE = 0x12;
inline constexpr std::uint8_t kP = 0x19;
inline constexpr std::uint8_t kEnter = 0x1C;
inline constexpr std::uint8_t kF = 0x21;
inline constexpr std::uint8_t kC = 0x2E;
inline constexpr std::uint8_t kSpace = 0x39;
inline constexpr std::uint8_t kF1 = 0x3B;
inline constexpr std::uint8_t kF2 = 0x3C;
inline constexpr std::uint8_t kF3 = 0x3D;
inline constexpr std::uint8_t kF4 = 0x3E;
inline constexpr std::uint8_t kF5 = 0x3F;
inline constexpr std::uint8_t kF6 = 0x40;
inline constexpr std::uint8_t kF7 = 0x41;
inline constexpr std::uint8_t kF8 = 0x42;
inline constexpr std::uint8_t kF9 = 0x43;
inline constexpr std::uint8_t kF10 = 0x44;
inline constexpr std::uint8_t kHome = 0x47;
inline constexpr std::uint8_t kUp = 0x48;
inline constexpr std::uint8_t kPgUp = 0x49;
inline constexpr std::uint8_t kLeft = 0x4B;
inline constexpr std::uint8_t kRight = 0x4D;
inline constexpr std::uint8_t kEnd = 0x4F;
inline constexpr std::uint8_t kDown = 0x50;
inline constexpr std::uint8_t kPgDn = 0x51;
inline constexpr std::uint8_t kIns = 0x52;
inline constexpr std::uint8_t kDel = 0x53;
inline constexpr std::uint8_t kShiftF10 = 0x5D;
inline constexpr std::uint8_t kCtrlLeft = 0x73;
inline constexpr std::uint8_t kCtrlRight = 0x74;
inline constexpr std::uint8_t kCtrlEnd = 0x75;
inline constexpr std::uint8_t kF11 = 0x85;
inline constexpr std::uint8_t kF12 = 0x86;
}  // namespace scan

struct KeyEvent {
  std::uint8_t scan = 0;
  std::uint8_t ch = 0;
  std::uint8_t modifiers = 0;  // KeyModifier bits

  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

}  // namespace tolv
