/*
 * Paints the five settings at fixed places on the text screen and later builds a ParameterSet from
 * the characters standing there. DrawParameterScreen clears everything, so it has to run before
 * ShowParameterValues; the two prompts clear only the bottom row and can replace each other while
 * the fields stay. ParamFieldPos and ParamFieldLastOffset must be filled in before values are
 * shown or read, as they alone say where a field begins and ends.
 */
#include "params/parameter_screen.h"

#include "ui/bottom_row.h"
#include "ui/frames.h"
#include "ui/prompt.h"
#include "ui/screen_pos.h"

namespace kestovar {
namespace {

constexpr int kEntries = 5;
constexpr int kPortEntry = 4;
// The port is shown whole, "LPT1", with only its digit standing in the field.
constexpr int kPortPrefixLength = 3;
constexpr char kArrows[] = "\x18 \x19";  // up and down arrow

// ParamFieldPos points at the port's digit, so the text starts three cells earlier: with the field
// at position p, "LPT1" puts L at p - 3 and 1 at p.
int ValuePos(const Parameters& p, int entry) {
  return p.ParamFieldPos[entry] - (entry == kPortEntry ? kPortPrefixLength : 0);
}

}  // namespace

void DrawParameterScreen(Program& program) {
  Platform& pf = program.platform;
  const ColorScheme& c = program.colours;
  pf.ClearScreen();
  pf.SetColours(c.lightGreen);
  DrawDoubleFrame(program, ScreenPos(1, 25), 30, 2);
  PrintAt(pf, 2, 32, "Program Parameters");
  pf.SetColours(c.yellow);
  PrintAt(pf, 6, 15, "Printer; Horizontal Tab Value (0 - 40)");
  PrintAt(pf, 8, 15, "Printer Type, 1 - 4 (See Help screen)");
  PrintAt(pf, 10, 15, "Printer; Ready Flag Value");
  PrintAt(pf, 12, 15, "Printer Port (LPT1, 2, 3)");
  PrintAt(pf, 14, 15, "Monitor Type (Color, Monochrome)");
}

void ShowParameterValues(Program& program, const Parameters& parameters) {
  Platform& pf = program.platform;
  pf.SetColours(program.colours.brightWhite);
  // Written as they are: cells of a field that a shorter entry leaves keep what they showed.
  for (int entry = 1; entry <= kEntries; ++entry) {
    MoveToScreenPos(pf, ValuePos(parameters, entry));
    pf.PrintText(parameters.settings.Entry(entry));
  }
}

void ShowSelectionPrompt(Program& program) {
  Platform& pf = program.platform;
  const ColorScheme& c = program.colours;
  ClearBottomRow(pf);
  pf.SetCursor({.row = 25, .column = 23});
  PrintPrompt(pf, {{"Use ", c.yellow},
                   {kArrows, c.brightWhite},
                   {" Arrows to Select, then e'", c.yellow},
                   {"X", c.brightWhite},
                   {"`it", c.yellow}});
}

void ShowLeavingPrompt(Program& program) {
  Platform& pf = program.platform;
  const ColorScheme& c = program.colours;
  ClearBottomRow(pf);
  pf.SetCursor({.row = 25, .column = 9});
  PrintPrompt(pf, {{"'", c.yellow},
                   {"S", c.brightWhite},
                   {"`et/Save new Values    e'", c.yellow},
                   {"X", c.brightWhite},
                   {"`it (no save)   '", c.yellow},
                   {"C", c.brightWhite},
                   {"`lear all changes", c.yellow}});
}

// Reads from ParamFieldPos itself, not from ValuePos, so the port comes back without the "LPT"
// shown in front of its field.
ParameterSet ReadParameterFields(Program& program, const Parameters& parameters) {
  Platform& pf = program.platform;
  ParameterSet fields;
  for (int entry = 1; entry <= kEntries; ++entry) {
    const RowColumn start = PosToRowColumn(parameters.ParamFieldPos[entry]);
    Text& field = fields.Entry(entry);
    // The last offset is inclusive: 0 reads one cell, 1 reads two. Blank cells are taken too, so a
    // text has the field's full width.
    for (int offset = 0; offset <= parameters.ParamFieldLastOffset[entry]; ++offset) {
      field.push_back(Char(pf.ReadCell(start.row, start.column + offset, CellPart::kCharacter)));
    }
  }
  return fields;
}

}  // namespace kestovar
