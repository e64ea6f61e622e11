// The status row's messages: put straight into the cells, shortened in their
// middle when too long for the row.
#include "session/StatusMessage.hpp"

#include "console/screen/colour.hpp"

namespace tolv {

namespace {

constexpr int kStatusRow = 25;
constexpr std::uint8_t kPlainAttribute = 0x07;
constexpr std::uint8_t kColourMessageAttribute = (colour::kBlue << 4) | colour::kYellow;
constexpr std::uint8_t kMonoMessageAttribute = 0x70;

}  // namespace

// Both ends usually say more (what failed, and why) than the middle of a long
// folder name.
std::string ShortenedInTheMiddle(std::string_view text, std::size_t width) {
  if (text.size() <= width) return std::string(text);
  constexpr std::string_view kCut = "...";
  const std::size_t head = (width - kCut.size()) / 2;
  const std::size_t tail = width - kCut.size() - head;
  return std::string(text.substr(0, head)) + std::string(kCut) + std::string(text.substr(text.size() - tail));
}

void ShowStatusMessage(ProgramState& state, std::string_view message) {
  const std::string text = " " + ShortenedInTheMiddle(message, kStatusMessageWidth) + " ";
  const std::uint8_t attribute = state.colorMode != 0 ? kColourMessageAttribute : kMonoMessageAttribute;
  state.console.screen.PutCells(text, 0, kStatusRow, 1, attribute);
  if (text.size() < kScreenColumns)
    state.console.screen.PutCells(std::string(kScreenColumns - text.size(), ' '), 0, kStatusRow,
                                  static_cast<int>(text.size()) + 1, kPlainAttribute);
}

void ClearStatusMessage(ProgramState& state) {
  state.console.screen.PutCells(std::string(kScreenColumns, ' '), 0, kStatusRow, 1, kPlainAttribute);
}

}  // namespace tolv
