// Cell to position and back.
#include "engine/render/Grid.h"

#include <cmath>

#include "engine/objects/Transform.h"

namespace engine {
namespace {

int CellOf(float v, float size, float gap) {
  const float pitch = size + gap;
  return pitch > 0.0f ? static_cast<int>(std::floor(v / pitch)) : 0;
}

}  // namespace

Vector3 Grid::CellToLocal(Vector3Int cell, Vector3 size, Vector3 gap) {
  return {cell.x * (size.x + gap.x), cell.y * (size.y + gap.y), cell.z * (size.z + gap.z)};
}

Vector3Int Grid::LocalToCell(Vector3 local, Vector3 size, Vector3 gap) {
  // A flat grid (cell depth 0) puts every z on layer 0.
  return {CellOf(local.x, size.x, gap.x), CellOf(local.y, size.y, gap.y),
          CellOf(local.z, size.z, gap.z)};
}

Vector3 Grid::CellToWorld(Vector3Int cell) const {
  return transform().TransformPoint(CellToLocal(cell));
}

Vector3Int Grid::WorldToCell(Vector3 world) const {
  return LocalToCell(transform().InverseTransformPoint(world));
}

}  // namespace engine
