/*
 * Checks that the cell updates a ScreenShadow gives are enough to keep a terminal looking like the
 * grid, and that no more are sent than the look requires. A test changes the grid and calls Frame,
 * which asks the shadow for updates, applies them to a model terminal and compares that with the
 * whole grid. The shadow and the model both carry over from one frame to the next, so the order of
 * the frames matters.
 */
#include "host/terminal/screen_shadow.h"

#include <gtest/gtest.h>

#include <array>

#include "host/codepage/cp437.h"

namespace kestovar {
namespace {

constexpr int kColours = 16;

// What a terminal fed with the updates shows, and whether that looks like the grid.
struct Terminal {
  std::array<Appearance, 2000> cells{};

  void Apply(const std::vector<CellUpdate>& updates) {
    // Rows and columns count from 1, so row 3, column 4 lands at 2 * 80 + 3 = 163.
    for (const CellUpdate& u : updates) cells[(u.row - 1) * 80 + (u.column - 1)] = u.shown;
  }
  void ExpectLooksLike(const ScreenGrid& grid) const {
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const Cell& cell = grid.At(row, column);
        const Appearance& shown = cells[(row - 1) * 80 + (column - 1)];
        const CellStyle style = StyleFor(cell.attribute, kColours);
        // Codes 0, 32 and 255 draw nothing, and neither does ink in its own background colour. For
        // such a cell only the background is compared, which leaves the shadow free to pick the
        // foreground.
        const bool blank = LooksBlank(style) || cell.character == 0 || cell.character == 32 ||
                           cell.character == 255;
        if (blank) {
          EXPECT_EQ(shown.glyph, U' ') << row << "," << column;
          EXPECT_EQ(shown.style.background, style.background) << row << "," << column;
        } else {
          EXPECT_EQ(shown, (Appearance{Cp437Glyph(cell.character), style})) << row << "," << column;
        }
      }
    }
  }
};

struct ShadowFixture : ::testing::Test {
  ScreenGrid grid;
  ScreenShadow shadow;
  Terminal terminal;

  std::vector<CellUpdate> Frame() {
    std::vector<CellUpdate> updates = shadow.Update(grid, kColours);
    terminal.Apply(updates);
    terminal.ExpectLooksLike(grid);
    return updates;
  }
};

TEST_F(ShadowFixture, SendsEverythingFirstThenOnlyWhatLooksDifferent) {
  EXPECT_EQ(Frame().size(), 2000u);
  EXPECT_TRUE(Frame().empty());
  grid.At(3, 4) = {'A', 0x1E};
  const std::vector<CellUpdate> updates = Frame();
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0].row, 3);
  EXPECT_EQ(updates[0].column, 4);
  // A different character under the same blank look is not sent.
  grid.At(3, 5) = {'B', 0x77};
  grid.At(3, 6) = {0, 0x07};
  grid.At(3, 7) = {0, 0x07};
  Frame();
  // Code 0 on black becomes black on black: still an empty black cell, so nothing goes out.
  grid.At(3, 6) = {'C', 0x00};
  EXPECT_TRUE(Frame().empty());
  shadow.Invalidate();
  EXPECT_EQ(Frame().size(), 2000u);
}

// The marker's steps along a track of attribute 0x1E on 0x17, as the key readers make them:
// the cell left behind gets its character back, the two cells of the gap are in blue on blue.
TEST_F(ShadowFixture, AWaitingMarkerStepSendsTwoCellsInOneStyle) {
  for (int column = 10; column <= 60; ++column) grid.At(5, column) = {205, 0x1E};
  for (int row = 5; row <= 12; ++row) grid.At(row, 60) = {186, 0x1E};
  for (int row = 6; row <= 12; ++row) {
    for (int column = 10; column < 60; ++column) grid.At(row, column) = {' ', 0x17};
  }
  Frame();
  struct Step {
    int row, column;
  };
  std::vector<Step> path;
  for (int column = 10; column <= 60; ++column) path.push_back({5, column});
  for (int row = 6; row <= 12; ++row) path.push_back({row, 60});
  const ScreenGrid original = grid;
  grid.At(path[1].row, path[1].column).attribute = 0x11;
  grid.At(path[0].row, path[0].column).attribute = 0x11;
  Frame();
  for (std::size_t k = 2; k < path.size(); ++k) {
    const Step previous = path[k - 2], current = path[k - 1], next = path[k];
    // Only this write and the next change the look, since the current cell is in the gap already.
    // The restored cell needs yellow on blue, and the new blank can be shown in that same style
    // because its background is blue too.
    grid.At(previous.row, previous.column) = original.At(previous.row, previous.column);
    grid.At(next.row, next.column) = {' ', 0x11};
    grid.At(current.row, current.column).attribute = 0x11;
    const std::vector<CellUpdate> updates = Frame();
    ASSERT_EQ(updates.size(), 2u) << "step " << k;
    EXPECT_EQ(updates[0].shown.style, updates[1].shown.style) << "step " << k;
  }
}

TEST_F(ShadowFixture, ABlankWithNoNeighbourOfItsBackgroundKeepsItsOwnColours) {
  Frame();
  grid.At(10, 10) = {'X', 0x44};
  const std::vector<CellUpdate> updates = Frame();
  ASSERT_EQ(updates.size(), 1u);
  // Red on red is 4 and 4 in the attribute 0x44, but 1 and 1 in the terminal's colour order.
  EXPECT_EQ(updates[0].shown, (Appearance{U' ', {1, 1, false, false}}));
}

}  // namespace
}  // namespace kestovar
