// What the player record tells the boot: loading made a fresh record (a first start, or a
// damaged save set aside). The boot object (InitGame) registers itself when it wakes.
#pragma once

#include "core/hooks/RegisteredHook.h"

namespace game {

class FreshRecordListener : public RegisteredHook<FreshRecordListener> {
 public:
  static constexpr const char* kHookName = "FreshRecordListener";
  // Tools and tests load records with no boot object.
  static constexpr bool kSilent = true;

  virtual ~FreshRecordListener() = default;

  virtual void FreshRecordMade() = 0;
};

}  // namespace game
