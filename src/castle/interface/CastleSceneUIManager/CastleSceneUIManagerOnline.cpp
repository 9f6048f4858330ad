// The castle display's online entries: when each shows, what its click opens, the event
// button's picture and the arrival's banner check.
#include <exception>
#include <string>

#include "analytics/AnalyticsEvents.h"
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "core/text/CompositeFormat.h"
#include "core/text/LanguageConfig.h"
#include "core/config/GeneralConfig.h"
#include "core/config/GeneralPopUpDlgData.h"
#include "core/app/MainThreadDispatcher.h"
#include "core/record/ProfileData.h"
#include "core/record/ProfileHandler.h"
#include "core/ui/RemotePicture.h"
#include "core/app/Timer.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/system/Application.h"
#include "engine/system/Debug.h"
#include "engine/system/DesktopOpener.h"
#include "engine/loop/Waits.h"
#include "engine/ui/Image.h"
#include "online/core/AsyncTask.h"
#include "online/core/NakamaManager.h"
#include "online/services/NakamaAccountHandler.h"
#include "online/services/NakamaDynamicAssetHandler.h"
#include "online/services/NakamaLuckyDrawHandler.h"

namespace game {

namespace {

constexpr const char* kSideBar = "castleSceneSideBar";
constexpr const char* kEventButtonAsset = "event_button";

// Takes a handle to any component type and switches its whole game object. An empty handle is
// ignored.
template <class T>
void ShowExactly(const engine::Handle<T>& button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}

// A manager that does not exist counts as offline, so callers need no null check of their own.
bool Online() {
  const NakamaManager* nakama = NakamaManager::instance();
  return nakama != nullptr && nakama->IsOnline();
}

// Borrowed from GeneralConfig and possibly null, so callers test it before reading a section.
const Config* GameData() { return GeneralConfig::GameConfig.get(); }

void Log(const std::string& text) { engine::Debug::Log("[CastleSceneUIManager] " + text); }
void Warn(const std::string& text) { engine::Debug::LogWarning("[CastleSceneUIManager] " + text); }
void Error(const std::string& text) { engine::Debug::LogError("[CastleSceneUIManager] " + text); }

// Shows a message with a single confirm button. Without a dialog manager the message is dropped.
void ShowOkPopUp(const std::string& title, const std::string& content) {
  DialogManagerTemp* dialogs = DialogManagerTemp::Instance();
  if (dialogs == nullptr) return;
  auto data = std::make_shared<GeneralPopUpDlgData>();
  data->hasCancelButton = false;
  data->title = title;
  data->content = content;
  data->okButtonText = "باشه";
  dialogs->ShowDialog(DialogType::GeneralPopUpDlg, data, DialogType::None);
}

// Opens what the answers ask for, on the main thread, while the castle is still shown. The
// display's own timers carry the delays, so leaving the castle drops them.
void OpenBanners(engine::Handle<CastleSceneUIManager> self, bool showLucky, bool showTournament) {
  CastleSceneUIManager* display = self.get();
  // Checked again here because the answers arrive later, when the player may already have left the
  // castle.
  if (display == nullptr || DialogManagerTemp::Instance() == nullptr || !CastleSceneUIManager::InCastleScene()) return;
  if (showTournament) {
    Timer::Schedule(display, CastleSceneUIManager::kBannerDelay, [] {
      // The manager is looked up when the timer fires instead of being captured, since it may be
      // gone by then.
      if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
        dialogs->OpenTournamentBannerDlg(0.0f, {}, DialogType::None);
      }
    });
  }
  if (showLucky) {
    // With both due, the lucky draw takes its own delay so that it is timed relative to the
    // tournament banner. Alone it uses the ordinary banner delay.
    const float delay =
        showTournament ? CastleSceneUIManager::kLuckyDrawAfterBannerDelay : CastleSceneUIManager::kBannerDelay;
    Timer::Schedule(display, delay, [] {
      if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) dialogs->OpenCastleLuckyDrawDlg(0.0f);
    });
  }
}

