// The castle's world as the stories use it: the camera looks down on the ground at the land's
// angle, and every place the chapter scripts of the first two stages send a character or the
// camera is seen on the drawing of a room; the shipped layout puts every item kind in the
// castle and gives each build of those stages an item of the kind its build calls for.
#include "castle/scene/CastleLand.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "castle/scene/Camera3DManager.h"
#include "castle/scene/CameraControl.h"
#include "castle/items/CastleItemPlace.h"
#include "castle/items/ItemChangeWallPaper.h"
#include "castle/items/ItemConfigDataList.h"
#include "castle/items/ItemTileChange.h"
#include "castle/items/TileEffectChangeTexture.h"
#include "castle/items/WallPaperEffectChange.h"
#include "core/record/UserData.h"
#include "core/record/UserDataManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "chapter/ChapterFormat.h"
#include "chapter/ChapterReader.h"
#include "progression/TaskConfigDataList.h"
#include "roles/Role.h"
#include "support/EngineFixture.h"
#include "support/RecordingCastleStory.h"
#include "support/ScopedDataDir.h"

namespace {

// How far outside a room's drawing a place may be (about half a character).
constexpr float kMargin = 0.3f;
const std::vector<std::string> kRoomDrawings = {"Scenery/Castle/Keep", "Scenery/Path", "Scenery/Room_Garden/Ground/Lawn",
                                                "Scenery/Room_Kitchen/House/Walls"};

class CastleLandTest : public testing_support::EngineFixture {
 protected:
  CastleLandTest() {
    game::UserDataManager::Reset();
    game::UserData record;
    record.tutorialProgress = 1;
    game::UserDataManager::Instance().SetUserData(record);
    game::CastleLand::Build();
    Step();
  }
  ~CastleLandTest() override { game::UserDataManager::Reset(); }

  static engine::Transform& Land() { return engine::GameObject::Find("Land")->transform(); }
  static engine::Transform& Scenery() { return *Land().Find("Scenery"); }

  // Where the camera sees a world point, in the drawing's units.
  static engine::Vector3 OnDrawing(engine::Vector3 world) { return Scenery().InverseTransformPoint(world); }

  // The room drawing the point is seen on (within the margin), or empty.
  static std::string RoomUnder(engine::Vector3 world) {
    const engine::Vector3 p = OnDrawing(world);
    for (const std::string& path : kRoomDrawings) {
      const engine::Transform* block = Land().Find(path);
      if (block == nullptr) continue;
      const engine::Vector3 a = OnDrawing(block->TransformPoint({-0.5f, -0.5f, 0}));
      const engine::Vector3 b = OnDrawing(block->TransformPoint({0.5f, 0.5f, 0}));
      if (p.x >= std::min(a.x, b.x) - kMargin && p.x <= std::max(a.x, b.x) + kMargin &&
          p.y >= std::min(a.y, b.y) - kMargin && p.y <= std::max(a.y, b.y) + kMargin) {
        return path;
      }
    }
    return {};
  }

