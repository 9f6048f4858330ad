// Tiles by cell and the cell layout through the tile map's own transform.
#include "engine/render/Tilemap.h"

#include <algorithm>

#include "engine/objects/GameObject.h"
#include "engine/render/Grid.h"

namespace engine {

// Stores tiles sparsely: an empty cell has no map entry, so an entry's presence is what marks a
// tile. Conversions between cells and world look up the nearest Grid on each call for size and
// gap, then go through the tile map's own transform, not the Grid's.
std::optional<TileRef> Tilemap::GetTile(Vector3Int cell) const {
  const auto it = tiles_.find(cell);
  if (it == tiles_.end()) return std::nullopt;
  return it->second;
}

bool Tilemap::HasTile(Vector3Int cell) const { return tiles_.contains(cell); }

void Tilemap::SetTile(Vector3Int cell, std::optional<TileRef> tile) {
  if (tile) {
    tiles_.insert_or_assign(cell, std::move(*tile));
  } else {
    tiles_.erase(cell);
  }
}

BoundsInt Tilemap::cellBounds() const {
  if (tiles_.empty()) return {};
  Vector3Int lo = tiles_.begin()->first;
  Vector3Int hi = lo;
  for (const auto& [cell, tile] : tiles_) {
    lo = {std::min(lo.x, cell.x), std::min(lo.y, cell.y), std::min(lo.z, cell.z)};
    hi = {std::max(hi.x, cell.x), std::max(hi.y, cell.y), std::max(hi.z, cell.z)};
  }
  // The highest cell is inclusive, so each axis gains one: tiles at x 2 to 4 give a size of 3, and
  // a single tile gives 1.
  return {lo, hi - lo + Vector3Int{1, 1, 1}};
}

Grid* Tilemap::layoutGrid() const {
  // The walk starts at this object, so a Grid here wins over one on a parent.
  for (Transform* t = &transform(); t != nullptr; t = t->parent()) {
    if (Grid* g = t->gameObject().GetComponent<Grid>()) return g;
  }
  return nullptr;
}

Vector3 Tilemap::CellSize() const {
  const Grid* g = layoutGrid();
  return g != nullptr ? g->cellSize() : Vector3{1, 1, 0};
}

Vector3 Tilemap::CellGap() const {
  const Grid* g = layoutGrid();
  return g != nullptr ? g->cellGap() : Vector3::zero();
}

Vector3 Tilemap::CellToWorld(Vector3Int cell) const {
  return transform().TransformPoint(Grid::CellToLocal(cell, CellSize(), CellGap()));
}

Vector3 Tilemap::GetCellCenterWorld(Vector3Int cell) const {
  // Half a cell is added in local space, so the transform's rotation and scale apply to the offset
  // too.
  return transform().TransformPoint(Grid::CellToLocal(cell, CellSize(), CellGap()) +
                                    CellSize() * 0.5f);
}

Vector3Int Tilemap::WorldToCell(Vector3 world) const {
  return Grid::LocalToCell(transform().InverseTransformPoint(world), CellSize(), CellGap());
}

}  // namespace engine
