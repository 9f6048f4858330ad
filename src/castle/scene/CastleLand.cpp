// Building the castle's world: camera, land, scenery, rooms and limit markers.
#include "castle/scene/CastleLand.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "castle/items/BuildManager.h"
#include "castle/items/GroupSingleItem.h"
#include "castle/items/Item.h"
#include "castle/items/ItemManager.h"
#include "castle/items/Item_Select_Group.h"
#include "castle/items/Item_Select_GroupWIthStage.h"
#include "castle/items/Item_Single_Diff_Effect.h"
#include "castle/items/Item_group.h"
#include "castle/scene/BuildEffects.h"
#include "castle/scene/Camera3DManager.h"
#include "castle/scene/CameraControl.h"
#include "castle/scene/CameraMoveLimitManager.h"
#include "castle/items/CastleItemPlace.h"
#include "castle/scene/CastleManager.h"
#include "castle/items/ItemAnim.h"
#include "castle/items/ItemChangeWallPaper.h"
#include "castle/items/ItemKinds.h"
#include "castle/items/ItemTileChange.h"
#include "castle/scene/RoomManager.h"
#include "castle/items/SelectItemLoading.h"
#include "castle/items/TileEffectChangeTexture.h"
#include "castle/items/WallPaperEffectChange.h"
#include "castle/scene/WorldLabel.h"
#include "core/config/GeneralConfig.h"
#include "core/record/UserDataManager.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/objects/Prefabs.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Grid.h"
#include "engine/math/Quaternion.h"
#include "engine/system/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/objects/Transform.h"
#include "chapter/ChapterFormat.h"