  testing_support::ScopedDataDir data;
};

TEST_F(CastleLandTest, TheCameraLooksDownOnTheGroundAtTheLandsAngleAndTheDrawingFacesIt) {
  const engine::Camera* camera = game::CameraControl::Instance()->defaultCamera.get();
  ASSERT_NE(camera, nullptr);
  const engine::Vector3 ahead = camera->transform().rotation() * engine::Vector3{0, 0, 1};
  EXPECT_LT(ahead.y, -0.49f);
  // Two ground points a step apart along z are seen apart, not on one line.
  const engine::Vector3 near = camera->WorldToScreenPoint({0, 0, -17});
  const engine::Vector3 far = camera->WorldToScreenPoint({0, 0, -16});
  EXPECT_GT(far.y - near.y, 10.0f);
  // The drawing's plane is square to the line of sight.
  const engine::Vector3 normal = Scenery().rotation() * engine::Vector3{0, 0, 1};
  EXPECT_NEAR(normal.x, ahead.x, 1e-4f);
  EXPECT_NEAR(normal.y, ahead.y, 1e-4f);
  EXPECT_NEAR(normal.z, ahead.z, 1e-4f);
}

TEST_F(CastleLandTest, TheGroundUnderADrawingPointIsSeenThere) {
  for (const engine::Vector3 point : {engine::Vector3{0, -0.4f, 0}, engine::Vector3{-1.3f, -3.9f, 0},
                                      engine::Vector3{2.7f, 0, 0}}) {
    const engine::Vector3 ground = game::CastleLand::GroundUnder(point);
    EXPECT_FLOAT_EQ(ground.y, 0.0f);
    const engine::Vector3 seen = OnDrawing(ground);
    EXPECT_NEAR(seen.x, point.x, 1e-3f);
    EXPECT_NEAR(seen.y, point.y, 1e-3f);
  }
}

TEST_F(CastleLandTest, EveryPlaceTheFirstTwoChaptersSendACharacterOrTheCameraIsOnARoom) {
  int places = 0;
  for (int stage : {1, 2}) {
    pugi::xml_document document;
    const std::string name = "Chapter" + std::to_string(stage);
    const pugi::xml_node root = game::ChapterReader::LoadDocument(document, "Config/Plot/" + name, name);
    std::vector<game::CDAction> actions;
    for (const game::Task& task : game::ChapterReader::ReadTaskList(root, game::ChapterReader::Dialect::Chapter)) {
      actions.insert(actions.end(), task.actions.begin(), task.actions.end());
      for (const game::Task& sub : task.subTaskList.value_or(std::vector<game::Task>{})) {
        actions.insert(actions.end(), sub.actions.begin(), sub.actions.end());
      }
    }
    for (const game::CDAction& action : actions) {
      if (action.camConfig.isSet) {
        ++places;
        EXPECT_NE(RoomUnder(action.camConfig.pos), "") << name << " camera " << action.camConfig.pos.x << ","
                                                       << action.camConfig.pos.z;
      }
      for (const auto& [role, script] : action.roleConfig.roles) {
        for (const std::string& entry : script.anim) {
          if (entry.size() < 2 || entry[1] != '(' || (entry[0] != 'F' && entry[0] != 'W' && entry[0] != 'R')) continue;
          ++places;
          EXPECT_NE(RoomUnder(game::Role::GetTargetPosition(entry)), "") << name << " " << entry;
        }
      }
    }
    const auto tasks = game::TaskConfigDataList::Load(stage);
    ASSERT_TRUE(tasks.has_value());
    for (const game::TaskConfigData& row : tasks->data) {
      if (row.GenerateRole.empty()) continue;
      ++places;
      EXPECT_NE(RoomUnder(game::Role::GetTargetPosition(row.GenerateRole.substr(1))), "")
          << name << " task " << row.ID << " " << row.GenerateRole;
    }
  }
  EXPECT_GT(places, 20);
}

// --- The restyling items of the shipped castle ---

std::vector<std::string> TableField(int id, std::string game::ItemConfigData::*field) {
  const auto table = game::ItemConfigDataList::Load();
  if (!table) return {};
  for (const game::ItemConfigData& row : table->data) {
    if (row.ID == id) return game::ChapterFormat::Split(row.*field, ';');
  }
  return {};
}

class CastleRestyle : public CastleLandTest {
 protected:
  CastleRestyle() {
    // No choice step: the look set below is the one built.
    engine::Object::DestroyImmediate(engine::GameObject::Find("BuildManager"));
  }
  template <class Kind>
  static Kind* ItemNamed(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go != nullptr ? go->GetComponent<Kind>() : nullptr;
  }
  // Steps until the build reports its end (bounded); the most effects seen at once.
  int BuildUntilReported(const engine::GameObject& item) {
    int most = 0;
    StepUntil([&] {
      most = std::max(most, static_cast<int>(item.GetComponentsInChildren<game::TileEffectChangeTexture>().size() +
                                             item.GetComponentsInChildren<game::WallPaperEffectChange>().size()));
      return story.itemReports > 0;
    }, 600);
    Step(2);
    return most;
  }

