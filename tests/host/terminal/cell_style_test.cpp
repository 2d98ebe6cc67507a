/*
 * Checks the way from a PC text attribute to the escape sequence that sets it: colour numbers are
 * reordered, the attribute becomes a style that suits the terminal's number of colours, and the
 * style becomes SGR codes.
 */
#include "host/terminal/cell_style.h"

#include <gtest/gtest.h>

namespace kestovar {
namespace {

TEST(CellStyle, RedAndBlueTradePlaces) {
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(AnsiColour(pc), ansi[pc]) << "colour " << pc;
}

TEST(CellStyle, AttributesOnTerminalsOfSixteenAndOfEightColours) {
  struct Case {
    int attribute;
    int colours;
    CellStyle style;
  };
  // 0x1E is colour 14 on 1, which map to 11 and 4. With only 8 colours, 11 becomes 3 with bold.
  const Case cases[] = {
      {0x07, 16, {7, 0, false, false}}, {0x1E, 16, {11, 4, false, false}},   // yellow on blue
      {0x1E, 8, {3, 4, true, false}},   {0x4F, 256, {15, 1, false, false}},  // bright white on red
      {0x4F, 8, {7, 1, true, false}},   {0xCF, 16, {15, 1, false, true}},    // blinking
      {0x81, 8, {4, 0, false, true}},   {0x11, 16, {4, 4, false, false}},    // hidden: blue on blue
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StyleFor(static_cast<std::uint8_t>(c.attribute), c.colours), c.style)
        << "attribute " << c.attribute << " on " << c.colours << " colours";
  }
}

TEST(CellStyle, SgrSetsEverythingFromScratch) {
  EXPECT_EQ(SgrSequence({7, 0, false, false}), "\x1b[0;37;40m");
  // Colours from 8 up use the bright range: 11 gives 90 + 3 = 93.
  EXPECT_EQ(SgrSequence({11, 4, false, false}), "\x1b[0;93;44m");
  EXPECT_EQ(SgrSequence({3, 4, true, true}), "\x1b[0;1;5;33;44m");
}

}  // namespace
}  // namespace kestovar
