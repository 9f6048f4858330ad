// The card page and its slides.
#include "roles/RoleDetailPanelManager.h"

#include "core/record/UserDataManager.h"
#include "engine/objects/Prefabs.h"
#include "roles/RolePanelManager.h"
#include "roles/RoleSonPanel.h"
#include "tween/Tweens.h"
#include "tween/TransformTweens.h"

namespace game {

namespace {

// Shows a character's card and slides between neighbouring rows of the list that RolePanelManager
// holds. Enter and Slide both set currRoleData and build the card through MakeCard; ShowArrow then
// reads currRoleData to choose the working arrows, at once for Enter and after the slide for an
// arrow click. During a slide the incoming card is in currRoleDetailSonPanel and the outgoing one
// in leavingCard_, and hiding the page destroys both.
void SetActive(const engine::Handle<engine::GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}

void DestroyCard(engine::Handle<RoleDetailSonPanel>& card) {
  if (card) engine::Object::Destroy(&card->gameObject());
  card = nullptr;
}

}  // namespace

void RoleDetailPanelManager::Awake() {
  BaseUI::Awake();
  instance = this;
}

bool RoleDetailPanelManager::JudgeIsRoleUnlock(int32_t roleID) { return RoleSonPanel::InUnlockList(roleID); }

bool RoleDetailPanelManager::JudgeSpecialRoleUnlock(const RoleConfigData& roleData) {
  if (!RoleSonPanel::JudgeSpecialRoleUnlock(roleData)) return false;
  UserDataManager::Instance().AddUnlockedRole(roleData.ID);
  return true;
}

bool RoleDetailPanelManager::Unlocked(const RoleConfigData* row) const {
  // The special rule is asked only when the saved list lacks the row, and a pass records the row,
  // so even refreshing the arrows can change the player's record.
  return row != nullptr && (JudgeIsRoleUnlock(row->ID) || JudgeSpecialRoleUnlock(*row));
}

RoleDetailSonPanel* RoleDetailPanelManager::MakeCard(const RoleConfigData& roleData, float x) {
  engine::GameObject* go = engine::Prefabs::Instantiate(roleDetialSonPanel, &transform());
  RoleDetailSonPanel* card = go != nullptr ? go->GetComponent<RoleDetailSonPanel>() : nullptr;
  if (card == nullptr) return nullptr;
  go->transform().SetLocalPosition({x, 0, 0});
  // Under the arrows.
  go->transform().SetAsFirstSibling();
  card->Enter(roleData);
  return card;
}

void RoleDetailPanelManager::Enter(const RoleConfigData& roleData) {
  currRoleData = &roleData;
  DestroyCard(currRoleDetailSonPanel);
  currRoleDetailSonPanel = MakeCard(roleData, 0.0f);
  ShowArrow();
}

void RoleDetailPanelManager::ShowArrow() {
  const RolePanelManager* list = RolePanelManager::Instance();
  const int i = list != nullptr ? list->GerRoleIndex(currRoleData) : -1;
  const int size = list != nullptr ? static_cast<int>(list->roleConfig.size()) : 0;
  const RoleConfigData* next = list != nullptr ? list->GerNextRoleInfo(currRoleData) : nullptr;
  const RoleConfigData* last = list != nullptr ? list->GerLastRoleInfo(currRoleData) : nullptr;
  // The index tests close the table's two ends whatever neighbour the list returns: with 5 rows, i
  // = 4 gives i + 1 == size and no right arrow. Without a list both neighbours are null and both
  // arrows are off.
  const bool left = i != 0 && Unlocked(last);
  const bool right = i + 1 != size && Unlocked(next);
  SetActive(leftArrow, left);
  SetActive(leftDisableArrow, !left);
  SetActive(rightArrow, right);
  SetActive(rightDisableArrow, !right);
}

void RoleDetailPanelManager::NextBtnClick() {
  const RolePanelManager* list = RolePanelManager::Instance();
  Slide(list != nullptr ? list->GerNextRoleInfo(currRoleData) : nullptr, 1.0f);
}

void RoleDetailPanelManager::LastBtnClick() {
  const RolePanelManager* list = RolePanelManager::Instance();
  Slide(list != nullptr ? list->GerLastRoleInfo(currRoleData) : nullptr, -1.0f);
}

void RoleDetailPanelManager::Slide(const RoleConfigData* to, float side) {
  if (to == nullptr || !currRoleDetailSonPanel) return;
  // The greyed forms keep their state while the cards move.
  SetActive(leftArrow, false);
  SetActive(rightArrow, false);
  // The handle is overwritten next, so a card still held there has to go first.
  DestroyCard(leavingCard_);
  leavingCard_ = currRoleDetailSonPanel;
  // For the next row side is 1: the old card moves to -800 while the new one starts at 800 and
  // moves to 0.
  tween::DOLocalMoveX(leavingCard_->transform(), -side * kSlideDistance, kSlideSeconds);
  currRoleData = to;
  currRoleDetailSonPanel = MakeCard(*to, side * kSlideDistance);
  // With no new card there is no slide whose end would bring the arrows back, so they are set
  // here.
  if (!currRoleDetailSonPanel) {
    ShowArrow();
    return;
  }
  const engine::Handle<RoleDetailPanelManager> self(this);
  auto sequence = tween::MakeSequence();
  sequence->Append(tween::DOLocalMoveX(currRoleDetailSonPanel->transform(), 0.0f, kSlideSeconds));
  sequence->OnComplete([self] {
    if (!self) return;
    DestroyCard(self->leavingCard_);
    self->ShowArrow();
  });
}

void RoleDetailPanelManager::OnDisable() {
  currRoleData = nullptr;
  DestroyCard(currRoleDetailSonPanel);
  DestroyCard(leavingCard_);
}

}  // namespace game
