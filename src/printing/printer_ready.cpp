/*
 * Holds up a print until the printer's status matches the expected flag, then sends the type's
 * start codes. The printer channel must already be open, because the start codes are written to it
 * and giving up closes it. During the wait a piece of row 25 is saved, overwritten by the message
 * and finally put back.
 */
#include "printing/printer_ready.h"

#include "printing/label_lines.h"
#include "ui/program.h"

namespace kestovar {
namespace {

constexpr int kMessageRow = 25;
constexpr int kMessageColumn = 25;
constexpr int kSavedLength = 31;
constexpr int kMessageLength = 30;

// A port that is not fitted reads FFh, so the one fitted port decides.
int ReadPrinterStatus(Platform& platform) {
  return platform.ReadPort(0x379) & platform.ReadPort(0x3BD) & platform.ReadPort(0x279);
}

struct SavedRowPiece {
  Text text;
  int foreground;
  int background;
};

SavedRowPiece SaveRowPiece(Platform& pf) {
  SavedRowPiece saved;
  for (int column = kMessageColumn; column < kMessageColumn + kSavedLength; ++column) {
    saved.text += Char(pf.ReadCell(kMessageRow, column, CellPart::kCharacter));
  }
  // The colours of the first cell stand for the whole piece: attribute 30 splits into foreground
  // 14 and background 1.
  const int attribute = pf.ReadCell(kMessageRow, kMessageColumn, CellPart::kAttribute);
  saved.foreground = attribute % 16;
  saved.background = attribute / 16;
  return saved;
}

void RestoreRowPiece(Platform& pf, const SavedRowPiece& saved) {
  pf.SetCursor({.row = kMessageRow, .column = kMessageColumn});
  pf.SetColours(saved.foreground, saved.background);
  pf.PrintText(saved.text);
}

bool GivesUp(const Text& key) { return key == "\x1b" || key == "X" || key == "x"; }

void WaitUntilReady(Platform& pf, PrinterSettings& s) {
  const SavedRowPiece saved = SaveRowPiece(pf);
  for (;;) {
    pf.SetCursor({.row = kMessageRow, .column = kMessageColumn});
    pf.PrintText(" Printer Not Ready. Flag=");
    // This shows the status of the previous read. If the new one below matches, the loop ends with
    // the message still up, and RestoreRowPiece overwrites it.
    pf.PrintNumber(s.PrinterStatus);
    s.PrinterStatus = ReadPrinterStatus(pf);
    if (s.PrinterStatus == s.ReadyFlagValue) break;
    // Read straight from the keyboard: other keys are dropped, F1 included.
    if (GivesUp(pf.PollKey())) {
      // The throw skips the caller's own closing of the channel, so it is closed here.
      pf.CloseFile(kFileChannel);
      throw RestartCycle{};
    }
    pf.SetCursor({.row = kMessageRow, .column = kMessageColumn});
    pf.PrintBlanks(kMessageLength);
    // The message flickers: its blank phase has a frame of its own.
    pf.Present();
  }
  RestoreRowPiece(pf, saved);
}

}  // namespace

void CheckPrinterReady(Platform& pf, PrinterSettings& s) {
  s.PrinterStatus = ReadPrinterStatus(pf);
  // The status has been stored by now even if a flag of 0 turns the check off.
  if (s.ReadyFlagValue == 0) return;
  if (s.PrinterStatus != s.ReadyFlagValue) WaitUntilReady(pf, s);
  pf.WriteText(kFileChannel, s.codes.TypeInit1);
  pf.WriteText(kFileChannel, s.codes.TypeInit2);
}

}  // namespace kestovar
