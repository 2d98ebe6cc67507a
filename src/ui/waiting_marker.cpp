/*
 * Moves a gap along a track of screen cells that share one attribute, one cell per call.
 * StartMarker must run first: it reads the track's attribute and colours from the starting cell.
 * MarkerStep then carries the current and previous cells in program.marker, so that covered
 * characters can be put back.
 */
#include "ui/waiting_marker.h"

#include "ui/program.h"

namespace kestovar {
namespace {

void WriteCharAt(Platform& platform, int row, int column, int character) {
  platform.SetCursor({.row = row, .column = column});
  platform.PrintText(Text(1, Char(character)));
}

}  // namespace

void StartMarker(Program& program, int row, int column) {
  Platform& pf = program.platform;
  WaitingMarker& m = program.marker;
  m.currentRow = row;
  m.currentColumn = column;
  m.trackAttribute = pf.ReadCell(row, column, CellPart::kAttribute);
  m.currentCharacter = pf.ReadCell(row, column, CellPart::kCharacter);
  pf.SetCursor({.row = row, .column = column});
  // The attribute is background x 16 + foreground: 23 gives foreground 7 and background 1.
  m.trackForeground = m.trackAttribute % 16;
  m.trackBackground = m.trackAttribute / 16;
  pf.PrintText(m.text);
  m.previousRow = m.currentRow;
  m.previousColumn = m.currentColumn;
  m.previousCharacter = m.currentCharacter;
}

void MarkerStep(Program& program) {
  Platform& pf = program.platform;
  WaitingMarker& m = program.marker;
  struct Offset {
    int row, column;
  };
  constexpr Offset kNeighbours[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};  // right, left, down, up
  int nextRow = 0;
  int nextColumn = 0;
  bool found = false;
  for (const Offset& o : kNeighbours) {
    const int row = m.currentRow + o.row;
    const int column = m.currentColumn + o.column;
    // The cell behind still has the gap's colours here, so the marker does not turn back;
    // restoring it before this search would let it.
    if (pf.ReadCell(row, column, CellPart::kAttribute) == m.trackAttribute) {
      nextRow = row;
      nextColumn = column;
      found = true;
      break;
    }
  }
  if (!found) {
    pf.SetCursor({.row = 1, .column = 1});
    pf.PrintText("Broken track", true);
    pf.StopProgram("MarkerStep");
  }

  pf.SetColours(m.trackForeground, m.trackBackground);
  WriteCharAt(pf, m.previousRow, m.previousColumn, m.previousCharacter);

  // Read before the marker's text covers it; it is restored two steps later.
  const int nextCharacter = pf.ReadCell(nextRow, nextColumn, CellPart::kCharacter);
  pf.SetCursor({.row = nextRow, .column = nextColumn});
  pf.SetColours(m.trackBackground);
  pf.PrintText(m.text);

  // Foreground and background are still equal, so the cell just left stays blank for one more
  // step.
  WriteCharAt(pf, m.currentRow, m.currentColumn, m.currentCharacter);
  if (m.currentCharacter == 201) pf.Beep();

  m.previousRow = m.currentRow;
  m.previousColumn = m.currentColumn;
  m.previousCharacter = m.currentCharacter;
  m.currentRow = nextRow;
  m.currentColumn = nextColumn;
  m.currentCharacter = nextCharacter;
  pf.SetColours(m.trackForeground, m.trackBackground);
}

}  // namespace kestovar
