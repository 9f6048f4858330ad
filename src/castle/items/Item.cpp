// The table-driven castle item.
#include "castle/items/Item.h"

#include <charconv>
#include <cmath>

#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "castle/scene/CastleStory.h"
#include "castle/items/ItemAnim.h"
#include "castle/items/ItemAnimScript.h"
#include "castle/items/ItemLooks.h"
#include "castle/items/ItemManager.h"
#include "castle/items/SelectItemImage.h"
#include "core/config/GeneralConfig.h"
#include "core/app/GlobalVariables.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/objects/Prefabs.h"
#include "engine/math/Quaternion.h"
#include "engine/system/Resources.h"
#include "engine/render/Screen.h"
#include "engine/loop/Time.h"
#include "engine/objects/Transform.h"
#include "engine/loop/Waits.h"
#include "levelui/TutorialManager.h"
#include "chapter/ChapterFormat.h"
#include "tween/TransformTweens.h"

namespace game {

namespace {

// Turns one row of the item table into a working castle item. Start copies the row first, because
// the item type in it decides whether a tilemap or a sprite renderer is driven, then loads the
// looks and shows the recorded one. Sprite looks are set directly, while tile looks are swapped by
// name and depend on tempSelectIndex naming what now lies on the map. Mouse presses run two timers
// in Update: one tells a tap from a hold, the other drives the hold that opens the choice.
constexpr float kInPlace = 1e-10f;
constexpr float kArrowClearDelay = 0.1f;

// The castle's variant sprites by name.
std::optional<engine::SpriteRef> AtlasImage(const std::string& name) {
  if (!engine::Resources::IsSafePath(name)) {
    engine::Debug::LogError("Item: sprite \"" + name + "\" lies outside the resources; not used");
    return std::nullopt;
  }
  return engine::Resources::LoadSprite(name);
}

std::optional<float> Number(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  float value = 0;
  // from_chars stops at the first character that does not fit, so the end check is what refuses
  // text such as "1.5x", where 1.5 is read and the x is left over.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<engine::Vector3> Item::ParseEffectOffset(const std::string& text) {
  if (text.empty()) return std::nullopt;
  // The last character is dropped unread as the closing mark: "0.5*-1.2*3)" becomes "0.5*-1.2*3"
  // and gives {0.5, -1.2, 0}. Text without a closing mark would lose its last digit instead.
  const std::vector<std::string> parts = ChapterFormat::Split(text.substr(0, text.size() - 1), '*');
  if (parts.size() < 3) return std::nullopt;
  const auto x = Number(parts[0]);
  const auto y = Number(parts[1]);
  // The third part must be a number for the text to count as well formed, but its value is not
  // used; z is fixed at 0.
  if (!x || !y || !Number(parts[2])) return std::nullopt;
  return engine::Vector3{*x, *y, 0};
}

void Item::Start() {
  pressTime = GeneralConfig::ItemPressShowChangeTime;
  showArrowTime = GeneralConfig::ItemPressShowArrowTime;
  startPosition = transform().position();
  // -1 stands for the original tile, which is what Showtile then looks for on the map.
  tempSelectIndex = -1;
  ItemManager* registry = ItemManager::Instance();
  // Without a registry or a row, configData keeps the values it already has and the rest of Start
  // works from those.
  if (const ItemConfigData* row = registry != nullptr ? registry->GetItemConfInfo(itemID) : nullptr) configData = *row;
  itemType = configData.ItemType;
  if (itemType == 1) {
    tileMap = GetComponent<engine::Tilemap>();
  } else {
    render = GetComponent<engine::SpriteRenderer>();
    // Kept before any look is set, so ShowImage can return to it for an index outside the looks.
    if (const engine::SpriteRenderer* own = render.get()) defaultSprite = own->sprite();
  }
  iconImageArray = configData.IconImage.empty() ? std::vector<std::string>{}
                                                : ChapterFormat::Split(configData.IconImage, ';');
  nameArray.clear();
  if (registry != nullptr) {
    if (auto names = registry->GetItemImageNameData(itemID)) nameArray = std::move(*names);
  }
  StartScale = transform().localScale();
  getData(configData.Image.empty() ? std::vector<std::string>{} : ChapterFormat::Split(configData.Image, ';'));
  // Must follow the row copy and getData: it reads the flags in configData and checks that the
  // recorded look has a sprite in imageArray.
  UnlockitemDeal();
  if (registry != nullptr) registry->AddItemToList(*this);
}

void Item::getData(const std::vector<std::string>& imageDataArray) {
  imageArray = {};
  // Names beyond the array's three slots are dropped. An empty or refused name leaves its own slot
  // empty, so the later looks keep their index.
  for (std::size_t k = 0; k < imageArray.size() && k < imageDataArray.size(); ++k) {
    if (!imageDataArray[k].empty()) imageArray[k] = AtlasImage(imageDataArray[k]);
  }
}

void Item::UnlockitemDeal() {
  if (selectImage != -1) {
    if (itemType == 1) {
      Showtile(selectImage);
    } else if (selectImage >= 0 && static_cast<std::size_t>(selectImage) < imageArray.size() &&
               imageArray[static_cast<std::size_t>(selectImage)]) {
      if (ItemAnim* base = GetComponent<ItemAnim>()) base->ActiveSelectObject(selectImage);
    }
  }
  if (configData.CleanFlag == 1 && selectImage != -1) gameObject().SetActive(false);
  // The effect hangs from the parent, not from this object, so an item cleared just above can
  // still show it.
  if (configData.EffectAlwayShow == 1 && selectImage != -1 && itemType != 1) PlaceAlwaysShownEffect();
}

void Item::PlaceAlwaysShownEffect() {
  const std::string& text = configData.Effect;
  const std::size_t bar = text.find('|');
  engine::Vector3 at{0, 0, 0};
  // The part after the bar is the offset. Without a bar the effect quietly sits at 0, 0, 0; a
  // malformed offset ends there too, but is logged.
  if (bar != std::string::npos) {
    if (auto offset = ParseEffectOffset(text.substr(bar + 1))) {
      at = *offset;
    } else {
      engine::Debug::LogError("Item " + std::to_string(itemID) + ": effect offset \"" + text.substr(bar + 1) +
                              "\" is not x*y*z; the effect sits at its parent's origin");
    }
  }
  engine::Transform* parent = transform().parent();
  const std::string path = ItemLooks::EffectPath(text);
  engine::GameObject* effect = nullptr;
  if (parent != nullptr) {
    effect = ItemLooks::CreateEffect(path, *parent);
  } else if (!path.empty()) {
    // An item at the top of the scene has no parent to hang the effect from, so the effect is made
    // without one.
    effect = engine::Prefabs::Instantiate(path);
  }
  if (effect != nullptr) effect->transform().SetLocalPosition(at);
}

void Item::Showtile(int index) {
  engine::Tilemap* map = tileMap.get();
  if (map == nullptr) map = GetComponent<engine::Tilemap>();
  const std::vector<std::string> names = ChapterFormat::Split(configData.Tile, ';');
  const auto Name = [&names, this](int k) -> const std::string* {
    if (k < 0 || static_cast<std::size_t>(k) >= names.size()) {
      engine::Debug::LogWarning("Item " + std::to_string(itemID) + ": no tile " + std::to_string(k) + " among " +
                                std::to_string(names.size()));
      return nullptr;
    }
    return &names[static_cast<std::size_t>(k)];
  };
  // Entry 0 of the tile names is the original floor and look k is entry k + 1. With "old;a;b",
  // tempSelectIndex -1 and index 1, the cells holding "old" receive "b", and tempSelectIndex
  // becomes 1.
  const std::string* wanted = Name(index + 1);
  const std::string* shown = Name(tempSelectIndex + 1);
  if (map == nullptr || wanted == nullptr || shown == nullptr) return;
  if (wanted->empty()) {
    // A refused or missing name: putting a nameless tile would blank the floor.
    engine::Debug::LogWarning("Item " + std::to_string(itemID) + ": tile " + std::to_string(index + 1) + " has no name");
    return;
  }
  const std::string path = std::string(kTileFolder) + *wanted;
  if (!engine::Resources::IsSafePath(path)) {
    engine::Debug::LogError("Item " + std::to_string(itemID) + ": tile \"" + *wanted + "\" lies outside the resources");
    return;
  }
  // The tile carries its table name because the next swap finds its cells by that name.
  const engine::TileRef tile{*wanted, engine::Resources::LoadSprite(path)};
  const engine::BoundsInt bounds = map->cellBounds();
  for (const engine::Vector3Int& cell : bounds.allPositionsWithin()) {
    const std::optional<engine::TileRef> held = map->GetTile(cell);
    // Only cells holding the tile shown until now are replaced; empty cells and other tiles on the
    // same map stay as they are.
    if (held && held->name == *shown) map->SetTile(cell, tile);
  }
  // Moved on only after the swap. The early returns leave it alone, so it still names the tile
  // that is on the map.
  tempSelectIndex = index;
}

void Item::ShowImage(int index) {
  if (itemType == 1) {
    Showtile(index);
    return;
  }
  if (itemType != 0) return;
  if (engine::SpriteRenderer* own = render.get()) {
    const bool known = index >= 0 && static_cast<std::size_t>(index) < imageArray.size();
    own->SetSprite(known ? imageArray[static_cast<std::size_t>(index)] : defaultSprite);
  }
  // A bounce may have left the object squeezed, so the scale is put back before the next one
  // starts.
  transform().SetLocalScale(StartScale);
  ShowItemImage();
}

// The rest height and scale are those recorded in Start, not the current ones, so bounces that
// overlap do not drift upwards.
void Item::ShowItemImage() { StartCoroutine(Bounce(&transform(), startPosition.y, StartScale)); }

engine::Routine Item::Bounce(engine::Handle<engine::Transform> target, float restY, engine::Vector3 restScale) {
  // The coroutine holds a handle rather than a pointer, and checks it again after the wait because
  // the object can be destroyed in between.
  if (target.get() == nullptr) co_return;
  tween::DOMoveY(*target, restY + kBounceLift, kBounceTime);
  // A rest scale of 1, 1 goes to 0.95 wide and 1.05 high while the item rises by 0.1.
  tween::DOScale(*target, {restScale.x * 0.95f, restScale.y * 1.05f, restScale.z}, kBounceTime);
  co_await engine::WaitForSeconds{kBounceTime};
  if (target.get() == nullptr) co_return;
  tween::DOMoveY(*target, restY, kBounceTime);
  tween::DOScale(*target, restScale, kBounceTime);
}

void Item::StartAnim(const std::string& animStep) {
  // Ends a running bounce or script first, so that two coroutines do not move the same transform.
  StopAllCoroutines();
  StartCoroutine(ItemAnimScript::Sequential(&transform(), animStep, startPosition, StartScale,
                                            ItemAnimScript::ScaleMode::OfReference,
                                            [] { CastleStory::ReportItemAniFinish(); }));
}

void Item::StopAllAni() {
  StopAllCoroutines();
  // A script stopped midway leaves the item wherever it was, so the pose is set back by hand.
  transform().SetPosition(startPosition);
  transform().SetRotation(engine::Quaternion::identity());
  transform().SetLocalScale(StartScale);
}

// --- Press and hold ---

void Item::DealPress() {
  const CastleSceneUIManager* display = CastleSceneUIManager::Instance();
  if (display == nullptr || !display->GetSelectItemUIStatu()) engine::Debug::Log("ui未展示");
  itemPress = true;
}

bool Item::InPlace() const {
  const engine::Vector3 d = engine::Input::mousePosition() - mouseStartPosition;
  // Compares the squared distance, so the limit of 1e-10 means less than 0.00001 apart:
  // practically no movement at all.
  return d.x * d.x + d.y * d.y + d.z * d.z < kInPlace;
}

void Item::OnMouseDown() {
  tapping_ = true;
  tapHeld_ = 0;
  // Decided at the press, since a dialog may have opened or closed by the time of the release.
  pressOnCastle = ItemAnim::PressOnCastle();
}

void Item::Update() {
  // Runs without itemPress, so a plain tap is timed even when no hold was started.
  if (tapping_) tapHeld_ += engine::Time::deltaTime();
  if (!itemPress) return;
  pressTimer += engine::Time::deltaTime();
  const bool inPlace = InPlace();
  if (pressTimer >= pressTime && inPlace) {
    HideArrow();
    // Ends the hold, so the choice opens once however long the button stays down.
    itemPress = false;
    if (itemType == 0) ShowItemImage();
    if (CastleSceneUIManager* display = CastleSceneUIManager::Instance()) display->ShowChangeItemUI(transform(), false);
    if (GlobalVariables::ShowingTutorial) {
      if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->FinishTutorial();
    }
    return;
  }
  if (pressTimer >= showArrowTime && UpArrow.get() == nullptr && inPlace) {
    GlobalVariables::UnderChangeItemControl = true;
    ShowArrow();
  } else if (pressTimer >= showArrowTime && UpArrow.get() != nullptr && inPlace) {
    // The share is taken of the whole hold, so the mark does not start empty: with 0.3 and 0.7 its
    // first value is about 0.43.
    UpArrow->Enter(pressTimer / pressTime);
  } else {
    HideArrow();
  }
}

void Item::ShowArrow() {
  CastleSceneUIManager* display = CastleSceneUIManager::Instance();
  if (display == nullptr) return;
  engine::GameObject* arrow = engine::Prefabs::Instantiate(SelectItemImage::kPrefabPath, &display->transform());
  if (arrow == nullptr) return;
  const engine::Vector3 p = engine::Input::mousePosition();
  arrow->transform().SetLocalScale(engine::Vector3::one());
  // The mouse is measured from the screen's corner and the mark from its centre: on a screen 1920
  // wide, x = 1000 gives 40.
  arrow->transform().SetLocalPosition({p.x - static_cast<float>(engine::Screen::width() / 2),
                                       p.y - static_cast<float>(engine::Screen::height() / 2), p.z});
  UpArrow = arrow->GetComponent<SelectItemImage>();
}

void Item::HideArrow() {
  SelectItemImage* arrow = UpArrow.get();
  if (arrow == nullptr) return;
  engine::Object::Destroy(&arrow->gameObject());
  UpArrow = nullptr;
}

void Item::OnMouseUp() {
  // Read before the resets below. Once Update has finished a hold, itemPress is false and tapHeld_
  // gives the time instead; it is long by then, so no bounce follows.
  const float held = itemPress ? pressTimer : tapHeld_;
  if (pressOnCastle && itemType == 0 && configData.IsShake && held < showArrowTime) ShowItemImage();
  tapping_ = false;
  tapHeld_ = 0;
  pressOnCastle = false;
  HideArrow();
  StartCoroutine(ClearChangeControlLater());
  itemPress = false;
  pressTimer = 0;
}

engine::Routine Item::ClearChangeControlLater() {
  // The flag outlasts the release by a moment, so whatever handles that same release still sees
  // the hold in control.
  co_await engine::WaitForSeconds{kArrowClearDelay};
  GlobalVariables::UnderChangeItemControl = false;
}

}  // namespace game
