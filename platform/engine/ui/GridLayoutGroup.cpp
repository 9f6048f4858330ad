// Grid sizes from the cell count, and the cell of each child.
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Lays children out in equal cells, one axis at a time. Totals reports the size the grid asks for
// on an axis, and SetCells works out columns and rows again to place the children on it. In the
// flexible mode the cell counts come from the rectangle's current size, so the width must be
// settled before the vertical totals are taken. CeilDiv counts the lines needed: 7 children in 3
// columns take 3 rows.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }

}  // namespace

int GridLayoutGroup::ColumnsThatFit() const {
  const RectTransform* rect = rectTransform();
  const float width = rect != nullptr ? rect->rect().width : 0.0f;
  const float pitch = cellSize_.x + spacing_.x;
  if (pitch <= 0.0f) return 1;
  // The last cell has no gap after it, so one spacing is added before dividing: width 320 without
  // padding, cells of 100 and spacing 10 give 330 / 110 = 3 columns. The 0.001 keeps a rounding
  // error from losing a cell that fits exactly.
  return std::max(
      1,
      static_cast<int>(std::floor((width - padding().horizontal() + spacing_.x + 0.001f) / pitch)));
}

int GridLayoutGroup::RowsThatFit() const {
  const RectTransform* rect = rectTransform();
  const float height = rect != nullptr ? rect->rect().height : 0.0f;
  const float pitch = cellSize_.y + spacing_.y;
  if (pitch <= 0.0f) return 1;
  return std::max(
      1,
      static_cast<int>(std::floor((height - padding().vertical() + spacing_.y + 0.001f) / pitch)));
}

LayoutGroup::AxisTotals GridLayoutGroup::Totals(Axis axis) const {
  const int count = static_cast<int>(rectChildren().size());
  int minCells = 1;
  int preferredCells = 1;
  if (axis == Axis::Horizontal) {
    if (constraint_ == Constraint::FixedColumnCount) {
      minCells = preferredCells = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
      minCells = preferredCells = CeilDiv(count, constraintCount_);
    } else {
      // Prefers a roughly square grid, 4 columns for 10 children, while the minimum stays at one
      // column.
      preferredCells = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
  } else {
    if (constraint_ == Constraint::FixedColumnCount) {
      minCells = CeilDiv(count, constraintCount_);
    } else if (constraint_ == Constraint::FixedRowCount) {
      minCells = constraintCount_;
    } else {
      minCells = CeilDiv(count, ColumnsThatFit());
    }
    preferredCells = minCells;
  }
  const float cell = AxisValue(cellSize_, axis);
  const float gap = AxisValue(spacing_, axis);
  const float pad = PaddingAlong(axis);
  // Takes off the gap after the last cell: 3 cells of 100 with gap 10 make 320 plus padding.
  auto extent = [&](int cells) { return pad + (cell + gap) * static_cast<float>(cells) - gap; };
  return {extent(minCells), std::max(extent(minCells), extent(preferredCells)), 0.0f};
}

void GridLayoutGroup::SetCells(Axis axis) {
  const auto children = rectChildren();
  const int count = static_cast<int>(children.size());
  if (count == 0 || rectTransform() == nullptr) return;
  int columns = 1;
  int rows = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    columns = constraintCount_;
    rows = CeilDiv(count, columns);
  } else if (constraint_ == Constraint::FixedRowCount) {
    rows = constraintCount_;
    columns = CeilDiv(count, rows);
  } else {
    columns = ColumnsThatFit();
    rows = RowsThatFit();
  }
  int perLine = 0;
  int usedColumns = 0;
  int usedRows = 0;
  if (startAxis_ == StartAxis::Horizontal) {
    perLine = columns;
    // Only occupied cells count for alignment: 2 children with 3 columns use 2, so the block is
    // aligned by the width it really fills.
    usedColumns = std::clamp(columns, 1, count);
    usedRows = std::clamp(rows, 1, CeilDiv(count, perLine));
  } else {
    perLine = rows;
    usedRows = std::clamp(rows, 1, count);
    usedColumns = std::clamp(columns, 1, CeilDiv(count, perLine));
  }
  const int used = axis == Axis::Horizontal ? usedColumns : usedRows;
  const float cell = AxisValue(cellSize_, axis);
  const float gap = AxisValue(spacing_, axis);
  const float start =
      StartOffset(axis, cell * static_cast<float>(used) + gap * static_cast<float>(used - 1));
  // Relies on the order of the Corner values: odd ones are on the right, and those from 2 up are
  // at the bottom.
  const int corner = static_cast<int>(startCorner_);
  for (int i = 0; i < count; ++i) {
    int column = startAxis_ == StartAxis::Horizontal ? i % perLine : i / perLine;
    int row = startAxis_ == StartAxis::Horizontal ? i / perLine : i % perLine;
    // Mirrors within the used columns: with 3 in use, column 0 becomes 2.
    if (corner % 2 == 1) column = usedColumns - 1 - column;
    if (corner / 2 == 1) row = usedRows - 1 - row;
    const int index = axis == Axis::Horizontal ? column : row;
    SetChildAlongAxis(*children[static_cast<std::size_t>(i)], axis,
                      start + (cell + gap) * static_cast<float>(index), cell);
  }
}

}  // namespace engine
