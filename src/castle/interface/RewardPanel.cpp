// The award preview of the task panel.
#include "castle/interface/RewardPanel.h"

#include <string>
#include <vector>

#include "castle/interface/RewardItem.h"
#include "castle/interface/TaskPanelManager.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/objects/Prefabs.h"
#include "progression/RewardInfo.h"
#include "progression/StageManage.h"

namespace game {

void RewardPanel::OnEnable() {
  const StageManage* stages = StageManage::Instance();
  ShowAward(stages != nullptr ? stages->GetStageAward(UserDataManager::Instance().userData().stage) : "");
}

void RewardPanel::ShowAward(std::string_view awardString) {
  if (!grid) return;
  // The old icons go first, since the panel is refilled at every showing.
  for (const engine::Handle<engine::GameObject>& old : icons_) {
    if (old) engine::Object::Destroy(old.get());
  }
  icons_.clear();
  for (const std::string& piece : RewardInfo::Pieces(awardString)) {
    if (piece.empty()) continue;
    engine::GameObject* icon = engine::Prefabs::Instantiate(RewardItem::kPrefabPath, &grid->transform());
    if (icon == nullptr) continue;
    // An icon that refuses its entry is destroyed and not kept, so it takes up no width and leaves
    // no gap.
    if (auto* item = icon->GetComponent<RewardItem>(); item == nullptr || !item->Enter(piece)) {
      engine::Object::Destroy(icon);
      continue;
    }
    icons_.emplace_back(icon);
  }
  // Counts the icons really made: 3 give a grid 300 wide and a panel 340 wide.
  const float width = kItemWidth * static_cast<float>(icons_.size());
  grid->SetSizeDelta({width, kGridHeight});
  // Side by side from the grid's left edge.
  for (std::size_t i = 0; i < icons_.size(); ++i) {
    // Positions come out symmetric about zero: with 3 icons the first is at 100 * 0.5 - 150 =
    // -100, the others at 0 and 100.
    icons_[i]->transform().SetLocalPosition({kItemWidth * (static_cast<float>(i) + 0.5f) - width / 2.0f, 0, 0});
  }
  if (auto* own = dynamic_cast<engine::RectTransform*>(&transform())) own->SetSizeDelta({width + kBorder, kPanelHeight});
}

void RewardPanel::Update() {
  // Button 0 is the left one. Hiding the object means that the next showing runs OnEnable and
  // rebuilds the row.
  if (!engine::Input::GetMouseButtonDown(0)) return;
  gameObject().SetActive(false);
  if (TaskPanelManager* panel = TaskPanelManager::Instance()) panel->RewardPanelHide();
}

}  // namespace game
