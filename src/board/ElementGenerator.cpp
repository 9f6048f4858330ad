// The piece factory: piece objects from the piece template, set up by their code's layer.
#include "board/ElementGenerator.h"

#include <string>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "core/config/GeneralConfig.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/system/Debug.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/objects/Transform.h"

namespace game {

namespace {

// Builds piece objects from one shared template and hands each to the set-up method its code calls
// for. A code is first sorted into a layer by its range, and codes that fit none are turned away
// before an object exists. The templates must be registered before the first piece is made, which
// happens when the component wakes.
enum class SetUp { None, Standard, FlyBomb, Bottom, Top, Last };

constexpr int kGrass = 600;

bool InRange(int v, int low, int high) { return v >= low && v <= high; }

// 10 is tested first because it also lies within 1 to 98 and would otherwise be set up as a
// standard piece. Gaps such as 0, 99 and 601 give `None`, as does -1, the hole; -2 and -3 are the
// negatives that pass.
SetUp SetUpOf(int code) {
  if (code == 10) return SetUp::FlyBomb;
  if (InRange(code, 1, 98)) return SetUp::Standard;
  if (InRange(code, 100, 600)) return SetUp::Bottom;
  if (InRange(code, 10000, 24000) || code == -3 || code == -2) return SetUp::Top;
  if (InRange(code, 1000000, 1500000)) return SetUp::Last;
  return SetUp::None;
}

// Vase pictures: the narrow shapes are drawn smaller, the lying ones turned a quarter.
void SetUpVase(Element& piece, int code) {
  // The scale follows the block's shorter side out of 3 cells: 1 gives 0.33, 2 gives 0.667 and 3
  // gives 1. Code 1400000 covers 4 by 2 cells, so it is drawn at 0.667 and turned by 90 degrees.
  float scale = 1.0f;
  if (code == 1000000 || code == 1300000) scale = 0.33f;
  if (code == 1100000 || code == 1400000) scale = 0.667f;
  const float turn = (code == 1300000 || code == 1400000 || code == 1500000) ? 90.0f : 0.0f;
  piece.CreateLast(code, scale, scale, scale, 0.0f, 0.0f, turn, false, false);
}

// The picture is a child of its own, so a set-up can scale or turn it without touching the root,
// whose collider stays exactly one cell in size.
engine::GameObject& BuildElementTemplate(engine::Transform& parent) {
  engine::GameObject& root = engine::GameObject::Create("Element", &parent);
  engine::GameObject& picture = engine::GameObject::Create("Img", &root.transform());
  picture.AddComponent<engine::SpriteRenderer>();
  root.AddComponent<engine::BoxCollider2D>().SetSize({Board::CellSize, Board::CellSize});
  root.AddComponent<Element>().img = &picture;
  return root;
}

// A plain picture object standing in for a decoration template of that path.
void RegisterPictureTemplate(std::string_view path) {
  // A template already registered under the path is kept, so a repeated call changes nothing.
  if (engine::Prefabs::Exists(path)) return;
  // Copied into a string because the builder keeps it and may run after the view passed in has
  // gone.
  const std::string sprite(path);
  engine::Prefabs::Register(sprite, [sprite](engine::Transform& parent) -> engine::GameObject& {
    // The object is named after the last part of the path. Without a slash the search result plus
    // one wraps to 0, and the whole path becomes the name.
    const std::string name = sprite.substr(sprite.find_last_of('/') + 1);
    engine::GameObject& root = engine::GameObject::Create(name, &parent);
    auto& renderer = root.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(engine::Resources::LoadSprite(sprite));
    renderer.SetSortingOrder(15);
    return root;
  });
}

}  // namespace

void ElementGenerator::RegisterTemplates() {
  if (!engine::Prefabs::Exists(kElementPrefabPath)) {
    engine::Prefabs::Register(std::string(kElementPrefabPath), BuildElementTemplate);
  }
  RegisterPictureTemplate(kRopePath);
  RegisterPictureTemplate(kGrassJointLRPath);
  RegisterPictureTemplate(kGrassJointUDPath);
}

void ElementGenerator::Awake() {
  ClaimInstance();
  RegisterTemplates();
  ElementPictures = GeneralConfig::ElementPictures;
}

// Returns null for an unknown code, for grass over ice and when the template yields no usable
// piece; the last case destroys the half-made object. Of the set-ups called here, `CreateBottom`
// is the one that itself records the piece in its cell.
engine::GameObject* ElementGenerator::Create(Board& board, int flag, int row, int col, bool isAnim,
                                             bool isUpdateTargetInfo) {
  // Decided before anything is made, so an unknown code leaves no object behind.
  const SetUp setUp = SetUpOf(flag);
  if (setUp == SetUp::None) return nullptr;
  // Grass over ice would leave the ice drawn but no longer the cell's, so no hit could reach it.
  if (flag == kGrass) {
    if (const Cell* cell = board.CellAt(row, col); cell != nullptr && cell->HaveIce()) {
      engine::Debug::LogError("ElementGenerator: no grass under the ice at " + std::to_string(row) +
                              "," + std::to_string(col));
      return nullptr;
    }
  }
  engine::GameObject* container = board.container.get();
  engine::GameObject* object =
      engine::Prefabs::Instantiate(ElementPrefab, container != nullptr ? &container->transform() : nullptr);
  if (object == nullptr) return nullptr;
  Element* piece = object->GetComponent<Element>();
  if (piece == nullptr) {
    engine::Object::DestroyImmediate(object);
    return nullptr;
  }
  // Row, column and board come before the set-up, which uses them to find the cell, the neighbours
  // and the container.
  piece->SetRow(row);
  piece->SetCol(col);
  piece->board = &board;
  switch (setUp) {
    case SetUp::Standard: piece->CreateStandard(flag, isAnim, isUpdateTargetInfo); break;
    // The fly bomb asks for a drop check, so that check has already run for its cell when the
    // caller receives the object.
    case SetUp::FlyBomb: piece->CreateBomb(10, false, false, true, isAnim, false); break;
    case SetUp::Bottom: piece->CreateBottom(flag, isAnim, false); break;
    case SetUp::Top: piece->CreateTop(flag, false, false); break;
    case SetUp::Last: SetUpVase(*piece, flag); break;
    case SetUp::None: break;
  }
  return object;
}

}  // namespace game
