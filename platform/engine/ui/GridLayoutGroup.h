// Children in a grid of equal cells, filled row by row (or column by column) from a corner,
// with a fixed number of columns or rows or as many as fit.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  // The axis filled first.
  enum class StartAxis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 cellSize() const { return cellSize_; }
  void SetCellSize(Vector2 size) { cellSize_ = size; }
  Vector2 spacing() const { return spacing_; }
  void SetSpacing(Vector2 spacing) { spacing_ = spacing; }
  Corner startCorner() const { return startCorner_; }
  void SetStartCorner(Corner corner) { startCorner_ = corner; }
  StartAxis startAxis() const { return startAxis_; }
  void SetStartAxis(StartAxis axis) { startAxis_ = axis; }
  Constraint constraint() const { return constraint_; }
  void SetConstraint(Constraint constraint) { constraint_ = constraint; }
  // Columns or rows of a fixed constraint; at least 1.
  int constraintCount() const { return constraintCount_; }
  void SetConstraintCount(int count) { constraintCount_ = count < 1 ? 1 : count; }

  void SetLayoutHorizontal() override { SetCells(Axis::Horizontal); }
  void SetLayoutVertical() override { SetCells(Axis::Vertical); }

 protected:
  AxisTotals Totals(Axis axis) const override;

 private:
  // Columns that fit the rectangle's current width (at least 1).
  int ColumnsThatFit() const;
  int RowsThatFit() const;
  void SetCells(Axis axis);

  Vector2 cellSize_{100.0f, 100.0f};
  Vector2 spacing_;
  Corner startCorner_ = Corner::UpperLeft;
  StartAxis startAxis_ = StartAxis::Horizontal;
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

}  // namespace engine
