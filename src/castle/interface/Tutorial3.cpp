// The item tutorial: its template, its start and what it gives back.
#include "castle/interface/Tutorial3.h"

#include "castle/scene/CameraControl.h"
#include "castle/scene/CastleManager.h"
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "core/text/TextLabel.h"
#include "core/ui/UiShapes.h"
#include "dialogs/DialogLook.h"
#include "engine/render/Camera.h"
#include "engine/objects/Prefabs.h"
#include "engine/loop/Waits.h"
#include "levelui/TutorialManager.h"

namespace game {

namespace {

// Positions in the castle's lists, counted from 0: room 2, item 3.
constexpr int kRoomIndex = 1;
constexpr int kItemIndex = 2;
constexpr engine::Color kSpeech{1.0f, 0.97f, 0.88f, 0.95f};
// The arrow stands this many pixels above the item's centre on screen, the hand a little below.
constexpr float kArrowAbove = 170.0f;
constexpr float kHandBelow = 40.0f;

}  // namespace

// Lays out the veil, arrow, speech box and hand, then hands them to the component. Unlike the
// first two tutorials it makes no button copy and adds no press listener.
void Tutorial3::RegisterPrefab() {
  engine::Prefabs::Register(TutorialManager::TutorialPath(3), [](engine::Transform& parent) -> engine::GameObject& {
    engine::RectTransform& root = TutorialOverlay::Root("Tutorial3", parent);
    // A light veil: the item's own press goes through it, the castle's other presses do not.
    engine::RectTransform& mask = UiShapes::Rect("maskImage", root);
    UiShapes::Stretch(mask);
    UiShapes::Fill(mask, {0.0f, 0.0f, 0.0f, 0.3f}).SetRaycastTarget(true);
    engine::GameObject& arrow = TutorialOverlay::Arrow(root);
    engine::RectTransform& speech = UiShapes::Place("dialog", root, {760, 220}, {0, 560});
    UiShapes::Fill(speech, kSpeech);
    TextLabel& line = UiShapes::Label(UiShapes::Place("Text", speech, {700, 200}, {0, 0}), 44,
                                      DialogLook::kBodyText, TextWrap::Wrap);
    DialogLook::Localize(line, "Tutorial_ChangeItem");
    engine::RectTransform& hand = TutorialOverlay::Hand(root, 140.0f);
    auto& tutorial = root.gameObject().AddComponent<Tutorial3>();
    tutorial.maskImage = &mask.gameObject();
    tutorial.arrow = &arrow;
    tutorial.dialog = &speech.gameObject();
    tutorial.hand = &hand.gameObject();
    return root.gameObject();
  });
}

// Finds the item, opens it to presses and clears the castle's own arrow away; Release undoes the
// last two. The speech and the hand start hidden and are brought in by ShowDialogLater.
void Tutorial3::Start() {
  TutorialOverlay::Start();
  if (const CastleManager* castle = CastleManager::Instance()) currItemAnim = castle->GetItem(kRoomIndex, kItemIndex);
  if (ItemAnim* item = currItemAnim.get()) item->DealSpecialBoxColliderEnable();
  if (CastleSceneUIManager* display = CastleSceneUIManager::Instance()) display->HideArrow();
  if (engine::GameObject* m = maskImage.get()) m->SetActive(true);
  if (engine::GameObject* d = dialog.get()) d->SetActive(false);
  if (engine::GameObject* h = hand.get()) h->SetActive(false);
  // Called by hand so that the arrow and hand are over the item from the start, not at their
  // template places. It needs currItemAnim, so it comes after the lookup above.
  LateUpdate();
  StartCoroutine(ShowDialogLater());
}

// The delays add up: the speech comes after kDialogDelay, the hand kHandDelay later.
engine::Routine Tutorial3::ShowDialogLater() {
  co_await engine::WaitForSeconds{kDialogDelay};
  if (engine::GameObject* d = dialog.get()) d->SetActive(true);
  co_await engine::WaitForSeconds{kHandDelay};
  if (engine::GameObject* h = hand.get()) h->SetActive(true);
}

// The arrow and the hand stay over the item while the camera moves.
void Tutorial3::LateUpdate() {
  const ItemAnim* item = currItemAnim.get();
  const CameraControl* control = CameraControl::Instance();
  const engine::Camera* camera = control != nullptr ? control->defaultCamera.get() : nullptr;
  // Without an item or a camera the arrow and hand stay where they are.
  if (item == nullptr || camera == nullptr) return;
  const engine::Vector3 screen = camera->WorldToScreenPoint(item->transform().position());
  if (engine::GameObject* a = arrow.get(); a != nullptr && a->transform().parent() != nullptr) {
    // Moves the arrow's parent, so the arrow keeps its own offset inside it. An item at screen
    // (500, 900) puts the parent at (500, 1070).
    a->transform().parent()->SetPosition({screen.x, screen.y + kArrowAbove, 0});
  }
  // kHandBelow serves both axes: the same item puts the hand at (540, 860), to the right and
  // below.
  if (engine::GameObject* h = hand.get()) h->transform().SetPosition({screen.x + kHandBelow, screen.y - kHandBelow, 0});
}

// Gives back what Start took: the castle's arrow and the item's collider state. Both OnDisable and
// OnDestroy call it, so the flag makes the second call do nothing; otherwise the arrow and
// collider could be changed again after the tutorial has ended.
void Tutorial3::Release() {
  if (released) return;
  released = true;
  if (CastleSceneUIManager* display = CastleSceneUIManager::Instance()) display->ShowArrow();
  if (ItemAnim* item = currItemAnim.get()) item->DealSpecialBoxColliderDisable();
}

void Tutorial3::OnDisable() { Release(); }

// Covers an end that did not pass through OnDisable.
void Tutorial3::OnDestroy() { Release(); }

}  // namespace game
