/*
 * Supplies the fixed text of a credits screen as 19 records, each with a row, a column, two
 * colours taken from ColorScheme and the text to show. The block letters and the notice are byte
 * strings whose widths are checked while compiling, because the boxes and panels line up only if
 * those widths hold. CreditsRecords builds the table on its first call and hands out the same one
 * afterwards.
 */
#include "info/credits_records.h"

#include <string_view>

#include "ui/glyphs.h"

namespace kestovar {
namespace {

using C = ColorScheme;

// The program's name in block letters:
//   ║╔╝ ╔═ ╔═ ═╦═ ╔═╗ ║  ║ ╔═╗ ╔═╗
//   ╠╣  ╠═ ╚╗  ║  ║ ║ ╚╗╔╝ ╠═╣ ╠╦╝
//   ║╚╗ ╚═ ═╝  ║  ╚═╝  ╚╝  ║ ║ ║╚═
// clang-format off
constexpr std::string_view kNameRows[] = {
    "\xBA\xC9\xBC \xC9\xCD \xC9\xCD \xCD\xCB\xCD " "\xC9\xCD\xBB \xBA  \xBA \xC9\xCD\xBB \xC9\xCD\xBB",
    "\xCC\xB9  \xCC\xCD \xC8\xBB  \xBA  "            "\xBA \xBA \xC8\xBB\xC9\xBC \xCC\xCD\xB9 \xCC\xCB\xBC",
    "\xBA\xC8\xBB \xC8\xCD \xCD\xBC  \xBA  "         "\xC8\xCD\xBC  \xC8\xBC  \xBA \xBA \xBA\xC8\xCD",
};
// clang-format on

constexpr std::string_view kCopyNotice =
    " Copy it, share it, give it away - but please never sell it ";

// The maker's name in block letters, its telephone and its address:
//     ╔═╗ ╔═╗ ╔═╗  ╔═╗ ║  ║ ╔═ ║  ║ ╔═╗ ╔═╗
//     ╠╦╝ ╠═╣ ╠╦╝  ║ ║ ╚╗╔╝ ╠═ ╚╗╔╝ ║ ║ ╠╦╝
//     ║╚═ ║ ║ ║╚═  ╚═╝  ╚╝  ╚═  ╚╝  ╚═╝ ║╚═
// clang-format off
constexpr std::string_view kMakerRows[] = {
    "                                         ",
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): each row is split where its words meet
    "  \xC9\xCD\xBB \xC9\xCD\xBB \xC9\xCD\xBB  " "\xC9\xCD\xBB \xBA  \xBA \xC9\xCD \xBA  \xBA \xC9\xCD\xBB \xC9\xCD\xBB  ",
    "  \xCC\xCB\xBC \xCC\xCD\xB9 \xCC\xCB\xBC  " "\xBA \xBA \xC8\xBB\xC9\xBC \xCC\xCD \xC8\xBB\xC9\xBC \xBA \xBA \xCC\xCB\xBC  ",
    "  \xBA\xC8\xCD \xBA \xBA \xBA\xC8\xCD  "    "\xC8\xCD\xBC  \xC8\xBC  \xC8\xCD  \xC8\xBC  \xC8\xCD\xBC \xBA\xC8\xCD  ",
    "         Telephone (555) 555-0142        ",
    "  14 Makebelieve Row, Fableton, ZZ 00000 ",
};
// clang-format on

constexpr bool AllOfSize(const auto& rows, std::size_t size) {
  for (std::string_view row : rows) {
    // The size is in bytes, which equals screen columns here because each glyph takes one byte.
    if (row.size() != size) return false;
  }
  return true;
}
// A comma lost between two rows would join them into one of 60 bytes and fail this check.
static_assert(AllOfSize(kNameRows, 30));
// This has to equal the width given to BoxRow for the frame around the notice, or the right-hand
// bar would miss the corners.
static_assert(kCopyNotice.size() == 60);
static_assert(AllOfSize(kMakerRows, 41));

// The width covers only the middle part; the two ends add a column each. A width of 60 gives a row
// of 62, so a box starting at column 10 ends at column 71.
Text BoxRow(int left, int middle, int right, int width) {
  return Glyph(left) + Glyph(middle, width) + Glyph(right);
}

// The texts from row 4 to row 7 are all 30 columns wide and start at column 26, which makes their
// black background one even panel. The key prompt is 15 columns between its bars, matching the
// width of its box; no compile-time check covers it or the label line in row 7, so edits there
// must keep the length by hand.
std::array<CreditsRecord, 19> BuildRecords() {
  const Text bar = Glyph(179);
  return {{
      {2, 11, &C::white, &C::blue, "Your Complimentary Copy of ...."},
      {4, 26, &C::yellow, &C::black, Text(kNameRows[0])},
      {5, 26, &C::yellow, &C::black, Text(kNameRows[1])},
      {6, 26, &C::yellow, &C::black, Text(kNameRows[2])},
      {7, 26, &C::white, &C::black, "      (Directory Labels)      "},
      {9, 34, &C::white, &C::blue, "for MS-DOS systems & most DM printers"},
      {10, 10, &C::lightRed, &C::blue, BoxRow(218, 196, 191, 60)},
      {11, 10, &C::lightRed, &C::blue, bar + Text(kCopyNotice) + bar},
      {12, 10, &C::lightRed, &C::blue, BoxRow(192, 196, 217, 60)},
      {14, 20, &C::lightGreen, &C::blue, "Ask about our other programs and products"},
      {15, 20, &C::brightWhite, &C::blue, Text(kMakerRows[0])},
      {16, 20, &C::brightWhite, &C::blue, Text(kMakerRows[1])},
      {17, 20, &C::brightWhite, &C::blue, Text(kMakerRows[2])},
      {18, 20, &C::brightWhite, &C::blue, Text(kMakerRows[3])},
      {19, 20, &C::brightWhite, &C::blue, Text(kMakerRows[4])},
      {20, 20, &C::brightWhite, &C::blue, Text(kMakerRows[5])},
      {23, 32, &C::yellow, &C::blue, BoxRow(218, 196, 191, 15)},
      {24, 32, &C::yellow, &C::blue, bar + " Press any key " + bar},
      {25, 32, &C::yellow, &C::blue, BoxRow(192, 196, 217, 15)},
  }};
}

}  // namespace

const std::array<CreditsRecord, 19>& CreditsRecords() {
  // Initialised once, even if several threads call at the same time; the reference stays valid
  // until static objects are destroyed at exit.
  static const std::array<CreditsRecord, 19> records = BuildRecords();
  return records;
}

}  // namespace kestovar
