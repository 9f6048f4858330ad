// The castle item base.
#include "castle/items/ItemAnim.h"

#include <cmath>
#include <string>

#include "castle/items/BuildManager.h"
#include "castle/scene/CameraControl.h"
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "castle/scene/CastleStory.h"
#include "castle/items/ChangeTexture.h"
#include "castle/items/ItemLooks.h"
#include "castle/items/ParitcleSystem.h"
#include "castle/items/SelectItemLoading.h"
#include "core/hooks/StoryState.h"
#include "core/config/GeneralConfig.h"
#include "core/app/GlobalVariables.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/objects/Prefabs.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/loop/Time.h"
#include "engine/objects/Transform.h"
#include "engine/loop/Waits.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "levelui/TutorialManager.h"

namespace game {

namespace {

// The castle tutorial's own item (item 3 of room 2) may be pressed through its overlay.
constexpr int kTutorialProgressOfItemChange = 7;
constexpr int kTutorialRoom = 2;
constexpr int kTutorialItem = 3;

bool DialogOpen() {
  const DialogManagerTemp* dialogs = DialogManagerTemp::Instance();
  // With no dialog manager in the scene, no dialog counts as open.
  return dialogs != nullptr && dialogs->IsDialogOpening() > 0;
}

bool PointerOverUI() {
  const engine::EventSystem* events = engine::EventSystem::current();
  return events != nullptr && events->IsPointerOverGameObject();
}

}  // namespace

bool ItemAnim::PressOnCastle() {
  if (DialogOpen()) return false;
  // Where the pointer is now: the scene's press can come before the interface has seen it.
  const engine::EventSystem* events = engine::EventSystem::current();
  const engine::Vector3 p = engine::Input::mousePosition();
  // Asks for a fresh raycast at the pointer instead of the event system's remembered state, which
  // PointerOverUI uses. An empty hit list, or no event system at all, means the press landed on
  // the castle.
  return events == nullptr || events->RaycastAll({p.x, p.y}).empty();
}

void ItemAnim::Enter(int roomIndex, int itemIndex) {
  // Both ids must be set before DealItemUnlock, which looks up the saved choice by them.
  roomID = roomIndex;
  itemID = itemIndex;
  DealItemUnlock();
}

void ItemAnim::Start() {
  selectImage = -1;
  tempSelectIndex = -1;
  pressTime = GeneralConfig::ItemPressShowChangeTime;
  showArrowTime = GeneralConfig::ItemPressShowArrowTime;
  startPosition = transform().position();
  StartScale = transform().localScale();
  // For items of type 0 this replaces the -1 above with the saved choice; other types keep -1 here
  // and show their original look.
  DealItemUnlock();
  sprite = GetComponent<engine::SpriteRenderer>();
  if (isChangeSortIndex) ChangeLayerWithTransform(transform());
}

// The ring is a child of the display, not of this item, so it would stay on screen after the item
// is gone.
void ItemAnim::OnDestroy() { HideRing(); }

int ItemAnim::SavedChoice() const { return UserDataManager::Instance().GetItemUnlockInfo(roomID, itemID); }

void ItemAnim::SetVariantsActive(bool active) {
  for (const auto& variant : imageArray) {
    if (engine::GameObject* go = variant.get()) go->SetActive(active);
  }
}

void ItemAnim::DealItemUnlock() {
  // Only type 0 reads the saved record. For other types selectImage is whatever it was set to
  // before the call.
  if (itemType == 0) selectImage = SavedChoice();
  if (selectImage == -1) {
    SetVariantsActive(false);
    if (engine::GameObject* plain = originalImage.get()) plain->SetActive(true);
  } else if (clearFlag) {
    // A cleared item keeps its object but shows nothing below it.
    for (int i = 0; i < transform().childCount(); ++i) transform().GetChild(i)->gameObject().SetActive(false);
    // Leaves before DealHideGameObject, which could switch originalImage on again.
    return;
  } else {
    ActiveSelectObject(selectImage);
  }
  // Comes last because, for an item with a hideGameObject, it overrides what was just done to
  // originalImage.
  DealHideGameObject(selectImage != -1);
}

void ItemAnim::DealHideGameObject(bool isHide) {
  engine::GameObject* hidden = hideGameObject.get();
  if (hidden == nullptr) return;
  // The two objects are opposites: hiding hideGameObject shows originalImage, and the other way
  // round. An item without a hideGameObject is left untouched.
  hidden->SetActive(!isHide);
  if (engine::GameObject* plain = originalImage.get()) plain->SetActive(isHide);
}

void ItemAnim::ActiveSelectObject(int index) {
  // An item without variants keeps its original look, since there is nothing to put in its place.
  if (imageArray.empty()) return;
  SetVariantsActive(false);
  if (engine::GameObject* plain = originalImage.get()) plain->SetActive(false);
  // The original and the variants are already hidden here, so an index outside the range leaves
  // the item showing none of them.
  if (index < 0 || static_cast<std::size_t>(index) >= imageArray.size()) {
    engine::Debug::LogWarning("ItemAnim: room " + std::to_string(roomID) + " item " + std::to_string(itemID) +
                              " has no variant " + std::to_string(index));
    return;
  }
  if (engine::GameObject* variant = imageArray[static_cast<std::size_t>(index)].get()) variant->SetActive(true);
}

void ItemAnim::StartChoice(bool& isBuildFinish) {
  // Lowered before the build starts, so a true left from an earlier build cannot end the wait in
  // WaitForChoice.
  isBuildFinish = false;
  if (BuildManager* build = BuildManager::Instance()) {
    build->StartBuild(transform());
    return;
  }
  // Without a building step there is no choice to wait for: the first look is built.
  if (selectImage < 0) selectImage = 0;
  isBuildFinish = true;
}

engine::Routine ItemAnim::WaitForChoice(const bool& isBuildFinish) {
  // The coroutine keeps the flag's address across its wait, so the flag must outlive it; a local
  // of a function that returns earlier would not do.
  const bool* finished = &isBuildFinish;
  co_await engine::WaitUntil{[finished] { return *finished; }};
  CastleStory::InsertRoleAction();
}

engine::Routine ItemAnim::ChoiceThenDelay(const bool& isBuildFinish, float roleAnimWaitEffectTime) {
  co_await WaitForChoice(isBuildFinish);
  SetVariantsActive(false);
  co_await engine::WaitForSeconds{roleAnimWaitEffectTime};
  // Hidden a second time because a variant may have been switched on during the delay.
  SetVariantsActive(false);
}

void ItemAnim::EndAtOnceUnless(bool effectReports) {
  // When an effect reports its own end, finishing here as well would cut it short. When none does,
  // this call takes the place of that report.
  if (effectReports) return;
  engine::Debug::Log("ItemAnim: room " + std::to_string(roomID) + " item " + std::to_string(itemID) +
                     ": no build effect tells its end; the look shows at once");
  FinishAnim();
}

bool ItemAnim::HandEffectTheItem(engine::GameObject& effect, bool reportEnd) {
  // Returns whether the effect will tell its end. ChangeTexture does so only if asked,
  // ParitcleSystem is always counted as doing so, and an effect with neither does not. One
  // carrying both is handed to ChangeTexture alone.
  if (auto* change = effect.GetComponent<ChangeTexture>()) {
    change->Enter(transform(), reportEnd);
    return reportEnd;
  }
  if (auto* particles = effect.GetComponent<ParitcleSystem>()) {
    particles->Enter(transform());
    return true;
  }
  return false;
}

engine::GameObject* ItemAnim::Variant(int k) const {
  if (k < 0 || static_cast<std::size_t>(k) >= imageArray.size()) {
    engine::Debug::LogWarning("ItemAnim: room " + std::to_string(roomID) + " item " + std::to_string(itemID) +
                              " has no variant " + std::to_string(k));
    return nullptr;
  }
  // An empty entry inside the range gives null without a warning, so callers must check the result
  // in either case.
  return imageArray[static_cast<std::size_t>(k)].get();
}

void ItemAnim::RunSelectAnimation(int k) {
  for (std::size_t i = 0; i < imageArray.size(); ++i) {
    const engine::GameObject* go = imageArray[i].get();
    if (auto* animator = go != nullptr ? go->GetComponent<engine::Animator>() : nullptr) {
      // Enables the animator of variant k and disables the others; a k outside the range, such as
      // -1, stops them all.
      animator->SetEnabled(static_cast<int>(i) == k);
    }
  }
}

void ItemAnim::WhitenVariant(int k, std::vector<tween::TweenerPtr>* pulses) {
  const engine::GameObject* variant = Variant(k);
  if (variant == nullptr) return;
  // Inactive parts are included because the variant may still be hidden when it is whitened.
  for (engine::SpriteRenderer* part : variant->GetComponentsInChildren<engine::SpriteRenderer>(engine::Inactive::Include)) {
    part->SetColor(engine::Color::white());
    // The pulse starts after the colour is set, so it begins from white. Without a list the parts
    // are only whitened.
    if (pulses != nullptr) pulses->push_back(ItemLooks::Pulse(*part));
  }
}

void ItemAnim::HideVariantsAndAnimators() {
  for (const auto& handle : imageArray) {
    engine::GameObject* go = handle.get();
    if (go == nullptr) continue;
    go->SetActive(false);
    if (auto* animator = go->GetComponent<engine::Animator>(); animator != nullptr && animator->enabled()) {
      animator->SetEnabled(false);
    }
  }
}

void ItemAnim::ShowWholeVariant(int index, std::vector<tween::TweenerPtr>& pulses) {
  if (index == -1) {
    if (engine::GameObject* plain = originalImage.get()) plain->SetActive(true);
    SetVariantsActive(false);
    return;
  }
  // Looked up before anything changes, so a missing variant leaves the present look as it is.
  engine::GameObject* variant = Variant(index);
  if (variant == nullptr) return;
  // A pulse still running would go on writing its colour over the white set next.
  ItemLooks::KillAll(pulses);
  WhitenVariant(index, nullptr);
  if (engine::GameObject* plain = originalImage.get()) plain->SetActive(false);
  HideVariantsAndAnimators();
  variant->SetActive(true);
}

bool ItemAnim::PreviewWholeVariant(int index, bool notShowSelectAnim, std::vector<tween::TweenerPtr>& pulses) {
  ShowImage(index);
  selectImage = index;
  // The pulses of the previous preview end before new ones are added; otherwise two tweens could
  // drive the same part.
  ItemLooks::KillAll(pulses);
  if (index == -1 || Variant(index) == nullptr) return false;
  WhitenVariant(index, &pulses);
  // The result tells the caller whether to play the selection animation too: it must be wanted by
  // the call and the item must be one that shakes.
  return !notShowSelectAnim && isShake;
}

void ItemAnim::DealSpecialBoxColliderEnable() {
  if (engine::BoxCollider2D* area = specialBoxCollider.get()) area->SetEnabled(true);
}

void ItemAnim::DealSpecialBoxColliderDisable() {
  if (engine::BoxCollider2D* area = specialBoxCollider.get()) area->SetEnabled(false);
}

int ItemAnim::SortingOrderFor(int pixelHeight, float screenY) const {
  return CameraControl::SortingOrderAt(pixelHeight, sortIndexOffset, screenY);
}

void ItemAnim::ChangeLayerWithTransform(engine::Transform& trans) {
  // A node without a renderer is skipped, but its children are still visited. Without a camera the
  // orders stay as they were.
  if (auto* renderer = trans.gameObject().GetComponent<engine::SpriteRenderer>()) {
    const CameraControl* control = CameraControl::Instance();
    const engine::Camera* camera = control != nullptr ? control->defaultCamera.get() : nullptr;
    if (camera != nullptr) {
      // The order comes from the node's height on the screen, so each child is sorted by its own
      // position and not by its parent's.
      renderer->SetSortingOrder(
          SortingOrderFor(camera->pixelHeight(), camera->WorldToScreenPoint(trans.position()).y));
    }
  }
  for (int i = 0; i < trans.childCount(); ++i) ChangeLayerWithTransform(*trans.GetChild(i));
}

// --- Press and hold ---

void ItemAnim::MouseDownEvent() {
  if (GlobalVariables::UnderChangeItemControl) {
    const CameraControl* control = CameraControl::Instance();
    const bool overUI = control != nullptr && control->JudgeClickOnUI();
    // While the choice is already in control, a press opens this item's choice at once, with no
    // hold. It needs the plot finished, no dialog, a pointer off the interface and a look already
    // chosen.
    if (StoryState::PlotFinished() && !DialogOpen() && !overUI && SavedChoice() != -1) {
      if (CastleSceneUIManager* display = CastleSceneUIManager::Instance()) display->ShowChangeItemUI(transform(), false);
    }
    return;
  }
  MouseDown();
}

void ItemAnim::MouseDown() {
  engine::Debug::Log("点击家具:roomId:" + std::to_string(roomID) + "itemId:" + std::to_string(itemID));
  // Moved measures from this point, so it has to be recorded before the hold begins.
  mouseStartPosition = engine::Input::mousePosition();
  if (SavedChoice() == -1 || !StoryState::PlotFinished() || DialogOpen()) return;
  const bool tutorialItem = UserDataManager::Instance().userData().tutorialProgress == kTutorialProgressOfItemChange &&
                            roomID == kTutorialRoom && itemID == kTutorialItem;
  if (PointerOverUI() && !tutorialItem) return;
  // From here Update counts the hold. The timer is not reset here; it relies on MouseUp having put
  // it back to 0.
  itemPress = true;
  const CastleSceneUIManager* display = CastleSceneUIManager::Instance();
  if (display == nullptr || !display->GetSelectItemUIStatu()) engine::Debug::Log("ui未展示");
}

bool ItemAnim::Moved() const {
  const engine::Vector3 p = engine::Input::mousePosition();
  // Each axis is checked on its own, so a shift reaching the tolerance on either one counts as
  // movement.
  return std::fabs(mouseStartPosition.x - p.x) >= kPressTolerance ||
         std::fabs(mouseStartPosition.y - p.y) >= kPressTolerance;
}

void ItemAnim::Update() {
  if (!itemPress) return;
  pressTimer += engine::Time::deltaTime();
  const bool moved = Moved();
  if (pressTimer >= pressTime && !moved) {
    HideRing();
    // Stops the counting so the choice opens once. pressTimer keeps its value, because MouseUp
    // still compares it with showArrowTime.
    itemPress = false;
    // An item without variants has nothing to offer, so its hold ends without opening the choice.
    if (!imageArray.empty()) {
      GlobalVariables::UnderChangeItemControl = true;
      if (CastleSceneUIManager* display = CastleSceneUIManager::Instance()) display->ShowChangeItemUI(transform(), false);
      if (engine::GameObject* effect = effectGameObject.get()) engine::Object::Destroy(effect);
      if (GlobalVariables::ShowingTutorial) {
        if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->FinishTutorial();
      }
    }
    return;
  }
  if (pressTimer >= showArrowTime && UpArrow.get() == nullptr && !moved) {
    ShowRing();
    GlobalVariables::UnderChangeItemControl = true;
  } else if (pressTimer >= showArrowTime && UpArrow.get() != nullptr && !moved) {
    // Counted from the moment the ring appears: with 0.3 and 0.7, a hold of 0.5 gives (0.5 - 0.3)
    // / (0.7 - 0.3) = 0.5. The two times must differ, or this divides by zero.
    UpArrow->Enter((pressTimer - showArrowTime) / (pressTime - showArrowTime));
  } else {
    // Also reached before showArrowTime, when there is normally no ring to hide. Moving away hides
    // the ring but the timer runs on, so coming back within the tolerance shows it again or
    // completes the hold.
    HideRing();
  }
}

void ItemAnim::ShowRing() {
  CastleSceneUIManager* display = CastleSceneUIManager::Instance();
  if (display == nullptr) return;
  engine::GameObject* ring = engine::Prefabs::Instantiate(kLoadingPrefabPath, &display->transform());
  if (ring == nullptr) return;
  const engine::Vector3 p = engine::Input::mousePosition();
  engine::Vector2 size{0, 0};
  // The display may be scaled against the screen, so its own size is needed. Without a rectangle
  // the size stays 0 and the ring sits at the centre, raised by kRingLift.
  if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&display->transform())) {
    size = {rect->rect().width, rect->rect().height};
  }
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  ring->transform().SetLocalScale(engine::Vector3::one());
  // Turns the pointer into a share of the screen measured from its centre: x = 1440 of 1920 is
  // 0.75 - 0.5 = 0.25, which on a display 1280 wide gives 320.
  ring->transform().SetLocalPosition(
      {size.x * (p.x / w - 0.5f), size.y * (p.y / h - 0.5f) + kRingLift, p.z});
  UpArrow = ring->GetComponent<SelectItemLoading>();
}

