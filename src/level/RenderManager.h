// The game scene's render side of the board: plays the board's render messages once per frame,
// turning each into its pooled effects, sounds, sprite changes and tweens.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "level/RenderMessageEvent.h"
#include "tween/Easing.h"

namespace game {

// Main thread only; the lists have no lock.
class RenderManager : public engine::Component {
 public:
  // The game scene's render manager; null in the other scenes.
  static RenderManager* Instance() { return _instance.get(); }

  // Plays what was posted since the last render step, in posting order. What the playback posts
  // plays in the next step. A message whose playback fails is logged and dropped; the rest of
  // the step still plays.
  void RenderUpdate();
  // Empties the pending list.
  void ClearRenderList();
  // Empties the pending and the current render-message lists; nothing else.
  void ClearData();
  // Played by the next render step, in posting order.
  void AddMessageToRenderList(RenderMessageEvent message);

  std::vector<RenderMessageEvent> renderMessageList;         // pending
  std::vector<RenderMessageEvent> currentRenderMessageList;  // being played
  // Speed, scale and skill-charge curves of the flights (value over time), set on the scene.
  tween::EaseCurve curve;
  tween::EaseCurve curveScale;
  tween::EaseCurve skillCollect;

 protected:
  void Awake() override;

 private:
  void Play(const RenderMessageEvent& message);

  static inline engine::Handle<RenderManager> _instance;
};

}  // namespace game
