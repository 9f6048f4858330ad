// The curtain switch, the plain scene loads, the loading tips and the overlay's template.
#include "core/app/SceneTransManager.h"

#include <string>
#include <utility>

#include "core/app/ActionUpdate.h"
#include "core/assets/AudioManager.h"
#include "core/hooks/CastleScreen.h"
#include "core/ui/CurtainMotion.h"
#include "core/hooks/DialogOpener.h"
#include "core/hooks/GameScreen.h"
#include "core/app/GlobalVariables.h"
#include "core/ui/LoadingTipMotion.h"
#include "core/text/LocalizationText.h"
#include "core/assets/PoolManager.h"
#include "core/text/TextLabel.h"
#include "core/app/Timer.h"
#include "core/config/UIConfig.h"
#include "core/ui/UiRects.h"
#include "core/app/UpdateManager.h"
#include "engine/animation/Animation.h"
#include "engine/system/Debug.h"
#include "engine/objects/Prefabs.h"
#include "engine/math/Random.h"
#include "engine/objects/SceneManager.h"
#include "engine/loop/Waits.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// Runs a scene switch behind a two-part curtain and builds the overlay that carries it.
// ChangeSceneWithEffect shuts the curtain, waits on the frame loop and runs its action, which may
// start a load through TransToSwitch; SwitchRoutine then waits for the load and has Reveal open
// the curtain. TransTo loads without moving the curtain. phase_ ties the steps together, going
// from Idle through Closing, Closed, Loading and Revealing back to Idle, and AcceptSwitch reads it
// to turn away a second switch. The curtain's timed steps hold a handle to the manager and end
// once it is gone.
void PlaySound(std::string_view clip) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioEffect(std::string(clip), false, 1.0f);
}

// The switch's timed steps run on the frame loop's normal list; without the loop they cannot.
void AddNormalItem(ActionUpdate::Action step) {
  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) {
    engine::Debug::LogError("SceneTransManager: no UpdateManager to run the curtain");
    return;
  }
  // The steps handed in return true when they are finished and false to be called again next
  // frame.
  loop->AddNormalUpdateToManager(std::make_shared<ActionUpdate>(std::move(step)));
}

void MaskDialogs() {
  if (DialogOpener* dialogs = DialogOpener::Instance()) dialogs->MaskAllDlg();
}

void UnmaskDialogs() {
  if (DialogOpener* dialogs = DialogOpener::Instance()) dialogs->CancelMaskAllDlg();
}

// A switch to the castle keeps only the castle display, one to the game only the game's, any
// other target neither.
void TearDownDisplays(SceneType type) {
  // The two tests are independent: a switch to the castle passes only this one, a switch to the
  // game only the next, and another target passes both.
  if (type != SceneType::GameScene) {
    if (GameScreen* game = GameScreen::Instance()) game->TearDownScreen();
  }
  if (type != SceneType::CastleScene) {
    if (CastleScreen* castle = CastleScreen::Instance()) castle->TearDownScreen();
  }
}

// --- The overlay's template -------------------------------------------------------------------

constexpr int kTipCount = 5;
constexpr float kCurtainSeconds = 1.2f;  // shut before the action runs at 1.5 s
constexpr float kTipLoopSeconds = 2.0f;
constexpr engine::Color kCurtainColor{0.55f, 0.07f, 0.09f, 1.0f};
constexpr engine::Color kTipColor{1.0f, 0.93f, 0.78f, 1.0f};

// Both halves get the same two clip names and lengths, so PlayCurtain can start them together with
// one name; only the side given to the motion differs.
void AddCurtainHalf(engine::RectTransform& curtain, const std::string& name, CurtainMotion::Side side) {
  engine::RectTransform& half = MakeRect(name, curtain);
  half.gameObject().AddComponent<engine::Image>().SetColor(kCurtainColor);
  auto& animation = half.gameObject().AddComponent<engine::Animation>();
  // Otherwise a half could start moving when the curtain object is switched on, before PlayCurtain
  // picks the clip.
  animation.SetPlayAutomatically(false);
  animation.AddClip({std::string(SceneTransManager::kCurtainClose), kCurtainSeconds, engine::AnimationWrap::Once});
  animation.AddClip({std::string(SceneTransManager::kCurtainOpen), kCurtainSeconds, engine::AnimationWrap::Once});
  auto& motion = half.gameObject().AddComponent<CurtainMotion>();
  motion.animation = &animation;
  motion.half = &half;
  motion.side = side;
  motion.Apply();
}

