// The card page of the characters tab: the card of one character and the arrows to its
// neighbours in the role table, each active only towards an unlocked neighbour. An arrow slides
// the card out and the neighbour's card in.
#pragma once

#include <string>

#include "dialogs/BaseUI.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "roles/RoleConfigData.h"
#include "roles/RoleDetailSonPanel.h"

namespace game {

class RoleDetailPanelManager : public BaseUI {
 public:
  static constexpr float kSlideDistance = 800.0f;
  static constexpr float kSlideSeconds = 0.3f;

  // The card page of the dialog; null before it first shows.
  static RoleDetailPanelManager* Instance() { return instance.get(); }

  engine::Handle<engine::GameObject> leftArrow;
  engine::Handle<engine::GameObject> rightArrow;
  engine::Handle<engine::GameObject> leftDisableArrow;
  engine::Handle<engine::GameObject> rightDisableArrow;
  std::string roleDetialSonPanel{RoleDetailSonPanel::kPrefabPath};
  engine::Handle<RoleDetailSonPanel> currRoleDetailSonPanel;
  // A row of the characters list; null while no card shows.
  const RoleConfigData* currRoleData = nullptr;

  // A new card of that row in place of any other, and the arrows for it.
  void Enter(const RoleConfigData& roleData);
  // The right arrow: the next row's card; the left arrow: the previous row's.
  void NextBtnClick();
  void LastBtnClick();
  void ShowArrow();
  static bool JudgeIsRoleUnlock(int32_t roleID);
  // The special rule; when it holds it also records the row as unlocked (saved with the next save).
  static bool JudgeSpecialRoleUnlock(const RoleConfigData& roleData);

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  RoleDetailSonPanel* MakeCard(const RoleConfigData& roleData, float x);
  // side +1: the next row comes in from the right; -1: the previous one from the left.
  void Slide(const RoleConfigData* to, float side);
  bool Unlocked(const RoleConfigData* row) const;

  // A card still sliding out; it goes when its slide ends or the page hides.
  engine::Handle<RoleDetailSonPanel> leavingCard_;

  static inline engine::Handle<RoleDetailPanelManager> instance;
};

}  // namespace game
