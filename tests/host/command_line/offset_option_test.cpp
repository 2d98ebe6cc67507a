/*
 * Feeds option values to the offset parser, which stores the result in inches and returns an empty
 * string on success or the complaint otherwise.
 */
#include "host/command_line/offset_option.h"

#include <gtest/gtest.h>

namespace kestovar {
namespace {

// Bare numbers are millimetres and are divided by 25.4, so 2.54 becomes 0.1. The limit itself is
// allowed: 25.4 gives exactly 1.
TEST(OffsetOption, TakesMillimetresOrInches) {
  const struct {
    const char* value;
    double x, y;  // inches
  } cases[] = {
      {"0,0", 0, 0},
      {"2.54,-1.27", 0.1, -0.05},
      {"+25.4,-25.4", 1, -1},
      {"1.5mm,0", 1.5 / 25.4, 0},
      {"0.04in,-0.02in", 0.04, -0.02},
      {"0,0.05in", 0, 0.05},  // nought needs no unit
      {"1mm,0.01in", 1 / 25.4, 0.01},
      {".5,-.5", 0.5 / 25.4, -0.5 / 25.4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    drawing::SheetOffset offset;
    EXPECT_EQ(TakeOffsetOption(c.value, offset), "");
    EXPECT_NEAR(offset.x, c.x, 1e-12);
    EXPECT_NEAR(offset.y, c.y, 1e-12);
  }
}

// A nonzero bare number beside one in inches is refused as ambiguous, while 0 beside inches passes
// above. Exponents, hexadecimal and blanks are refused too.
TEST(OffsetOption, RefusesWhatIsNoOffsetAndKeepsTheOldOne) {
  const std::string form = ": expected X,Y in millimetres, or in inches as 0.05in,0in";
  const struct {
    const char* value;
    std::string error;
  } cases[] = {
      {"", form},
      {"2", form},
      {"2,", form},
      {",2", form},
      {"1,2,3", form},
      {"1;2", form},
      {"a,b", form},
      {"1 ,2", form},
      {"1cm,0", form},
      {"1,2inch", form},
      {"in,0", form},
      {"1e1,0", form},
      {"nan,0", form},
      {"inf,0", form},
      {"+-1,0", form},
      {"0x1,0", form},
      {"25.5,0", ": at most 25.4 mm (1in) either way"},
      {"0,-1.01in", ": at most 25.4 mm (1in) either way"},
      {"0.04,0.02in", ": give both numbers a unit (mm or in) when one is in inches"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // Starts from values other than zero, so that a half-stored or reset offset would show after
    // the refusal.
    drawing::SheetOffset offset{0.5, 0.25};
    EXPECT_EQ(TakeOffsetOption(c.value, offset),
              "--offset '" + std::string(c.value) + "'" + c.error);
    EXPECT_EQ(offset, (drawing::SheetOffset{0.5, 0.25}));
  }
}

}  // namespace
}  // namespace kestovar
