// The castle scene's manager: the curtain opening after the load, the castle music, the
// display's arrival sequence and the first castle tutorial; in development builds also the keys
// of the story and idle-action authoring tools.
#pragma once

#include "dialogs/BaseSceneManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"

namespace game {

class CastleSceneManager : public BaseSceneManager {
 public:
  static CastleSceneManager* Instance() { return instance.get(); }

  static constexpr float kFadeInDelay = 0.4f;
  static constexpr int kFrameRate = 60;
  // The first level has just been won: the castle tutorial follows the arrival.
  static constexpr int kCastleTutorialProgress = 3;
  static constexpr int kHoldTutorialProgress = 7;

  // The story authoring tool is shown instead of the display.
  bool cinemaMode = false;
  // The idle-action editor is shown instead of the buttons.
  bool IdleEditorMode = false;
  engine::Handle<engine::GameObject> idleActionDirector;
  // The story authoring tool's object, when the scene has one.
  engine::Handle<engine::GameObject> cinemaDirector;
  // Set in the scene: the development keys act.
  bool IsInDevelopment = false;

  // The daily-bonus check: from progress 20, the first castle arrival of a day opens the daily
  // bonus after 1 s (a missed day starts the streak again). True when it will open.
  virtual bool ShowDailyBonus();
  // Activates the display's object.
  void ShowUI();
  void ToggleCinemaShow();
  void ToggleIdleActionEditor();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  static inline engine::Handle<CastleSceneManager> instance;
};

}  // namespace game
