#include "directory/capture_names.h"

namespace kestovar {
namespace {

constexpr int kFirstKept = 33;  // blanks and control codes are no part of a name
constexpr int kLastKept = 90;   // nor is anything above Z

bool KeptInName(int code) { return code >= kFirstKept && code <= kLastKept; }

}  // namespace

void CaptureNames(Program& program) {
  Platform& pf = program.platform;
  ProgramState& s = program.state;
  s.ListingColumn = ListingLayout::kStartColumn;
  for (;;) {
    for (int k = 0; k < ListingLayout::kItemWidth; ++k) {
      const int code = pf.ReadCell(s.ListingRow, s.ListingColumn + k, CellPart::kCharacter);
      if (KeptInName(code)) s.NameTable[s.NameCount] += Char(code);
    }
    // The table is full: the rest of the listing would never reach a label anyway.
    if (s.NameCount == ProgramState::kNameTableSize) return;

    s.ListingColumn += s.ListingColumnStep;
    if (s.ListingColumn > ListingLayout::kLastItemColumn) {
      s.ListingColumn = ListingLayout::kStartColumn;
      ++s.ListingRow;
    }
    if (pf.ReadCell(s.ListingRow, s.ListingColumn, CellPart::kCharacter) < kFirstKept) return;

    ++s.NameCount;
    s.NameTable[s.NameCount].clear();
    pf.SetCursor({.row = 25, .column = 25});
    pf.PrintText("Reading File Directory #");
    pf.PrintNumber(s.NameCount);
    pf.Present();
  }
}

}  // namespace kestovar
