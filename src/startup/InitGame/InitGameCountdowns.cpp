// The boot object in every frame: the bank and combo offers' countdowns.
#include "startup/InitGame/InitGame.h"

#include <algorithm>

#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "core/app/ActionUpdate.h"
#include "core/app/GlobalVariables.h"
#include "core/events/MessageDispatcher.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/input/Input.h"
#include "startup/InitGame/InitGameShared.h"

namespace game {

using namespace boot;

// --- Every frame ------------------------------------------------------------------------------

void InitGame::Update() {
  StartAsyncLoad();
  UpdateSlider();
  // While a tutorial is showing, the back key is ignored altogether: no dialog gets it and
  // PressEsc is not sent.
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && !GlobalVariables::ShowingTutorial) {
    // The dialog on top takes the back key; with none open the scene's display does.
    DialogManagerTemp* dialogs = DialogManagerTemp::Instance();
    if (dialogs == nullptr || !dialogs->BackKeyToTopDialog()) {
      MessageDispatcher::Instance().SendMessage(MessageDispatcherType::PressEsc);
    }
  }
  BankCountDown();
  ComboCountDown();
}

// Whole days are rounded down, so 172799 seconds still gives "1 Days". Exactly 86400 gives "1
// Days", 86399 gives "23:59:59", and a negative remainder is raised to 0 and gives "00:00:00".
std::string InitGame::FormatRemainingTime(int64_t remainingSeconds) {
  const int64_t remaining = std::max<int64_t>(remainingSeconds, 0);
  if (remaining > 86399) return std::to_string(remaining / 86400) + " Days";
  return TwoDigits(remaining / 3600) + ":" + TwoDigits((remaining % 3600) / 60) + ":" + TwoDigits(remaining % 60);
}

void InitGame::BankCountDown() {
  UserDataManager& manager = UserDataManager::Instance();
  CastleSceneUIManager* castle = CastleSceneUIManager::Instance();
  if (!manager.GetIsBanking()) {
    // A collection still flying into the bank keeps its button.
    if (castle != nullptr && castle->BankBtn && castle->BankCollectDelay <= 0.0f) {
      castle->BankBtn->gameObject().SetActive(false);
    }
    return;
  }
  UserData& record = manager.userData();
  if (castle != nullptr && castle->BankBtn) castle->BankBtn->gameObject().SetActive(true);
  // Start plus length minus now, in seconds: a start of 1000 and a length of 600 read at 1540
  // leave 60, shown as "00:01:00".
  const int64_t remaining = record.BankSaleTM + record.BankSaleStartTM - NowSeconds();
  if (castle != nullptr && castle->BankTime) castle->BankTime->SetText(FormatRemainingTime(remaining));
  if (remaining > 0) return;
  // The offer is ended before the castle display is checked, so it also runs out while no castle
  // scene is there to show it.
  manager.SetIsBanking(false);
  record.BankSaleTM = -1;
  UpdateManager* loop = UpdateManager::Instance();
  if (castle == nullptr || loop == nullptr) return;
  // The callback runs in later frames, when the display may already be destroyed, so it holds a
  // handle and looks the object up each time instead of keeping the raw pointer.
  const engine::Handle<CastleSceneUIManager> display(castle);
  // The button goes once the coins it is collecting have arrived.
  loop->AddNormalUpdateToManager(std::make_shared<ActionUpdate>([display](float) {
    CastleSceneUIManager* shown = display.get();
    // Returning true finishes the callback and false keeps it for another frame; a vanished
    // display leaves nothing to hide.
    if (shown == nullptr) return true;
    if (shown->BankCollectDelay > 0.0f) return false;
    if (shown->BankBtn) shown->BankBtn->gameObject().SetActive(false);
    return true;
  }));
}

// Follows the same pattern as BankCountDown, but its button waits for no flying collection and is
// hidden at once.
void InitGame::ComboCountDown() {
  UserDataManager& manager = UserDataManager::Instance();
  CastleSceneUIManager* castle = CastleSceneUIManager::Instance();
  if (!manager.GetIsComboing()) {
    if (castle != nullptr && castle->ComboBtn) castle->ComboBtn->gameObject().SetActive(false);
    return;
  }
  UserData& record = manager.userData();
  if (castle != nullptr && castle->ComboBtn) castle->ComboBtn->gameObject().SetActive(true);
  const int64_t remaining = record.ComboTM + record.ComboStartTM - NowSeconds();
  if (castle != nullptr && castle->ComboTime) castle->ComboTime->SetText(FormatRemainingTime(remaining));
  if (remaining > 0) return;
  manager.SetIsComboing(false);
  record.ComboTM = -1;
  // The combo count is reset only here, in the frame the offer runs out, not in the early return
  // above.
  GlobalVariables::SetComboNum(0);
  if (castle != nullptr && castle->ComboBtn) castle->ComboBtn->gameObject().SetActive(false);
}

}  // namespace game
