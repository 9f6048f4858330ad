// The castle scene's display and entry buttons; here only its presence, which pop-ups test
// before they open over the castle, the hiding of its buttons and mask that dialogs ask for, the
// cinema bars and the arrival check that offers the rating prompt.
#pragma once

#include "core/CastleScreen.h"
#include "dialogs/BaseUIManager.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class CastleSceneUIManager : public BaseUIManager, public CastleScreen {
 public:
  // The display of the loaded castle scene; null in the other scenes.
  static CastleSceneUIManager* Instance() { return instance.get(); }

  // The bank entry, shown while a bank offer runs, and the offer's remaining time.
  engine::Handle<engine::Button> BankBtn;
  engine::Handle<engine::Text> BankTime;
  // The combo entry and the combo offer's remaining time.
  engine::Handle<engine::Button> ComboBtn;
  engine::Handle<engine::Text> ComboTime;
  // While a bank offer runs: the length of the coin-collection animation played on arrival,
  // back to 0 when it is over; 0 otherwise.
  float BankCollectDelay = 0.0f;

  // The cinema bars, and the markers whose local y gives their hidden and shown heights.
  engine::Handle<engine::Image> topMask;
  engine::Handle<engine::Image> bottomMask;
  engine::Handle<engine::GameObject> upStartPosition;
  engine::Handle<engine::GameObject> upEndPosition;
  engine::Handle<engine::GameObject> downStartPosition;
  engine::Handle<engine::GameObject> downEndPosition;
  // The cinema bars are in.
  bool isPlotMaskShow = false;

  // Slides away every button of the display (no buttons yet).
  void HideAllBtn() override;
  // Slides away the task and play group (no buttons yet).
  void HideTaskAndEnterGameBtn() override;
  // Lowers the display's input mask.
  void CancelMaskCastleUI() override;
  // Both bars active and sliding in to their shown heights over 0.2 s.
  void ShowMask() override;
  // Both bars sliding back to their hidden heights over 0.2 s; they stay active.
  void HideMask() override;
  // Lets go of the bus before the display is destroyed by a switch away from the castle (no
  // handlers yet).
  void Destroy();
  void TearDownScreen() override;
  // After a level won for the first time: opens the having-fun prompt when the player has not
  // rated this version and the level is one of GeneralConfig::ShowRateLevel. True when it opened.
  bool ShowLevelDialog();

 protected:
  void Awake() override;

 private:
  static inline engine::Handle<CastleSceneUIManager> instance;
};

}  // namespace game
