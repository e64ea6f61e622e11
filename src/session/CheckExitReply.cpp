// The exit replies: compared without regard to letter case, as the program
// compares every reply.
#include "session/CheckExitReply.hpp"

#include "base/ascii.hpp"
#include "console/keys/key_event.hpp"
#include "session/ExitProgram.hpp"

namespace tolv {

void CheckExitReply(ProgramState& state) {
  const bool exitKey = state.scanCode == scan::kEsc || state.scanCode == scan::kF10;
  if (exitKey || AsciiUpperCased(state.replyText) == "E") ExitProgram(state);
  if (state.replyText.empty()) state.replyText = state.defaultText;
}

}  // namespace tolv
