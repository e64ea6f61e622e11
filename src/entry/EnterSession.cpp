// EnterSession: the title through the field editor, then one table row per
// figure, each through the same cycle: default, prompt, reply over the shown
// default, then the reply read whole. A reply that is not a figure is refused
// with a word on the status row and asked again, never guessed at; the field
// then shows the figure used, so the screen and the record agree.
#include "entry/EnterSession.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "base/ascii.hpp"
#include "base/currency.hpp"
#include "screenlib/GETIN2.hpp"
#include "screenlib/colours.hpp"
#include "session/CheckExitReply.hpp"
#include "session/ExitProgram.hpp"
#include "session/StatusMessage.hpp"
#include "session/figure_default.hpp"
#include "session/figure_reply.hpp"

namespace tolv {

namespace {

constexpr int kTitleRow = 6;
constexpr int kTitleColumn = 26;
constexpr int kPromptColumn = 7;
constexpr int kNoteColumn = 5;

using ColourRoutine = void (*)(ScreenWriter&, std::int16_t);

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

void WritePrompt(ProgramState& state, const Figure& figure) {
  Console& console = state.console;
  figure.colour(console.screen, state.colorMode);
  if (figure.noteRow != 0) {
    // The note's line end brings the cursor to column 1 of the prompt row.
    console.screen.WriteLine(figure.noteText);
    console.screen.SkipColumns(kPromptColumn - 1);
  }
  console.screen.WriteText(figure.promptText);
}

// A screen cell counted in reading order, 0 for row 1, column 1; a pending
// cursor (column 81) counts as the next row's first cell.
int CellIndex(int row, int column) { return (row - 1) * kScreenColumns + (column - 1); }

// The cells from `first` up to, not including, `end` blanked in the colours in force.
void BlankCells(Console& console, int first, int end) {
  if (end <= first) return;
  console.screen.PutCells(std::string(static_cast<std::size_t>(end - first), ' '), 0,
                          first / kScreenColumns + 1, first % kScreenColumns + 1,
                          console.screen.Image().attribute);
}

// Stores an accepted reply; false when it was refused, after saying why.
bool TakeReply(ProgramState& state, const Figure& figure, const std::string& reply) {
  const FigureKind kind = figure.slot.money != nullptr ? FigureKind::kMoney : FigureKind::kMonths;
  FigureReply answer = ReadFigureReply(reply, kind);
  if (answer.outcome == FigureReply::Outcome::kExit) ExitProgram(state);
  if (answer.outcome == FigureReply::Outcome::kRefused) {
    state.console.keys.EditorBeep();
    ShowStatusMessage(state, answer.message);
    return false;
  }
  state.replyText = reply;
  if (answer.outcome == FigureReply::Outcome::kDefault) {
    state.replyText = state.defaultText;
    answer = ReadFigureReply(state.defaultText, kind);
  }
  if (figure.slot.money != nullptr) {
    state.figures.*figure.slot.money = answer.money;
  } else {
    state.figures.monthsHeld = answer.months;
  }
  return true;
}

void AskFigure(ProgramState& state, const Figure& figure) {
  Console& console = state.console;
  if (figure.noteRow != 0) {
    console.screen.MoveCursor(figure.noteRow, kNoteColumn);
  } else {
    console.screen.MoveCursor(figure.promptRow, kPromptColumn);
  }
  state.defaultText = FigureDefault(figure.slot, state.figures);
  WritePrompt(state, figure);
  IWHITE(console.screen, state.colorMode);
  const int replyColumn = kPromptColumn + static_cast<int>(figure.promptText.size());
  const int replyCell = CellIndex(figure.promptRow, replyColumn);
  console.screen.WriteText(state.defaultText);
  // The fit rule may have put a long default on the next row.
  const int defaultEnd = CellIndex(console.screen.CursorRow(), console.screen.CursorColumn());
  const int firstDrawn = std::min(replyCell, defaultEnd - static_cast<int>(state.defaultText.size()));
  int endDrawn = defaultEnd;
  std::string refused;
  bool messageShown = false;
  int afterRow = figure.promptRow + 1;
  for (;;) {
    // The reply is typed over the default, from the column after the ">"; the
    // first character typed clears the default away. A refused reply comes
    // back in the field to be edited.
    console.screen.MoveCursor(figure.promptRow, replyColumn);
    const std::string reply = console.ReadLineOver(refused.empty() ? state.defaultText.size() : 0, refused);
    afterRow = console.screen.CursorRow();
    endDrawn = std::max(endDrawn, replyCell + static_cast<int>(reply.size()));
    BlankCells(console, firstDrawn, endDrawn);
    if (TakeReply(state, figure, reply)) break;
    messageShown = true;
    refused = reply;
  }
  if (messageShown) ClearStatusMessage(state);
  // The field shows the figure used, where its default stood.
  console.screen.MoveCursor(figure.promptRow, replyColumn);
  console.screen.WriteText(FigureText(figure.slot, state.figures));
  // Where the line reader's Enter left it.
  console.screen.MoveCursor(afterRow, 1);
}

void EditTitle(ProgramState& state) {
  Console& console = state.console;
  console.screen.MoveCursor(kTitleRow, kTitleColumn);
  console.screen.WriteText(std::string(kTitleWidth, ' '));
  console.screen.MoveCursor(kTitleRow, 5);
  LTCYAN(console.screen, state.colorMode);
  console.screen.WriteText("Enter session TITLE >");
  IWHITE(console.screen, state.colorMode);
  AccountFigures& figures = state.figures;
  if (figures.title.empty()) figures.title = kSampleTitle;
  // The field's starting text is always exactly as wide as the field.
  std::string start = figures.title;
  start.erase(start.find_last_not_of(' ') + 1);
  state.replyText = (start + std::string(kTitleWidth, ' ')).substr(0, kTitleWidth);
  // A word left by the pass before stays until the first key; the first
  // character typed replaces the title, as at the figure prompts.
  std::function<void()> onFirstKey;
  if (!state.passMessage.empty()) {
    ShowStatusMessage(state, state.passMessage);
    state.passMessage.clear();
    onFirstKey = [&state] { ClearStatusMessage(state); };
  }
  GETIN2(console, state.replyText, state.defaultText, kTitleRow, kTitleColumn, state.scanCode,
         state.colorMode, true, std::move(onFirstKey));
  WHITE(console.screen, state.colorMode);
  state.replyText = TrimmedBlanks(state.defaultText);
  CheckExitReply(state);
  figures.title = state.replyText;
}

}  // namespace

void EnterSession(ProgramState& state) {
  Console& console = state.console;
  LTCYAN(console.screen, state.colorMode);
  console.screen.MoveCursor(3, 1);
  console.screen.TabTo(5);
  console.screen.WriteText("VARNOLIQ");
  LTYELL(console.screen, state.colorMode);
  console.screen.MoveCursor(5, 5);
  console.screen.WriteText("Press E to Exit at any query ");
  WHITE(console.screen, state.colorMode);
  EditTitle(state);
  for (const Figure& figure : kFigures) AskFigure(state, figure);
}

}  // namespace tolv