// Combines the two eligibility answers and passes them to OpenBanners. Its caller drops the
// returned task, so failures are dealt with here. The handle and both tasks are taken by value
// because the coroutine outlives the call that started it.
ServerTask<void> AwaitBannerAnswers(engine::Handle<CastleSceneUIManager> self, ServerTask<bool> lucky,
                                    ServerTask<bool> tournament) {
  bool showLucky = false;
  bool showTournament = false;
  try {
    // Both requests are already under way, so awaiting them in turn does not delay the second. An
    // exception from either one drops both: a true lucky answer followed by a failed tournament
    // query opens nothing.
    showLucky = co_await lucky;
    showTournament = co_await tournament;
  } catch (const std::exception& e) {
    Warn(std::string("Lucky draw / tournament banner eligibility check failed: ") + e.what());
    co_return;
  }
  CastleSceneUIManager* display = self.get();
  // The server's yes is not enough: the tournament must also still be active in the configuration
  // and the connection still up.
  showTournament = showTournament && display != nullptr && display->IsTournamentActive();
  // Continuing after an await need not happen on the main thread, so the dialog work is posted
  // there.
  MainThreadDispatcher::Post([self, showLucky, showTournament] { OpenBanners(self, showLucky, showTournament); });
}

// Waits for the server's decision on where the tournament button leads and opens the matching
// dialog. A failed request is only logged, and the player sees nothing open.
ServerTask<void> FollowTournamentRoute(engine::Handle<CastleSceneUIManager> self,
                                       ServerTask<std::shared_ptr<TournamentButtonNavigationResult>> route) {
  std::shared_ptr<TournamentButtonNavigationResult> answer;
  try {
    answer = co_await route;
  } catch (const std::exception& e) {
    Warn(std::string("Tournament button failed: ") + e.what());
    co_return;
  }
  // Resolved after the await, because the display or the dialog manager may have disappeared in
  // the meantime.
  CastleSceneUIManager* display = self.get();
  DialogManagerTemp* dialogs = DialogManagerTemp::Instance();
  if (display == nullptr || dialogs == nullptr) co_return;
  // A missing answer is treated as no tournament and ends in the default branch. The banner cases
  // can therefore read answer->Tournament without a null test.
  const TournamentButtonRoute where = answer ? answer->Route : TournamentButtonRoute::NoTournament;
  switch (where) {
    case TournamentButtonRoute::OpenTournamentDlg:
      dialogs->OpenTournamentDlg(kSideBar, 0.0f);
      break;
    case TournamentButtonRoute::OpenBannerInProgress:
    case TournamentButtonRoute::OpenBannerUpcoming:
      dialogs->OpenTournamentBannerDlg(0.0f, answer->Tournament, DialogType::None);
      break;
    default:
      display->ShowNoActiveTournamentPopup();
      break;
  }
}

}  // namespace

// --- Visibility ---

bool CastleSceneUIManager::IsChatBotActive() {
  const Config* config = GameData();
  return Online() && config != nullptr && config->ChatBot && config->ChatBot->is_active;
}

// Unlike the chat bot, tournament and lucky draw checks, this one does not require a connection;
// the configuration alone decides.
bool CastleSceneUIManager::IsGlobalChatActive() {
  const Config* config = GameData();
  return config != nullptr && config->GlobalChat && config->GlobalChat->IsActive;
}

bool CastleSceneUIManager::IsTournamentActive() {
  const Config* config = GameData();
  return Online() && config != nullptr && config->Tournament && config->Tournament->is_active;
}

bool CastleSceneUIManager::IsLuckyDrawActive() {
  const Config* config = GameData();
  return Online() && config != nullptr && config->LuckyDraw && config->LuckyDraw->is_active;
}

// Also independent of the connection. OnClickEventButton relies on a true result meaning that the
// configuration and its Event section exist.
bool CastleSceneUIManager::IsEventActive() {
  const Config* config = GameData();
  return config != nullptr && config->Event && config->Event->is_active;
}

// Asks for more than IsTournamentActive: the button must exist and be switched on, so a click
// counts only while the entry is really offered.
bool CastleSceneUIManager::IsTournamentEntryActive() {
  return tournamentButton && tournamentButton->gameObject().activeSelf() && Online() && IsTournamentActive();
}

