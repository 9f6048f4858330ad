// The dialog between the castle and a level: the level's difficulty, its first two targets and
// the three pre-level boosters; its start button takes a life and the armed boosters, saves and
// changes to the game scene. Opened with 1 or 2 in the game scene it is the retry screen, whose
// close goes back to the castle.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <string>

#include "board/LevelData.h"
#include "core/app/SingletonComponent.h"
#include "core/events/BusMessage.h"
#include "dialogs/BaseDialog.h"
#include "engine/loop/Coroutine.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class LocalizationText;
class TextLabel;

class EnterGameDlg : public BaseDialog, public SingletonComponent<EnterGameDlg> {
 public:
  static constexpr int kBoosterCount = 3;
  // The level on which each pre-level booster is free.
  static constexpr std::array<int32_t, kBoosterCount> kFreeLevels = {14, 25, 34};
  static constexpr float kLockTipSeconds = 3.0f;
  static constexpr float kLockTipShrinkSeconds = 0.15f;
  static constexpr float kComboMaskSeconds = 0.3f;

  static EnterGameDlg* Instance() { return Current(); }
  // The dialog's template, registered under its dialog path.
  static engine::GameObject& Build(engine::Transform& parent);
  static void RegisterPrefab();

  engine::Handle<engine::Image> Title;
  engine::Handle<engine::Image> DlgBG;
  engine::Handle<engine::Image> DlgBG2;
  engine::Handle<engine::Image> DlgBG3;
  engine::Handle<engine::Image> playBtn;
  // Points at the start button for beginners.
  engine::Handle<engine::GameObject> arrow;
  engine::Handle<engine::Button> startGameBtn;
  engine::Handle<TextLabel> titleText;
  engine::Handle<LocalizationText> playText;
  engine::Handle<engine::GameObject> targetItem1;
  engine::Handle<engine::GameObject> targetItem2;
  engine::Handle<engine::Image> firstTargetImage;
  engine::Handle<engine::Text> firstTargetText;
  engine::Handle<engine::Image> secondTargetImage;
  engine::Handle<engine::Text> secondTargetText;
  // The level as read for display: targets and the boards' sizes and cells.
  LevelData levelData;
  // Per booster slot: 0 area bomb, 1 colour bomb, 2 double bees.
  std::array<engine::Handle<engine::Image>, kBoosterCount> itemUnlockImageArray;
  std::array<engine::Handle<engine::Image>, kBoosterCount> itemNumImageArray;
  std::array<engine::Handle<engine::Text>, kBoosterCount> itemNumTextArray;
  std::array<engine::Handle<engine::Image>, kBoosterCount> itemBuyImageArray;
  std::array<engine::Handle<engine::Image>, kBoosterCount> selectImageArray;
  std::array<engine::Handle<engine::Image>, kBoosterCount> selectBgArray;
  std::array<engine::Handle<engine::GameObject>, kBoosterCount> FreeArray;
  // The tip of a locked slot; its parent is the tip bubble.
  std::array<engine::Handle<LocalizationText>, kBoosterCount> lockTextArray;
  std::array<engine::Handle<engine::GameObject>, kBoosterCount> effectArray;
  // -1 not armed, 1 armed.
  std::array<int32_t, kBoosterCount> selectIndex = {-1, -1, -1};
  engine::Coroutine lockTextShowCor;
  // 0 ordinary start, 1 retry after giving up at the lose screen, 2 retry after quitting.
  int32_t showType = 0;
  bool retry = false;
  engine::Handle<engine::GameObject> Combo_;
  engine::Handle<engine::GameObject> tournamentSection;
  engine::Handle<engine::GameObject> normalSection;
  // Grass and cloud counts counted from the map, cleared once shown.
  int32_t GrassNum = 0;
  int32_t CloudNum = 0;

  using BaseDialog::Close;
  // Shows the dialog again and refreshes the booster slots.
  void Show() override;
  // Null: an ordinary start; 1 or 2 (int32_t): the retry screen in the game scene.
  void Show(const std::any& obj) override;
  void PressEsc(MessageDispatcherType iMessageType, const BusMessage& arg) override;
  void Close(bool isAnim);

  void StartBtnClick();
  engine::Routine StartTournamentGameAsync();
  void FirstBtnClick() { ItemBtnClick(0); }
  void SecondBtnClick() { ItemBtnClick(1); }
  void ThirdBtnClick() { ItemBtnClick(2); }
  void ItemBtnClick(int k);
  void FirstBuyBtnClick() { OpenPurchase(0); }
  void SecondBuyBtnClick() { OpenPurchase(1); }
  void ThirdBuyBtnClick() { OpenPurchase(2); }
  void FirstLockImageClick() { LockButtonClick(0); }
  void SecondLockImageClick() { LockButtonClick(1); }
  void ThirdLockImageClick() { LockButtonClick(2); }
  void LockButtonClick(int k);

  // The tournament's level when one is set, otherwise the level to play.
  int32_t GetActiveLevelIndex() const;
  // The level file read as the level start reads it; false (logged) when it cannot be played.
  bool GetLevelData();
  // The difficulty art of the level file.
  void UpdateUISprite();
  void ShowTarget();
  void ShowItem();
  void UpdateSelectImage();
  // Takes the armed boosters from the stock, except on their free levels.
  void DealItem();

 protected:
  void Awake() override;

 private:
  // Shared by the ordinary and the tournament start, once the start is allowed.
  void EnterLevel();
  void DisarmAll();
  // "EnterGameDlg_level" with the saved level.
  void ShowLevelTitle();
  // The level file, its targets, the booster slots and the start label.
  void ShowLevel(const std::string& startKey);
  void SetArmed(int k, bool armed);
  void OpenPurchase(int k);
  void ReadLevel();
  void HideLockTip(int k);
  static int32_t& OwnedCount(int k);

  // Unused until a routine is running.
  // The difficulty's name on the ribbon.
  engine::Handle<LocalizationText> difficultyText_;
  engine::Coroutine enableStart_;
  engine::Coroutine tournamentStart_;
};

}  // namespace game
