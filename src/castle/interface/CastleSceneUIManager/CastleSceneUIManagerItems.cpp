// The castle display's part in restyling items: the hand-over to the variant choice.
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"

#include <string>

#include "castle/items/ItemAnim.h"
#include "castle/items/SelectItemUIManager.h"
#include "core/record/UserDataManager.h"
#include "engine/math/Random.h"
#include "engine/loop/Waits.h"

namespace game {

namespace {

// Pause in seconds between previewing a variant on the item and opening the choice panel.
constexpr float kChoiceOpenDelay = 0.2f;

}  // namespace

// Starts a restyle: undoes the last item's preview, clears the castle buttons out of the way, then
// leaves the rest to OpenChoiceLater. A target without an ItemAnim changes nothing.
void CastleSceneUIManager::ShowChangeItemUI(engine::Transform& targetTransform, bool underBuildManager) {
  (void)underBuildManager;
  ItemAnim* item = targetTransform.gameObject().GetComponent<ItemAnim>();
  if (item == nullptr) return;
  // Must run before currSelectItem is overwritten, or the earlier item would keep its previewed
  // variant instead of its recorded one. Choosing the same item again skips this.
  if (ItemAnim* previous = currSelectItem.get(); previous != nullptr && previous != item) {
    previous->ShowImage(UserDataManager::Instance().GetItemUnlockInfo(previous->roomID, previous->itemID));
  }
  currSelectItem = item;
  HideTaskAndEnterGameBtn();
  BtnDisable();
  StartCoroutine(OpenChoiceLater(item));
}

engine::Routine CastleSceneUIManager::OpenChoiceLater(engine::Handle<ItemAnim> item) {
  if (ItemAnim* shown = item.get()) {
    int index = UserDataManager::Instance().GetItemUnlockInfo(shown->roomID, shown->itemID);
    // With -1 there is no index to preview, so a random one stands in. It is only shown, not
    // recorded here.
    if (index == -1) index = engine::Random::Range(0, 3);
    shown->SelectShowImage(index, true);
  }
  co_await engine::WaitForSeconds{kChoiceOpenDelay};
  // Resolved again because the item may have been destroyed during the wait.
  ItemAnim* shown = item.get();
  SelectItemUIManager* panel = SelectItemUI.get();
  if (shown != nullptr && panel != nullptr) panel->Show(*shown);
}

bool CastleSceneUIManager::GetSelectItemUIStatu() const {
  const SelectItemUIManager* panel = SelectItemUI.get();
  return panel != nullptr && panel->gameObject().activeInHierarchy();
}

void CastleSceneUIManager::SelectItemCancelBtnClick() {
  if (SelectItemUIManager* panel = SelectItemUI.get()) panel->gameObject().SetActive(false);
  if (engine::Text* scroll = scrollNumText.get()) {
    scroll->SetText(std::to_string(UserDataManager::Instance().userData().scrollNum));
  }
  // Runs even if the panel is gone, so the castle buttons still return.
  ShowAllBtn();
}

}  // namespace game
