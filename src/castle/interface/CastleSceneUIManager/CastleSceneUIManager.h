// The castle scene's display: counters and entry buttons, the checks that greet the player on
// every arrival (offers, daily bonus, unlocked boosters, the tournament return, the rating
// prompt) under both input masks, and the services dialogs, stories and tutorials call: button
// slides, the castle mask, cinema bars, hint arrows and counter pulses.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/events/MessageDispatcherType.h"
#include "core/hooks/CastleScreen.h"
#include "dialogs/BaseUIManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/objects/Transform.h"
#include "engine/loop/Routine.h"
#include "engine/math/Vector3.h"
#include "online/core/ServerTask.h"
#include "online/services/NakamaTournamentHandler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tween/Tween.h"

namespace game {

class ItemAnim;
class NakamaDynamicAssetHandler;
class NakamaManager;
class ProfileHandler;
class RemotePicture;
class SelectItemUIManager;

class CastleSceneUIManager : public BaseUIManager, public CastleScreen {
 public:
  // The display of the loaded castle scene; null in the other scenes.
  static CastleSceneUIManager* Instance() { return instance.get(); }

  static constexpr int kSlidableButtonCount = 12;
  static constexpr float kSlideSeconds = 0.3f;
  // Calm the close-all watcher waits for before the buttons come back.
  static constexpr float kCloseAllCalmSeconds = 0.2f;
  static constexpr float kPendingTournamentDelay = 1.0f;

  // Full-screen input blocker of the display (the castle mask).
  engine::Handle<engine::GameObject> Mask;

  // --- Castle items (CastleSceneUIManagerItems.cpp) ---
  engine::Handle<SelectItemUIManager> SelectItemUI;
  // The item last offered for restyling.
  engine::Handle<ItemAnim> currSelectItem;
  // Previews a look on the item and opens the choice for it 0.2 s later.
  void ShowChangeItemUI(engine::Transform& targetTransform, bool underBuildManager);
  bool GetSelectItemUIStatu() const;
  void SelectItemCancelBtnClick();
  bool isInitBtnPositionInfo = false;
  // A close-all-dialogs watcher is running.
  bool isChecking = false;
  // While a bank offer runs: the length of the coin-collection animation played on arrival,
  // back to 0 when it is over; 0 otherwise. The rest of the arrival waits that long.
  float BankCollectDelay = 0.0f;
  // The bank collection crossed 7000 or 12000 coins.
  bool isMoreThan7k = false;

  // The slidable buttons, in the order of the position arrays.
  engine::Handle<engine::Button> lifeBtn;
  engine::Handle<engine::Button> glodBtn;
  engine::Handle<engine::Button> scrollBtn;
  engine::Handle<engine::Button> settingBtn;
  engine::Handle<engine::Button> inboxBtn;
  engine::Handle<engine::Button> taskBtn;
  engine::Handle<engine::Button> enterGameBtn;
  engine::Handle<engine::GameObject> LeftGrid;
  // The bank entry, shown while a bank offer runs, and the offer's remaining time.
  engine::Handle<engine::Button> BankBtn;
  engine::Handle<engine::Button> profileButton;
  engine::Handle<engine::Button> GlobalChatBtn;
  engine::Handle<engine::Button> eventButton;
  // Buttons that are enabled and disabled with the others but never slide.
  engine::Handle<engine::Button> saleBtn;
  engine::Handle<engine::Button> ComboBtn;
  engine::Handle<engine::Button> chatBotButton;
  engine::Handle<engine::Button> tournamentButton;
  engine::Handle<engine::Button> luckyDrawButton;
  engine::Handle<engine::Text> BankTime;
  engine::Handle<engine::Text> ComboTime;

  // World positions of the twelve slidable buttons at rest and slid out (their child "EndPos").
  std::array<engine::Vector3, kSlidableButtonCount> btnStartPositionArray{};
  std::array<engine::Vector3, kSlidableButtonCount> btnEndPositionArray{};

  // Shown by the play button when the level to play has no level file.
  engine::Handle<engine::GameObject> comingTip;
  // No level file exists for the level to play.
  bool isNoMap = false;

