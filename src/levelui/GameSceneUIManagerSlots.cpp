// The level's heads-up display: the three in-level booster slots.
#include <string>

#include "analytics/AnalyticsEvents.h"
#include "core/record/BoosterStock.h"
#include "core/hooks/DialogOpener.h"
#include "core/types/GameMode.h"
#include "core/app/GlobalVariables.h"
#include "core/text/LanguageConfig.h"
#include "core/record/UserDataManager.h"
#include "engine/system/Resources.h"
#include "level/GameLogic/GameLogic.h"
#include "levelui/GameSceneUIManager.h"
#include "tween/TransformTweens.h"

namespace game {

namespace {

// Runs the three booster slots of the level display, with the slot index j tying together the
// booster type, the widget arrays and the usage counter. ShowItem redraws the slots from progress
// and stock and hands the unlocked ones to DealBuyBtn. A toggle arms its booster in GameLogic
// through SetSlotArmed, and DropUsed later disarms it, charging the stock or the free use when the
// booster worked. Message handlers restrict which slots respond, and a tap on a lock shows a tip
// that hides itself after a while.
constexpr DropType kSlotKinds[] = {DropType::Spoon, DropType::Hammer, DropType::Glove};
constexpr int32_t kSlots = 3;
constexpr float kTipShrinkTime = 0.15f;
constexpr float kTipShowTime = 2.5f;

// An index outside the list gives null instead of a bad read, so a display with fewer wired
// widgets simply skips that part; callers test the result.
template <class T>
T* At(const std::vector<engine::Handle<T>>& list, int32_t j) {
  return j >= 0 && static_cast<std::size_t>(j) < list.size() ? list[static_cast<std::size_t>(j)].get() : nullptr;
}

void Show(engine::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

// Switches the whole game object of a component. For a GameObject pointer the language prefers the
// plain function above, so the two do not clash.
template <class T>
void Show(T* part, bool shown) {
  if (part != nullptr) part->gameObject().SetActive(shown);
}

// The reverse of kSlotKinds: Hammer gives 1, and a type without a slot, such as None, gives -1.
int32_t SlotOf(DropType type) {
  for (int32_t j = 0; j < kSlots; ++j) {
    if (kSlotKinds[j] == type) return j;
  }
  return -1;
}

// The usage entry of the level's booster counters for slot j.
int32_t UsageIndex(int32_t j) { return 3 + j; }

bool Tournament() { return GlobalVariables::CurrentGameMode == GameMode::Tournament; }

int32_t FreeLevel(int32_t j) { return BoosterStock::Kind(kSlotKinds[j])->unlockLevel; }

// The match is exact: with an unlock level of 9 the free use exists at progress 9 and is gone at
// 10.
bool IsFreeLevel(int32_t j) { return !Tournament() && UserDataManager::Instance().GetProgress() == FreeLevel(j); }

void SetCountText(engine::Text* text, int32_t count) {
  if (text != nullptr) text->SetText(count > 0 ? std::to_string(count) : "");
}

}  // namespace

void GameSceneUIManager::ShowItem() {
  const int32_t progress = UserDataManager::Instance().GetProgress();
  for (int32_t j = 0; j < kSlots; ++j) {
    Show(At(ParticalArray, j), false);
    Show(At(FreeArray, j), false);
    // A tournament opens all slots whatever the progress; elsewhere reaching the unlock level
    // itself is enough.
    const bool unlocked = Tournament() || progress >= FreeLevel(j);
    engine::Image* lock = At(itemUnlockImageArray, j);
    if (unlocked) {
      if (lock != nullptr) Show(lock->transform().parent(), false);
      Show(At(itemNumImageArray, j), true);
      const int32_t count = BoosterStock::Owned(kSlotKinds[j]);
      SetCountText(At(itemNumTextArray, j), count);
      // Gets the owned count without the free use, which DealBuyBtn adds itself.
      DealBuyBtn(count, j);
    } else {
      Show(At(itemNumImageArray, j), false);
      if (lock != nullptr) Show(lock->transform().parent(), true);
      Show(At(itemBuyImageArray, j), false);
      // DealBuyBtn does not run for a locked slot, so the toggle has to be switched off here.
      if (engine::Toggle* toggle = At(itemToggleArray, j)) toggle->SetInteractable(false);
    }
  }
}

void GameSceneUIManager::DealBuyBtn(int32_t number, int32_t j) {
  Show(At(ParticalArray, j), false);
  Show(At(FreeArray, j), false);
  Show(At(itemNumImageArray, j), true);
  const GameLogic* logic = GameLogic::Instance();
  // Without a GameLogic the free use counts as spent.
  const bool unused = logic != nullptr && logic->boosterUsageData[static_cast<std::size_t>(UsageIndex(j))] == 0;
  if (IsFreeLevel(j) && unused) {
    Show(At(itemNumImageArray, j), false);
    Show(At(FreeArray, j), true);
    // The free use counts as one more booster: owning 0 gives 1, so the toggle works and the buy
    // image stays hidden.
    number += 1;
  }
  if (engine::Toggle* toggle = At(itemToggleArray, j)) toggle->SetInteractable(number > 0);
  Show(At(itemBuyImageArray, j), number < 1);
  if (engine::Image* badge = At(itemNumImageArray, j)) {
    badge->SetSprite(engine::Resources::LoadSprite(number < 1 ? "Green" : "yellow"));
  }
}

void GameSceneUIManager::SetSlotArmed(int32_t j, bool on) {
  // Switching off clears the armed type whichever slot set it, so when moving between slots the
  // off call has to come before the on call.
  if (GameLogic* logic = GameLogic::Instance()) logic->SetdropType(on ? kSlotKinds[j] : DropType::None);
  Show(At(ParticalArray, j), on);
}

void GameSceneUIManager::ToggleOneSeleted(bool isOn) { SetSlotArmed(0, isOn); }
void GameSceneUIManager::ToggleTwoSeleted(bool isOn) { SetSlotArmed(1, isOn); }
void GameSceneUIManager::ToggleThreeSeleted(bool isOn) { SetSlotArmed(2, isOn); }

void GameSceneUIManager::DropUsed(DropType type, bool isSuccessful) {
  GameLogic* logic = GameLogic::Instance();
  if (!isSuccessful) {
    for (int32_t j = 0; j < kSlots; ++j) {
      // Without notification, so that the reset does not come back through the toggle handlers.
      if (engine::Toggle* toggle = At(itemToggleArray, j)) toggle->SetIsOnWithoutNotify(false);
      Show(At(ParticalArray, j), false);
    }
    if (logic != nullptr) logic->SetdropType(DropType::None);
    return;
  }
  const int32_t j = SlotOf(type);
  if (j < 0 || logic == nullptr) {
    if (logic != nullptr) logic->SetdropType(DropType::None);
    return;
  }
  logic->DropUseNum += 1;
  // A reference, so the increment lands in the level's own counter; after it, 1 means the first
  // use in this level.
  int32_t& used = logic->boosterUsageData[static_cast<std::size_t>(UsageIndex(j))];
  used += 1;
  if (IsFreeLevel(j) && used == 1) {
    // The first use on the free level costs no stock. The counter is already raised, so the redraw
    // finds the free use spent and removes its mark.
    ShowItem();
  } else {
    BoosterStock::Add(type, -1);
    const BoosterKind* kind = BoosterStock::Kind(type);
    // The price is sent as a third in whole numbers: 100 becomes 33.
    AnalyticsEvents::SendEvent("useItem", {{"item", std::string(kind->itemName)},
                                           {"amount", "1"},
                                           {"price", std::to_string(kind->price / 3)}});
  }
  const int32_t count = BoosterStock::Owned(type);
  SetCountText(At(itemNumTextArray, j), count);
  if (engine::Toggle* toggle = At(itemToggleArray, j)) toggle->SetIsOnWithoutNotify(false);
  Show(At(ParticalArray, j), false);
  // An emptied slot takes the same look that DealBuyBtn gives a count below 1.
  if (count <= 0) {
    if (engine::Toggle* toggle = At(itemToggleArray, j)) toggle->SetInteractable(false);
    Show(At(itemBuyImageArray, j), true);
    if (engine::Image* badge = At(itemNumImageArray, j)) badge->SetSprite(engine::Resources::LoadSprite("Green"));
  }
  logic->SetdropType(DropType::None);
}

void GameSceneUIManager::EnableOrDeEnablePlayerControll(MessageDispatcherType, const std::any& arg) {
  const bool* on = std::any_cast<bool>(&arg);
  // A message whose payload is not a bool is ignored.
  if (on == nullptr) return;
  GameLogic* logic = GameLogic::Instance();
  // During a guide the toggles keep the state DropGuide gave them.
  if (logic == nullptr || !logic->isGuiding) {
    const bool usable = *on && (logic == nullptr || !logic->isFinish);
    for (int32_t j = 0; j < kSlots; ++j) {
      if (engine::Toggle* toggle = At(itemToggleArray, j)) toggle->SetInteractable(usable);
    }
  }
  // Passing false disarms the slots and charges nothing, whether control is being switched on or
  // off.
  DropUsed(logic != nullptr ? logic->dropType() : DropType::None, false);
  for (int32_t j = 0; j < kSlots; ++j) HideTip(j);
}

void GameSceneUIManager::DropGuide(MessageDispatcherType, const std::any& arg) {
  const int32_t* slot = std::any_cast<int32_t>(&arg);
  // -1 stands for no particular slot and frees them all; a payload of another type counts as -1.
  const int32_t k = slot != nullptr ? *slot : -1;
  for (int32_t j = 0; j < kSlots; ++j) {
    const bool usable = k == -1 || j == k;
    if (engine::Toggle* toggle = At(itemToggleArray, j)) toggle->SetInteractable(usable);
    if (engine::Image* lock = At(itemUnlockImageArray, j)) lock->SetRaycastTarget(usable);
  }
  if (engine::Selectable* settings = BtnSet.get()) settings->SetInteractable(k == -1);
}

void GameSceneUIManager::PurchaseSuccess(MessageDispatcherType, const std::any&) { ShowItem(); }

void GameSceneUIManager::ShowBuyItemDlg(DropType kind) {
  if (DialogOpener* dialogs = DialogOpener::Instance()) dialogs->ShowDialog(DialogType::BuyInGameDlg, kind, DialogType::None);
}

void GameSceneUIManager::HideTip(int32_t j) {
  engine::Text* text = At(lockTextArray, j);
  engine::Transform* bubble = text != nullptr ? text->transform().parent() : nullptr;
  if (bubble == nullptr || !bubble->gameObject().activeSelf()) return;
  // The bubble is held by handle because it may be destroyed before the shrink ends.
  tween::DOScale(*bubble, {0, 0, 0}, kTipShrinkTime)->OnComplete([shown = engine::Handle<engine::Transform>(bubble)] {
    if (engine::Transform* b = shown.get()) b->gameObject().SetActive(false);
  });
}

void GameSceneUIManager::LockButtonClick(int32_t j) {
  for (int32_t other = 0; other < kSlots; ++other) {
    if (other != j) HideTip(other);
  }
  engine::Text* text = At(lockTextArray, j);
  engine::Transform* bubble = text != nullptr ? text->transform().parent() : nullptr;
  if (bubble == nullptr) return;
  std::string tip = LanguageConfig::GetString("GameScene_SlotLocked");
  // Only the first mark is replaced, so "Level {0}" with unlock level 7 reads "Level 7"; a text
  // without the mark is shown unchanged.
  if (const std::size_t at = tip.find("{0}"); at != std::string::npos) tip.replace(at, 3, std::to_string(FreeLevel(j)));
  text->SetText(tip);
  bubble->gameObject().SetActive(false);
  // HideTip leaves the bubble at scale zero, so the size must be restored before it is shown
  // again.
  bubble->SetLocalScale({1, 1, 1});
  bubble->gameObject().SetActive(true);
  // Numbers each showing so that an old timer cannot hide a newer tip: if a second tap raises the
  // counter from 1 to 2, the first timer still holds 1 and does nothing.
  const int32_t show = ++lockTipShows_;
  AfterGameTime(kTipShowTime, [self = engine::Handle<GameSceneUIManager>(this), j, show] {
    GameSceneUIManager* display = self.get();
    if (display != nullptr && display->lockTipShows_ == show) display->HideTip(j);
  });
}

}  // namespace game