void ItemAnim::HideRing() {
  SelectItemLoading* ring = UpArrow.get();
  if (ring == nullptr) return;
  // Switched off first so the ring disappears at once, whenever the destruction itself takes
  // place.
  ring->gameObject().SetActive(false);
  engine::Object::Destroy(&ring->gameObject());
  UpArrow = nullptr;
}

void ItemAnim::MouseUp() {
  // Only a press long enough to bring up the ring affects the camera. The timer must be read here,
  // before it is cleared below.
  if (pressTimer >= showArrowTime) {
    if (CameraControl* control = CameraControl::Instance()) control->RestortCameraDealyMove();
  }
  const CastleSceneUIManager* display = CastleSceneUIManager::Instance();
  // While the choice display is up the flag stays set, so the next press on an item goes straight
  // to its choice in MouseDownEvent.
  if (display == nullptr || !display->GetSelectItemUIStatu()) GlobalVariables::UnderChangeItemControl = false;
  HideRing();
  itemPress = false;
  pressTimer = 0;
}

// --- Build effect ---

void ItemAnim::PlayEffect(float roleAnimWaitEffectTime) { StartCoroutine(PlayBaseEffect(roleAnimWaitEffectTime)); }

engine::Routine ItemAnim::PlayBaseEffect(float roleAnimWaitEffectTime) {
  CastleStory::InsertRoleAction();
  co_await engine::WaitForSeconds{roleAnimWaitEffectTime};
  effectIsChild = true;
  // Lowered before any effect is made; a true left from an earlier build would let
  // WaitForChangeImage through at once.
  isAnimFinish = false;
  std::vector<engine::SpriteRenderer*> parts;
  if (engine::GameObject* plain = originalImage.get()) {
    parts = plain->GetComponentsInChildren<engine::SpriteRenderer>();
  }
  DealHideGameObject(true);
  if (isFirstHideOriginal) {
    for (engine::SpriteRenderer* part : parts) part->SetEnabled(false);
  }
  bool placed = false;
  // One effect is made for each sprite of the original look, or only for the first when
  // isPlaySingleAnim is set. Without an original there are no parts and so no effects.
  for (std::size_t i = 0; i < parts.size() && !(isPlaySingleAnim && i > 0); ++i) {
    // Decides what the effect moves and disappears with: the item itself, or the one sprite it
    // covers.
    engine::Transform& parent = isEffectNotInOriginal ? transform() : parts[i]->transform();
    engine::GameObject* effect = ItemLooks::CreateEffect(effectObj, parent);
    if (effect == nullptr) continue;
    effect->transform().SetLocalPosition(effectPositionOffset);
    effectGameObject = effect;
    // Only the first effect is asked to report, so several ChangeTexture effects do not each end
    // the step.
    if (HandEffectTheItem(*effect, i == 0)) placed = true;
  }
  if (!placed) {
    engine::Debug::LogWarning("ItemAnim: room " + std::to_string(roomID) + " item " + std::to_string(itemID) +
                              ": no placed build effect tells its end; the step ends at once");
    FinishAnim();
  } else {
    // A reporting effect is trusted to end the step, with this timer as the limit if it does not.
    StartCoroutine(EndEffectLate());
  }
  co_await WaitForChangeImage();
}

