// The terminal decisions: the colour scheme, the look of each PC attribute in
// ANSI colour numbers, the cursor style and the small-terminal notice.
#include "platform/terminal_capabilities.hpp"

namespace tolv {

namespace {

// The PC palette in ANSI colour numbers: blue, green, cyan, red, magenta,
// brown and white sit at different places.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

std::optional<std::string> WhyNotDrivable(bool hasCursorAddressing, bool isHardcopy) {
  if (isHardcopy) return "it prints on paper and cannot redraw";
  if (!hasCursorAddressing) return "it has no cursor addressing (cup)";
  return std::nullopt;
}

bool WantColors(bool terminalHasColors, const char* noColor) {
  return terminalHasColors && (noColor == nullptr || noColor[0] == '\0');
}

ColorScheme ChooseColorScheme(bool wantColors, int colors) {
  if (!wantColors) return ColorScheme::kMonochrome;
  if (colors >= 16) return ColorScheme::kSixteenColors;
  if (colors >= 8) return ColorScheme::kEightColors;
  return ColorScheme::kMonochrome;
}

CellLook LookOfAttribute(std::uint8_t attribute, ColorScheme scheme) {
  int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  CellLook look;
  look.blink = (attribute & 0x80) != 0;
  look.blank = foreground == background;
  if (scheme == ColorScheme::kMonochrome) {
    look.bold = foreground >= 8;
    look.reverse = background != 0;
    return look;
  }
  // A blank cell needs only its background: any other foreground will do.
  if (look.blank) foreground = background == 7 ? 0 : 7;
  look.background = kAnsiOfPc[background];
  if (scheme == ColorScheme::kSixteenColors) {
    look.foreground = kAnsiOfPc[foreground & 7] + (foreground & 8);
    return look;
  }
  int base = foreground & 7;
  look.bold = foreground >= 8;
  // Dark grey is black in bold here, which many terminals show as a heavier
  // black rather than a brighter one: on black it would not show at all, so
  // it is drawn as plain white, the nearest look that is always readable.
  if (foreground == 8 && background == 0) {
    base = 7;
    look.bold = false;
  }
  look.foreground = kAnsiOfPc[base];
  return look;
}

std::optional<int> CursorStyleParameter(CursorLook look, bool terminalHasSs) {
  if (!terminalHasSs) return std::nullopt;
  switch (look) {
    case CursorLook::kBlock:
      return 2;
    case CursorLook::kUnderline:
      return 4;
    case CursorLook::kHidden:
      break;
  }
  return std::nullopt;
}

bool HoldsScreen(int columns, int rows) { return columns >= kScreenColumns && rows >= kShortestRows; }

std::string SmallTerminalNotice(int columns, int rows) {
  return "tolv needs a terminal of at least " + std::to_string(kScreenColumns) + " x " +
         std::to_string(kShortestRows) + "; this one is " + std::to_string(columns) + " x " +
         std::to_string(rows) + ".";
}

}  // namespace tolv
