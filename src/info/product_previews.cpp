/*
 * Runs the previews menu as an endless loop: draw the menu, wait for an entry, show its page until
 * Esc, and start again. ChooseEntry leaves the loop by throwing ShowMainMenuAfresh, so Esc leaves
 * the previews at the menu but leads only back to the menu from a page. BrowsePreviews takes the
 * book as an argument; ProductPreviews passes the shipped one.
 */
#include "info/product_previews.h"

#include "info/preview_texts.h"
#include "ui/frames.h"
#include "ui/key_readers.h"
#include "ui/prompt.h"
#include "ui/screen_pos.h"

namespace kestovar {
namespace {

constexpr int kFirstEntryRow = 9;
constexpr int kNumberColumn = 33;
constexpr int kTitleColumn = 35;
constexpr int kFirstPageRow = 2;

void PrintLineAt(Platform& pf, int row, int column, const Text& text) {
  pf.SetCursor({.row = row, .column = column});
  pf.PrintText(text, true);
}

void DrawMenu(Program& program, const PreviewBook& book) {
  Platform& pf = program.platform;
  const ColorScheme& c = program.colours;
  pf.SetColours(c.yellow, c.blue);
  pf.ClearScreen();
  PrintLineAt(pf, 6, 30, "R  A  R  O v e v o r ");
  pf.SetColours(c.white);
  PrintLineAt(pf, 7, 32, "Program Previews");
  pf.SetColours(c.yellow);
  DrawSingleFrame(program, 344, 30, 17);
  // Entries take every second row, 9 for the first and 21 for the seventh; an eighth would stand
  // on row 23, just above the prompt.
  for (int entry = 1; entry <= PreviewBook::kEntries; ++entry) {
    pf.SetCursor({.row = kFirstEntryRow + 2 * (entry - 1), .column = kNumberColumn});
    pf.PrintNumber(entry);
  }
  pf.SetColours(c.white);
  for (int entry = 1; entry <= PreviewBook::kEntries; ++entry) {
    PrintLineAt(pf, kFirstEntryRow + 2 * (entry - 1), kTitleColumn, book.titles[entry - 1]);
  }
  pf.SetCursor({.row = 24, .column = 27});
  PrintPrompt(pf, {{"Select by ", c.white},
                   {"Number", c.yellow},
                   {" or ", c.white},
                   {"ESC", c.yellow},
                   {"ape", c.white}});
}

// The entry a key names, or 0.
int EntryNumber(const Text& key) {
  // Keys with a two-character text, such as the arrows, name no entry. One digit is read, so a
  // book can offer at most nine.
  if (key.size() != 1) return 0;
  const int number = key[0] - '0';
  return number >= 1 && number <= PreviewBook::kEntries ? number : 0;
}

// The entry chosen; X or Esc leave the previews.
int ChooseEntry(Program& program) {
  for (;;) {
    const Text key = WaitKey(program);
    if (key == "X" || IsEscape(program.keys)) throw ShowMainMenuAfresh{};
    if (const int entry = EntryNumber(key); entry != 0) return entry;
  }
}

// Returns when the page is left with Esc.
void ShowPage(Program& program, const PreviewPage& page) {
  Platform& pf = program.platform;
  const ColorScheme& c = program.colours;
  pf.SetColours(page.foreground.Of(c), page.background.Of(c));
  pf.ClearScreen();
  // The 22 lines fill rows 2 to 23, clear of the prompt on row 25.
  for (int line = 0; line < PreviewPage::kLines; ++line) {
    PrintAt(pf, kFirstPageRow + line, 1, page.lines[line]);
  }
  do {
    PrintAt(pf, 25, 27, "Press ESCape key to Return");
    // IsEscape judges the key from program.keys, which WaitKey fills, so the returned text is not
    // needed.
    WaitKey(program);
  } while (!IsEscape(program.keys));
}

}  // namespace

void BrowsePreviews(Program& program, const PreviewBook& book) {
  for (;;) {
    DrawMenu(program, book);
    // Choices count from 1, pages from 0.
    ShowPage(program, book.pages[ChooseEntry(program) - 1]);
  }
}

void ProductPreviews(Program& program) { BrowsePreviews(program, ShippedPreviews()); }

}  // namespace kestovar