engine::Routine ItemAnim::EndEffectLate() {
  co_await engine::WaitForSeconds{kEffectEndLimit};
  // The effect ended in time, so the limit has nothing left to do.
  if (isAnimFinish) co_return;
  // An effect without an end timer would leave the story step waiting for ever.
  engine::Debug::LogError("ItemAnim: room " + std::to_string(roomID) + " item " + std::to_string(itemID) +
                          ": the build effect never ended; the step ends now");
  FinishAnim();
}

engine::Routine ItemAnim::WaitForChangeImage() {
  co_await engine::WaitUntil{[this] { return isAnimFinish; }};
  if (engine::GameObject* plain = originalImage.get()) {
    // Switches off only the renderer on the original object itself; renderers on its children are
    // not touched here.
    if (auto* own = plain->GetComponent<engine::SpriteRenderer>()) own->SetEnabled(false);
  }
  if (isImageAfterEffectShow) {
    // This always shows the first look, whatever selectImage holds.
    ActiveSelectObject(0);
    if (isEffectNotInOriginal) {
      // An effect under the original is hidden along with it, but one hung from the item would
      // stay visible and so is destroyed.
      if (engine::GameObject* effect = effectGameObject.get()) engine::Object::Destroy(effect);
    }
  }
  // Sent last, so the story moves on only after the new look is in place.
  CastleStory::ReportItemAniFinish();
}

}  // namespace game
