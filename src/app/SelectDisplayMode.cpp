// SelectDisplayMode: the switch is found anywhere in the
// command line, inside longer words too ("X/BY", "/BW"): it can only turn
// colour off, never force it on.
#include "app/SelectDisplayMode.hpp"

#include <string>

#include "app/ProbeDisplayAdapter.hpp"
#include "base/ascii.hpp"

namespace tolv {

void SelectDisplayMode(ProgramState& state) {
  const bool colourDisplay = (ProbeDisplayAdapter(state.console.screen) & kColourDisplayBit) != 0;
  const bool monochromeAsked =
      AsciiUpperCased(state.console.CommandLineText()).find("/B") != std::string::npos;
  state.colorMode = colourDisplay && !monochromeAsked ? -1 : 0;
}

}  // namespace tolv