engine::GameObject& AddTip(engine::RectTransform& tips, int number) {
  engine::RectTransform& rect = MakeRect("Tip" + std::to_string(number), tips);
  rect.SetAnchors({0.08f, 0.08f}, {0.92f, 0.22f});
  // With both offsets zero the anchors alone set the size: 0.92 - 0.08 = 84% of the parent's width
  // and 0.22 - 0.08 = 14% of its height.
  rect.SetOffsetMin({0, 0});
  rect.SetOffsetMax({0, 0});
  engine::GameObject& go = rect.gameObject();
  auto& group = go.AddComponent<engine::CanvasGroup>();
  auto& animation = go.AddComponent<engine::Animation>();
  animation.SetPlayAutomatically(false);
  animation.AddClip({std::string(SceneTransManager::kTipClip), kTipLoopSeconds, engine::AnimationWrap::Loop});
  animation.AddClip({std::string(SceneTransManager::kHideTipClip), SceneTransManager::kTipHideSeconds,
                     engine::AnimationWrap::Once});
  auto& label = go.AddComponent<TextLabel>();
  label.SetFontSize(46);
  label.SetColor(kTipColor);
  label.SetAlignment(engine::TextAnchor::MiddleCenter);
  label.SetHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
  label.SetRaycastTarget(false);
  auto& localized = go.AddComponent<LocalizationText>();
  localized.SetLabel(TextLabel::Adapter(label));
  // The number runs from 1 to kTipCount, so the text keys are MainLoadingText1 to
  // MainLoadingText5.
  localized.SetKeyString("MainLoadingText" + std::to_string(number));
  auto& motion = go.AddComponent<LoadingTipMotion>();
  motion.animation = &animation;
  motion.group = &group;
  // A tip stays off until ShowTip picks it; HideTip relies on this to skip the tips that were not
  // shown.
  go.SetActive(false);
  return go;
}

// Builds the tree in code: a root with canvas and manager, the curtain with its halves, and the
// tips. The curtain is made before the tips, so as the earlier sibling it is drawn under them and
// the text stays readable on the shut curtain.
engine::GameObject& BuildOverlay(engine::Transform& parent) {
  engine::RectTransform& rootRect = MakeRect("SceneTransition", parent);
  engine::GameObject& root = rootRect.gameObject();
  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.SetSortingLayerName(std::string(UIConfig::SORTING_LAYER_UI));
  // Over the dialogs, which stay masked under it.
  canvas.SetSortingOrder(UIConfig::DialogSortingOrder + 100);
  root.AddComponent<engine::GraphicRaycaster>();

  engine::RectTransform& curtain = MakeRect("BuLian", rootRect);
  Stretch(curtain);
  AddCurtainHalf(curtain, "Left", CurtainMotion::Side::Left);
  AddCurtainHalf(curtain, "Right", CurtainMotion::Side::Right);
  // Off until ChangeSceneWithEffect turns it on; PlayCurtain asks for inactive children too, so it
  // finds the halves either way.
  curtain.gameObject().SetActive(false);

  engine::RectTransform& tips = MakeRect("Tips", rootRect);
  Stretch(tips);
  auto& manager = root.AddComponent<SceneTransManager>();
  manager.BuLian = &curtain.gameObject();
  for (int number = 1; number <= kTipCount; ++number) manager.EffectArray.emplace_back(&AddTip(tips, number));
  return root;
}

}  // namespace

// Must run before the overlay is first instantiated by kPrefabPath, since the path leads to
// BuildOverlay only from then on.
void SceneTransManager::RegisterPrefab() { engine::Prefabs::Register(std::string(kPrefabPath), &BuildOverlay); }

void SceneTransManager::Awake() { ClaimInstance(); }

// The curtainShutAllowed case lets an action started by CurtainShut, while the phase is Closed, go
// on to load a scene. A new curtain switch passes false and is accepted only when Idle. A refusal
// is logged and changes nothing, so callers test this before they touch any state.
bool SceneTransManager::AcceptSwitch(std::string_view request, bool curtainShutAllowed) {
  if (phase_ == SwitchPhase::Idle || (curtainShutAllowed && phase_ == SwitchPhase::Closed)) return true;
  engine::Debug::LogWarning("SceneTransManager: " + std::string(request) +
                            " ignored, a scene switch is already under way");
  return false;
}