  // The counters and the play button's level.
  engine::Handle<engine::Text> lifeText;
  // The time to the next life or to the end of the unlimited lives; the word for full lives
  // when none is due.
  engine::Handle<engine::Text> lifeRecoveTimeText;
  engine::Handle<engine::Text> coinNumText;
  engine::Handle<engine::Text> scrollNumText;
  engine::Handle<engine::Text> levelNumText;
  engine::Handle<engine::Image> lifeImage;
  engine::Handle<engine::Image> goldImage;
  // The unlimited-lives badge, shown while they run (the life count is empty then).
  engine::Handle<engine::Image> unlimitLifeImage;

  // The cinema bars, and the markers whose local y gives their hidden and shown heights.
  engine::Handle<engine::Image> topMask;
  engine::Handle<engine::Image> bottomMask;
  engine::Handle<engine::GameObject> upStartPosition;
  engine::Handle<engine::GameObject> upEndPosition;
  engine::Handle<engine::GameObject> downStartPosition;
  engine::Handle<engine::GameObject> downEndPosition;
  // The cinema bars are in.
  bool isPlotMaskShow = false;
  // The story skip button.
  engine::Handle<engine::Button> skipButton;
  // Origin of the flying scrolls; the local position of its child "Image" is kept.
  engine::Handle<engine::GameObject> flyScrollStartPos;
  engine::Vector3 scrollStartPos{};
  // Hint arrows at the task button and at the play button, and the play arrow's motion.
  engine::Handle<engine::GameObject> taskArrow;
  engine::Handle<engine::GameObject> transArrow;
  tween::TweenPtr transArrowTweener;


  // The castle scene is the active one.
  static bool InCastleScene();

  // --- Arrival ---
  // The arrival sequence: counters refreshed, both masks up, then the checks in their order; the
  // masks come down at once when none of them opened a dialog.
  void ShowUI() override;
  void MaskCastleUI();
  void CancelMaskCastleUI() override;
  // Each true when a dialog will open.
  bool TrySchedulePendingTournamentReturnDialog();
  virtual bool CheckShowAnnouncement();
  // At most one newly unlocked booster pop-up per arrival.
  bool ShowUnLockDrop();
  // After a level won for the first time: opens the having-fun prompt when the player has not
  // rated this version and the level is one of GeneralConfig::ShowRateLevel. True when it opened.
  bool ShowLevelDialog();
  // Online and the server's tournament settings active.
  virtual bool IsTournamentActive();

  // The offer checks and the banner check; the offers' own rules come with the bank, sale and
  // combo screens, until then nothing is due.
  // Starts a piggy-bank offer when one is due; once an offer has ended, the bank dialog once.
  virtual void CheckBankActive();
  // While a bank offer runs: the coins banked since the counter was last written fly into the
  // bank as one coin; BankCollectDelay holds the rest of the arrival for the flight.
  virtual bool CheckBankCollectCoin();
  // After a collection that crossed 7000 or 12000 coins, the bank dialog 0.1 s later.
  virtual bool CheckShowBank();
  // Starts the combo when it is due (the first from ComboActiveLevel, later ones ComboCDTime
  // after the last start) and opens its dialog after 1 s.
  virtual bool CheckShowCombo();
  // Opens the sale after 1 s when one is due; never for a high spender who bought recently.
  virtual bool CheckShowSaleDlg();
  // The last arrival check: asks the server whether the tournament banner and the castle's
  // lucky-draw pop-up are due and, still in the castle, opens the banner after 1 s and the draw
  // after 1.5 s (1 s alone). Leaving the castle drops both.
  virtual void ScheduleLuckyDrawAndTournamentBannerAsync();
  static constexpr float kBannerDelay = 1.0f;
  static constexpr float kLuckyDrawAfterBannerDelay = 1.5f;

  // --- Online entries (CastleSceneUIManagerOnline.cpp) ---
  // Each entry shown exactly while its feature is live.
  virtual void RefreshLiveOps();
  void RefreshTournamentButtonVisibility();
  void RefreshLuckyDrawButtonVisibility();
  // Online, with the server's chat-bot settings active.
  static bool IsChatBotActive();
  // The global chat's settings active; no connection test.
  static bool IsGlobalChatActive();
  // Online, with the lucky draw's settings active.
  static bool IsLuckyDrawActive();
  // The event's settings active; no connection test.
  static bool IsEventActive();
  // The button itself active, online and the feature live.
  bool IsTournamentEntryActive();
  bool IsLuckyDrawEntryActive();
  // The level the tournament asks for: 1 without settings, every value below 2 counting as 1.
  static int32_t GetTournamentMinEnterLevel();
  bool HasReachedTournamentMinLevel(int32_t& requiredLevel);
  void ShowNoActiveTournamentPopup();
  void ShowTournamentMinLevelPopup(int32_t requiredLevel);
  void OnClickEventButton();
  void OnClickChatBotButton();
  void OnClickGlobalChatBtn();
  void OnClickLuckyDrawButton();
  // The level check, then the server's answer picks the tournament dialog, its banner or the
  // no-tournament pop-up.
  void OnClickTournamentButton();
  void OnNakamaConnectionChanged();
  // The event button's picture has been downloaded.
  bool eventButtonImageLoaded = false;
  // Downloads the "event_button" picture into the event button (cached).
  void LoadEventButtonImage();
  void OnDynamicAssetsLoadedForEventButton();
  void OnDynamicAssetsLoadFailedForEventButton(const std::string& error);

