// EnterSession: the title through the field editor, then one table row per
// figure, each through the same cycle: default, prompt, reply over the shown
// default, exit test, conversion. Replies are not validated: what is typed is
// converted as it stands (text without a number gives 0; too large a number
// ends the program through the fatal error report).
#include "entry/EnterSession.hpp"

#include <array>
#include <string>
#include <string_view>

#include "base/currency.hpp"
#include "calc/months.hpp"
#include "console/text/number_format.hpp"
#include "report/ExitProgram.hpp"
#include "screenlib/GETIN2.hpp"
#include "screenlib/colours.hpp"
#include "session/figure_default.hpp"

namespace tolv {

namespace {

constexpr int kTitleRow = 6;
constexpr int kTitleColumn = 26;
constexpr int kPromptColumn = 7;
constexpr int kNoteColumn = 5;

using ColourRoutine = void (*)(Console&, std::int16_t);

// One figure of the entry screen: which figure it is, and where and how it is
// asked for.
struct Figure {
  FigureSlot slot;
  int noteRow;  // 0: no note line
  std::string_view noteText;
  int promptRow;
  ColourRoutine colour;
  std::string_view promptText;
};

constexpr std::array<Figure, 6> kFigures = {{
    {kFigureSlots[0], 0, "", 8, LTGREEN, "Enter INITIAL account balance (or initial investment) >"},
    {kFigureSlots[1], 0, "", 10, LTGREEN, "Enter total PURCHASES of shares made during period >"},
    {kFigureSlots[2], 12, "Money is WITHDRAWN after redemption of part of a fund", 13, LTCYAN,
     "Enter total amount of redemptions during period >"},
    {kFigureSlots[3], 15, "DISTRIBUTIONS are RECEIVED sometimes instead of being reinvested", 16, LTCYAN,
     "Enter total amount of distributions received >"},
    {kFigureSlots[4], 0, "", 18, LTGREEN, "Enter CURRENT VALUE of account at end of period >"},
    {kFigureSlots[5], 0, "", 20, LTRED, "Enter number of MONTHS (period) account was HELD >"},
}};

std::string TrimmedBlanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void WritePrompt(ProgramState& state, const Figure& figure) {
  Console& console = state.console;
  figure.colour(console, state.colorMode);
  if (figure.noteRow != 0) {
    // The note's line end brings the cursor to column 1 of the prompt row.
    console.WriteLine(figure.noteText);
    console.SkipColumns(kPromptColumn - 1);
  }
  console.WriteText(figure.promptText);
}

void AskFigure(ProgramState& state, const Figure& figure) {
  Console& console = state.console;
  if (figure.noteRow != 0) {
    console.MoveCursor(figure.noteRow, kNoteColumn);
  } else {
    console.MoveCursor(figure.promptRow, kPromptColumn);
  }
  state.defaultText = FigureDefault(figure.slot, state.figures);
  WritePrompt(state, figure);
  IWHITE(console, state.colorMode);
  console.WriteText(state.defaultText);
  // The reply is typed over the default, from the column after the ">"; the
  // first character typed clears the default away, so the screen shows the
  // figure that is used.
  console.MoveCursor(figure.promptRow, kPromptColumn + static_cast<int>(figure.promptText.size()));
  state.replyText = console.ReadLineOver(state.defaultText.size());
  CheckExitReply(state);
  if (figure.slot.money != nullptr) {
    state.figures.*figure.slot.money = CurrencyFromText(state.replyText);
  } else {
    state.figures.monthsHeld = MonthsFromText(state.replyText);
  }
}

void EditTitle(ProgramState& state) {
  Console& console = state.console;
  console.MoveCursor(kTitleRow, kTitleColumn);
  console.WriteText(std::string(kTitleWidth, ' '));
  console.MoveCursor(kTitleRow, 5);
  LTCYAN(console, state.colorMode);
  console.WriteText("Enter session TITLE >");
  IWHITE(console, state.colorMode);
  AccountFigures& figures = state.figures;
  if (figures.title.empty()) figures.title = kSampleTitle;
  // The field's starting text is always exactly as wide as the field.
  std::string start = figures.title;
  start.erase(start.find_last_not_of(' ') + 1);
  state.replyText = (start + std::string(kTitleWidth, ' ')).substr(0, kTitleWidth);
  GETIN2(console, state.replyText, state.defaultText, kTitleRow, kTitleColumn, state.scanCode,
         state.colorMode);
  WHITE(console, state.colorMode);
  state.replyText = TrimmedBlanks(state.defaultText);
  CheckExitReply(state);
  figures.title = state.replyText;
}

}  // namespace

void CheckExitReply(ProgramState& state) {
  std::string upper = state.replyText;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (state.scanCode == scan::kEsc || state.scanCode == scan::kF10 || upper == "E") ExitProgram(state);
  if (state.replyText.empty()) state.replyText = state.defaultText;
}

void EnterSession(ProgramState& state) {
  Console& console = state.console;
  LTCYAN(console, state.colorMode);
  console.MoveCursor(3, 1);
  console.TabTo(5);
  console.WriteText("VARNOLIQ");
  LTYELL(console, state.colorMode);
  console.MoveCursor(5, 5);
  console.WriteText("Press E to Exit at any query ");
  WHITE(console, state.colorMode);
  EditTitle(state);
  for (const Figure& figure : kFigures) AskFigure(state, figure);
}

}  // namespace tolv