namespace game {

namespace {

// Drawing orders of the fixed scenery: far behind anything the depth rule places (characters
// and items get orders around 0 to 10000).
constexpr int kSkyOrder = -32000;
constexpr int kGroundOrder = -31000;
constexpr int kCastleOrder = -20000;

// The scene placement of the camera: looking at the land's pivot, so that a building move to
// a world point centres that point (the facade then puts the camera where the record says).
constexpr float kCameraDistance = 64.2f;

engine::Transform& Node(const std::string& name, engine::Transform& parent, engine::Vector3 at) {
  engine::GameObject& go = engine::GameObject::Create(name, &parent);
  go.transform().SetLocalPosition(at);
  return go.transform();
}

void Castle(engine::Transform& scenery) {
  engine::Transform& castle = Node("Castle", scenery, {0, 0.6f, 0});
  CastleLand::Block("WallBack", castle, "castle_stone_dark", {0, -0.4f, 0}, 3.0f, 1.4f, kCastleOrder - 10);
  CastleLand::Block("TowerLeft", castle, "castle_stone_dark", {-1.27f, 0.13f, 0}, 0.63f, 2.13f, kCastleOrder - 5);
  CastleLand::Block("TowerRight", castle, "castle_stone_dark", {1.27f, 0.13f, 0}, 0.63f, 2.13f, kCastleOrder - 5);
  CastleLand::Block("RoofLeft", castle, "castle_roof", {-1.27f, 1.37f, 0}, 0.8f, 0.37f, kCastleOrder - 4);
  CastleLand::Block("RoofRight", castle, "castle_roof", {1.27f, 1.37f, 0}, 0.8f, 0.37f, kCastleOrder - 4);
  CastleLand::Block("Keep", castle, "castle_stone", {0, 0, 0}, 1.73f, 1.87f, kCastleOrder);
  for (int i = 0; i < 5; ++i) {
    CastleLand::Block("Merlon" + std::to_string(i), castle, "castle_stone",
                      {-0.69f + 0.345f * static_cast<float>(i), 1.03f, 0}, 0.21f, 0.21f, kCastleOrder);
  }
  CastleLand::Block("KeepRoof", castle, "castle_roof", {0, 1.4f, 0}, 1.0f, 0.5f, kCastleOrder + 1);
  CastleLand::Block("Door", castle, "castle_door", {0, -0.53f, 0}, 0.57f, 0.8f, kCastleOrder + 2);
  CastleLand::Block("WindowLeft", castle, "castle_window", {-1.27f, 0.53f, 0}, 0.21f, 0.32f, kCastleOrder + 2);
  CastleLand::Block("WindowRight", castle, "castle_window", {1.27f, 0.53f, 0}, 0.21f, 0.32f, kCastleOrder + 2);
  CastleLand::Block("WindowKeep1", castle, "castle_window", {-0.43f, 0.37f, 0}, 0.23f, 0.33f, kCastleOrder + 2);
  CastleLand::Block("WindowKeep2", castle, "castle_window", {0.43f, 0.37f, 0}, 0.23f, 0.33f, kCastleOrder + 2);
}

// Tiles are loaded from here by name.
constexpr std::string_view kTileFolder = "Wallpaper/Tile/";
// An item's name is written at least this wide.
constexpr float kLeastLabelWidth = 0.5f;

// A room that no story has opened yet is drawn dim; opening it brings the full colours.
constexpr engine::Color kClosedRoom{0.62f, 0.62f, 0.68f, 1.0f};

// A look: one picture, or its parts side by side.
engine::GameObject& Look(const std::string& name, engine::Transform& parent, const std::string& sprite,
                         const CastleItemPlace& place) {
  engine::Transform& t = Node(name, parent, {});
  const int parts = std::max(1, place.Pieces);
  const float scale = place.Size / static_cast<float>(parts) / CastleLand::kPlaceholderUnits;
  for (int k = 0; k < parts; ++k) {
    const float x = place.Size * ((static_cast<float>(k) + 0.5f) / static_cast<float>(parts) - 0.5f);
    engine::Transform& part = parts == 1 ? t : Node("Part" + std::to_string(k + 1), t, {x, 0, 0});
    part.SetLocalScale({scale, scale, 1});
    part.gameObject().AddComponent<engine::SpriteRenderer>().SetSprite(engine::Resources::LoadSprite(sprite));
  }
  return t.gameObject();
}

// A tile by its name in the tile folder; none (logged) for a name that is empty or points
// outside the resources, so it is never laid.
std::optional<engine::TileRef> TileNamed(const std::string& name, int itemId) {
  const std::string path = std::string(kTileFolder) + name;
  if (name.empty() || !engine::Resources::IsSafePath(path)) {
    engine::Debug::LogError(std::string(CastleItemPlace::Path) + ": item " + std::to_string(itemId) + " names tile \"" +
                            name + "\", which is not a tile; not laid");
    return std::nullopt;
  }
  return engine::TileRef{name, engine::Resources::LoadSprite(path)};
}

// The tiles of the row: the plain tile, then one per look.
std::vector<std::optional<engine::TileRef>> RowTiles(const ItemConfigData& row) {
  std::vector<std::optional<engine::TileRef>> tiles;
  for (const std::string& name : ChapterFormat::Split(row.Tile, ';')) tiles.push_back(TileNamed(name, row.ID));
  return tiles;
}

// The floor a tile item restyles: its plain tile on every cell, the item standing on it.
engine::Transform& TileFloor(engine::Transform& room, const ItemConfigData& row, const CastleItemPlace& place) {
  engine::Transform& floor = Node("Floor_" + std::to_string(row.ID), room, {place.X, place.Y, 0});
  const float cell = place.Size / static_cast<float>(std::max(1, place.Columns));
  floor.gameObject().AddComponent<engine::Grid>().SetCellSize({cell, cell, 0});
  auto& tiles = floor.gameObject().AddComponent<engine::Tilemap>();
  const std::vector<std::optional<engine::TileRef>> row_tiles = RowTiles(row);
  if (!row_tiles.empty() && row_tiles.front()) {
    for (int c = 0; c < place.Columns; ++c) {
      for (int r = 0; r < place.Rows; ++r) tiles.SetTile({c - place.Columns / 2, r - place.Rows / 2, 0}, *row_tiles.front());
    }
  }
  auto& order = floor.gameObject().AddComponent<engine::SpriteRenderer>();
  order.SetSortingOrder(kGroundOrder + 20);
  return floor;
}

// The effects a restyle places one by one: a puff that plays for a moment and then tells its item.
constexpr std::string_view kTileEffectPath = "Effect/Eff/Castle/eff_tile_change";
constexpr std::string_view kWallPaperEffectPath = "Effect/Eff/Castle/eff_wallpaper_change";
constexpr float kRestyleEffectLength = 0.5f;
constexpr float kRestyleEffectSize = 0.2f;
// Over the room's items.
constexpr int kRestyleEffectOrder = 12000;

template <class Report>
void RegisterRestyleEffect(std::string_view path) {
  engine::Prefabs::Register(std::string(path), [](engine::Transform& parent) -> engine::GameObject& {
    engine::GameObject& root = engine::GameObject::Create("RestyleEffect", &parent);
    static const auto controller = BuildEffects::OneState("RestylePuff", kRestyleEffectLength);
    root.AddComponent<engine::Animator>().SetRuntimeAnimatorController(controller);
    root.AddComponent<Report>();
    CastleLand::Block("Puff", root.transform(), "castle_cloud", {}, kRestyleEffectSize, kRestyleEffectSize * 0.6f,
                      kRestyleEffectOrder);
    return root;
  });
}

// A tile item restyles the floor it stands on: one tile set (plain, then a tile per look), its
// effects on the changed cells' centres.
void GiveTileSets(ItemTileChange& item, const ItemConfigData& row, engine::Transform& floor) {
  item.tileChangeArray = {TileArray{RowTiles(row)}};
  item.effectGameObjectArray = {std::string(kTileEffectPath)};
  item.grid = floor.gameObject().GetComponent<engine::Grid>();
  if (const engine::Grid* grid = item.grid.get()) {
    const engine::Vector3 half = floor.TransformPoint(grid->cellSize() * 0.5f) - floor.TransformPoint({});
    item.positionOffset = {half.x, half.y, 0};
  }
}

// A wallpaper item's strips are its parts: each shows the plain outline until built, then its
// part of the chosen look, and gets a puff on each of its sprites as the build passes.
void GiveStrips(ItemChangeWallPaper& item, const std::vector<std::string>& looks, const CastleItemPlace& place) {
  const int parts = std::max(1, place.Pieces);
  const float width = place.Size / static_cast<float>(parts);
  const std::optional<engine::SpriteRef> plain = engine::Resources::LoadSprite("Castle/castle_outline");
  for (int k = 0; k < parts; ++k) {
    const float x = place.Size * ((static_cast<float>(k) + 0.5f) / static_cast<float>(parts) - 0.5f);
    engine::Transform& strip = Node("Strip" + std::to_string(k + 1), item.transform(), {x, 0, 0});
    strip.SetLocalScale({width / CastleLand::kPlaceholderUnits, place.Size / CastleLand::kPlaceholderUnits, 1});
    strip.gameObject().AddComponent<engine::SpriteRenderer>().SetSprite(plain);
    ChangeSpriteArray entry;
    entry.changeSprite.push_back(plain);
    for (const std::string& look : looks) entry.changeSprite.push_back(engine::Resources::LoadSprite(look));
    item.changeSpriteArray.push_back(std::move(entry));
    item.effectArray.emplace_back(kWallPaperEffectPath);
    item.positionOffsetArray.push_back({});
  }
}

// A staged group's first stage lasts at least this long (its pieces play a second apart), its
// second this long.
constexpr float kFirstStageTime = 2.0f;
constexpr float kSecondStageTime = 1.0f;

// The pieces of a group item side by side, each with its own outline and its part of every look
// (a staged group repeats the looks for its second stage), its dust or sparkle shown while it builds.
GroupItems Pieces(engine::Transform& item, const ItemConfigData& row, const CastleItemPlace& place,
                  const std::vector<std::string>& looks, bool staged) {
  const int parts = std::max(1, place.Pieces);
  const float width = place.Size / static_cast<float>(parts);
  const float scale = width / CastleLand::kPlaceholderUnits;
  const std::string pieceKind = place.PieceKind.empty() ? std::string(ItemKinds::kDefaultPieceKind) : place.PieceKind;
  std::vector<std::string> pieceLooks = looks;
  if (staged) pieceLooks.insert(pieceLooks.end(), looks.begin(), looks.end());
  LookList lookSprites;
  for (const std::string& name : pieceLooks) lookSprites.push_back(engine::Resources::LoadSprite(name));
  GroupItems pieces;
  for (int k = 0; k < parts; ++k) {
    const float x = place.Size * ((static_cast<float>(k) + 0.5f) / static_cast<float>(parts) - 0.5f);
    engine::Transform& t = Node("Piece" + std::to_string(k + 1), item, {x, 0, 0});
    GroupSingleItem* piece = ItemKinds::AddPiece(pieceKind, t.gameObject());
    if (piece == nullptr) piece = ItemKinds::AddPiece(ItemKinds::kDefaultPieceKind, t.gameObject());
    engine::GameObject& plain = engine::GameObject::Create("OriginalImage", &t);
    CastleLand::Block("Outline", plain.transform(), "castle_outline", {}, width, place.Size * 0.6f, 0);
    piece->originalImage = &plain;
    for (std::size_t v = 0; v < pieceLooks.size(); ++v) {
      engine::Transform& look = Node("Look" + std::to_string(v + 1), t, {});
      look.SetLocalScale({scale, scale, 1});
      look.gameObject().AddComponent<engine::SpriteRenderer>().SetSprite(lookSprites[v]);
      look.gameObject().SetActive(false);
      piece->imageArray.emplace_back(&look.gameObject());
    }
    piece->isShake = row.IsShake;
    if (auto* own = dynamic_cast<Item_Single_Diff_Effect*>(piece)) {
      own->effectTemplate = std::string(BuildEffects::kPieceDustPath);
      own->changeTextureImageArray1 = lookSprites;
    } else if (engine::GameObject* effect = ItemLooks::CreateEffect(ItemLooks::EffectPath(row.Effect), t)) {
      effect->SetActive(false);
      piece->effect = effect;
      piece->effectAnimator = effect->GetComponent<engine::Animator>();
    }
    pieces.emplace_back(piece);
  }
  return pieces;
}

// One castle item from its table row: a faint outline until a story builds it, then one of
// its three looks; pressing and holding it opens the choice. `savedChoice` is the look the
// record holds for it (-1 none).
ItemAnim& PlaceItem(engine::Transform& room, const ItemConfigData& row, const CastleItemPlace& place,
                    int savedChoice) {
  // The layout names the kind the castle's content needs; the item table's own kind otherwise.
  const std::string kindName = place.Kind.empty() ? row.Kind : place.Kind;
  const bool tiled = row.ItemType == 1 && place.Columns > 0 && place.Rows > 0;
  // A wallpaper's direct children are its strips and nothing else.
  const bool wall = kindName == "ItemChangeWallPaper";
  const bool group = kindName == "Item_group" || kindName == "Item_Select_Group" ||
                     kindName == "Item_Select_GroupWIthStage";
  // Each item stands under a place of its own: what the item table places beside the item (an
  // always-shown effect) goes under the item's parent.
  engine::Transform& spot = tiled ? TileFloor(room, row, place)
                                  : Node("Place_" + std::to_string(row.ID), room, {place.X, place.Y, 0});
  engine::Transform& t = Node("Item_" + std::to_string(row.ID), spot, {});
  const std::vector<std::string> looks = ChapterFormat::Split(row.Image.empty() ? row.ImageName : row.Image, ';');
  engine::GameObject* plain = nullptr;
  std::vector<engine::Handle<engine::GameObject>> variants;
  bool drawn = false;
  for (const std::string& name : looks) drawn = drawn || !WorldLabel::IsPlaceholder(engine::Resources::LoadSprite(name));
  if (!wall && !group) {
    // Its look goes inactive under the item before the item wakes and reads the record.
    plain = &engine::GameObject::Create("OriginalImage", &t);
    // See-through in its picture, so a room's fade to white keeps it faint.
    CastleLand::Block("Outline", plain->transform(), "castle_outline", {}, place.Size, place.Size * 0.6f, 0);
    for (const std::string& name : looks) {
      engine::GameObject& look = Look(name, t, name, place);
      look.SetActive(false);
      variants.emplace_back(&look);
    }
  }
  auto& area = t.gameObject().AddComponent<engine::BoxCollider2D>();
  area.SetSize({place.Size, place.Size});
  ItemAnim* kind = ItemKinds::AddItem(kindName, t.gameObject());
  ItemAnim& item = kind != nullptr ? *kind : *ItemKinds::AddItem(ItemKinds::kDefaultKind, t.gameObject());
  if (plain != nullptr) item.originalImage = plain;
  item.imageArray = std::move(variants);
  ItemKinds::Configure(item, row);
  item.isChangeSortIndex = true;
  // One dust cloud over the whole item, not one on each of its parts.
  item.isEffectNotInOriginal = true;
  item.isPlaySingleAnim = true;
  if (auto* tileItem = dynamic_cast<ItemTileChange*>(&item); tileItem != nullptr && tiled) {
    GiveTileSets(*tileItem, row, spot);
  }
  if (auto* wallItem = dynamic_cast<ItemChangeWallPaper*>(&item)) GiveStrips(*wallItem, looks, place);
  if (group) {
    GroupItems pieces = Pieces(t, row, place, looks, kindName == "Item_Select_GroupWIthStage");
    if (auto* g = dynamic_cast<Item_group*>(&item)) g->groupItems = std::move(pieces);
    if (auto* g = dynamic_cast<Item_Select_Group*>(&item)) g->groupItems = std::move(pieces);
    if (auto* g = dynamic_cast<Item_Select_GroupWIthStage*>(&item)) g->stageTotalWaitTimeArray = {kFirstStageTime, kSecondStageTime};
  }
  // The table's own behaviour beside the kind: the registry, the always-shown effect, the tap bounce.
  auto& tableItem = t.gameObject().AddComponent<Item>();
  tableItem.itemID = row.ID;
  // A staged item's record holds its stage, whose look follows the plain one.
  tableItem.selectImage = kindName == "ItemStageAnim" && savedChoice != -1 ? savedChoice + 1 : savedChoice;
  // Until its pictures are drawn the item says what it is (beside a wallpaper, whose children
  // are all strips).
  if (!drawn) {
    const engine::Vector3 below{0, -place.Size * 0.45f, 0};
    WorldLabel::Create(row.Name, wall ? spot : t, below, std::max(place.Size, kLeastLabelWidth));
  }
  return item;
}

RoomManager& Room(const std::string& name, engine::Transform& scenery) {
  return Node(name, scenery, {}).gameObject().AddComponent<RoomManager>();
}

// The three rooms: the hall in the keep (open from the start), the garden below the castle
// and the kitchen's house to its right, with the items of the layout table.
void Rooms(engine::Transform& scenery) {
  std::array<RoomManager*, 3> rooms{&Room("Room_Hall", scenery), &Room("Room_Garden", scenery),
                                    &Room("Room_Kitchen", scenery)};
  // The garden: a lawn in a ring of hedge, open at the top for its gate, which a gravel walk
  // joins to the castle's path (the hedge stops at the path's edge).
  engine::Transform& garden = Node("Ground", rooms[1]->transform(), {-1.35f, -3.9f, 0});
  CastleLand::Block("Bed", garden, "castle_lawn", {0, 0, 0}, 1.85f, 1.45f, kGroundOrder + 10).SetColor(kClosedRoom);
  CastleLand::Block("Lawn", garden, "castle_hedge", {0, 0, 0}, 2.1f, 1.7f, kGroundOrder + 11).SetColor(kClosedRoom);
  CastleLand::Block("Walk", garden, "castle_walk", {0.65f, 0.98f, 0}, 1.0f, 0.26f, kGroundOrder + 4).SetColor(kClosedRoom);
  engine::Transform& kitchen = Node("House", rooms[2]->transform(), {2.7f, 0.1f, 0});
  CastleLand::Block("Walls", kitchen, "castle_stone", {0, 0, 0}, 1.5f, 1.2f, kCastleOrder - 20).SetColor(kClosedRoom);
  CastleLand::Block("Roof", kitchen, "castle_roof", {0, 0.8f, 0}, 1.7f, 0.4f, kCastleOrder - 19).SetColor(kClosedRoom);
  CastleLand::Block("Window", kitchen, "castle_window", {-0.4f, 0.15f, 0}, 0.25f, 0.3f, kCastleOrder - 18)
      .SetColor(kClosedRoom);
  CastleLand::Block("Door", kitchen, "castle_door", {0.35f, -0.3f, 0}, 0.35f, 0.6f, kCastleOrder - 18)
      .SetColor(kClosedRoom);

  // The registry reads the item table as it wakes; the items sign in with it as they start.
  const ItemManager& registry = engine::GameObject::Create("ItemManager").AddComponent<ItemManager>();
  const std::vector<ItemConfigData>& table = registry.itemConfig;
  const std::optional<std::vector<CastleItemPlace>> layout = CastleItemPlace::Load();
  if (layout) {
    for (const CastleItemPlace& place : *layout) {
      const auto row = std::find_if(table.begin(), table.end(),
                                    [&place](const ItemConfigData& r) { return r.ID == place.ID; });
      const auto r = static_cast<std::size_t>(place.ID / 100 - 1);
      const auto i = static_cast<std::size_t>(place.ID % 100 - 1);
      if (row == table.end() || place.ID < 100 || place.ID % 100 == 0 || r >= rooms.size()) {
        engine::Debug::LogError(std::string(CastleItemPlace::Path) + ": item " + std::to_string(place.ID) +
                                " has no row in the item table or no room; left out");
        continue;
      }
      std::vector<engine::Handle<ItemAnim>>& items = rooms[r]->items;
      if (items.size() <= i) items.resize(i + 1);
      const int saved = UserDataManager::Instance().GetItemUnlockInfo(static_cast<int32_t>(r + 1),
                                                                      static_cast<int32_t>(i + 1));
      items[i] = &PlaceItem(rooms[r]->transform(), *row, place, saved);
    }
  }
  // It numbers the rooms when it wakes: they are handed over first.
  engine::GameObject& castleGo = engine::GameObject::Create("CastleManager");
  castleGo.SetActive(false);
  auto& castle = castleGo.AddComponent<CastleManager>();
  for (RoomManager* room : rooms) castle.rooms.emplace_back(room);
  castleGo.SetActive(true);
}

// The camera stays inside while the left marker is at or left of the screen's left edge, the
// right one at or right of it, the up marker at or above the bottom edge and the down marker
// at or below it; the push-back keeps a further 200 (x) or 100 (y) pixels. The up marker
// lets the screen's bottom rise to the grass a little below the castle's door, so at the
// opening zoom the view goes no higher than the sky just over the towers; every story view
// (the highest is the hall's at zoom 3.5) stays clear of it, so no push-back moves a story's
// camera.
void LimitMarkers(engine::Transform& scenery) {
  auto& limits = engine::GameObject::Create("CameraMoveLimitManager").AddComponent<CameraMoveLimitManager>();
  limits.leftLimit = &Node("LeftLimit", scenery, {-3.7f, 0, 0}).gameObject();
  limits.rightLimit = &Node("RightLimit", scenery, {3.9f, 0, 0}).gameObject();
  limits.upLimit = &Node("UpLimit", scenery, {0, -2.0f, 0}).gameObject();
  limits.downLimit = &Node("DownLimit", scenery, {0, -9.0f, 0}).gameObject();
}

}  // namespace

engine::SpriteRenderer& CastleLand::Block(const std::string& name, engine::Transform& parent,
                                          const std::string& picture, engine::Vector3 at, float width,
                                          float height, int order) {
  engine::Transform& t = Node(name, parent, at);
  // Solid pictures are one unit a side.
  t.SetLocalScale({width, height, 1});
  auto& sprite = t.gameObject().AddComponent<engine::SpriteRenderer>();
  sprite.SetSprite(engine::Resources::LoadSprite("Castle/" + picture));
  sprite.SetSortingOrder(order);
  return sprite;
}

engine::Vector3 CastleLand::CameraLookingAt(engine::Vector3 drawingPoint) {
  const engine::Quaternion turn = engine::Quaternion::Euler(kLandTurn);
  const engine::Vector3 inView{kSceneryInView.x + drawingPoint.x, kSceneryInView.y + drawingPoint.y, 0.0f};
  return CameraControl::kCameraStartPosition + turn * inView;
}

engine::Vector3 CastleLand::GroundUnder(engine::Vector3 drawingPoint) {
  // Along the camera's line of sight from where it would stand down to the ground.
  const engine::Quaternion turn = engine::Quaternion::Euler(kLandTurn);
  const engine::Vector3 from = CameraLookingAt(drawingPoint);
  const engine::Vector3 ahead = turn * engine::Vector3{0, 0, 1};
  const float along = -from.y / ahead.y;
  return {from.x + ahead.x * along, 0.0f, from.z + ahead.z * along};
}

void CastleLand::Build() {
  // The facade first, so it places the land and the camera before anything sorts by screen
  // height in its first frame.
  auto& control = engine::GameObject::Create("CameraControl").AddComponent<CameraControl>();

  // Turned now as well as by the facade at scene start, so that what is placed in the world
  // before the first frame (the characters) is not turned with it.
  const engine::Quaternion turn = engine::Quaternion::Euler(kLandTurn);
  engine::GameObject& land = engine::GameObject::Create("Land");
  land.transform().SetPosition(kLandPosition);
  land.transform().SetLocalRotation(turn);
  engine::GameObject& pivot = engine::GameObject::Create("landPivot", &land.transform());

  // The camera looks down on the ground at the land's angle, so the characters walking on the
  // ground are seen from above while the land's drawing faces the camera.
  engine::GameObject& cameraGo = engine::GameObject::Create("Main Camera");
  cameraGo.SetTag("MainCamera");
  cameraGo.transform().SetRotation(turn);
  cameraGo.transform().SetPosition(kLandPosition - turn * engine::Vector3{0, 0, kCameraDistance});
  auto& camera = cameraGo.AddComponent<engine::Camera>();
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(GeneralConfig::StartCameraSize);
  auto& manager = cameraGo.AddComponent<Camera3DManager>();

  control.camera3D = &manager;
  control.landPivot = &pivot;
  control.defaultCamera = &camera;

  // In the land's plane, whose axes are the camera's.
  const engine::Vector3 start = CameraControl::kCameraStartPosition;
  engine::Transform& scenery =
      Node("Scenery", land.transform(), engine::Quaternion::Inverse(turn) * (start - kLandPosition) + kSceneryInView);

  Block("Sky", scenery, "castle_sky", {0, 5.0f, 2.0f}, 14.0f, 12.0f, kSkyOrder);
  Block("Grass", scenery, "castle_grass", {0, -5.6f, 1.0f}, 14.0f, 10.0f, kGroundOrder);
  // From the castle's door down past the garden to a round flower bed, where it ends.
  Block("Path", scenery, "castle_path", {0, -3.6f, 0.5f}, 0.7f, 6.0f, kGroundOrder + 5);
  Block("PathEnd", scenery, "castle_plaza", {0, -6.9f, 0.5f}, 1.5f, 1.5f, kGroundOrder + 6);
  // Hills behind the castle and clouds over it.
  Block("HillLeft", scenery, "castle_hill", {-3.2f, 0.3f, 1.5f}, 5.0f, 1.8f, kSkyOrder + 10);
  Block("HillRight", scenery, "castle_hill", {3.4f, 0.1f, 1.5f}, 5.5f, 1.4f, kSkyOrder + 11);
  constexpr std::array<engine::Vector3, 5> kClouds{{{-1.6f, 4.4f, 1.8f}, {1.3f, 5.9f, 1.8f}, {-0.4f, 7.8f, 1.8f},
                                                   {2.6f, 3.7f, 1.8f}, {-2.8f, 6.6f, 1.8f}}};
  for (std::size_t i = 0; i < kClouds.size(); ++i) {
    Block("Cloud" + std::to_string(i), scenery, "castle_cloud", kClouds[i], 1.3f, 0.38f, kSkyOrder + 20);
  }
  Castle(scenery);
  // Before the rooms: the group pieces hold an effect each.
  BuildEffects::Register();
  Rooms(scenery);
  LimitMarkers(scenery);
  engine::GameObject::Create("BuildManager").AddComponent<BuildManager>();
  SelectItemLoading::RegisterPrefab();
  RegisterRestyleEffect<TileEffectChangeTexture>(kTileEffectPath);
  RegisterRestyleEffect<WallPaperEffectChange>(kWallPaperEffectPath);
}

}  // namespace game
