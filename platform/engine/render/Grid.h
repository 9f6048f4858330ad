// The cell layout shared by the tile maps below it: cells of `cellSize` with `cellGap` between,
// in the grid object's local x-y plane.
#pragma once

#include "engine/objects/Component.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"

namespace engine {

class Grid : public Component {
 public:
  Vector3 cellSize() const { return cellSize_; }
  void SetCellSize(Vector3 size) { cellSize_ = size; }
  Vector3 cellGap() const { return cellGap_; }
  void SetCellGap(Vector3 gap) { cellGap_ = gap; }

  // The cell's lower-left corner in the local space of whatever the grid lays out.
  Vector3 CellToLocal(Vector3Int cell) const { return CellToLocal(cell, cellSize_, cellGap_); }
  Vector3Int LocalToCell(Vector3 local) const { return LocalToCell(local, cellSize_, cellGap_); }
  // The same rules for any cell size and gap.
  static Vector3 CellToLocal(Vector3Int cell, Vector3 cellSize, Vector3 cellGap);
  static Vector3Int LocalToCell(Vector3 local, Vector3 cellSize, Vector3 cellGap);
  // Through this object's transform.
  Vector3 CellToWorld(Vector3Int cell) const;
  Vector3Int WorldToCell(Vector3 world) const;

 private:
  Vector3 cellSize_{1.0f, 1.0f, 0.0f};
  Vector3 cellGap_;
};

}  // namespace engine
