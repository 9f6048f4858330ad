// Grid layouts: cells filled from a corner along an axis, with fixed or fitted column counts.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "platform/engine/UiTestScene.h"

namespace engine_test {
namespace {

using engine::GridLayoutGroup;
using engine::RectTransform;
using engine::Vector2;

// Checks where a grid layout puts its cells and what size it asks for. A test sets up the layout
// on a grid 200 wide and 300 high, adds cells and only then forces a rebuild, after which the
// positions can be read. Positions are measured from the grid's top left corner, so the expected
// numbers read like rows and columns.
class GridLayoutGroupTest : public UiTest {
 protected:
  engine::Canvas& canvas = MakeCanvas("Canvas");
  RectTransform& grid = MakeRect("Grid", canvas.transform(), {0, 0}, {200, 300});
  GridLayoutGroup& layout = grid.gameObject().AddComponent<GridLayoutGroup>();
  std::vector<RectTransform*> cells;

  void AddCells(int count) {
    for (int i = 0; i < count; ++i) cells.push_back(&MakeRect("Cell", grid, {0, 0}, {1, 1}));
  }
  // Corner 1 is the top left one. World y grows upwards, so the subtraction is turned round to
  // make distances down the grid positive.
  Vector2 FromTopLeft(int index) const {
    const auto corner = cells[static_cast<std::size_t>(index)]->GetWorldCorners()[1];
    const auto origin = grid.GetWorldCorners()[1];
    return {corner.x - origin.x, origin.y - corner.y};
  }
  void Layout() { engine::LayoutRebuilder::ForceRebuildLayoutImmediate(grid); }
};

TEST_F(GridLayoutGroupTest, FixedColumnsFillRowByRow) {
  layout.SetCellSize({50, 40});
  layout.SetSpacing({10, 5});
  layout.SetPadding({5, 0, 5, 0});
  layout.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  layout.SetConstraintCount(3);
  AddCells(7);
  Layout();
  for (int i = 0; i < 7; ++i) {
    // A column step is 50 + 10 = 60 and a row step 40 + 5 = 45. Cell 4 is in column 1 of row 1, at
    // (65, 50).
    EXPECT_EQ(FromTopLeft(i), Vector2(5.0f + 60.0f * static_cast<float>(i % 3),
                                      5.0f + 45.0f * static_cast<float>(i / 3)))
        << i;
  }
  EXPECT_EQ(cells[0]->rect().size(), Vector2(50, 40));
  // Three steps count one gap too many, so the last is taken off: 5 + 180 - 10 = 175.
  EXPECT_FLOAT_EQ(layout.preferredWidth(), 5 + 3 * 60 - 10);
  EXPECT_FLOAT_EQ(layout.preferredHeight(), 5 + 3 * 45 - 5);
}

// Three columns need 3 * 50 + 2 * 10 = 170 of the 200 available and four would need 230, so the
// fourth cell starts the second row. Seven cells then make three rows.
TEST_F(GridLayoutGroupTest, FlexibleGridFitsAsManyColumnsAsTheWidthHolds) {
  layout.SetCellSize({50, 40});
  layout.SetSpacing({10, 10});
  AddCells(7);
  Layout();
  EXPECT_EQ(FromTopLeft(2), Vector2(120, 0));
  EXPECT_EQ(FromTopLeft(3), Vector2(0, 50));
  EXPECT_FLOAT_EQ(layout.preferredHeight(), 3 * 50 - 10);
}

TEST_F(GridLayoutGroupTest, StartCornerAndAxisDecideTheFillingOrder) {
  layout.SetCellSize({50, 40});
  layout.SetConstraint(GridLayoutGroup::Constraint::FixedRowCount);
  layout.SetConstraintCount(2);
  layout.SetStartAxis(GridLayoutGroup::StartAxis::Vertical);
  layout.SetStartCorner(GridLayoutGroup::Corner::UpperRight);
  AddCells(3);
  Layout();
  // Two columns of two rows, filled down first, from the right; the block sits at the left.
  EXPECT_EQ(FromTopLeft(0), Vector2(50, 0));
  EXPECT_EQ(FromTopLeft(1), Vector2(50, 40));
  EXPECT_EQ(FromTopLeft(2), Vector2(0, 0));
}

TEST_F(GridLayoutGroupTest, ConstraintCountIsAtLeastOne) {
  layout.SetConstraintCount(0);
  EXPECT_EQ(layout.constraintCount(), 1);
}

}  // namespace
}  // namespace engine_test
