// The level's opening banner with its first two targets.
#include "levelui/TargetNoticeDlg.h"

#include <string>

#include "core/assets/AudioManager.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "core/events/MessageDispatcher.h"
#include "core/text/TextLabel.h"
#include "core/ui/ReadingOrder.h"
#include "core/ui/UiShapes.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "level/GameLogic/GameLogic.h"
#include "rules/GetHaveElementAndCellTool.h"
#include "tween/Easing.h"
#include "tween/TransformTweens.h"

namespace game {

namespace {

// Above the top of a 1920 tall screen, so the banner comes down from off screen.
constexpr engine::Vector2 kRestPosition{0.0f, 1400.0f};
constexpr engine::Vector2 kBannerSize{960.0f, 520.0f};
// Two slots 360 apart and 300 wide leave a gap of 60 between them.
constexpr engine::Vector2 kSlotSize{300.0f, 330.0f};
constexpr float kIconSize = 190.0f;
// How far each of two targets sits from the banner's middle.
constexpr float kSlotX = 180.0f;

void PlaySound(const char* name) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioEffect(name, false, 1.0f);
}

// Carries the parts of one slot from BuildSlot to Build, which stores them in the dialog's
// handles.
struct Slot {
  engine::GameObject* item = nullptr;
  engine::Image* image = nullptr;
  TextLabel* text = nullptr;
};

// Builds the plate, icon and count of one target around x, measured from the banner's middle.
// FillSlots may move the slot later, so x only sets the template's layout.
Slot BuildSlot(const std::string& name, engine::RectTransform& banner, float x) {
  engine::RectTransform& item = UiShapes::Place(name, banner, kSlotSize, {x, -50.0f});
  Slot slot;
  slot.item = &item.gameObject();
  engine::RectTransform& plate = UiShapes::Place("Plate", item, {250.0f, 250.0f}, {0.0f, 30.0f});
  UiShapes::Fill(plate, {0.98f, 0.93f, 0.80f, 1.0f}, engine::Resources::LoadSprite("Textures/UI/target_plate"))
      .SetType(engine::Image::Type::Sliced);
  slot.image = &UiShapes::Fill(UiShapes::Place("Image", item, {kIconSize, kIconSize}, {0.0f, 30.0f}),
                               engine::Color::white());
  slot.text = &UiShapes::Label(UiShapes::Place("Text", item, {280.0f, 80.0f}, {0.0f, -130.0f}), 64,
                               DialogLook::kBodyText);
  slot.text->SetFontStyle(engine::FontStyle::Bold);
  return slot;
}

}  // namespace

void TargetNoticeDlg::RegisterPrefab() {
  engine::Prefabs::Register(DialogResourcePath(DialogType::TargetNoticeDlg), &Build);
}

engine::GameObject& TargetNoticeDlg::Build(engine::Transform& parent) {
  engine::RectTransform& root = UiShapes::Rect(DialogTypeName(DialogType::TargetNoticeDlg), parent);
  UiShapes::Stretch(root);
  engine::RectTransform& banner = UiShapes::Place("BG", root, kBannerSize, kRestPosition);
  UiShapes::Fill(banner, DialogLook::kTitleBar, engine::Resources::LoadSprite("Textures/UI/dialog_title"))
      .SetType(engine::Image::Type::Sliced);
  engine::RectTransform& inner = UiShapes::Place("Inner", banner, kBannerSize - engine::Vector2{40.0f, 40.0f}, {0, 0});
  UiShapes::Fill(inner, DialogLook::kPanel, engine::Resources::LoadSprite("Textures/UI/dialog_panel"))
      .SetType(engine::Image::Type::Sliced);
  TextLabel& title = UiShapes::Label(UiShapes::Place("Title", banner, {800.0f, 100.0f}, {0.0f, 185.0f}), 60,
                                     DialogLook::kBodyText);
  title.SetFontStyle(engine::FontStyle::Bold);
  DialogLook::Localize(title, "TargetNoticeDlg_Title");
  const Slot first = BuildSlot("targetItem1", banner, -kSlotX);
  const Slot second = BuildSlot("targetItem2", banner, kSlotX);

  // Both slots start at scale zero and stay unseen while the banner slides; Enter grows them after
  // it has arrived.
  first.item->transform().SetLocalScale({0, 0, 0});
  second.item->transform().SetLocalScale({0, 0, 0});
  TargetNoticeDlg& dialog = root.gameObject().AddComponent<TargetNoticeDlg>();
  dialog.type = DialogType::TargetNoticeDlg;
  dialog.BG = &banner;
  dialog.targetItem1 = first.item;
  dialog.firstTargetImage = first.image;
  dialog.firstTargetText = first.text;
  dialog.targetItem2 = second.item;
  dialog.secondTargetImage = second.image;
  dialog.secondTargetText = second.text;
  // The waking hook reads BG's rest position; the template is complete only now.
  dialog.pos = banner.localPosition();
  return root.gameObject();
}

// Resets the slots' scale through the handles that are set at this point. In Build the component
// wakes before its handles are filled, which is why Build sets the scale itself.
void TargetNoticeDlg::Awake() {
  SlidingBanner::Awake();
  ClaimInstance();
  for (const auto& item : {targetItem1, targetItem2}) {
    if (engine::GameObject* go = item.get()) go->transform().SetLocalScale({0, 0, 0});
  }
}

void TargetNoticeDlg::Show(const std::any& obj) {
  // The pointer form of any_cast gives null for an empty argument or another type instead of
  // throwing.
  const auto* targets = std::any_cast<std::vector<int32_t>>(&obj);
  DebugUtils::Assert(targets != nullptr, "target notice data is null!");
  gameObject().SetActive(true);
  isCanClose = true;
  isCanOpen = false;
  isAniming = false;
  Enter(targets != nullptr ? *targets : std::vector<int32_t>{0});
}

