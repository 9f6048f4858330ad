// The castle display: its start, the arrival checks and the services others call.
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsEvents.h"
#include "board/LevelLoader.h"
#include "board/LevelParseResult.h"
#include "castle/interface/CastleSceneManager.h"
#include "core/hooks/StoryState.h"
#include "core/app/ActionUpdate.h"
#include "core/log/DebugUtils.h"
#include "core/config/GeneralConfig.h"
#include "core/app/GlobalVariables.h"
#include "core/events/MessageDispatcher.h"
#include "core/app/SceneType.h"
#include "core/config/TestConfig.h"
#include "core/app/Timer.h"
#include "core/ui/UIType.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/system/Application.h"
#include "engine/input/Input.h"
#include "engine/objects/Object.h"
#include "engine/objects/Prefabs.h"
#include "engine/objects/SceneManager.h"
#include "engine/loop/Time.h"
#include "engine/loop/WallClock.h"
#include "levelui/TutorialManager.h"
#include "progression/LifeManager.h"
#include "tween/Path.h"
#include "tween/Sequence.h"
#include "tween/TransformTweens.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

namespace game {

namespace {

// Runs the castle screen: arrival, counters, entry buttons, button slides and story bars. On
// arrival ShowUI raises two masks and runs its checks through RanCheck; when the offer checks open
// nothing, it lowers the masks itself. The slides share two arrays of resting and off-screen
// positions, which InitBtnPositionInfo must fill while the buttons still stand at rest. Messages
// from the bus are registered in Awake and Start and given up in Destroy, and delayed work holds
// handles, so it does nothing once the display is gone.
constexpr float kMaskSlideSeconds = 0.2f;
constexpr float kPulseScale = 1.2f;
constexpr float kPulseSeconds = 0.2f;
constexpr int64_t kDevUnlimitedLifeSeconds = 60;

// Only the local y changes, so the bar keeps its x. If the bar or the marker is missing nothing
// moves.
void SlideTo(const engine::Handle<engine::Image>& bar, const engine::Handle<engine::GameObject>& marker) {
  if (!bar || !marker) return;
  tween::DOLocalMoveY(bar->transform(), marker->transform().localPosition().y, kMaskSlideSeconds);
}

// Compares the squared distance, so the limit of 1e-10 stands for 0.00001 units. An exact
// comparison could fail on rounding after a tween.
bool SamePlace(engine::Vector3 a, engine::Vector3 b) {
  const engine::Vector3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}

// Inactive children are included, so a hidden offer inside the left column changes together with
// the visible ones.
void SetButtonsEnabled(engine::Transform& t, bool enabled) {
  for (engine::Button* button : t.gameObject().GetComponentsInChildren<engine::Button>(engine::Inactive::Include)) {
    button->SetEnabled(enabled);
  }
}

// Gives null for an empty or expired handle, so callers can build lists of buttons and skip the
// missing ones.
template <class T>
engine::Transform* TransformOf(const engine::Handle<T>& handle) {
  T* target = handle.get();
  return target != nullptr ? &target->transform() : nullptr;
}

template <class T>
void Deactivate(const engine::Handle<T>& handle) {
  if (T* target = handle.get()) target->gameObject().SetActive(false);
}

// A game object is switched off directly and not through a component, so it needs its own
// overload. Being no template it is preferred, and Deactivate(LeftGrid) lands here.
void Deactivate(const engine::Handle<engine::GameObject>& handle) {
  if (engine::GameObject* target = handle.get()) target->SetActive(false);
}

// Changes only the component: the button stays visible but stops reacting, where Deactivate
// removes it from view.
template <class T>
void SetEnabled(const engine::Handle<T>& handle, bool enabled) {
  if (T* target = handle.get()) target->SetEnabled(enabled);
}

bool LostNetworkShowing() {
  DialogManagerTemp* dialogs = DialogManagerTemp::Instance();
  const BaseDialog* notice = dialogs != nullptr ? dialogs->GetDialog(DialogType::LostNetworkDlg) : nullptr;
  return notice != nullptr && notice->isOpenning;
}

}  // namespace

bool CastleSceneUIManager::InCastleScene() {
  return engine::SceneManager::GetActiveScene().name() == SceneTypeName(SceneType::CastleScene);
}

void CastleSceneUIManager::Awake() {
  BaseUIManager::Awake();
  instance = this;
  // The hook captures nothing and looks the display up on each call, so it stays harmless after
  // this display is destroyed.
  LifeManager::refreshLifeNumberText = [] {
    if (CastleSceneUIManager* shown = Instance()) shown->UpdateLifeNumberText();
  };
  if (engine::GameObject* origin = flyScrollStartPos.get()) {
    if (engine::Transform* image = origin->transform().Find("Image")) scrollStartPos = image->localPosition();
  }
  MessageDispatcher::Instance().RegisterMessageHandler(MessageDispatcherType::CloseAllDialogs,
                                                       MessageHandler(this, &CastleSceneUIManager::CloseAllDialogs));
  // Tells Destroy that there are handlers to take off the bus.
  registered_ = true;
  // Online entries stay hidden until the online screens refresh them.
  Deactivate(chatBotButton);
  Deactivate(tournamentButton);
  Deactivate(luckyDrawButton);
  Deactivate(eventButton);
  WireOnlineEntries();
  // The buttons stay disabled until InitBtnPositionInfo has recorded where they rest and enables
  // them again.
  BtnDisable();
  // The general dialogs, the player record and scene changes reach the castle's display so.
  CastleScreen::SetProvider([]() -> CastleScreen* { return CastleSceneUIManager::Instance(); });
}

void CastleSceneUIManager::Start() {
  BaseUIManager::Start();
  if (CastleSceneManager* scene = CastleSceneManager::Instance()) {
    if (engine::GameObject* director = scene->cinemaDirector.get()) director->SetActive(false);
  }
  if (engine::Button* skip = skipButton.get()) {
    skip->onClick.AddListener([self = engine::Handle<CastleSceneUIManager>(this)] {
      CastleSceneUIManager* display = self.get();
      if (display == nullptr) return;
      display->HideMask();
      if (StoryState* story = StoryState::Instance()) story->SkipNewStep();
    });
  }
  ShowArrow();
  // Up to tutorial progress 2 both button groups are hidden at once, without a slide, unless the
  // test configuration has its cinema mode on.
  if (UserDataManager::Instance().userData().tutorialProgress <= 2 && !(TestConfig::active && TestConfig::cinemaMode)) {
    ForceHideUpButton();
    ForceHideDownButton();
  }
  MessageDispatcher::Instance().RegisterMessageHandler(MessageDispatcherType::PressEsc,
                                                       MessageHandler(this, &CastleSceneUIManager::PressEsc));
  // ShowUI makes the same test, and whichever comes first records the positions. The flag keeps
  // the second from storing a button in mid-slide as its resting place.
  if (!isInitBtnPositionInfo) InitBtnPositionInfo();
  if (engine::Button* chat = GlobalChatBtn.get()) {
    chat->onClick.AddListener([self = engine::Handle<CastleSceneUIManager>(this)] {
      if (CastleSceneUIManager* display = self.get()) display->OnClickGlobalChatBtn();
    });
  }
  RefreshLiveOps();
  LoadProfileButtonAvatar();
  LoadProfileButtonFrame();
}

void CastleSceneUIManager::OnDestroy() {
  Destroy();
  // Cleared only if it still points here, so a newer display that has taken over is not forgotten.
  if (instance.get() == this) instance = nullptr;
}

void CastleSceneUIManager::Destroy() {
  UnwireOnlineEntries();
  // TearDownScreen calls this directly and OnDestroy calls it again. Reading and clearing the flag
  // in one step lets only the first call remove the handlers.
  if (!std::exchange(registered_, false)) return;
  MessageDispatcher& bus = MessageDispatcher::Instance();
  bus.UnRegisterMessageHandler(MessageDispatcherType::CloseAllDialogs,
                               MessageHandler(this, &CastleSceneUIManager::CloseAllDialogs));
  bus.UnRegisterMessageHandler(MessageDispatcherType::PressEsc, MessageHandler(this, &CastleSceneUIManager::PressEsc));
}

// --- Arrival ---

void CastleSceneUIManager::MaskCastleUI() {
  GlobalVariables::IsMaskCastleUI = true;
  if (engine::GameObject* mask = Mask.get()) mask->SetActive(true);
}

void CastleSceneUIManager::CancelMaskCastleUI() {
  GlobalVariables::IsMaskCastleUI = false;
  if (engine::GameObject* mask = Mask.get()) mask->SetActive(false);
}

void CastleSceneUIManager::CancelBothMasks() {
  CancelMaskCastleUI();
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) dialogs->CancelMaskAllDlg();
}

