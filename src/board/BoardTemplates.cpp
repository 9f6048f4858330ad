// The board's object templates.
#include "board/BoardTemplates.h"

#include <optional>
#include <string>
#include <utility>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/ElementLayerType.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "engine/render/SpriteRef.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/objects/Transform.h"

namespace game {

namespace {

// Builds the board's objects in code and registers the builders under prefab paths. Register ties
// each path to a factory, which is later run with a parent and returns the root of a fresh object
// tree. A path that is already registered is left alone, so an earlier template wins and calling
// Register again changes nothing. The cell's sprites are looked up at registration and kept inside
// its factory, so they have to be loadable by then.
constexpr int kCellOrder = SortingOrderOf(ElementLayerType::baseLayer);

// The cell's pictures, looked up once when the template is registered rather than per cell.
struct CellPictures {
  // The member initialisers do the loading, so constructing a CellPictures is what looks the
  // sprites up.
  std::optional<engine::SpriteRef> bg = engine::Resources::LoadSprite("bg");
  std::optional<engine::SpriteRef> dirTip = engine::Resources::LoadSprite("DirTip");
  std::optional<engine::SpriteRef> mask = engine::Resources::LoadSprite("Mask");
  std::optional<engine::SpriteRef> tip = engine::Resources::LoadSprite("Tip");
};

// All pictures of a cell get the same kCellOrder, so the sorting order alone does not decide which
// of them lies in front.
engine::GameObject& Picture(const std::string& name, const std::optional<engine::SpriteRef>& sprite,
                            engine::Transform& parent, bool active) {
  engine::GameObject& go = engine::GameObject::Create(name, &parent);
  auto& renderer = go.AddComponent<engine::SpriteRenderer>();
  renderer.SetSprite(sprite);
  renderer.SetSortingOrder(kCellOrder);
  go.SetActive(active);
  return go;
}

// Nests container in Board in Game and returns the outermost object. The Board component therefore
// sits on a child of the returned root, not on the root itself.
engine::GameObject& BuildBoard(engine::Transform& parent) {
  engine::GameObject& root = engine::GameObject::Create("Game", &parent);
  engine::GameObject& boardObject = engine::GameObject::Create("Board", &root.transform());
  engine::GameObject& container = engine::GameObject::Create("container", &boardObject.transform());
  boardObject.AddComponent<Board>().container = &container;
  return root;
}

engine::GameObject& BuildCell(const CellPictures& pictures, engine::Transform& parent) {
  engine::GameObject& root = engine::GameObject::Create("Cell", &parent);
  Cell& cell = root.AddComponent<Cell>();
  engine::Transform& t = root.transform();
  cell.bg = &Picture("bg", pictures.bg, t, true);
  // From here on the pictures start hidden; only the background is visible on a new cell. The four
  // tips share one sprite and are told apart by their object and handle.
  cell.DirTip = &Picture("DirTip", pictures.dirTip, t, false);
  cell.Mask = &Picture("Mask", pictures.mask, t, false);
  cell.UpTipShow = &Picture("UpTip", pictures.tip, t, false);
  cell.DownTipShow = &Picture("DownTip", pictures.tip, t, false);
  cell.LeftTipShow = &Picture("LeftTip", pictures.tip, t, false);
  cell.RightTipShow = &Picture("RightTip", pictures.tip, t, false);
  return root;
}

void RegisterMarker(std::string_view path) {
  if (engine::Prefabs::Exists(path)) return;
  // Takes the part after the last slash, so "Prefabs/GameScene/CreaterTip" names the object
  // "CreaterTip". Without a slash the whole path is kept, because npos + 1 wraps round to 0.
  const std::string name(path.substr(path.find_last_of('/') + 1));
  // The name is captured as an own string because the factory outlives this call and the view
  // passed to it.
  engine::Prefabs::Register(std::string(path), [name](engine::Transform& parent) -> engine::GameObject& {
    engine::GameObject& root = engine::GameObject::Create(name, &parent);
    auto& renderer = root.AddComponent<engine::SpriteRenderer>();
    renderer.SetSortingOrder(SortingOrderOf(ElementLayerType::topLayer));
    return root;
  });
}

void RegisterOnce(std::string_view path, engine::Prefabs::Factory factory) {
  if (!engine::Prefabs::Exists(path)) engine::Prefabs::Register(std::string(path), std::move(factory));
}

}  // namespace

void BoardTemplates::Register() {
  RegisterOnce(kBoardPath, BuildBoard);
  // Checked here rather than through RegisterOnce: the factory argument would be built before that
  // call, loading the sprites even when the path is already taken.
  if (!engine::Prefabs::Exists(kCellPath)) {
    engine::Prefabs::Register(std::string(kCellPath), [pictures = CellPictures()](engine::Transform& parent) -> engine::GameObject& {
      return BuildCell(pictures, parent);
    });
  }
  RegisterMarker(kCreaterTipPath);
  RegisterMarker(kJewelTipPath);
}

}  // namespace game
