// The castle display's static reference and what dialogs ask of it.
#include "castle/CastleSceneUIManager.h"

#include <algorithm>

#include "core/GeneralConfig.h"
#include "core/GlobalVariables.h"
#include "core/UserDataManager.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/DialogManagerTemp.h"
#include "engine/Application.h"
#include "engine/Object.h"
#include "tween/TransformTweens.h"

namespace game {

namespace {

constexpr float kMaskSlideSeconds = 0.2f;

// Only the local y moves, from where the bar stands to the marker's local y. A scene that lacks
// the bar or the marker gets no slide.
void SlideTo(const engine::Handle<engine::Image>& bar, const engine::Handle<engine::GameObject>& marker) {
  if (!bar || !marker) return;
  tween::DOLocalMoveY(bar->transform(), marker->transform().localPosition().y, kMaskSlideSeconds);
}

}  // namespace

void CastleSceneUIManager::Awake() {
  BaseUIManager::Awake();
  // The provider below reads this handle at each call instead of capturing the object, so callers
  // get whatever Instance() gives at that moment.
  instance = this;
  // The general dialogs, the player record and scene changes reach the castle's display so.
  CastleScreen::SetProvider([]() -> CastleScreen* { return CastleSceneUIManager::Instance(); });
}

void CastleSceneUIManager::HideAllBtn() { HideTaskAndEnterGameBtn(); }

void CastleSceneUIManager::HideTaskAndEnterGameBtn() {}

void CastleSceneUIManager::CancelMaskCastleUI() { GlobalVariables::IsMaskCastleUI = false; }

void CastleSceneUIManager::Destroy() {}

void CastleSceneUIManager::TearDownScreen() {
  gameObject().SetActive(false);
  Destroy();
  // The qualified name is needed because the member Destroy() hides the engine's. That member runs
  // first, while the object still exists.
  engine::Object::Destroy(&gameObject());
}

void CastleSceneUIManager::ShowMask() {
  if (topMask) topMask->gameObject().SetActive(true);
  if (bottomMask) bottomMask->gameObject().SetActive(true);
  SlideTo(topMask, upEndPosition);
  SlideTo(bottomMask, downEndPosition);
  // Set as the slide starts, so it already reads true during the 0.2 s in which the bars are
  // moving.
  isPlotMaskShow = true;
}

void CastleSceneUIManager::HideMask() {
  SlideTo(topMask, upStartPosition);
  SlideTo(bottomMask, downStartPosition);
  isPlotMaskShow = false;
}

bool CastleSceneUIManager::ShowLevelDialog() {
  if (!GlobalVariables::LevelFirstPass) return false;
  UserData& record = UserDataManager::Instance().userData();
  // Rated for this version: the flag stays for the next arrival.
  if (record.rateVersion == engine::Application::version()) return false;
  bool opened = false;
  const auto& levels = GeneralConfig::ShowRateLevel;
  if (std::find(levels.begin(), levels.end(), record.level) != levels.end()) {
    HideAllBtn();
    if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
      manager->ShowDialog(DialogType::HavingFunDlg, {}, DialogType::None);
      const BaseDialog* prompt = manager->GetDialog(DialogType::HavingFunDlg);
      // The buttons are hidden by now. Asking for the prompt does not prove it opened, so the
      // result comes from the prompt's own flag, and a prompt that is not found counts as not
      // opened.
      opened = prompt != nullptr && prompt->isOpenning;
    }
  }
  // Used up on this path whether or not the prompt opened: a level outside the list also spends
  // the flag, so the next call returns at the top until it is set again.
  GlobalVariables::LevelFirstPass = false;
  return opened;
}

}  // namespace game