bool CastleSceneUIManager::RanCheck(const std::function<bool()>& check) {
  // Remembered first, so that a notice already on screen is not blamed on this check. If the check
  // answers true and the notice is new, the result becomes false and the caller can lower the
  // masks; if the notice was there before, the check's own answer counts.
  const bool noticeBefore = LostNetworkShowing();
  const bool opened = check();
  // The opener refused (offline, store not ready) and said so; nothing will lower the masks.
  if (opened && !noticeBefore && LostNetworkShowing()) {
    DebugUtils::Log(DebugType::UI, "Castle arrival: an opener refused; its check opened nothing");
    return false;
  }
  return opened;
}

void CastleSceneUIManager::ShowUI() {
  BaseUIManager::ShowUI();
  if (!isInitBtnPositionInfo) InitBtnPositionInfo();
  UpdateBtnText();
  UpdateBtnSprite();
  RefreshLiveOps();
  UpdateBank();

  // Both masks go up before the first check, so no tap can open something else while the arrival
  // is being decided.
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) dialogs->MaskAllDlg();
  MaskCastleUI();

  // Cleared before the bank checks, so a delay left from an earlier arrival cannot hold up this
  // one.
  BankCollectDelay = 0.0f;
  CheckBankActive();

  // The announcement is looked at only when no tournament dialog was scheduled. If either is due,
  // the offers are left out and this method does not lower the masks.
  const bool skipOffers = RanCheck([this] { return TrySchedulePendingTournamentReturnDialog(); }) ||
                          RanCheck([this] { return CheckShowAnnouncement(); });
  if (!skipOffers) {
    UserDataManager& records = UserDataManager::Instance();
    // When coins are collected the other offers wait for the timer, and ContinueAfterBankCollect
    // takes over the checks. The masks stay up until then.
    if (records.GetIsBanking() && RanCheck([this] { return CheckBankCollectCoin(); })) {
      Timer::Schedule(this, BankCollectDelay, [self = engine::Handle<CastleSceneUIManager>(this)] {
        if (CastleSceneUIManager* display = self.get()) display->ContinueAfterBankCollect();
      });
      // The two closing steps are repeated here because the return below leaves before reaching
      // the ones at the end.
      gameObject().SetActive(true);
      ShowLevelDialog();
      return;
    }
    BankCollectDelay = 0.0f;
    if (!records.GetIsBanking() && BankBtn) BankBtn->gameObject().SetActive(false);

    // Each check runs, whatever the earlier ones answered.
    bool opened = RanCheck([this] { return CheckShowCombo(); });
    // The check stands to the left of the "or" on purpose: written as opened || RanCheck(...), it
    // would be skipped as soon as an earlier one had answered true.
    opened = RanCheck([this] { return CheckShowSaleDlg(); }) || opened;
    CastleSceneManager* scene = CastleSceneManager::Instance();
    opened = (scene != nullptr && RanCheck([scene] { return scene->ShowDailyBonus(); })) || opened;
    opened = RanCheck([this] { return ShowUnLockDrop(); }) || opened;
    if (!opened) CancelBothMasks();
    ScheduleLuckyDrawAndTournamentBannerAsync();
  }
  gameObject().SetActive(true);
  ShowLevelDialog();
}