bool CastleSceneUIManager::IsLuckyDrawEntryActive() {
  return luckyDrawButton && luckyDrawButton->gameObject().activeSelf() && IsLuckyDrawActive();
}

// Brings every online entry in line with the current configuration and connection. The state is
// recomputed in full each time, so it can be called repeatedly and in any order with the single
// refreshes.
void CastleSceneUIManager::RefreshLiveOps() {
  // Each only when the scene has the button.
  if (chatBotButton) ShowExactly(chatBotButton, IsChatBotActive());
  if (GlobalChatBtn) ShowExactly(GlobalChatBtn, IsGlobalChatActive());
  UpdateEventButtonVisibility();
  RefreshTournamentButtonVisibility();
  RefreshLuckyDrawButtonVisibility();
}

void CastleSceneUIManager::RefreshTournamentButtonVisibility() {
  if (tournamentButton) ShowExactly(tournamentButton, IsTournamentActive());
}

void CastleSceneUIManager::RefreshLuckyDrawButtonVisibility() {
  if (luckyDrawButton) ShowExactly(luckyDrawButton, IsLuckyDrawActive());
}

void CastleSceneUIManager::UpdateEventButtonVisibility() {
  // Needs both an active event and a loaded picture, so the button does not appear with a blank or
  // outdated image. Whichever of the two arrives last makes it visible.
  if (eventButton) ShowExactly(eventButton, IsEventActive() && eventButtonImageLoaded);
}

// Serves connection restored, authentication success and connection lost alike. It does not need
// to know which one fired, because everything it calls reads the present state.
void CastleSceneUIManager::OnNakamaConnectionChanged() {
  RefreshLiveOps();
  LoadProfileButtonAvatar();
  LoadProfileButtonFrame();
}

// --- Tournament level ---

int32_t CastleSceneUIManager::GetTournamentMinEnterLevel() {
  const Config* config = GameData();
  if (config == nullptr || !config->Tournament) return 1;
  const int32_t level = config->Tournament->min_enter_level;
  // Anything below 2, including zero and negative values, becomes 1: a setting of 0 gives 1, a
  // setting of 7 stays 7. A missing configuration gives 1 too.
  return level < 2 ? 1 : level;
}

// Fills requiredLevel whatever the result, so the caller can name the level in its message.
// Reaching it exactly is enough: progress 7 passes a requirement of 7.
bool CastleSceneUIManager::HasReachedTournamentMinLevel(int32_t& requiredLevel) {
  requiredLevel = GetTournamentMinEnterLevel();
  return UserDataManager::Instance().GetProgress() >= requiredLevel;
}

void CastleSceneUIManager::ShowNoActiveTournamentPopup() {
  ShowOkPopUp("تورنمنت فعال نیست", "در حال حاضر تورنمنت فعالی وجود ندارد. لطفا بعدا دوباره مراجعه کنید.");
}

void CastleSceneUIManager::ShowTournamentMinLevelPopup(int32_t requiredLevel) {
  // The digits are converted after the number has been inserted, otherwise the level would stay in
  // Latin digits. If formatting fails the popup opens with an empty text.
  const std::string text = LanguageConfig::PersianDigits(
      CompositeFormat::Apply("برای ورود به تورنمنت باید به سطح {0} برسید.", {std::to_string(requiredLevel)})
          .value_or(std::string()));
  ShowOkPopUp("سطح کافی نیست", text);
}

// --- Clicks ---

void CastleSceneUIManager::OnClickTournamentButton() {
  // The state is tested again at click time, since the tournament or the connection may have ended
  // after the button was last refreshed.
  if (!IsTournamentEntryActive()) return;
  AnalyticsEvents::SendEvent("click_Tournament");
  int32_t required = 1;
  if (!HasReachedTournamentMinLevel(required)) {
    // The level is checked locally before the server is asked, so a player below it gets the popup
    // without a request.
    ShowTournamentMinLevelPopup(required);
    return;
  }
  // The answer comes later; FollowTournamentRoute gets a handle because this display may be gone
  // by then.
  FollowTournamentRoute(engine::Handle<CastleSceneUIManager>(this), AskTournamentRoute());
}

