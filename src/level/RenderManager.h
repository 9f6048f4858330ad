// The game scene's render side of the board: plays the board's render messages once per frame,
// turning each into its pooled effects, sounds, sprite changes and tweens.
#pragma once

#include <vector>

#include "board/messages/RenderMessageEvent.h"
#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "tween/Easing.h"

namespace game {

// Main thread only; the lists have no lock.
class RenderManager : public engine::Component, public SingletonComponent<RenderManager> {
 public:
  // The game scene's render manager; null in the other scenes.
  static RenderManager* Instance() { return Current(); }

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
  // Stand-ins for the stand-by effect templates the content does not have: a picture over the
  // piece's. Before the effect pools are made.
  static void RegisterStandbyTemplates();

  std::vector<RenderMessageEvent> renderMessageList;         // pending
  std::vector<RenderMessageEvent> currentRenderMessageList;  // being played
  // Curves of the flights, set on the scene. A collected piece steps curve(t) units each frame
  // (t its seconds in the air) at scale curveScale(t); a skill charge eases along its path by
  // skillCollect. The step stays below the arrival distance, so a piece never overshoots.
  tween::EaseCurve curve = [](float t) { return t < 1.0f ? 0.06f + 0.18f * t : 0.24f; };
  tween::EaseCurve curveScale = [](float t) { return t < 0.25f ? 1.0f + 0.8f * t : 1.2f; };
  tween::EaseCurve skillCollect = [](float t) { return tween::Easing::Evaluate(tween::Ease::InOutQuad, t); };

 protected:
  void Awake() override;

 private:
  void Play(const RenderMessageEvent& message);
};

}  // namespace game
