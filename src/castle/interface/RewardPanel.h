// The task panel's award preview: the current stage's awards in a row; any press hides it.
#pragma once

#include <string_view>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/ui/RectTransform.h"

namespace game {

class RewardPanel : public engine::Component {
 public:
  static constexpr float kItemWidth = 100.0f;
  static constexpr float kGridHeight = 120.0f;
  static constexpr float kBorder = 40.0f;
  static constexpr float kPanelHeight = 140.0f;

  engine::Handle<engine::RectTransform> grid;

  // One icon per non-empty entry; the grid 100 n x 120, the panel (100 n + 40) x 140.
  void ShowAward(std::string_view awardString);

 protected:
  // Every showing reads the stage as it is now (it moves on after a stage reward).
  void OnEnable() override;
  void Update() override;

 private:
  std::vector<engine::Handle<engine::GameObject>> icons_;
};

}  // namespace game