  testing_support::RecordingCastleStory story;
};

TEST_F(CastleRestyle, TheHallCarpetsBuildSweepsItsCellsToTheChosenLookAndAPreviewSwapsThem) {
  auto* carpet = ItemNamed<game::ItemTileChange>("Item_101");
  ASSERT_NE(carpet, nullptr);
  const std::vector<std::string> tiles = TableField(101, &game::ItemConfigData::Tile);
  ASSERT_EQ(tiles.size(), 4u);
  ASSERT_EQ(carpet->tileChangeArray.size(), 1u);
  ASSERT_EQ(carpet->tileChangeArray[0].tiles.size(), tiles.size());
  for (std::size_t k = 0; k < tiles.size(); ++k) {
    ASSERT_TRUE(carpet->tileChangeArray[0].tiles[k].has_value()) << k;
    EXPECT_EQ(carpet->tileChangeArray[0].tiles[k]->name, tiles[k]);
  }
  engine::Tilemap* floor = carpet->transform().parent()->gameObject().GetComponent<engine::Tilemap>();
  ASSERT_NE(floor, nullptr);
  auto cellsHolding = [floor](const std::string& name) {
    int n = 0;
    for (const engine::Vector3Int& cell : floor->cellBounds().allPositionsWithin()) {
      const auto tile = floor->GetTile(cell);
      if (tile && tile->name == name) ++n;
    }
    return n;
  };
  const int cells = cellsHolding(tiles[0]);
  ASSERT_GT(cells, 0);

  carpet->selectImage = 1;
  carpet->PlayEffect(0);
  // Every changed cell gets its effect while the sweep runs; each one ends and is cleared.
  EXPECT_GT(BuildUntilReported(carpet->gameObject()), 1);
  EXPECT_EQ(story.itemReports, 1);
  EXPECT_EQ(cellsHolding(tiles[2]), cells);
  ASSERT_NE(carpet->originalImage.get(), nullptr);
  EXPECT_FALSE(carpet->originalImage->activeSelf()) << "a built carpet shows no outline";
  EXPECT_EQ(carpet->gameObject().GetComponentsInChildren<game::TileEffectChangeTexture>().size(), 0u);
  EXPECT_FALSE(log.Contains("no tile sets"));
  EXPECT_FALSE(log.Contains("cannot report its end"));

  carpet->SelectShowImage(2, true);
  EXPECT_EQ(cellsHolding(tiles[3]), cells);
  EXPECT_EQ(cellsHolding(tiles[2]), 0);
}

TEST_F(CastleRestyle, TheKitchenWallpapersStripsTakeTheirPartOfTheChosenLook) {
  auto* wall = ItemNamed<game::ItemChangeWallPaper>("Item_303");
  ASSERT_NE(wall, nullptr);
  const std::vector<std::string> looks = TableField(303, &game::ItemConfigData::ImageName);
  ASSERT_EQ(looks.size(), 3u);
  ASSERT_EQ(wall->changeSpriteArray.size(), static_cast<std::size_t>(wall->transform().childCount()));
  ASSERT_GE(wall->transform().childCount(), 2);
  auto stripLooks = [wall] {
    std::set<std::string> names;
    for (int c = 0; c < wall->transform().childCount(); ++c) {
      names.insert(wall->transform().GetChild(c)->gameObject().GetComponent<engine::SpriteRenderer>()->spriteName());
    }
    return names;
  };
  wall->SelectShowImage(1, true);
  EXPECT_EQ(stripLooks(), std::set<std::string>{looks[1]});

  wall->selectImage = 0;
  wall->PlayEffect(0);
  EXPECT_GE(BuildUntilReported(wall->gameObject()), 1);
  EXPECT_EQ(story.itemReports, 1);
  EXPECT_EQ(stripLooks(), std::set<std::string>{looks[0]});
  EXPECT_FALSE(log.Contains("has no look list"));
  EXPECT_FALSE(log.Contains("cannot report its end"));
}

// --- The shipped layout ---

const std::vector<std::string> kKinds = {
    "ItemSelect",        "ItemFixedSelected",   "ItemSelectSingleAnim", "ItemSelectWithDiffEffect",
    "ItemChangeWallPaper", "ItemTileChange",    "Item_Select_Group",    "Item_Select_GroupWIthStage",
    "Item_group",        "Item_Single_Diff_Effect", "ItemDesignAnim",   "ItemFadeIn",
    "ItemFadeOut",       "ItemSingleAnim",      "ItemStageAnim",        "Item_SingleAnim"};
const std::set<std::string> kStagedKinds = {"Item_Select_GroupWIthStage", "ItemStageAnim"};
const std::set<std::string> kGroupKinds = {"Item_group", "Item_Select_Group", "Item_Select_GroupWIthStage"};

TEST(CastleLayout, EveryItemKindStandsInTheCastle) {
  const auto layout = game::CastleItemPlace::Load();
  ASSERT_TRUE(layout.has_value());
  std::set<std::string> used;
  for (const game::CastleItemPlace& place : *layout) {
    used.insert(place.Kind);
    if (!place.PieceKind.empty()) used.insert(place.PieceKind);
    EXPECT_NE(std::find(kKinds.begin(), kKinds.end(), place.Kind), kKinds.end()) << place.ID << " " << place.Kind;
    if (kGroupKinds.count(place.Kind) != 0) {
      EXPECT_GE(place.Pieces, 2) << place.ID;
    }
  }
  for (const std::string& kind : kKinds) EXPECT_EQ(used.count(kind), 1u) << kind;
}

TEST(CastleLayout, EachItemOfTheTableHasOnePlaceAndTheTileItemsATileMap) {
  const auto layout = game::CastleItemPlace::Load();
  const auto table = game::ItemConfigDataList::Load();
  ASSERT_TRUE(layout.has_value());
  ASSERT_TRUE(table.has_value());
  std::multiset<int> placed;
  for (const game::CastleItemPlace& place : *layout) placed.insert(place.ID);
  for (const game::ItemConfigData& row : table->data) {
    EXPECT_EQ(placed.count(row.ID), 1u) << row.ID;
    const auto place = std::find_if(layout->begin(), layout->end(),
                                    [&row](const game::CastleItemPlace& p) { return p.ID == row.ID; });
    if (place == layout->end()) continue;
    // A tile item is the tile kind, standing on a tile map of its own tiles.
    EXPECT_EQ(row.ItemType == 1, place->Kind == "ItemTileChange") << row.ID;
    if (row.ItemType == 1) {
      EXPECT_GT(place->Columns * place->Rows, 0) << row.ID;
      EXPECT_FALSE(row.Tile.empty()) << row.ID;
    }
  }
  EXPECT_EQ(placed.size(), table->data.size());
}

TEST(CastleLayout, EachBuildOfTheFirstTwoChaptersBuildsAnItemOfTheKindItCallsFor) {
  const auto layout = game::CastleItemPlace::Load();
  ASSERT_TRUE(layout.has_value());
  std::set<int> built;
  for (int stage : {1, 2}) {
    pugi::xml_document document;
    const std::string name = "Chapter" + std::to_string(stage);
    const pugi::xml_node root = game::ChapterReader::LoadDocument(document, "Config/Plot/" + name, name);
    int taskNumber = 0;
    for (const game::Task& task : game::ChapterReader::ReadTaskList(root, game::ChapterReader::Dialect::Chapter)) {
      std::vector<game::CDAction> actions = task.actions;
      for (const game::Task& sub : task.subTaskList.value_or(std::vector<game::Task>{})) {
        actions.insert(actions.end(), sub.actions.begin(), sub.actions.end());
      }
      std::set<int> stages;
      int builds = 0;
      int lastItem = -1;
      for (const game::CDAction& action : actions) {
        const game::CDBuildConfig& build = action.buildConfig;
        if (!build.isSet) continue;
        ++builds;
        const int id = (build.roomID + 1) * 100 + build.itemID + 1;
        const auto place = std::find_if(layout->begin(), layout->end(),
                                        [id](const game::CastleItemPlace& p) { return p.ID == id; });
        ASSERT_NE(place, layout->end()) << name << " task " << taskNumber << " builds " << id;
        built.insert(id);
        // A staged build names its stage and builds a staged kind; the stages count up.
        EXPECT_EQ(build.stageID > 0, kStagedKinds.count(place->Kind) == 1) << name << " item " << id;
        if (build.stageID > 0) {
          EXPECT_TRUE(stages.insert(build.stageID).second) << name << " item " << id;
          EXPECT_TRUE(lastItem == -1 || lastItem == id) << name << " task " << taskNumber;
          lastItem = id;
        }
      }
      // Past the opening story, each task builds or restyles something.
      if (!(stage == 1 && taskNumber == 0)) {
        EXPECT_GE(builds, 1) << name << " task " << taskNumber;
      }
      ++taskNumber;
    }
  }
  // The first two stages build every item of the castle.
  EXPECT_EQ(built.size(), layout->size());
}

// Where the castle opens for a player past the first tutorials: the place the record saved,
// brought inside the camera's limits at once when it lies beyond them.
class CastleOpening : public testing_support::EngineFixture {
 protected:
  ~CastleOpening() override {
    game::UserDataManager::Reset();
    engine::Screen::SetResolution(1080, 1920);
  }