void CastleSceneUIManager::OnClickChatBotButton() {
  if (!IsChatBotActive()) return;
  AnalyticsEvents::SendEvent("click_chatBotFromSideBar");
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) dialogs->OpenChatBotDlg(kSideBar, 0.0f);
}

void CastleSceneUIManager::OnClickGlobalChatBtn() {
  if (!IsGlobalChatActive()) return;
  AnalyticsEvents::SendEvent("click_GlobalChat");
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) dialogs->OpenGlobalChatDlg(kSideBar, 0.0f);
}

void CastleSceneUIManager::OnClickLuckyDrawButton() {
  DialogManagerTemp* dialogs = DialogManagerTemp::Instance();
  // Tested before the event is sent, so only clicks that can open the dialog are counted.
  if (!IsLuckyDrawEntryActive() || dialogs == nullptr) return;
  AnalyticsEvents::SendEvent("click_LuckyDraw");
  dialogs->OpenLuckyDrawDlg(0.0f);
}

void CastleSceneUIManager::OnClickEventButton() {
  const Config* config = GameData();
  // The order matters: IsEventActive being true is what guarantees that config and its Event can
  // be dereferenced.
  if (!IsEventActive() || config->Event->URL.empty()) return;
  const std::string& url = config->Event->URL;
  // The address comes from the server: only a secure web page is handed to the opener.
  if (!engine::DesktopOpener::IsOpenable(url)) {
    Error("Event URL is not an https address: " + url);
    return;
  }
  Log("opening the event page " + url);
  engine::Application::OpenURL(url);
}

// --- Event picture ---

void CastleSceneUIManager::LoadEventButtonImage() {
  NakamaDynamicAssetHandler* assets = NakamaDynamicAssetHandler::Instance();
  if (assets == nullptr) {
    Error("AssetHandler is NULL!");
    return;
  }
  const std::optional<std::string> url = assets->GetAssetUrl(kEventButtonAsset);
  if (!url || url->empty()) {
    Warn("Event button URL not found in dynamic assets");
    // Without an address there is no picture to show, so the button is hidden even if an earlier
    // load had succeeded.
    eventButtonImageLoaded = false;
    UpdateEventButtonVisibility();
    return;
  }
  engine::Button* button = eventButton.get();
  if (button == nullptr) {
    Warn("Event button is null");
    return;
  }
  engine::Image* image = button->gameObject().GetComponent<engine::Image>();
  if (image == nullptr) {
    Error("Event button doesn't have an Image component!");
    return;
  }
  // Created on first use and kept in the display, so later loads go through the same loader.
  if (!pictures_) pictures_ = std::make_shared<RemotePicture>();
  pictures_->Load(*image, *url, kEventButtonAsset,
                      [self = engine::Handle<CastleSceneUIManager>(this)](const std::string& error) {
                        // The download may finish after the castle has been left, in which case
                        // the result is ignored.
                        CastleSceneUIManager* display = self.get();
                        if (display == nullptr) return;
                        if (!error.empty()) Error("Failed to load event button image: " + error);
                        // An empty error string means success. Setting the flag in both cases lets
                        // a failed reload hide the button again.
                        display->eventButtonImageLoaded = error.empty();
                        display->UpdateEventButtonVisibility();
                      });
}

void CastleSceneUIManager::OnDynamicAssetsLoadedForEventButton() {
  // Dropped first, so that later asset events do not trigger another load. Both subscriptions go,
  // because either outcome ends the wait.
  DropAssetHandlers();
  LoadEventButtonImage();
}

// The failure counterpart: the wait ends the same way, but the button stays hidden for lack of a
// picture.
void CastleSceneUIManager::OnDynamicAssetsLoadFailedForEventButton(const std::string& error) {
  Warn("Failed to load dynamic assets for event button: " + error);
  DropAssetHandlers();
  eventButtonImageLoaded = false;
  UpdateEventButtonVisibility();
}

// --- Profile ---

void CastleSceneUIManager::LoadLocalProfileData(std::string& username, std::string& displayName,
                                                std::string& avatarId, std::string& frameId) {
  // Fallback texts for a profile shown without a server answer. Only the avatar comes from the
  // local record; the frame is the default "0".
  username = "متصل نیست";
  displayName = "بی نام";
  const std::string& saved = UserDataManager::Instance().userData().avatarId;
  avatarId = saved.empty() ? "0" : saved;
  frameId = "0";
}

