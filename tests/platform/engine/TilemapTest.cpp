// Tilemap: tiles by cell, bounds, and cell positions through the grid and transforms.
#include "engine/render/Tilemap.h"

#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/render/Grid.h"
#include "support/EngineFixture.h"

namespace {

using engine::TileRef;
using engine::Vector3;
using engine::Vector3Int;

// Stores tiles by cell and converts between cells and world positions. A cell is scaled by the
// grid's cell size and then carried through the transforms of the map and its parent; the way back
// undoes this and rounds down to a cell. Without a grid, a cell is one unit. Bounds follow the
// tiles currently present.
class TilemapTest : public testing_support::EngineFixture {};

TEST_F(TilemapTest, TilesByCellAndTheirBounds) {
  auto& map = engine::GameObject::Create("floor").AddComponent<engine::Tilemap>();
  EXPECT_EQ(map.cellBounds().size, Vector3Int(0, 0, 0));
  map.SetTile({-2, 1}, TileRef{"wall_a", std::nullopt});
  map.SetTile({3, -1}, TileRef{"wall_b", std::nullopt});
  EXPECT_EQ(map.GetTile({-2, 1})->name, "wall_a");
  EXPECT_FALSE(map.GetTile({0, 0}));
  const engine::BoundsInt b = map.cellBounds();
  EXPECT_EQ(b.position, Vector3Int(-2, -1, 0));
  // Both end cells count: x from -2 to 3 is 6 and y from -1 to 1 is 3, giving 18 positions in one
  // layer.
  EXPECT_EQ(b.size, Vector3Int(6, 3, 1));
  EXPECT_EQ(b.allPositionsWithin().size(), 18u);
  // Setting no tile clears the cell, and the bounds shrink to the one tile left.
  map.SetTile({3, -1}, std::nullopt);
  EXPECT_FALSE(map.HasTile({3, -1}));
  EXPECT_EQ(map.cellBounds().size, Vector3Int(1, 1, 1));
}

TEST_F(TilemapTest, CellPositionsGoThroughTheGridAndTransforms) {
  auto& gridObject = engine::GameObject::Create("Grid");
  auto& grid = gridObject.AddComponent<engine::Grid>();
  grid.SetCellSize({0.5f, 0.25f, 0});
  gridObject.transform().SetPosition({10, 0, 0});
  auto& mapObject = engine::GameObject::Create("map", &gridObject.transform());
  mapObject.transform().SetLocalPosition({0, 1, 0});
  auto& map = mapObject.AddComponent<engine::Tilemap>();
  EXPECT_EQ(map.layoutGrid(), &grid);
  // The grid's offset and the map's own both apply: 2 x 0.5 + 10 = 11 and 4 x 0.25 + 1 = 2.
  EXPECT_EQ(map.CellToWorld({2, 4}), Vector3(11, 2, 0));
  EXPECT_EQ(map.GetCellCenterWorld({2, 4}), Vector3(11.25f, 2.125f, 0));
  EXPECT_EQ(map.WorldToCell({11.3f, 2.2f, 0}), Vector3Int(2, 4, 0));
  // Just left of and below the origin, the cell coordinates are -0.2 and -0.4; they must round
  // down to -1, as truncating would give 0.
  EXPECT_EQ(map.WorldToCell({9.9f, 0.9f, 0}), Vector3Int(-1, -1, 0));
}

TEST_F(TilemapTest, WithoutAGridCellsAreUnits) {
  auto& map = engine::GameObject::Create("map").AddComponent<engine::Tilemap>();
  EXPECT_EQ(map.layoutGrid(), nullptr);
  EXPECT_EQ(map.CellToWorld({3, -2}), Vector3(3, -2, 0));
  EXPECT_EQ(map.WorldToCell({3.5f, -1.5f, 0}), Vector3Int(3, -2, 0));
}

}  // namespace
