// The daily bonus: seven day cells, one booster a day and on the seventh an hour of unlimited
// lives on top. The claim grants today's booster and stores the day in one save, so a save made
// while the dialog shows can never grant the same day twice.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/record/DayStamp.h"
#include "core/types/DropType.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/BaseUI.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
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
  // Each optional: the glow as today's booster appears, its idle shine, and the claim's flash
  // (whose clip length the booster's flight waits for).
  engine::Handle<engine::GameObject> showEffect;
  engine::Handle<engine::GameObject> idleEffect;
  engine::Handle<engine::GameObject> selectEffect;

  void ShowIcon();
  void HideIcon();
  void GetReward();
  void ShowEffect();
  // The claim's flash, then today's booster flies to the castle's play button, which pulses.
  void ShowSelectEffect();
  void SetImage(DropType type);

 private:
  engine::Routine FlyToPlayButton();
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
  // Path of today's booster when claimed, and the day-7 life icon with its path.
  engine::Handle<engine::GameObject> itemMoveMidPos;
  engine::Handle<engine::GameObject> itemMoveEndPos;
  engine::Handle<engine::Image> lifeImage;
  engine::Handle<engine::GameObject> lifeMoveMidPos;
  engine::Handle<engine::GameObject> lifeMoveEndPos;
  static constexpr float kFlightSeconds = 0.7f;
  static constexpr float kLifeFlightDelay = 0.7f;

  // A copy of `look` with a trail, under the dialog's parent, flying from the look's place
  // through `mid` to `end`; `arrived` runs on arrival, then the copy goes.
  // The path's end moved onto the castle's `target` (when there is one) and its middle to one
  // side of the way there.
  void AimAt(const engine::Image& look, const engine::Handle<engine::GameObject>& mid,
             const engine::Handle<engine::GameObject>& end, const engine::Component* target);
  void FlyCopy(const engine::Image& look, const engine::Handle<engine::GameObject>& mid,
               const engine::Handle<engine::GameObject>& end, std::function<void()> arrived);

  void Show(const std::any& obj) override;
  void QuitBtnClick();
  void PressEsc(MessageDispatcherType iMessageType, const std::any& arg) override;
  // Reports the gain to analytics and adds boosters of a kind to the record through its setters.
  static void GetGoods(DropType type, int32_t goodsNum);
  using BaseDialog::Close;
  void Close(bool isAnim);

 protected:
  void Awake() override;

 private:
  engine::Routine OpenToday();
  engine::Routine CloseLater();
  // Day 7: the life icon flies to the castle's life counter, which pulses.
  void FlyLife();
  static engine::GameObject& Build(engine::Transform& parent);

  // Today's booster, granted at the claim; none once claimed.
  std::optional<DropType> today_;
  static inline engine::Handle<DailyBonusDlg> instance;
};

}  // namespace game