  // The avatar and frame on the profile button.
  engine::Handle<ProfileHandler> profileButtonHandler;
  // The saved avatar ("0" when none).
  void LoadProfileButtonAvatar();
  // Starts the frame routine: the account's frame online, else the last one read, else "0".
  void LoadProfileButtonFrame();
  // The profile as known without the server.
  static void LoadLocalProfileData(std::string& username, std::string& displayName, std::string& avatarId,
                                   std::string& frameId);
  // The loading cover while the profile is read, then the profile dialog.
  void OnClickProfileButton();
  void OnProfileAvatarChanged(const std::string& newAvatarId);
  void OnProfileFrameChanged(const std::string& newFrameId);
  // The offer buttons: the sale shown again (not counted), the bank with its tip, the combo.
  void SaleBtnClick();
  void BankBtnClick();
  void ComboBtnClick();
  // The bank counter from the bank dialog's count.
  void UpdateBank();
  // The bank counter, its tip with the amount just banked, and the coin's flight ends.
  engine::Handle<engine::Text> BankNum;
  engine::Handle<engine::GameObject> BankTip;
  engine::Handle<engine::Text> BankTipText;
  engine::Handle<engine::GameObject> EnterGamePos;
  engine::Handle<engine::GameObject> BankPos;
  static constexpr float kBankCollectSeconds = 0.12f + 0.6f + 1.3f;

  // --- Counters ---
  // Scrolls, coins, the level to play and lives from the record.
  void UpdateBtnText();
  // The counters and the piggy-bank counter, after purchases and online updates.
  void CustomRefreshUI() override;
  // The play button's look for the next level's difficulty, and isNoMap; saves the record.
  void UpdateBtnSprite();
  // Only the life count (the lives service calls it whenever lives change).
  void UpdateLifeNumberText();
  // The life timer and the badge, every frame.
  void UpdateTimeText();
  // The sale button and its countdown, each frame; "saleActivated" goes out once per sale.
  void UpdateSaleTimeText();
  engine::Handle<engine::Text> SaleTimeText;

  // --- Bus ---
  // The buttons slide back once no dialog has shown for 0.2 s; at most one watcher runs.
  void CloseAllDialogs(MessageDispatcherType type, const std::any& arg);
  // The quit dialog, when nothing else holds the screen.
  void PressEsc(MessageDispatcherType type, const std::any& arg);
  // Lets go of the bus; also called by the scene switcher before it leaves the castle.
  void Destroy();

  // --- Button slides ---
  void InitBtnPositionInfo();
  // The zero vector for a transform that is not one of the twelve.
  engine::Vector3 GetBtnStartPosition(const engine::Transform& t) const;
  engine::Vector3 GetBtnEndPosition(const engine::Transform& t) const;
  void HideBtn(engine::Transform& t);
  void ShowBtn(engine::Transform& t);
  void HideAllBtn() override;
  void ShowAllBtn();
  void HideTaskAndEnterGameBtn() override;
  void ShowTaskAndEnterGameBtn();
  void ShowUpButton();
  void ForceHideUpButton();
  void ForceHideDownButton();
  void BtnEnable();
  void BtnDisable();
  void ChangeUpButtonFrontSortingLayer();
  void ChangeUpButtonBehindSortingLayer();
  // The event button shows while the event is live and its picture has arrived.
  void UpdateEventButtonVisibility();