// The second half of an arrival that began with collecting coins. It runs the same checks as
// ShowUI with CheckShowBank added, and has to lower the masks itself when none of them opens
// anything, since ShowUI returned long before.
void CastleSceneUIManager::ContinueAfterBankCollect() {
  BankCollectDelay = 0.0f;
  bool opened = RanCheck([this] { return CheckShowCombo(); });
  opened = RanCheck([this] { return CheckShowBank(); }) || opened;
  opened = RanCheck([this] { return CheckShowSaleDlg(); }) || opened;
  CastleSceneManager* scene = CastleSceneManager::Instance();
  opened = (scene != nullptr && RanCheck([scene] { return scene->ShowDailyBonus(); })) || opened;
  opened = RanCheck([this] { return ShowUnLockDrop(); }) || opened;
  if (!opened) CancelBothMasks();
  ScheduleLuckyDrawAndTournamentBannerAsync();
}


bool CastleSceneUIManager::TrySchedulePendingTournamentReturnDialog() {
  if (!GlobalVariables::OpenTournamentDlgOnCastleArrival) return false;
  if (!InCastleScene()) return false;
  // The request is used up only inside the castle scene, so a call made elsewhere leaves it
  // waiting. It is cleared before the tournament is tested, so a request for one that is no longer
  // active is dropped.
  GlobalVariables::OpenTournamentDlgOnCastleArrival = false;
  if (!IsTournamentActive()) return false;
  DialogManagerTemp* dialogs = DialogManagerTemp::Instance();
  if (dialogs == nullptr) return false;
  dialogs->OpenTournamentDlg("tournamentLevelReturn", kPendingTournamentDelay);
  return true;
}

bool CastleSceneUIManager::CheckShowAnnouncement() {
  // The server's announcements come with the online screens; until then there is none to show.
  return false;
}

bool CastleSceneUIManager::ShowUnLockDrop() {
  UserDataManager& records = UserDataManager::Instance();
  const int32_t progress = records.GetProgress();
  for (int k = 1; k <= 6; ++k) {
    // Drop kinds count from 1 and the level table from 0: kind 1 reads entry 0 and kind 6 reads
    // entry 5.
    const int32_t level = GeneralConfig::ItemUnlockLevel[static_cast<std::size_t>(k - 1)];
    // One pop-up per arrival: the rest wait for the next one.
    if (records.UnlockDrop(static_cast<DropType>(k), progress >= level)) return true;
  }
  return false;
}

