// The weight and combo tables, and the tuning asset.
#include "core/config/PlayGameData.h"

namespace game {

// Fills the two lookup tables in code, then loads the tuning values through Init. The loops give
// runs of codes one shared weight or rising ones: box 33 gets 33 - 24 = 9, button 72 gets 72 - 59
// = 13. Codes may share a weight, as 10000 and 20000 do. Init touches neither table, so a second
// call replaces only gameConfig.
PlayGameData::PlayGameData() {
  for (int32_t colour = 1; colour <= 7; ++colour) WeightDic[colour] = 1;
  WeightDic[22] = -151;
  WeightDic[23] = 1;
  WeightDic[41] = 24;
  WeightDic[42] = 25;
  WeightDic[43] = 26;
  for (int32_t bomb : {13, 14, 10, 11, 12}) WeightDic[bomb] = 0;
  WeightDic[21] = 18;
  for (int32_t box = 31; box <= 35; ++box) WeightDic[box] = box - 24;  // 7 to 11
  for (int32_t button = 71; button <= 74; ++button) WeightDic[button] = button - 59;  // 12 to 15
  WeightDic[51] = 22;
  WeightDic[52] = 21;
  WeightDic[61] = 19;
  WeightDic[62] = 20;
  WeightDic[10000] = 13;
  WeightDic[11000] = 14;
  WeightDic[12000] = 15;
  WeightDic[13000] = 16;
  WeightDic[20000] = 13;
  WeightDic[21000] = 14;
  WeightDic[22000] = 15;
  WeightDic[23000] = 16;
  WeightDic[24000] = 17;

  const Combo area{ElementType::AreaBomb, 1};
  const Combo horizontal{ElementType::HorizontalBomb, 1};
  const Combo fly{ElementType::FlyBomb, 1};
  const Combo colour{ElementType::ColorBomb, 1};
  // Stored although empty, so level 0 has an entry like the other levels.
  ComboReward[0] = {};
  ComboReward[1] = {area};
  ComboReward[2] = {area, horizontal};
  ComboReward[3] = {area, horizontal, fly};
  ComboReward[4] = {area, horizontal, fly, colour};

  Init();
}

void PlayGameData::Init() { gameConfig = DemoConfig::Load().value_or(DemoConfig{}); }

}  // namespace game