// Returns at once; the action runs some frames later from the frame loop. A refused call drops its
// action without running it.
void SceneTransManager::ChangeSceneWithEffect(std::function<void()> action) {
  if (!AcceptSwitch("ChangeSceneWithEffect", false)) return;
  phase_ = SwitchPhase::Closing;
  isReadySwitch = true;
  MaskDialogs();
  if (BuLian) BuLian->SetActive(true);
  PlayCurtain(kCurtainClose);
  PlaySound(kCloseSound);

  // The step can outlive this object, so it holds a handle and asks for the manager anew each
  // frame instead of capturing this.
  engine::Handle<SceneTransManager> self(this);
  AddNormalItem([self, action = std::move(action), elapsed = 0.0f, tipShown = false,
                 done = false](float deltaTime) mutable {
    SceneTransManager* manager = self.get();
    // The done flag stops a second run of the action if the step is called again after the action
    // threw.
    if (manager == nullptr || done) return true;
    // Tested before the frame time is added, so the action comes one step after the limit is
    // reached. At 0.5 s a frame and a limit of 1.5 s, three steps add up to 1.5 and the fourth
    // runs it.
    if (elapsed >= kCloseSeconds) {
      done = true;  // also when the action throws
      manager->CurtainShut(action);
      return true;
    }
    elapsed += deltaTime;
    if (!tipShown && elapsed > kTipAfterSeconds) {
      // Set before the call so that one closing picks one tip.
      tipShown = true;
      manager->ShowTip();
    }
    return false;
  });
}

// Only the type is captured; dialogs and manager are looked up when the curtain is shut, as either
// may have changed by then. The dialogs are closed behind the curtain, where the player does not
// see them go.
void SceneTransManager::ChangeSceneWithEffect(SceneType type) {
  ChangeSceneWithEffect([type] {
    if (DialogOpener* dialogs = DialogOpener::Instance()) dialogs->CloseAllDialogs();
    if (SceneTransManager* switcher = SceneTransManager::Instance()) switcher->TransToSwitch(type);
  });
}

void SceneTransManager::CurtainShut(const std::function<void()>& action) {
  isReadySwitch = false;
  phase_ = SwitchPhase::Closed;
  if (!action) {
    // Nothing will load; a shut curtain over masked dialogs would leave the player stuck.
    HideTip();
    Reveal();
    return;
  }
  // An action that starts no load leaves the curtain as it asked, and the next switch free.
  struct FreeUnlessSwitched {
    // A reference, so the destructor sees what the action did to phase_. After TransToSwitch it
    // reads Loading and is left alone; if it is still Closed it becomes Idle, also when the action
    // throws.
    SwitchPhase& phase;
    ~FreeUnlessSwitched() {
      if (phase == SwitchPhase::Closed) phase = SwitchPhase::Idle;
    }
  } freeUnlessSwitched{phase_};
  action();
}

void SceneTransManager::TransToSwitch(SceneType type) {
  if (!AcceptSwitch("TransToSwitch(" + SceneTypeName(type) + ")", true)) return;
  GlobalVariables::targetScene = type;
  // Set before the routine starts, so that a phase the routine itself writes is not overwritten
  // here.
  phase_ = SwitchPhase::Loading;
  if (!StartCoroutine(SwitchRoutine(type))) phase_ = SwitchPhase::Idle;
}

// Unlike TransToSwitch it neither opens the curtain nor sets targetScene. isReadySwitch stays true
// for the length of the load and is cleared here if the routine does not start.
void SceneTransManager::TransTo(SceneType sceneType) {
  if (!AcceptSwitch("TransTo(" + SceneTypeName(sceneType) + ")", true)) return;
  isReadySwitch = true;
  phase_ = SwitchPhase::Loading;
  if (!StartCoroutine(TransToRoutine(sceneType))) {
    phase_ = SwitchPhase::Idle;
    isReadySwitch = false;
  }
}