// Runs the opening in steps: slots back to zero scale, slide in, fill, grow, then rest. Each step
// starts from the end of the one before. Left alone, the banner takes 0.7 s to arrive, 0.58 s to
// grow the slots, 3 s to rest and 0.7 s to leave, about 5 s before GameStart.
void TargetNoticeDlg::Enter(const std::vector<int32_t>& tarIDArray) {
  for (const auto& item : {targetItem1, targetItem2}) {
    if (engine::GameObject* go = item.get()) go->transform().SetLocalScale({0, 0, 0});
  }
  PlaySound("board_moving");
  engine::Transform* banner = BG.get();
  // Sent ahead of the missing-banner exit, so listeners get PlayerCanPlay false before GameStart
  // on both paths.
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::PlayerCanPlay, false);
  gameObject().SetActive(true);
  // SlideIn does nothing without a banner and would never call back, so the timer would not start
  // and GameStart would not be sent. FinishClose is called directly instead.
  if (banner == nullptr) {
    DebugUtils::LogError(DebugType::UI, "TargetNoticeDlg: no banner; the level starts at once");
    FinishClose();
    return;
  }
  const engine::Handle<TargetNoticeDlg> self(this);
  // The array is captured by copy, because the callback runs 0.7 s later, when the caller's vector
  // may be gone.
  SlideIn([self, tarIDArray] {
    TargetNoticeDlg* dialog = self.get();
    if (dialog == nullptr) return;
    // Filled while the slots are still at scale zero, so the change of picture, count and place is
    // not seen.
    dialog->FillSlots(tarIDArray);
    // Both growths start together and last equally long, so the end of the last one stands for
    // both. It stays null if neither slot exists, and the rest then begins at once.
    tween::TweenerPtr last;
    for (const auto& item : {dialog->targetItem1, dialog->targetItem2}) {
      if (engine::GameObject* go = item.get()) {
        last = tween::DOScale(go->transform(), {1, 1, 1}, kGrowTime);
        last->SetEase(tween::Ease::OutBack);
      }
    }
    const auto wait = [self] {
      TargetNoticeDlg* d = self.get();
      if (d == nullptr) return;
      d->StartHideTimer(kShowTime);
      // Set only now, so a tap or the back key during the slide in or the growth is ignored.
      d->isCanCheck = true;
    };
    if (last) {
      last->OnComplete(wait);
    } else {
      wait();
    }
  });
}

// Entry 0 of the array is not shown; entries 1 and 2 are the targets, and later ones are ignored.
// For {0, 3, 5} the first slot shows picture 4 with the count targetList[3], and the second shows
// picture 6 with targetList[5]. With {0, 3} only the first slot is active.
void TargetNoticeDlg::FillSlots(const std::vector<int32_t>& tarIDArray) {
  const GameLogic* logic = GameLogic::Instance();
  const auto fill = [logic](engine::Image* image, engine::Text* text, int32_t slot) {
    // The array holds indexes counted from zero, as targetList is read, while GetPicture is given
    // the index plus one.
    if (image != nullptr) image->SetSprite(GetHaveElementAndCellTool::GetPicture(slot + 1));
    // The count stays 0 when there is no GameLogic or the index lies outside targetList.
    int32_t count = 0;
    if (logic != nullptr && slot >= 0 && static_cast<std::size_t>(slot) < logic->levelData.targetList.size()) {
      count = logic->levelData.targetList[static_cast<std::size_t>(slot)];
    }
    if (text != nullptr) text->SetText(std::to_string(count));
  };
  // A level without targets shows an empty banner and still closes.
  if (engine::GameObject* first = targetItem1.get()) first->SetActive(tarIDArray.size() > 1);
  if (engine::GameObject* second = targetItem2.get()) second->SetActive(tarIDArray.size() > 2);
  // One target sits in the middle of the banner, two side by side in the order they are read.
  const float firstSide = ReadingOrder::RightToLeft() ? kSlotX : -kSlotX;
  // With one target x becomes 0. With two, the first goes to -180, or to 180 when reading right to
  // left. The height set by BuildSlot is kept.
  if (auto* first = targetItem1 ? dynamic_cast<engine::RectTransform*>(&targetItem1->transform()) : nullptr) {
    first->SetAnchoredPosition({tarIDArray.size() > 2 ? firstSide : 0.0f, first->anchoredPosition().y});
  }
  // Takes the side opposite the first slot. It is set even when the second slot is hidden, where
  // it has no visible effect.
  if (auto* second = targetItem2 ? dynamic_cast<engine::RectTransform*>(&targetItem2->transform()) : nullptr) {
    second->SetAnchoredPosition({-firstSide, second->anchoredPosition().y});
  }
  if (tarIDArray.size() > 1) fill(firstTargetImage.get(), firstTargetText.get(), tarIDArray[1]);
  if (tarIDArray.size() > 2) fill(secondTargetImage.get(), secondTargetText.get(), tarIDArray[2]);
}

void TargetNoticeDlg::BeforeSlideOut() { PlaySound("board_moving_up"); }

// Every way of closing ends here: the slide out, the close without animation through CloseAtOnce,
// and a missing banner. GameStart goes out after the close request, and also when there is no
// dialog manager, so the level does not wait on it.
void TargetNoticeDlg::FinishClose() {
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
    dialogs->CloseDialog(DialogType::TargetNoticeDlg, true, true);
  }
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::GameStart);
}

}  // namespace game