void CastleSceneUIManager::LoadProfileButtonAvatar() {
  ProfileHandler* view = profileButtonHandler.get();
  if (view == nullptr) {
    Warn("ProfileHandler not initialized, cannot load avatar");
    return;
  }
  if (!GeneralConfig::AvatarDataCollection) {
    Error("AvatarDataCollection not loaded in GeneralConfig");
    return;
  }
  const std::string& saved = UserDataManager::Instance().userData().avatarId;
  // Nothing saved means the default avatar "0". An id missing from the collection is logged and
  // leaves the current picture in place.
  const std::string id = saved.empty() ? "0" : saved;
  if (const AvatarData* avatar = GeneralConfig::AvatarDataCollection->GetAvatarById(id)) {
    view->Init(*avatar);
  } else {
    Warn("Avatar data not found for ID: " + id);
  }
}

// A coroutine, because the frame may have to be fetched from the account service first.
void CastleSceneUIManager::LoadProfileButtonFrame() { StartCoroutine(LoadFrameRoutine()); }

// Applies a frame by id for both the initial load and later changes. The view is resolved here, so
// it can be called after a wait.
void CastleSceneUIManager::ShowFrame(const std::string& id) {
  ProfileHandler* view = profileButtonHandler.get();
  if (view == nullptr || !GeneralConfig::FrameDataCollection) return;
  if (const FrameBorderData* frame = GeneralConfig::FrameDataCollection->GetFrameById(id)) {
    view->SetFrame(*frame);
  } else {
    Warn("Frame data not found for ID: " + id);
    // An unknown id removes the border, so the button does not keep showing the previous frame.
    view->ClearFrame();
  }
}

engine::Routine CastleSceneUIManager::LoadFrameRoutine() {
  if (!profileButtonHandler) {
    Warn("ProfileHandler not initialized, cannot load frame");
    co_return;
  }
  if (!GeneralConfig::FrameDataCollection) {
    Error("FrameDataCollection not loaded in GeneralConfig");
    co_return;
  }
  // Stays in force unless a usable id is found below: online the server is asked, otherwise the
  // cached id is used. A failed online read does not fall back to the cache.
  std::string id = "0";
  NakamaAccountHandler* account = NakamaAccountHandler::Instance();
  if (Online() && account != nullptr) {
    AsyncTask::Outcome<std::optional<std::string>> read;
    co_await AsyncTask::Await(account->GetFrameAsync(), read);
    // The answer is nested: the read can fail, return nothing or return an empty id, and each of
    // these leaves "0" in place.
    if (read.completed() && read.value && *read.value && !(*read.value)->empty()) id = **read.value;
  } else if (account != nullptr && !account->cachedFrameId.empty()) {
    id = account->cachedFrameId;
  }
  ShowFrame(id);
}

void CastleSceneUIManager::OnProfileAvatarChanged(const std::string& newAvatarId) {
  ProfileHandler* view = profileButtonHandler.get();
  // The two conditions are logged separately before the joint return, so the log names both when
  // both are missing.
  if (view == nullptr) Error("ProfileHandler not initialized");
  if (!GeneralConfig::AvatarDataCollection) Error("AvatarDataCollection not loaded in GeneralConfig");
  if (view == nullptr || !GeneralConfig::AvatarDataCollection) return;
  if (const AvatarData* avatar = GeneralConfig::AvatarDataCollection->GetAvatarById(newAvatarId)) {
    view->Init(*avatar);
  } else {
    Warn("Avatar data not found for ID: " + newAvatarId);
  }
}

void CastleSceneUIManager::OnProfileFrameChanged(const std::string& newFrameId) {
  if (!profileButtonHandler) Error("ProfileHandler not initialized");
  if (!GeneralConfig::FrameDataCollection) Error("FrameDataCollection not loaded in GeneralConfig");
  // ShowFrame repeats the two checks and returns quietly, so the messages above only explain why
  // nothing changes.
  ShowFrame(newFrameId);
}

void CastleSceneUIManager::OnClickProfileButton() { StartCoroutine(OpenProfileRoutine()); }

