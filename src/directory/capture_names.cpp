#include "directory/capture_names.h"

namespace kestovar {
namespace {

constexpr int kFirstKept = 33;  // blanks and control codes are no part of a name
constexpr int kLastKept = 90;   // nor is anything above Z

}  // namespace

bool KeptInName(int code) { return code >= kFirstKept && code <= kLastKept; }

void CaptureNames(Program& program, ListingPlace& l, LabelJob& job) {
  Platform& pf = program.platform;
  l.ListingColumn = ListingLayout::kStartColumn;
  for (;;) {
    for (int k = 0; k < ListingLayout::kItemWidth; ++k) {
      const int code = pf.ReadCell(l.ListingRow, l.ListingColumn + k, CellPart::kCharacter);
      if (KeptInName(code)) job.NameTable[job.NameCount] += Char(code);
    }
    // The table is full: the rest of the listing would never reach a label anyway.
    if (job.NameCount == LabelJob::kNameTableSize) return;

    l.ListingColumn += l.ListingColumnStep;
    if (l.ListingColumn > ListingLayout::kLastItemColumn) {
      l.ListingColumn = ListingLayout::kStartColumn;
      ++l.ListingRow;
    }
    if (pf.ReadCell(l.ListingRow, l.ListingColumn, CellPart::kCharacter) < kFirstKept) return;

    ++job.NameCount;
    job.NameTable[job.NameCount].clear();
    pf.SetCursor({.row = 25, .column = 25});
    pf.PrintText("Reading File Directory #");
    pf.PrintNumber(job.NameCount);
    pf.Present();
  }
}

}  // namespace kestovar