bool CastleSceneUIManager::ShowLevelDialog() {
  if (!GlobalVariables::LevelFirstPass) return false;
  UserData& record = UserDataManager::Instance().userData();
  // Rated for this version: the flag stays for the next arrival.
  if (record.rateVersion == engine::Application::version()) return false;
  bool opened = false;
  const auto& levels = GeneralConfig::ShowRateLevel;
  if (std::find(levels.begin(), levels.end(), record.level) != levels.end()) {
    ForceHideUpButton();
    ForceHideDownButton();
    if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
      manager->ShowDialog(DialogType::HavingFunDlg, {}, DialogType::None);
      const BaseDialog* prompt = manager->GetDialog(DialogType::HavingFunDlg);
      opened = prompt != nullptr && prompt->isOpenning;
    }
  }
  // Cleared also when the level is not in the list or the prompt did not open, so the question is
  // not raised again until another first pass sets the flag.
  GlobalVariables::LevelFirstPass = false;
  return opened;
}

// --- Counters ---

void CastleSceneUIManager::UpdateBtnText() {
  UserDataManager& records = UserDataManager::Instance();
  if (engine::Text* scroll = scrollNumText.get()) scroll->SetText(std::to_string(records.GetScrollNum()));
  if (engine::Text* coin = coinNumText.get()) coin->SetText(std::to_string(records.GetCoin()));
  if (engine::Text* level = levelNumText.get()) level->SetText(std::to_string(records.GetProgress()));
  if (engine::Text* life = lifeText.get()) life->SetText(std::to_string(records.userData().life));
}

void CastleSceneUIManager::CustomRefreshUI() {
  UpdateBtnText();
  UpdateBank();
}

void CastleSceneUIManager::UpdateLifeNumberText() {
  if (engine::Text* life = lifeText.get()) life->SetText(std::to_string(UserDataManager::Instance().userData().life));
}

void CastleSceneUIManager::UpdateTimeText() {
  const UserData& record = UserDataManager::Instance().userData();
  // With full lives and no unlimited span nothing below changes this, and -1 is what TimerText
  // receives.
  int64_t remaining = -1;
  if (record.unlimitedLife) {
    if (engine::Image* badge = unlimitLifeImage.get()) badge->gameObject().SetActive(true);
    if (engine::Text* life = lifeText.get()) life->SetText("");
    // A span of 60 that started at 1000 has 1000 + 60 - 1030 = 30 seconds left at 1030.
    remaining = record.unlimitedLifeStartTM + record.unlimitedLifeTM - engine::WallClock::UnixSeconds();
  } else {
    if (engine::Image* badge = unlimitLifeImage.get()) badge->gameObject().SetActive(false);
    if (record.life < GeneralConfig::LifeTotal) {
      // No clock: the text keeps what it showed last.
      if (record.lifeConsumeTime == -1) return;
      // This branch counts on LifeManager's clock and the one above on the wall clock, so the two
      // stored start times cannot be exchanged.
      remaining = record.lifeConsumeTime + GeneralConfig::LifeRecoverTime - LifeManager::LocalSeconds();
    }
  }
  engine::Text* timer = lifeRecoveTimeText.get();
  if (timer == nullptr) return;
  timer->SetText(LifeManager::TimerText(remaining));
}

void CastleSceneUIManager::UpdateBtnSprite() {
  // Reset first, so a level that failed to load on an earlier refresh does not keep the play
  // button blocked.
  isNoMap = false;
  UserDataManager& records = UserDataManager::Instance();
  const int32_t n = records.GetProgress();
  // Read and checked as the level start does: a file it would refuse cannot be played either.
  const LevelParseResult read = LevelLoader::Load(n);
  if (!read.ok()) {
    if (!read.error.empty()) DebugUtils::LogError(DebugType::UI, "CastleSceneUIManager: " + read.error);
    // TransBtnClick reads this flag and shows the "coming" tip in place of the level dialog. The
    // return below also leaves the button's look untouched and skips the save.
    isNoMap = true;
    return;
  }
  static constexpr UIType kPlayLooks[] = {UIType::Easy_buttonRuZhan, UIType::Normal_buttonRuZhan,
                                          UIType::Hard_buttonRuZhan};
  const int hard = read.level->hard;
  // The value indexes an array of three, so anything outside 0 to 2 leaves the button as it is.
  if (hard >= 0 && hard <= 2) {
    if (engine::Button* play = enterGameBtn.get()) {
      if (auto* image = play->gameObject().GetComponent<engine::Image>()) {
        const auto found = GeneralConfig::UIPictures.find(kPlayLooks[hard]);
        // A look missing from the table is passed on as no picture, together with the colour for
        // that difficulty.
        DialogLook::ShowPicture(*image, found != GeneralConfig::UIPictures.end() ? found->second : std::nullopt,
                                DialogLook::DifficultyColor(hard));
      }
    }
  }
  records.Save(true);
}

