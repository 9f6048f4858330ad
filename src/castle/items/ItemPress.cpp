// The press area of table item 1.
#include "castle/items/ItemPress.h"

#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "castle/items/Item.h"
#include "castle/items/ItemManager.h"
#include "castle/items/ItemAnim.h"
#include "engine/system/Debug.h"
#include "engine/loop/Time.h"
#include "engine/objects/Transform.h"

namespace game {

namespace {

// Opens the choice for one fixed item when its area is held down, or at once if the castle
// display's select status is already on. OnMouseDown arms the press, Update counts the time, and
// OnMouseUp disarms it. Both ways in end in OpenChoice, which only warns when the display or the
// item is absent.
constexpr int kPressedItem = 1;

}  // namespace

void ItemPress::OpenChoice() {
  CastleSceneUIManager* display = CastleSceneUIManager::Instance();
  const ItemManager* registry = ItemManager::Instance();
  Item* item = registry != nullptr ? registry->GetItemInfo(kPressedItem) : nullptr;
  if (display == nullptr || item == nullptr) {
    engine::Debug::LogWarning("ItemPress: no castle display or no item " + std::to_string(kPressedItem));
    return;
  }
  display->ShowChangeItemUI(item->transform(), false);
}

void ItemPress::OnMouseDown() {
  if (!ItemAnim::PressOnCastle()) return;
  const CastleSceneUIManager* display = CastleSceneUIManager::Instance();
  if (display != nullptr && display->GetSelectItemUIStatu()) {
    OpenChoice();
  } else {
    engine::Debug::Log("玩蛇？");
  }
  itemPress = true;
}

void ItemPress::Update() {
  if (!itemPress) return;
  pressTimer += engine::Time::deltaTime();
  if (pressTimer < pressTime) return;
  // Disarmed before the choice opens, so one hold fires once; a pressTime of 0 fires on the next
  // Update.
  itemPress = false;
  StartCoroutine(Item::Bounce(&transform(), startPosition.y, engine::Vector3::one()));
  OpenChoice();
}

void ItemPress::OnMouseUp() {
  itemPress = false;
  // Without this reset, the next press would start with the time of the last one.
  pressTimer = 0;
}

}  // namespace game