// Shows the loading dialog, gathers the profile and then swaps in the profile dialog. Every path
// that still has a dialog manager closes the loading dialog again, including a failed read.
engine::Routine CastleSceneUIManager::OpenProfileRoutine() {
  DialogManagerTemp* dialogs = DialogManagerTemp::Instance();
  if (dialogs == nullptr) co_return;
  dialogs->ShowDialog(DialogType::LoadingDlg, {}, DialogType::None);
  // Gives the loading dialog a frame to appear before the work begins.
  co_await engine::NextFrame{};
  ProfileData profile;
  // Filled with local values first, so a failed or empty server answer still leaves something to
  // show.
  LoadLocalProfileData(profile.username, profile.displayName, profile.avatarId, profile.frameId);
  NakamaAccountHandler* account = NakamaAccountHandler::Instance();
  if (Online() && account != nullptr) {
    AsyncTask::Outcome<std::optional<ProfileData>> read;
    co_await AsyncTask::Await(account->LoadProfileAsync(), read);
    if (!read.completed()) {
      Error("Error loading profile: " + read.error);
    } else if (read.value && *read.value) {
      // Replaces the local data as a whole; the two are not merged field by field.
      profile = **read.value;
    }
  } else {
    Warn("Nakama offline, using local profile data");
  }
  // Fetched again, because the pointer taken before the waits may no longer be valid.
  dialogs = DialogManagerTemp::Instance();
  if (dialogs == nullptr) co_return;
  dialogs->CloseLoading();
  // Lets the closing take effect for a frame before the next dialog opens, after which the manager
  // is looked up once more.
  co_await engine::NextFrame{};
  if ((dialogs = DialogManagerTemp::Instance()) != nullptr) dialogs->ShowDialog(DialogType::ProfileDlg, profile, DialogType::None);
}

// --- Banner check ---

void CastleSceneUIManager::ScheduleLuckyDrawAndTournamentBannerAsync() {
  // Outside the castle no request is sent. OpenBanners repeats this test when the answers are in.
  if (!InCastleScene()) return;
  // Both questions go out together.
  ServerTask<bool> lucky = AskCastleLuckyDrawDue();
  ServerTask<bool> tournament = AskCastleTournamentBannerDue();
  AwaitBannerAnswers(engine::Handle<CastleSceneUIManager>(this), lucky, tournament);
}

// Thin wrappers such as this keep the server calls apart from the code that uses their answers.
ServerTask<bool> CastleSceneUIManager::AskCastleLuckyDrawDue() {
  return NakamaLuckyDrawHandler::ShouldShowCastleLuckyDrawAsync();
}

ServerTask<bool> CastleSceneUIManager::AskCastleTournamentBannerDue() {
  return NakamaTournamentHandler::ShouldShowCastleTournamentBannerAsync();
}

ServerTask<std::shared_ptr<TournamentButtonNavigationResult>> CastleSceneUIManager::AskTournamentRoute() {
  return NakamaTournamentHandler::ResolveButtonNavigationAsync();
}

// --- Wiring ---

