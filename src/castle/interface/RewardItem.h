// The icon of one award entry: its picture, the unlimited-lives badge and the amount, as the
// stage reward dialog and the task panel's award preview show it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/RewardInfo.h"

namespace game {

class RewardItem : public engine::Component {
 public:
  static constexpr std::string_view kPrefabPath = "Prefabs/UI/RewardItem";
  static void RegisterPrefab();

  engine::Handle<engine::Image> image;
  engine::Handle<engine::GameObject> unlimitImage;
  engine::Handle<engine::Text> detailText;
  RewardInfo rewardInfos;
  // The icon resources under "Textures/" by reward type.
  std::array<std::string, 8> imageNameArray = {
      "Elements2/heart",   "GameElements/area_bomb", "GameElements/color_bomb", "Elements2/DoubleBee",
      "Elements2/Spoon",   "Elements2/hammer",       "Elements2/glove",         "Elements2/icon-01jinbi"};

  // Fills the icon from one "type,amount" entry; false (logged) when the entry cannot be shown.
  bool Enter(std::string_view awardString);
  // Minutes of unlimited lives as the icon reads them: 90 -> "1:30:00", 30 -> "30:00".
  static std::string UnlimitedText(int32_t minutes);

 private:
  static engine::GameObject& Build(engine::Transform& parent);
};

}  // namespace game
