// The speech bubbles of the idle conversations: one on screen per speaking character, under the
// castle display, remembered with the owner of the conversation that showed it. A bubble's
// time-out moves that conversation on.
#pragma once

#include <string>

#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "roles/BubbleManager.h"
#include "roles/IdleBubbleConfigData.h"
#include "roles/IdleManager.h"

namespace game {

class IdleBubbleManager : public engine::Component, public SingletonComponent<IdleBubbleManager> {
 public:
  // The castle scene's manager; null elsewhere.
  static IdleBubbleManager* Instance() { return Current(); }

  struct ShownBubble {
    engine::Handle<BubbleManager> bubble;
    int owner = -1;
  };

  // Shows the request's text over its speaker for the conversation of `owner`. False, with the
  // reason logged, when the speaker is not a character in the castle or there is no display.
  bool ShowBubble(const IdleBubbleConfigData& request, int index, int owner);
  // The speaker's bubble has been shown its time: its conversation goes on and it is destroyed.
  void FinishStep(int speaker);
  // Destroys every idle bubble still on screen.
  void StopIdle();

  // Per speaker.
  IdleManager::PerRole<ShownBubble> showBubbleArray{};
  // The bubble's template.
  std::string bubble{BubbleManager::kPrefabPath};

 protected:
  void Awake() override { ClaimInstance(); }
};

}  // namespace game
