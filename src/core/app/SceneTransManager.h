// Scene changes between the castle and the game behind a stage curtain with a loading tip, and
// the plain loads of the intermediate scenes; the flag that holds pop-ups back while a change
// is starting.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/app/SceneType.h"
#include "core/app/SingletonComponent.h"
#include "engine/loop/AsyncOperation.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"

namespace game {

class BaseSceneManager;

// Where a switch stands. Only one switch runs at a time; requests made while one runs are
// logged and ignored.
enum class SwitchPhase {
  Idle,
  Closing,    // the curtain is closing; isReadySwitch is true
  Closed,     // shut, the caller's action is running
  Loading,    // the new scene is loading
  Revealing,  // the curtain is opening; the dialogs are unmasked at its end
};

// Lives on the scene-transition overlay under the persistent boot object for the whole run.
// Main thread only; its steps run on the frame loop's normal list, its own routines and its
// delayed tasks.
class SceneTransManager : public engine::Component, public SingletonComponent<SceneTransManager> {
 public:
  // The newest awake manager; null before the overlay exists.
  static SceneTransManager* Instance() { return Current(); }

  // The overlay start-up creates under the boot object.
  static constexpr std::string_view kPrefabPath = "Prefabs/Common/SceneTransition";
  // Registers that template: the curtain "BuLian" with its two halves and one tip per loading
  // text, over the dialogs.
  static void RegisterPrefab();

  // The curtain's clips and sounds.
  static constexpr std::string_view kCurtainClose = "lianzi_off";
  static constexpr std::string_view kCurtainOpen = "lianzi_on";
  static constexpr std::string_view kTipClip = "Tip";
  static constexpr std::string_view kHideTipClip = "HideTip";
  static constexpr std::string_view kCloseSound = "curtain_close";
  static constexpr std::string_view kOpenSound = "curtain_open";
  // Seconds of the curtain switch.
  static constexpr float kCloseSeconds = 1.5f;
  static constexpr float kTipAfterSeconds = 0.5f;
  static constexpr float kRevealDelaySeconds = 0.3f;
  static constexpr float kOpenSoundSeconds = 0.3f;
  static constexpr float kUnmaskSeconds = 1.0f;
  static constexpr float kTipHideSeconds = 0.25f;

  // Closes the curtain and, 1.5 s later, runs `action` (callers pass one that calls
  // TransToSwitch). A null action opens the curtain again and lifts the dialog mask.
  void ChangeSceneWithEffect(std::function<void()> action);
  // The usual action: behind the closed curtain every dialog closes and `type` loads.
  void ChangeSceneWithEffect(SceneType type);
  // Loads the scene behind the closed curtain, then opens it. Tears down the display of the
  // scene being left and returns every pooled effect first.
  void TransToSwitch(SceneType type);
  // Loads a scene without the curtain; isReadySwitch stays true until the load is done.
  void TransTo(SceneType sceneType);
  // One random loading tip / every shown tip hidden.
  void ShowTip();
  void HideTip();

  // Plays "lianzi_on" on the curtain and "curtain_open" 0.3 s later; 1.0 s after the start the
  // dialog mask is lifted when asked.
  enum class AfterOpening { UnmaskDialogs, KeepMask };
  void OpenCurtain(AfterOpening after);

  SwitchPhase phase() const { return phase_; }

  // The scene load in progress.
  std::shared_ptr<engine::AsyncOperation> asyncMainScene;
  // The game scene's manager, stored by it when it wakes.
  engine::Handle<BaseSceneManager> currentSceneManager;
  // Every animation under it knows "lianzi_off" and "lianzi_on".
  engine::Handle<engine::GameObject> BuLian;
  // Each with a fade group and an animation with "Tip" and "HideTip".
  std::vector<engine::Handle<engine::GameObject>> EffectArray;
  // A scene change is starting; pop-ups hold back while it is true.
  bool isReadySwitch = false;

 protected:
  void Awake() override;

 private:
  engine::Routine SwitchRoutine(SceneType type);
  engine::Routine TransToRoutine(SceneType sceneType);
  // Runs the caller's action once the curtain is shut.
  void CurtainShut(const std::function<void()>& action);
  // Opens the curtain and ends the switch once the dialogs are unmasked.
  void Reveal();
  // False (logged) while another switch runs.
  bool AcceptSwitch(std::string_view request, bool curtainShutAllowed);
  // Begins loading the scene after tearing down the displays the target does not keep; null
  // for a scene the engine does not know.
  std::shared_ptr<engine::AsyncOperation> BeginLoad(SceneType type);
  void PlayCurtain(std::string_view clip);

  SwitchPhase phase_ = SwitchPhase::Idle;
};

}  // namespace game
