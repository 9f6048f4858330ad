// A castle item built without a choice whose build plays an item motion script on all its
// parts at once.
#pragma once

#include <string>

#include "castle/items/ItemAnim.h"

namespace game {

class ItemDesignAnim : public ItemAnim {
 public:
  static constexpr std::string_view kDefaultAnimStep = "S(0.95,1.05,1)0.2;S(1.05,0.95,0)0.2;S(1,1,1)0.2";

  std::string animStep{kDefaultAnimStep};

  void PlayEffect(float roleAnimWaitEffectTime) override;

  // The script on every active part of the item (itself included), then variant 0 and the
  // end report.
  static engine::Routine PlayOnAllParts(ItemAnim& item, std::string script);

 private:
  engine::Routine BuildEffect(float roleAnimWaitEffectTime);
};

}  // namespace game
