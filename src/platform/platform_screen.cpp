/*
 * Keeps the text screen as a grid, which the console is handed when it is polled for a key or
 * asked to present. Text and numbers pass through FitText, which may end the line first, and then
 * WriteCodes, which feeds the grid one code at a time and lets it sound the beep. Arguments out of
 * range reach Fail before anything is changed.
 */
#include <string>

#include "platform/platform.h"

namespace kestovar {
namespace {

// An omitted argument passes, since it changes nothing.
bool InRange(std::optional<int> value, int low, int high) {
  return !value || (*value >= low && *value <= high);
}

}  // namespace

Platform::Platform(HostServices host) : host_(host) {}

void Platform::SetTextMode() {
  // The terminal is always an 80 x 25 colour text display: the mode never has to change.
}

void Platform::HideKeyLegend() { keyLegend_ = false; }

void Platform::SetFunctionKeyText(int key, const Text& text) {
  if (key < 1 || key > 10) Fail(kIllegalFunctionCall, "SetFunctionKeyText");
  functionKeys_[key - 1] = text.substr(0, 15);
}

void Platform::ClearScreen() { grid_.Clear(); }

void Platform::SetCursor(const CursorArgs& args) {
  if (!InRange(args.row, 1, ScreenGrid::kRows) || !InRange(args.column, 1, ScreenGrid::kColumns) ||
      !InRange(args.start, 0, 31) || !InRange(args.end, 0, 31)) {
    Fail(kIllegalFunctionCall, "SetCursor");
  }
  Cursor& cursor = grid_.cursor;
  if (args.row) cursor.row = *args.row;
  if (args.column) cursor.column = *args.column;
  if (args.visible) cursor.visible = *args.visible != 0;
  // A start without an end sets both, so start 7 alone gives 7 and 7; an end alone leaves the
  // start as it is.
  if (args.start) {
    cursor.start = *args.start;
    cursor.end = args.end.value_or(*args.start);
  } else if (args.end) {
    cursor.end = *args.end;
  }
}

void Platform::SetColours(std::optional<int> foreground, std::optional<int> background) {
  if (!InRange(foreground, 0, 31) || !InRange(background, 0, 15)) {
    Fail(kIllegalFunctionCall, "SetColours");
  }
  if (foreground) grid_.foreground = *foreground;
  if (background) grid_.background = *background;
}

void Platform::WriteCodes(std::string_view text) {
  const auto beep = [this] { Beep(); };
  for (char c : text) grid_.WriteCode(Code(c), beep);
}

void Platform::FitText(std::size_t length) {
  const int column = grid_.cursor.column;
  // From column 70, 11 characters end at column 80 and stay on the row; 12 would end at 81, so the
  // line ends first. At column 1 a new line would gain nothing.
  if (column != 1 && column + static_cast<int>(length) - 1 > ScreenGrid::kColumns) {
    grid_.LineEnd();
  }
}

void Platform::PrintText(std::string_view text, bool lineEnd) {
  FitText(text.size());
  WriteCodes(text);
  if (lineEnd) grid_.LineEnd();
}

void Platform::PrintNumber(int number) {
  const std::string digits = std::to_string(number < 0 ? -static_cast<long>(number) : number);
  // The sign place is kept for positive numbers too: 5 becomes " 5 " and -5 becomes "-5 ".
  const std::string form = (number < 0 ? "-" : " ") + digits + " ";
  FitText(form.size());
  WriteCodes(form);
}

void Platform::PrintBlanks(int count) {
  if (count < 0) return;
  // The count wraps at the row width: 85 prints 5 blanks and 80 prints none.
  WriteCodes(std::string(count % ScreenGrid::kColumns, ' '));
}

int Platform::ReadCell(int row, int column, CellPart what) {
  if (row < 1 || row > ScreenGrid::kRows || column < 1 || column > ScreenGrid::kColumns) {
    Fail(kIllegalFunctionCall, "ReadCell");
  }
  const Cell& cell = grid_.At(row, column);
  return what == CellPart::kCharacter ? cell.character : cell.attribute;
}

Text Platform::PollKey(KeyRead read) {
  const PasteFilter::Outcome taken = paste_.Take(host_.console.PollKey(grid_), read);
  if (taken.beep) Beep();
  return taken.key;
}

void Platform::Beep() { host_.console.Beep(); }

void Platform::Present() { host_.console.Present(grid_, Presentation::kWhenDue); }

void Platform::PresentBeforeWait() { host_.console.Present(grid_, Presentation::kBeforeWaiting); }

}  // namespace kestovar
