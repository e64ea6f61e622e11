// The sixteen colour numbers the screen understands, by name. Foregrounds 16
// and up are these plus kBlink; backgrounds stop at kBrightWhite.
#pragma once

namespace tolv::colour {

constexpr int kBlack = 0;
constexpr int kBlue = 1;
constexpr int kWhite = 7;  // normal text
constexpr int kLightGreen = 10;
constexpr int kLightCyan = 11;
constexpr int kLightRed = 12;
constexpr int kLightMagenta = 13;
constexpr int kYellow = 14;
constexpr int kBrightWhite = 15;
constexpr int kBlink = 16;

}  // namespace tolv::colour
