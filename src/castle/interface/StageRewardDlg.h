// The stage reward: a gift box that opens on a tap and shows the stage's awards; a second tap
// sends them to the castle counters, grants them and starts the next stage.
#pragma once

#include <any>
#include <vector>

#include "castle/interface/RewardItem.h"
#include "dialogs/BaseDialog.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class StageRewardDlg : public BaseDialog {
 public:
  static StageRewardDlg* Instance() { return instance.get(); }
  static void RegisterPrefab();
  static constexpr float kBoxDelay = 1.5f;
  static constexpr float kCloseAfterTake = 0.7f;

  engine::Handle<engine::GameObject> boxImage;
  engine::Handle<engine::Image> maskImage;
  engine::Handle<engine::Image> chapterCompleteImage;
  engine::Handle<engine::Text> continueText;
  engine::Handle<engine::GameObject> effectPosition;
  engine::Handle<engine::GameObject> startPosition;
  std::vector<engine::Handle<engine::GameObject>> endPosition;
  engine::Handle<engine::GameObject> lifeMidPosition, lifeEndPosition;
  engine::Handle<engine::GameObject> coinMidPosition, coinEndPosition;
  engine::Handle<engine::GameObject> itemMidPosition, itemEndPosition;

  std::vector<engine::Handle<RewardItem>> rewardItems;
  engine::Handle<engine::GameObject> effectObj;
  bool animFinished = false;
  bool showBoxEffect = false;
  bool rewardShowFinish = false;
  bool isClick = false;

  void Show(const std::any& obj) override;
  void BtnCloseClicked();
  void PlayBtnClicked() { Close(true); }
  using BaseDialog::Close;
  void Close(bool isAnim);
  void GetRewards();
  static void GetReward(const RewardInfo& info);
  // A tap: the release of the primary pointer anywhere.
  void OnTap();

 protected:
  void Awake() override;
  void Update() override;

 private:
  // The finished chapter's number on the ribbon.
  engine::Handle<engine::Text> chapterText_;
  engine::Routine ShowBoxLater();
  engine::Routine OpenBox();
  engine::Routine TakeAwards();
  engine::Routine CloseLater();
  engine::Routine FlyIcon(engine::Handle<RewardItem> item);
  static engine::GameObject& Build(engine::Transform& parent);

  static inline engine::Handle<StageRewardDlg> instance;
};

}  // namespace game