void CastleSceneUIManager::WireOnlineEntries() {
  // Buttons the scene lacks are skipped. The listener holds a handle, so a click after the display
  // is gone does nothing.
  auto click = [this](const engine::Handle<engine::Button>& button, void (CastleSceneUIManager::*handler)()) {
    if (engine::Button* b = button.get()) {
      b->onClick.AddListener([self = engine::Handle<CastleSceneUIManager>(this), handler] {
        if (CastleSceneUIManager* display = self.get()) (display->*handler)();
      });
    }
  };
  click(chatBotButton, &CastleSceneUIManager::OnClickChatBotButton);
  click(tournamentButton, &CastleSceneUIManager::OnClickTournamentButton);
  click(luckyDrawButton, &CastleSceneUIManager::OnClickLuckyDrawButton);
  click(eventButton, &CastleSceneUIManager::OnClickEventButton);
  click(profileButton, &CastleSceneUIManager::OnClickProfileButton);
  if (NakamaManager* nakama = NakamaManager::instance()) {
    auto changed = [self = engine::Handle<CastleSceneUIManager>(this)] {
      if (CastleSceneUIManager* display = self.get()) display->OnNakamaConnectionChanged();
    };
    // The order of the tokens is fixed: UnwireOnlineEntries removes them by index from the same
    // three events.
    onlineTokens_ = {nakama->OnConnectionRestored.Add(changed), nakama->OnAuthenticationSuccess.Add(changed),
                     nakama->OnConnectionLost.Add(changed)};
    // Remembered so that unwiring addresses the manager subscribed to here, even if the current
    // instance has changed since.
    onlineManager_ = nakama;
  }
  // Placed before the asset part, whose early returns would otherwise skip it.
  WireProfileButton();
  NakamaDynamicAssetHandler* assets = NakamaDynamicAssetHandler::Instance();
  if (assets == nullptr) {
    Warn("NakamaDynamicAssetHandler.Instance is NULL!");
    return;
  }
  if (assets->isLoaded) {
    // Assets that are already there are used directly and nothing is subscribed.
    LoadEventButtonImage();
    return;
  }
  auto self = engine::Handle<CastleSceneUIManager>(this);
  assetService_ = assets;
  // Index 0 is the success event and index 1 the failure event, as DropAssetHandlers expects.
  assetTokens_ = {assets->OnAssetsLoaded.Add([self](const NakamaDynamicAssetHandler::AssetMap&) {
                    if (CastleSceneUIManager* display = self.get()) display->OnDynamicAssetsLoadedForEventButton();
                  }),
                  assets->OnAssetsLoadFailed.Add([self](const std::string& error) {
                    if (CastleSceneUIManager* display = self.get()) display->OnDynamicAssetsLoadFailedForEventButton(error);
                  })};
}

// Finds the profile view on the button and subscribes to avatar and frame changes. The
// subscriptions are made even without a view; the handlers then log and change nothing.
void CastleSceneUIManager::WireProfileButton() {
  if (engine::Button* button = profileButton.get()) profileButtonHandler = button->gameObject().GetComponent<ProfileHandler>();
  if (!profileButtonHandler) Warn("ProfileHandler component not found on profile button");
  auto self = engine::Handle<CastleSceneUIManager>(this);
  profileTokens_ = {ProfileChanges::AvatarChanged.Add([self](const std::string& id) {
                      if (CastleSceneUIManager* display = self.get()) display->OnProfileAvatarChanged(id);
                    }),
                    ProfileChanges::FrameChanged.Add([self](const std::string& id) {
                      if (CastleSceneUIManager* display = self.get()) display->OnProfileFrameChanged(id);
                    })};
}

// Ends the wait for dynamic assets. Clearing the service handle makes a second call harmless,
// which matters because it runs both when an asset event arrives and during unwiring.
void CastleSceneUIManager::DropAssetHandlers() {
  if (NakamaDynamicAssetHandler* assets = assetService_.get()) {
    assets->OnAssetsLoaded.Remove(assetTokens_[0]);
    assets->OnAssetsLoadFailed.Remove(assetTokens_[1]);
  }
  assetService_ = nullptr;
  assetTokens_ = {0, 0};
}

// Takes back the event subscriptions made by WireOnlineEntries and WireProfileButton. The button
// listeners are not removed here; they stop acting once their handle no longer resolves.
void CastleSceneUIManager::UnwireOnlineEntries() {
  DropAssetHandlers();
  // If the manager has already been destroyed its events went with it, so only the local tokens
  // are cleared.
  if (NakamaManager* nakama = onlineManager_.get()) {
    nakama->OnConnectionRestored.Remove(onlineTokens_[0]);
    nakama->OnAuthenticationSuccess.Remove(onlineTokens_[1]);
    nakama->OnConnectionLost.Remove(onlineTokens_[2]);
  }
  onlineManager_ = nullptr;
  onlineTokens_ = {0, 0, 0};
  // These events are static and outlive the display, so they must be removed explicitly or the
  // handlers would pile up with each castle visit.
  ProfileChanges::AvatarChanged.Remove(profileTokens_[0]);
  ProfileChanges::FrameChanged.Remove(profileTokens_[1]);
  profileTokens_ = {0, 0};
}

}  // namespace game