// --- Entry buttons ---

namespace {

void Open(DialogType type, std::any obj = {}) {
  // Without a dialog manager the request is dropped silently.
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) dialogs->ShowDialog(type, std::move(obj), DialogType::None);
}

}  // namespace

void CastleSceneUIManager::FinishRunningTutorial() {
  if (!GlobalVariables::ShowingTutorial) return;
  if (TutorialManager* tutorials = TutorialManager::Instance()) tutorials->FinishTutorial();
}

void CastleSceneUIManager::TransBtnClick() {
  std::string status;
  if (isNoMap) {
    if (engine::GameObject* tip = comingTip.get()) {
      // Off and on again restarts its animation.
      tip->SetActive(false);
      tip->SetActive(true);
    }
    status = "no_map";
  } else {
    const UserData& record = UserDataManager::Instance().userData();
    // Unlimited lives count as well: with a life count of 0 and the flag set, the level dialog
    // opens and not the one for getting lives.
    if (record.life > 0 || record.unlimitedLife) {
      Open(DialogType::EnterGameDlg);
      status = "enterGame";
    } else {
      Open(DialogType::GetLifeDlg);
      status = "no_life_toPlay";
    }
  }
  AnalyticsEvents::SendEvent("click_TransBtn", {{"status", status}});
}

void CastleSceneUIManager::LifeBtnClick() { Open(DialogType::GetLifeDlg); }

void CastleSceneUIManager::GoldBtnClick() {
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) dialogs->OpenShopDlg("BuyInCastleScene", DialogType::None);
}

void CastleSceneUIManager::ScrollBtnClick() { Open(DialogType::HelpDlg); }

void CastleSceneUIManager::SettingBtnClick() { Open(DialogType::SettingDlg); }

void CastleSceneUIManager::InboxBtnClick() { Open(DialogType::InboxDlg); }

// Outside development builds the body is empty and a call changes nothing.
void CastleSceneUIManager::SetStage() {
#ifdef GM_DEV_BUILD
  UserDataManager& records = UserDataManager::Instance();
  records.SetStage(3);
  records.userData().finishTaskString = "";
  records.IncressScrollNum(100);
#endif
}

// --- Bus ---

void CastleSceneUIManager::CloseAllDialogs(MessageDispatcherType, const std::any&) {
  // One watcher at a time: messages that arrive while it is waiting are ignored and do not restart
  // its count.
  if (isChecking) return;
  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) return;
  isChecking = true;
  // Held by a shared pointer so the sum lives on between frames, after this method has returned.
  auto elapsed = std::make_shared<float>(0.0f);
  const engine::Handle<CastleSceneUIManager> self(this);
  loop->AddNormalUpdateToManager(std::make_shared<ActionUpdate>(
      [self, elapsed](float dt) {
        CastleSceneUIManager* display = self.get();
        if (display == nullptr) return true;
        DialogManagerTemp* dialogs = DialogManagerTemp::Instance();
        const bool calm = (dialogs == nullptr || !dialogs->IsDialogShowing()) && InCastleScene() &&
                          StoryState::PlotFinished();
        // An interruption ends the watch and does not merely reset the count; the buttons then
        // wait for another CloseAllDialogs message.
        if (!calm) return true;
        // Tested before this frame's time is added, so the buttons return on the first calm frame
        // after the sum has passed the limit.
        if (*elapsed > kCloseAllCalmSeconds) {
          display->ShowAllBtn();
          return true;
        }
        *elapsed += dt;
        return false;
      },
      [self] {
        // Runs when the watch is over, whatever ended it, so that the next message can start a new
        // one.
        if (CastleSceneUIManager* display = self.get()) display->isChecking = false;
      }));
}

void CastleSceneUIManager::PressEsc(MessageDispatcherType, const std::any&) {
  DialogManagerTemp* dialogs = DialogManagerTemp::Instance();
  if (dialogs == nullptr || dialogs->IsDialogShowing()) return;
  if (StoryState::StepRunning()) return;
  // While the arrival checks or a dialog hold a mask, the key is ignored, so the quit question
  // cannot come up in between.
  if (GlobalVariables::IsMaskCastleUI || GlobalVariables::IsMaskDialog) return;
  dialogs->ShowDialog(DialogType::QuitGameDlg, {}, DialogType::None);
}

void CastleSceneUIManager::Update() {
  UpdateTimeText();
  UpdateSaleTimeText();
#ifdef GM_DEV_BUILD
  if (engine::Input::GetKeyDown(engine::KeyCode::Q)) GrantDevUnlimitedLives();
#endif
}

