/*
 * Checks the code page tables in both directions, from code to glyph and back, and that characters
 * without a cell code are refused.
 */
#include "host/codepage/cp437.h"

#include <gtest/gtest.h>

namespace kestovar {
namespace {

TEST(Cp437, CodesShowTheDisplaysGlyphs) {
  const std::vector<std::pair<int, char32_t>> glyphs = {
      {0, U' '},   {1, U'☺'},   {3, U'♥'},        {13, U'♪'},  {24, U'↑'},  {25, U'↓'},
      {26, U'→'},  {27, U'←'},  {32, U' '},       {65, U'A'},  {126, U'~'}, {127, U'⌂'},
      {128, U'Ç'}, {176, U'░'}, {179, U'│'},      {186, U'║'}, {187, U'╗'}, {188, U'╝'},
      {196, U'─'}, {200, U'╚'}, {201, U'╔'},      {205, U'═'}, {219, U'█'}, {225, U'ß'},
      {227, U'π'}, {254, U'■'}, {255, U'\u00A0'},
  };
  for (const auto& [code, glyph] : glyphs) {
    EXPECT_EQ(Cp437Glyph(code), glyph) << "code " << code;
  }
}

// Codes 0 and 32 both show a blank, and the blank converts back to 32, so the loop starts at 1.
// Code 255 has its own no-break space and does survive.
TEST(Cp437, EveryCodeButZeroComesBackFromItsGlyph) {
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(Cp437Code(Cp437Glyph(code)), code) << "code " << code;
  }
}

// U+0007 has no code although code 7 has a glyph: codes are found by what they show, not by equal
// numbers.
TEST(Cp437, CharactersOutsideTheCodePageAndControlsHaveNoCode) {
  for (char32_t character : {U'€', U'\u00C0', U'\u2603', char32_t{0x1F600}, char32_t{0},
                             char32_t{7}, char32_t{27}, char32_t{127}, char32_t{0x85}}) {
    EXPECT_EQ(Cp437Code(character), std::nullopt) << static_cast<unsigned>(character);
  }
  EXPECT_EQ(Cp437Code(U'é'), 130);
  EXPECT_EQ(Cp437Code(U' '), 32);
}

}  // namespace
}  // namespace kestovar
