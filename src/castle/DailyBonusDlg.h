// The daily bonus: seven day cells, one booster a day and on the seventh an hour of unlimited
// lives on top. The claim grants today's booster and stores the day in one save, so a save made
// while the dialog shows can never grant the same day twice.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/DayStamp.h"
#include "core/DropType.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/BaseUI.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

class DailyBonusItem : public BaseUI {
 public:
  engine::Handle<engine::Image> drop;
  engine::Handle<engine::GameObject> gou;
  engine::Handle<engine::Image> lockIamge;
  engine::Handle<engine::GameObject> red;
  engine::Handle<engine::GameObject> green;

  void ShowIcon();
  void HideIcon();
  void GetReward();
  void ShowEffect() {}
  void ShowSelectEffect();
  void SetImage(DropType type);
};

class DailyBonusDlg : public BaseDialog {
 public:
  static DailyBonusDlg* Instance() { return instance.get(); }
  static void RegisterPrefab();
  static constexpr int kDays = 7;
  static constexpr int64_t kDaySevenLifeSeconds = 3600;
  static constexpr float kOpenDelay = 1.0f;
  static constexpr float kCloseDelay = 0.7f;

  // Whether the bonus is due on `today` after the claim of `lastClaim`; with a missed day the
  // streak starts again.
  enum class Due { No, Continue, Restart };
  static Due Check(DayStamp lastClaim, DayStamp today);
  // The castle's daily check (from progress 20, in the castle, no story playing, no scene switch
  // pending): restarts a broken streak and opens the dialog after 1 s; true when it will open.
  static bool OpenIfDue();

  std::array<engine::Handle<DailyBonusItem>, kDays> itemArray;
  // The boosters a day can give.
  std::array<DropType, 6> reward = {DropType::ColorBomb, DropType::AreaBomb, DropType::DoubleBee,
                                    DropType::Glove,     DropType::Hammer,   DropType::Spoon};
  int32_t Bounouslevel = 1;
  std::vector<DropType> dropArrayUser;
  engine::Handle<engine::Button> btn;

  void Show(const std::any& obj) override;
  void QuitBtnClick();
  void PressEsc(MessageDispatcherType iMessageType, const std::any& arg) override;
  // Adds boosters of a kind to the record through its setters.
  static void GetGoods(DropType type, int32_t goodsNum);
  using BaseDialog::Close;
  void Close(bool isAnim);

 protected:
  void Awake() override;

 private:
  engine::Routine OpenToday();
  engine::Routine CloseLater();
  static engine::GameObject& Build(engine::Transform& parent);

  // Today's booster, granted at the claim; none once claimed.
  std::optional<DropType> today_;
  static inline engine::Handle<DailyBonusDlg> instance;
};

}  // namespace game