void CastleSceneUIManager::GrantDevUnlimitedLives() {
  UserData& record = UserDataManager::Instance().userData();
  const int64_t now = engine::WallClock::UnixSeconds();
  // A longer span already running is kept whole.
  if (record.unlimitedLife && record.unlimitedLifeStartTM > 0 &&
      record.unlimitedLifeStartTM + record.unlimitedLifeTM - now >= kDevUnlimitedLifeSeconds) {
    return;
  }
  // With 100 seconds left the test above has already returned; with 20 left the span starts afresh
  // and lasts 60 from now.
  record.unlimitedLife = true;
  record.unlimitedLifeStartTM = now;
  record.unlimitedLifeTM = kDevUnlimitedLifeSeconds;
}

// --- Button slides ---

std::array<engine::Transform*, CastleSceneUIManager::kSlidableButtonCount> CastleSceneUIManager::SlidableButtons()
    const {
  // The place in this list is the index into both position arrays, so recording and lookup agree
  // as long as they both go through here. A missing button keeps its place as null. The left
  // column counts as one entry, whatever it holds.
  return {TransformOf(lifeBtn),  TransformOf(glodBtn),       TransformOf(scrollBtn),     TransformOf(settingBtn),
          TransformOf(inboxBtn), TransformOf(taskBtn),       TransformOf(enterGameBtn),  TransformOf(LeftGrid),
          TransformOf(BankBtn),  TransformOf(profileButton), TransformOf(GlobalChatBtn), TransformOf(eventButton)};
}

// Compares addresses, so it finds only the listed transforms themselves and not their children;
// anything else gives -1.
int CastleSceneUIManager::SlotOf(const engine::Transform& t) const {
  const auto buttons = SlidableButtons();
  for (int i = 0; i < kSlidableButtonCount; ++i) {
    if (buttons[static_cast<std::size_t>(i)] == &t) return i;
  }
  return -1;
}

void CastleSceneUIManager::InitBtnPositionInfo() {
  const auto buttons = SlidableButtons();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    engine::Transform* button = buttons[i];
    if (button == nullptr) continue;
    // World positions, read while nothing has moved yet. "EndPos" is a child and travels with its
    // button, so reading it after a slide would give a point twice as far out.
    btnStartPositionArray[i] = button->position();
    engine::Transform* end = button->Find("EndPos");
    // Without the marker the end equals the start; HideBtn then finds the button already there and
    // leaves it in place.
    btnEndPositionArray[i] = end != nullptr ? end->position() : button->position();
  }
  isInitBtnPositionInfo = true;
  // Takes back the BtnDisable of Awake, now that slides have valid positions.
  BtnEnable();
}

// A transform outside SlidableButtons gets the zero vector here and in GetBtnEndPosition, so
// HideBtn and ShowBtn may be called only with listed ones; another would be sent to the world's
// origin.
engine::Vector3 CastleSceneUIManager::GetBtnStartPosition(const engine::Transform& t) const {
  const int slot = SlotOf(t);
  return slot < 0 ? engine::Vector3{} : btnStartPositionArray[static_cast<std::size_t>(slot)];
}

engine::Vector3 CastleSceneUIManager::GetBtnEndPosition(const engine::Transform& t) const {
  const int slot = SlotOf(t);
  return slot < 0 ? engine::Vector3{} : btnEndPositionArray[static_cast<std::size_t>(slot)];
}

void CastleSceneUIManager::Slide(engine::Transform& t, engine::Vector3 from, engine::Vector3 via, engine::Vector3 to) {
  // The buttons take no clicks while they move; for the left column this covers the offers inside
  // it.
  SetButtonsEnabled(t, false);
  t.SetPosition(from);
  // Ends a slide still running on this transform, since two paths would otherwise pull it in
  // different directions.
  tween::TweenManager::KillTarget(&t);
  auto move = tween::DOPath(t, {from, via, to}, kSlideSeconds, tween::PathType::CatmullRom, 10);
  // The object can be destroyed before the slide ends, so the callback keeps a handle and checks
  // it.
  move->OnComplete([handle = engine::Handle<engine::GameObject>(&t.gameObject())] {
    if (engine::GameObject* go = handle.get()) SetButtonsEnabled(go->transform(), true);
  });
}

void CastleSceneUIManager::HideBtn(engine::Transform& t) {
  const engine::Vector3 start = GetBtnStartPosition(t);
  const engine::Vector3 end = GetBtnEndPosition(t);
  // A button that is already out stays there and the slide is not replayed. With start y 1000 and
  // end y 1320, the path first dips to 1000 - 320 * 0.02 = 993.6 and then leaves upwards.
  if (SamePlace(t.position(), end)) return;
  // A small wind-up away from where it goes.
  Slide(t, start, start + (start - end) * 0.02f, end);
}