  // The castle scene opens on a screen of that size for a record that saved that place.
  static engine::Transform& Open(int width, int height, game::PositionInfo saved) {
    engine::Runtime::Reset(engine::ClockSource::Virtual);
    engine::Screen::SetResolution(width, height);
    game::UserDataManager::Reset();
    game::UserData record;
    record.tutorialProgress = 10;
    record.cameraSavePositioin = saved;
    game::UserDataManager::Instance().SetUserData(record);
    game::CastleLand::Build();
    Step();
    return game::CameraControl::Instance()->camera3D->transform();
  }

  // The screen point of an edge of a block of the castle drawing ((-0.5, -0.5) to (0.5, 0.5)).
  static engine::Vector3 OnScreen(const std::string& block, engine::Vector3 corner) {
    const engine::Transform* t = engine::GameObject::Find("Land")->transform().Find("Scenery/Castle/" + block);
    EXPECT_NE(t, nullptr) << block;
    if (t == nullptr) return {};
    return game::CameraControl::Instance()->defaultCamera->WorldToScreenPoint(t->TransformPoint(corner));
  }

  testing_support::ScopedDataDir data;
};

TEST_F(CastleOpening, APlaceAboveTheCastleOpensOnTheWholeCastleWithTheGroundBeforeIt) {
  const struct {
    const char* name;
    int width;
    int height;
    game::PositionInfo saved;
  } cases[] = {{"the new record's place", 1080, 1920, {78.1f, 73.3f, -102.5f}},
               {"the new record's place, small screen", 720, 1280, {78.1f, 73.3f, -102.5f}},
               {"high in the sky", 1080, 1920, {78.1f, 90.0f, -102.5f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Transform& camera = Open(c.width, c.height, c.saved);
    const float height = static_cast<float>(c.height);
    EXPECT_LT(OnScreen("RoofLeft", {0, 0.5f, 0}).y, height);
    EXPECT_LT(OnScreen("KeepRoof", {0, 0.5f, 0}).y, height);
    // The castle's foot in the lower half, with the grass and the path below it.
    const engine::Vector3 base = OnScreen("WallBack", {0, -0.5f, 0});
    EXPECT_GT(base.y, 0.0f);
    EXPECT_LT(base.y, height / 2);
    // The next frames leave it there: it is inside the limits.
    const engine::Vector3 opened = camera.position();
    Step(30);
    EXPECT_NEAR(camera.position().x, opened.x, 1e-4f);
    EXPECT_NEAR(camera.position().y, opened.y, 1e-4f);
    EXPECT_NEAR(camera.position().z, opened.z, 1e-4f);
  }
}

TEST_F(CastleOpening, APlaceInsideTheLimitsIsKeptAsSaved) {
  // Where the first story leaves the camera, and the kitchen's story.
  for (const game::PositionInfo saved :
       {game::PositionInfo{-7.41f, 0.0f, -16.38f}, game::PositionInfo{-5.21f, 0.0f, -14.75f}}) {
    const engine::Vector3 at = Open(1080, 1920, saved).position();
    EXPECT_FLOAT_EQ(at.x, saved.x);
    EXPECT_FLOAT_EQ(at.y, saved.y);
    EXPECT_FLOAT_EQ(at.z, saved.z);
  }
}

}  // namespace