// Gives null when the loader does not know the scene, and both routines then go on without
// waiting. The old displays are torn down and the effects returned first, while the old scene is
// still there.
std::shared_ptr<engine::AsyncOperation> SceneTransManager::BeginLoad(SceneType type) {
  TearDownDisplays(type);
  // The new scene starts with the pools full.
  PoolManager::Ins().DeSpawnAllEffect();
  // A line scripts and logs can follow the player's way through the scenes by.
  engine::Debug::Log("SceneTransManager: loading " + SceneTypeName(type));
  asyncMainScene = engine::SceneManager::LoadSceneAsync(SceneTypeName(type));
  return asyncMainScene;
}

// The tip begins to fade before the delay, so it is on its way out when the curtain starts to
// open.
engine::Routine SceneTransManager::SwitchRoutine(SceneType type) {
  if (auto load = BeginLoad(type)) co_await load;
  // An unknown scene (logged by the loader) still opens the curtain on the scene there is.
  HideTip();
  co_await engine::WaitForSeconds{kRevealDelaySeconds};
  Reveal();
}

engine::Routine SceneTransManager::TransToRoutine(SceneType sceneType) {
  if (auto load = BeginLoad(sceneType)) co_await load;
  isReadySwitch = false;
  phase_ = SwitchPhase::Idle;
}

// The phase is set first because the step in OpenCurtain returns it to Idle only if it finds
// Revealing.
void SceneTransManager::Reveal() {
  phase_ = SwitchPhase::Revealing;
  OpenCurtain(AfterOpening::UnmaskDialogs);
}

// Can also be called from outside a switch; the phase is then not Revealing and is left as it is.
// Sound and unmasking are timed from this call, in one step on the frame loop.
void SceneTransManager::OpenCurtain(AfterOpening after) {
  PlayCurtain(kCurtainOpen);
  engine::Handle<SceneTransManager> self(this);
  AddNormalItem([self, after, elapsed = 0.0f, soundPlayed = false](float deltaTime) mutable {
    SceneTransManager* manager = self.get();
    if (manager == nullptr) return true;
    elapsed += deltaTime;
    if (!soundPlayed && elapsed > kOpenSoundSeconds) {
      soundPlayed = true;
      PlaySound(kOpenSound);
    }
    // The step goes on until the unmask time has passed, so a new switch is refused until the
    // dialogs are free again.
    if (elapsed <= kUnmaskSeconds) return false;
    if (after == AfterOpening::UnmaskDialogs) UnmaskDialogs();
    if (manager->phase_ == SwitchPhase::Revealing) manager->phase_ = SwitchPhase::Idle;
    return true;
  });
}

void SceneTransManager::PlayCurtain(std::string_view clip) {
  if (!BuLian) return;
  for (engine::Animation* animation : BuLian->GetComponentsInChildren<engine::Animation>(engine::Inactive::Include)) {
    animation->Play(clip);
  }
}

void SceneTransManager::ShowTip() {
  if (EffectArray.empty()) return;
  // The upper bound is exclusive, so five tips give an index from 0 to 4.
  const int index = engine::Random::Range(0, static_cast<int>(EffectArray.size()));
  engine::GameObject* tip = EffectArray[static_cast<std::size_t>(index)].get();
  if (tip == nullptr) return;
  tip->SetActive(true);
  // Makes the tip fully visible at once, whatever alpha its last hiding left.
  if (auto* group = tip->GetComponent<engine::CanvasGroup>()) group->SetAlpha(1.0f);
  if (auto* animation = tip->GetComponent<engine::Animation>()) animation->Play(kTipClip);
}

// Goes through all tips instead of remembering which one was shown; those that are gone or off are
// skipped, so calling it with no tip on does nothing.
void SceneTransManager::HideTip() {
  for (const engine::Handle<engine::GameObject>& handle : EffectArray) {
    engine::GameObject* tip = handle.get();
    if (tip == nullptr || !tip->activeSelf()) continue;
    if (auto* animation = tip->GetComponent<engine::Animation>()) animation->Play(kHideTipClip);
    // Switching off waits for the hide clip to play out. The callback holds the tip's handle,
    // since the tip may be destroyed before the time is up.
    Timer::Schedule(this, kTipHideSeconds, [handle] {
      if (engine::GameObject* t = handle.get()) t->SetActive(false);
    });
  }
}

}  // namespace game