void CastleSceneUIManager::ShowBtn(engine::Transform& t) {
  // Done before the position test, so a button hidden by one of the ForceHide methods comes back
  // even when it never left its resting place and needs no slide.
  t.gameObject().SetActive(true);
  const engine::Vector3 start = GetBtnStartPosition(t);
  const engine::Vector3 end = GetBtnEndPosition(t);
  // With start y 1000 and end y 1320, the path runs from 1320 to 1320 - 320 * 1.02 = 993.6, just
  // past the goal, and then back to 1000.
  if (SamePlace(t.position(), start)) return;
  // Overshoots its rest place a little before settling.
  Slide(t, end, end + (start - end) * 1.02f, start);
}

void CastleSceneUIManager::HideAllBtn() {
  for (engine::Transform* t : {TransformOf(lifeBtn), TransformOf(glodBtn), TransformOf(scrollBtn),
                               TransformOf(settingBtn), TransformOf(inboxBtn), TransformOf(LeftGrid),
                               TransformOf(BankBtn), TransformOf(profileButton), TransformOf(eventButton),
                               TransformOf(GlobalChatBtn)}) {
    if (t != nullptr) HideBtn(*t);
  }
  // The left column, bank, chat and event buttons are in this group too. Their second HideBtn ends
  // the slide just begun and starts the same one again.
  HideTaskAndEnterGameBtn();
}

// Hiding and showing both use this list, so whatever slides out through the group also comes back
// through it.
std::vector<engine::Transform*> CastleSceneUIManager::TaskAndEnterGameGroup() const {
  return {TransformOf(taskBtn), TransformOf(enterGameBtn),  TransformOf(LeftGrid),
          TransformOf(BankBtn), TransformOf(GlobalChatBtn), TransformOf(eventButton)};
}

void CastleSceneUIManager::HideTaskAndEnterGameBtn() {
  for (engine::Transform* t : TaskAndEnterGameGroup()) {
    if (t != nullptr) HideBtn(*t);
  }
}

void CastleSceneUIManager::ShowAllBtn() {
  // Without the life button the display's parts are taken as gone and nothing is shown.
  if (!lifeBtn) return;
  ShowUpButton();
  ShowTaskAndEnterGameBtn();
  // HideAllBtn slides the inbox out too; no group brings it back.
  if (engine::Transform* inbox = TransformOf(inboxBtn)) ShowBtn(*inbox);
  BtnEnable();
  // ShowBtn activates the event button without asking whether it should be seen, so this has to
  // come after the slides.
  UpdateEventButtonVisibility();
}

void CastleSceneUIManager::ShowUpButton() {
  for (engine::Transform* t : {TransformOf(lifeBtn), TransformOf(glodBtn), TransformOf(scrollBtn),
                               TransformOf(settingBtn), TransformOf(profileButton)}) {
    if (t != nullptr) ShowBtn(*t);
  }
  UpdateEventButtonVisibility();
}

void CastleSceneUIManager::ShowTaskAndEnterGameBtn() {
  for (engine::Transform* t : TaskAndEnterGameGroup()) {
    if (t != nullptr) ShowBtn(*t);
  }
}


// Works at once and leaves the positions alone. A button hidden this way at its resting place is
// simply switched on again by ShowBtn, with no movement.
void CastleSceneUIManager::ForceHideUpButton() {
  Deactivate(lifeBtn);
  Deactivate(glodBtn);
  Deactivate(scrollBtn);
  Deactivate(settingBtn);
  Deactivate(profileButton);
  Deactivate(eventButton);
}

// Covers the inbox as well, which TaskAndEnterGameGroup does not contain.
void CastleSceneUIManager::ForceHideDownButton() {
  Deactivate(taskBtn);
  Deactivate(enterGameBtn);
  Deactivate(inboxBtn);
  Deactivate(LeftGrid);
  Deactivate(BankBtn);
  Deactivate(GlobalChatBtn);
}

namespace {

// The fold calls SetEnabled once for each handle from left to right. The handles may be of
// different types, and empty ones are skipped.
template <class... H>
void EnableAll(bool enabled, const H&... handles) {
  (SetEnabled(handles, enabled), ...);
}

}  // namespace

// This list and the one in BtnDisable have to stay the same: a button named only there would be
// switched off in Awake and not switched on here.
void CastleSceneUIManager::BtnEnable() {
  EnableAll(true, lifeBtn, glodBtn, scrollBtn, settingBtn, inboxBtn, taskBtn, enterGameBtn, saleBtn, BankBtn, ComboBtn,
            chatBotButton, tournamentButton, luckyDrawButton, profileButton, eventButton, GlobalChatBtn);
}

void CastleSceneUIManager::BtnDisable() {
  EnableAll(false, lifeBtn, glodBtn, scrollBtn, settingBtn, inboxBtn, taskBtn, enterGameBtn, saleBtn, BankBtn, ComboBtn,
            chatBotButton, tournamentButton, luckyDrawButton, profileButton, eventButton, GlobalChatBtn);
}

