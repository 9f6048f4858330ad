// A tile map: tiles by cell, one colour over all of them, laid out by the Grid on this object
// or the nearest one above it (unit cells when there is none).
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/math/BoundsInt.h"
#include "engine/math/Color.h"
#include "engine/objects/Component.h"
#include "engine/render/TileRef.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"

namespace engine {

class Grid;

class Tilemap : public Component {
 public:
  // Nothing for an empty cell.
  std::optional<TileRef> GetTile(Vector3Int cell) const;
  bool HasTile(Vector3Int cell) const;
  // Nothing empties the cell.
  void SetTile(Vector3Int cell, std::optional<TileRef> tile);
  void ClearAllTiles() { tiles_.clear(); }
  int tileCount() const { return static_cast<int>(tiles_.size()); }
  // The smallest box holding every tile; empty (size 0) without tiles.
  BoundsInt cellBounds() const;

  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }

  Grid* layoutGrid() const;
  // The cell's lower-left corner, and its centre, in world space.
  Vector3 CellToWorld(Vector3Int cell) const;
  Vector3 GetCellCenterWorld(Vector3Int cell) const;
  Vector3Int WorldToCell(Vector3 world) const;

 private:
  Vector3 CellSize() const;
  Vector3 CellGap() const;

  std::map<Vector3Int, TileRef> tiles_;
  Color color_ = Color::white();
};

}  // namespace engine