  // --- Stories and hints ---
  // Both bars active and sliding in to their shown heights over 0.2 s.
  void ShowMask() override;
  // Both bars sliding back to their hidden heights over 0.2 s; they stay active.
  void HideMask() override;
  // Lets go of the bus and destroys the display, at a switch away from the castle.
  void TearDownScreen() override;
  void ShowSkipButton();
  // The story bubble of a spoken line, from its template (registered by the story), first
  // under the display; destroyed with the others when the line ends.
  static constexpr std::string_view kPlotBubblePath = "Prefabs/UI/PlotBubble";
  std::vector<engine::Handle<engine::GameObject>> plotBubbles;
  void ShowPlotBubble();
  void ClearBubble();
  void ShowArrow();
  void HideArrow();

  // --- Pulses ---
  void LifeImageScale();
  void EnterGameBtnScale();
  void GoldImageScale();
  void BankImageScale();

  // --- Entry buttons ---
  // The level-start dialog, the lives dialog without a life, or the tip that more levels come.
  void TransBtnClick();
  void LifeBtnClick();
  void GoldBtnClick();
  void ScrollBtnClick();
  void SettingBtnClick();
  void InboxBtnClick();
  void TestRewardedVideoBtnClicked() {}
  void ShakeInBoxBtn(bool isShake) { (void)isShake; }
  // Development builds only: stage 3, no finished tasks and 100 more scrolls.
  void SetStage();
  void DevClearAccount() {}

  // --- Tasks ---
  // The flying stage gift and the middle point of its flight.
  engine::Handle<engine::Image> stageRewardImage;
  engine::Handle<engine::GameObject> stageRewardMidPosition;
  // The task button: the task-and-role dialog, only the task and play side sliding out.
  void TaskBtnClick();
  // A task started: the scroll counter shows the count after payment (the story's end pays).
  void DoTaskBtnClick(int32_t plotID, engine::Vector3 targetPosition, int32_t costScrollNum);
  void HideTaskPanel();
  // The stage gift flies from the task panel's reward button to the stage reward dialog.
  void StageRewardFly();
  void HideStageRewardImage();

  // The development Q key: 60 s of unlimited lives, unless a longer span runs already.
  void GrantDevUnlimitedLives();

  void ShowMagicPlot() {}
  void StartMagicPlot() {}

 protected:
  // The server questions of the banner check and of the tournament button.
  virtual ServerTask<bool> AskCastleLuckyDrawDue();
  virtual ServerTask<bool> AskCastleTournamentBannerDue();
  virtual ServerTask<std::shared_ptr<TournamentButtonNavigationResult>> AskTournamentRoute();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The twelve slidable transforms in array order; null where the scene has none.
  std::array<engine::Transform*, kSlidableButtonCount> SlidableButtons() const;
  int SlotOf(const engine::Transform& t) const;
  // Task, play, the left column, bank, global chat and event, each when present.
  std::vector<engine::Transform*> TaskAndEnterGameGroup() const;
  // A check whose opener answered with the lost-network notice opened nothing.
  bool RanCheck(const std::function<bool()>& check);
  void CancelBothMasks();
  // The offers and rewards after a bank collection.
  void ContinueAfterBankCollect();
  void Slide(engine::Transform& t, engine::Vector3 from, engine::Vector3 via, engine::Vector3 to);
  void Pulse(engine::Component* target);
  // A tutorial step waiting for this button is done.
  void FinishRunningTutorial();
  void WriteBankCounter(int32_t coins);
  void FlyBankCoin(int32_t shown, int32_t amount);
  bool registered_ = false;
  // The online entries' clicks and the handlers on the online manager and the asset service.
  void WireOnlineEntries();
  void UnwireOnlineEntries();
  void DropAssetHandlers();
  void WireProfileButton();
  engine::Routine LoadFrameRoutine();
  engine::Routine OpenProfileRoutine();
  // Shows the frame of that id, or none when the list lacks it.
  void ShowFrame(const std::string& id);
  std::array<int, 2> profileTokens_{};
  engine::Handle<NakamaManager> onlineManager_;
  std::array<int, 3> onlineTokens_{};
  engine::Handle<NakamaDynamicAssetHandler> assetService_;
  std::shared_ptr<RemotePicture> pictures_;
  std::array<int, 2> assetTokens_{};

  engine::Routine OpenChoiceLater(engine::Handle<ItemAnim> item);

  static inline engine::Handle<CastleSceneUIManager> instance;
  // The start of the sale "saleActivated" was last sent for.
  static inline int64_t saleActivatedStart = -1;
};

}  // namespace game