// Acts only on the enabled flag: the upper buttons stay in view but stop taking clicks until
// ChangeUpButtonBehindSortingLayer enables the same list again.
void CastleSceneUIManager::ChangeUpButtonFrontSortingLayer() {
  EnableAll(false, lifeBtn, glodBtn, scrollBtn, settingBtn, chatBotButton, tournamentButton, luckyDrawButton, profileButton,
            eventButton);
}

void CastleSceneUIManager::ChangeUpButtonBehindSortingLayer() {
  EnableAll(true, lifeBtn, glodBtn, scrollBtn, settingBtn, chatBotButton, tournamentButton, luckyDrawButton, profileButton,
            eventButton);
}

// --- Stories and hints ---

void CastleSceneUIManager::TearDownScreen() {
  gameObject().SetActive(false);
  // Called here and not left to OnDestroy, so the bus cannot reach this display between now and
  // its destruction.
  Destroy();
  engine::Object::Destroy(&gameObject());
}

void CastleSceneUIManager::ShowMask() {
  // The bars are built inactive, so they have to be switched on before they can be seen sliding
  // in.
  if (topMask) topMask->gameObject().SetActive(true);
  if (bottomMask) bottomMask->gameObject().SetActive(true);
  if (skipButton) skipButton->gameObject().SetActive(false);
  SlideTo(topMask, upEndPosition);
  SlideTo(bottomMask, downEndPosition);
  isPlotMaskShow = true;
}

// The bars stay active outside the screen, and the skip button, a child of the top bar, rides out
// with it.
void CastleSceneUIManager::HideMask() {
  SlideTo(topMask, upStartPosition);
  SlideTo(bottomMask, downStartPosition);
  isPlotMaskShow = false;
}

void CastleSceneUIManager::ShowSkipButton() {
  if (skipButton) skipButton->gameObject().SetActive(true);
}

void CastleSceneUIManager::ShowPlotBubble() {
  engine::GameObject* bubble = engine::Prefabs::Instantiate(kPlotBubblePath, &transform());
  if (bubble == nullptr) return;
  // As first sibling the bubble is drawn behind the display's other parts.
  bubble->transform().SetAsFirstSibling();
  plotBubbles.emplace_back(bubble);
}

void CastleSceneUIManager::ClearBubble() {
  for (const engine::Handle<engine::GameObject>& bubble : plotBubbles) {
    // A bubble may already have been destroyed elsewhere, so each handle is tested before use; the
    // list is emptied either way.
    if (bubble) engine::Object::Destroy(bubble.get());
  }
  plotBubbles.clear();
}

void CastleSceneUIManager::ShowArrow() {
  const UserData& record = UserDataManager::Instance().userData();
  if (record.tutorialProgress > 5 && record.level < 6) {
    // At progress 6 and level 5, a player with 2 scrolls is pointed to the task button, and one
    // with none to the play button to earn more. The play arrow's movement is paused while that
    // arrow is hidden.
    const bool toTask = record.scrollNum > 0;
    if (taskArrow) taskArrow->SetActive(toTask);
    if (transArrow) transArrow->SetActive(!toTask);
    if (transArrowTweener) {
      if (toTask) {
        transArrowTweener->Pause();
      } else {
        transArrowTweener->Play();
      }
    }
    return;
  }
  // Outside that stretch of the game, for example at level 6, both arrows go away.
  HideArrow();
}

void CastleSceneUIManager::HideArrow() {
  if (taskArrow) taskArrow->SetActive(false);
  if (transArrow) transArrow->SetActive(false);
  if (transArrowTweener) transArrowTweener->Pause();
}

// --- Pulses ---

void CastleSceneUIManager::Pulse(engine::Component* target) {
  if (target == nullptr) return;
  engine::Transform& t = target->transform();
  // Grows to 1.2 in 0.2 seconds and returns in another 0.2. The end value is a fixed 1 and not the
  // scale found at the start, so a target has to rest at scale 1.
  auto pulse = tween::MakeSequence();
  pulse->Append(tween::DOScale(t, engine::Vector3{kPulseScale, kPulseScale, kPulseScale}, kPulseSeconds));
  pulse->Append(tween::DOScale(t, engine::Vector3{1, 1, 1}, kPulseSeconds));
}

void CastleSceneUIManager::LifeImageScale() { Pulse(lifeImage.get()); }

void CastleSceneUIManager::EnterGameBtnScale() { Pulse(enterGameBtn.get()); }

void CastleSceneUIManager::GoldImageScale() {
  Pulse(goldImage.get());
  // The counters are read again with the pulse, so the coin number changes at the moment the icon
  // jumps.
  UpdateBtnText();
}

void CastleSceneUIManager::BankImageScale() { Pulse(BankBtn.get()); }

}  // namespace game
