// The castle's online entries follow the connection and the server's settings.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "core/config/Config.h"
#include "core/config/GeneralConfig.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "nakama/Client.h"
#include "nakama/Session.h"
#include "support/EngineFixture.h"
#include "support/FakeNakamaServer.h"
#include "support/OnlineFakes.h"

namespace {

// Calls RefreshLiveOps directly and reads which entry buttons are active afterwards.
class OnlineEntries : public testing_support::EngineFixture {
 protected:
  OnlineEntries() {
    display = &engine::GameObject::Create("CastleUI").AddComponent<game::CastleSceneUIManager>();
    // The loop goes over the addresses of the handles, so each assignment fills the display's own
    // field.
    for (auto* slot : {&display->chatBotButton, &display->tournamentButton, &display->luckyDrawButton}) {
      *slot = &engine::GameObject::Create("entry", &display->transform()).AddComponent<engine::Button>();
    }
    // The chat bot starts out active in the settings, so in the offline test only the connection
    // can hide it.
    game::GeneralConfig::GameConfig->ChatBot = game::ChatBotConfig{true};
  }
  bool Shown(const engine::Handle<engine::Button>& b) const { return b->gameObject().activeSelf(); }

  testing_support::OnlineWorld online;
  game::CastleSceneUIManager* display = nullptr;
};

TEST_F(OnlineEntries, OfflineEveryOnlineEntryIsHidden) {
  online.nakama->isOnline = false;
  display->RefreshLiveOps();
  EXPECT_FALSE(Shown(display->chatBotButton));
  EXPECT_FALSE(Shown(display->tournamentButton));
  EXPECT_FALSE(Shown(display->luckyDrawButton));
}

// Covers three states of the settings: active, inactive and absent. Absent settings hide the
// button just as inactive ones do.
TEST_F(OnlineEntries, TheChatBotShowsOnlineWhileItsSettingsAreActive) {
  online.nakama->isOnline = true;
  display->RefreshLiveOps();
  EXPECT_TRUE(Shown(display->chatBotButton));
  game::GeneralConfig::GameConfig->ChatBot = game::ChatBotConfig{false};
  display->RefreshLiveOps();
  EXPECT_FALSE(Shown(display->chatBotButton));
  game::GeneralConfig::GameConfig->ChatBot.reset();
  display->RefreshLiveOps();
  EXPECT_FALSE(Shown(display->chatBotButton));
}

}  // namespace

// --- The arrival's banner check, the tournament button and the event button, over the
// dialog manager, on virtual time with scripted server answers ---

#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "core/config/GeneralPopUpDlgData.h"
#include "core/record/UserDataManager.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "dialogs/DialogPrefabs.h"
#include "core/record/ProfileData.h"
#include "core/record/ProfileHandler.h"
#include "core/types/DialogType.h"
#include "engine/system/PlayerPrefs.h"
#include "engine/objects/Prefabs.h"
#include "dialogs/GeneralPopUpDlg.h"
#include "engine/system/Application.h"
#include "engine/objects/SceneManager.h"
#include "engine/loop/Time.h"
#include "engine/ui/Image.h"
#include "online/core/ServerTask.h"
#include "support/DialogScene.h"
#include "support/ScopedDataDir.h"

namespace {

using game::DialogType;
using game::ServerTask;
using game::TournamentButtonNavigationResult;
using game::TournamentButtonRoute;

// An answer that comes after `seconds` of game time; a null value fails instead.
ServerTask<bool> AnswerAfter(float seconds, std::optional<bool> value) {
  // The wait runs on game time, so an answer arrives only while the test steps frames. Both
  // parameters are taken by value and live in the coroutine, so a change to the script after the
  // question does not alter the answer.
  co_await game::Delay(seconds);
  if (!value) throw std::runtime_error("server went away");
  co_return *value;
}

// A null route is a valid answer here and plays the case where the server gives none; unlike
// AnswerAfter, this does not throw.
ServerTask<std::shared_ptr<TournamentButtonNavigationResult>> RouteAfter(
    float seconds, std::shared_ptr<TournamentButtonNavigationResult> route) {
  co_await game::Delay(seconds);
  co_return route;
}

// What the scripted castle answers. By default nothing is due, the answers take 0.3 seconds of
// game time and the route is null. An empty optional makes that question fail.
struct Answers {
  std::optional<bool> lucky = false;
  std::optional<bool> tournament = false;
  float after = 0.3f;
  std::shared_ptr<TournamentButtonNavigationResult> route;
  int routeQuestions = 0;
  // The banner question goes to the game server's client instead of `tournament`.
  bool askTheServer = false;
};

// Points at the running test's script. The castle is built inside a scene callback, so it finds
// its answers here; the fixture sets the pointer before loading the scene and clears it at the
// end.
Answers* answers = nullptr;

// The profile dialog as far as these tests look: what it was shown with.
class RecordingProfileDlg : public game::BaseDialog {
 public:
  // Static, because the dialog manager builds the dialog and the tests hold no pointer to it. The
  // value outlives a test, so the fixture resets it.
  static inline std::optional<game::ProfileData> shown;
  // The pointer form of any_cast gives null for another type, so a Show without profile data
  // leaves the last value in place. The base call is still needed for the dialog to open.
  void Show(const std::any& obj) override {
    if (const auto* data = std::any_cast<game::ProfileData>(&obj)) shown = *data;
    BaseDialog::Show(obj);
  }
};

// Replaces only the questions to the server. The delays, the check of the scene and the opening of
// dialogs remain those of CastleSceneUIManager.
class AnsweredCastle : public game::CastleSceneUIManager {
 protected:
  ServerTask<bool> AskCastleLuckyDrawDue() override { return AnswerAfter(answers->after, answers->lucky); }
  ServerTask<bool> AskCastleTournamentBannerDue() override {
    // Sends the real request through the Nakama client, which BannerAndRecords points at its own
    // server. The lucky draw question stays scripted even then.
    if (answers->askTheServer) return CastleSceneUIManager::AskCastleTournamentBannerDue();
    return AnswerAfter(answers->after, answers->tournament);
  }
  ServerTask<std::shared_ptr<TournamentButtonNavigationResult>> AskTournamentRoute() override {
    // Counted when the question is put, not when the answer arrives, so a count of 0 proves that
    // the server was not asked.
    ++answers->routeQuestions;
    return RouteAfter(answers->after, answers->route);
  }
};

// Loads a small castle scene over the real dialog manager, with a player at level 30, the
// connection up, and the lucky draw and the tournament active. Each test changes the script, the
// settings or the account, calls a method of the display, steps game time and checks which dialogs
// opened.
class CastleLiveFeatures : public testing_support::DialogScene {
 protected:
  CastleLiveFeatures() {
    // The script, the record and the settings must be in place before LoadScene below, because the
    // castle may read them as soon as it becomes active.
    answers = &script;
    game::UserDataManager::Reset();
    game::UserData record;
    record.level = 30;
    game::UserDataManager::Instance().SetUserData(record);
    online.nakama->isOnline = true;
    game::GeneralConfig::GameConfig->LuckyDraw = game::LuckyDrawConfig{true};
    game::GeneralConfig::GameConfig->Tournament->is_active = true;
    RecordingProfileDlg::shown.reset();
    // The existing profile dialog has to go before the recording one is registered under the same
    // path and created; otherwise the tests would open the old one and record nothing.
    manager().DestroyDialog(DialogType::ProfileDlg);
    engine::Prefabs::Register(game::DialogResourcePath(DialogType::ProfileDlg), [](engine::Transform& parent) -> engine::GameObject& {
      return game::DialogPrefabs::BuildEmpty<RecordingProfileDlg>(parent, DialogType::ProfileDlg);
    });
    manager().CreateDialog(DialogType::ProfileDlg);
    game::GeneralConfig::AvatarDataCollection = std::make_shared<game::AvatarDataCollection>();
    // Only avatars 0 and 5 and frames 0 and 2 exist. Tests that use frame 7 or 9 rely on those
    // being unknown.
    game::GeneralConfig::AvatarDataCollection->avatars = {{"0", engine::SpriteRef{"avatar_0"}}, {"5", engine::SpriteRef{"avatar_5"}}};
    game::GeneralConfig::FrameDataCollection = std::make_shared<game::FrameDataCollection>();
    game::GeneralConfig::FrameDataCollection->frames = {{"0", engine::SpriteRef{"frame_0"}}, {"2", engine::SpriteRef{"frame_2"}}};
    engine::SceneManager::RegisterScene("CastleScene", [this](engine::Scene&) {
      engine::GameObject& go = engine::GameObject::Create("CastleSceneUI");
      // Kept inactive until every button is wired, so the castle does not come to life with empty
      // fields. SetActive(true) must stay the last step.
      go.SetActive(false);
      display = &go.AddComponent<AnsweredCastle>();
      engine::GameObject& profileGo = engine::GameObject::Create("profileButton", &go.transform());
      display->profileButton = &profileGo.AddComponent<engine::Button>();
      profile = &profileGo.AddComponent<game::ProfileHandler>();
      profile->avatarImage = &engine::GameObject::Create("avatar", &profileGo.transform()).AddComponent<engine::Image>();
      profile->frameImage = &engine::GameObject::Create("frame", &profileGo.transform()).AddComponent<engine::Image>();
      tournament = &engine::GameObject::Create("tournamentButton", &go.transform()).AddComponent<engine::Button>();
      display->tournamentButton = tournament;
      engine::GameObject& event = engine::GameObject::Create("eventButton", &go.transform());
      event.AddComponent<engine::Image>();
      display->eventButton = &event.AddComponent<engine::Button>();
      go.SetActive(true);
    });
    // An empty scene to leave for. LeavingTheCastle loads it to take the castle away while its
    // waits are still running.
    engine::SceneManager::RegisterScene("GameScene", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("CastleScene");
    Step();
  }
  // The collections and the user data are static and would reach the next test. The pointer is
  // cleared because the script it points at is a member of this fixture.
  ~CastleLiveFeatures() override {
    answers = nullptr;
    game::UserDataManager::Reset();
    game::GeneralConfig::AvatarDataCollection.reset();
    game::GeneralConfig::FrameDataCollection.reset();
  }
  std::string AvatarShown() const { return profile->avatarImage->sprite() ? profile->avatarImage->sprite()->name : ""; }
  // A disabled image counts as no frame even if it still holds a sprite.
  std::string FrameShown() const {
    return profile->frameImage->enabled() && profile->frameImage->sprite() ? profile->frameImage->sprite()->name : "";
  }

  bool IsOpen(DialogType type) const { return dialog(type).isOpenning; }
  // Steps until game time reaches `t` seconds after `start`.
  void StepUntil(float start, float t) {
    while (engine::Time::time() - start < t) Step();
  }
  // Joins title and content with "|" so that one comparison covers both. Gives an empty string
  // when the pop-up holds no data.
  std::string PopUpText() const {
    auto* popUp = dynamic_cast<game::GeneralPopUpDlg*>(&dialog(DialogType::GeneralPopUpDlg));
    return popUp != nullptr && popUp->_currentData ? popUp->_currentData->title + "|" + popUp->_currentData->content
                                                    : std::string();
  }

  testing_support::ScopedDataDir data;
  testing_support::OnlineWorld online;
  Answers script;
  // These three are filled by the scene callback and are null until the constructor loads
  // CastleScene.
  AnsweredCastle* display = nullptr;
  engine::Button* tournament = nullptr;
  game::ProfileHandler* profile = nullptr;
};

// With the answers in at 0.3 seconds, the banner is due at 1.3 and the lucky draw at 1.8. The
// looks at 1.25, 1.4 and 1.9 seconds fall before, between and after those moments.
TEST_F(CastleLiveFeatures, BothDueTheBannerOpensAfterASecondAndTheLuckyDrawAfterOneAndAHalf) {
  script.lucky = true;
  script.tournament = true;
  const float start = engine::Time::time();
  display->ScheduleLuckyDrawAndTournamentBannerAsync();
  // The answers take 0.3 s; the delays run from their arrival.
  StepUntil(start, 0.3f + 0.95f);
  EXPECT_FALSE(IsOpen(DialogType::TournamentBannerDlg));
  StepUntil(start, 0.3f + 1.1f);
  EXPECT_TRUE(IsOpen(DialogType::TournamentBannerDlg));
  EXPECT_FALSE(IsOpen(DialogType::LuckyDrawDlg));
  StepUntil(start, 0.3f + 1.6f);
  EXPECT_TRUE(IsOpen(DialogType::LuckyDrawDlg));
}

// Without a banner ahead of it the draw is due at 1.3 seconds instead of 1.8, so finding it open
// at 1.4 tells the two delays apart.
TEST_F(CastleLiveFeatures, TheLuckyDrawAloneOpensAfterASecond) {
  script.lucky = true;
  const float start = engine::Time::time();
  display->ScheduleLuckyDrawAndTournamentBannerAsync();
  StepUntil(start, 0.3f + 1.1f);
  EXPECT_TRUE(IsOpen(DialogType::LuckyDrawDlg));
  EXPECT_FALSE(IsOpen(DialogType::TournamentBannerDlg));
}

// The scripted answer says the banner is due, so the local setting alone must hold it back.
TEST_F(CastleLiveFeatures, AnInactiveTournamentShowsNoBannerWhateverTheServerSays) {
  script.tournament = true;
  game::GeneralConfig::GameConfig->Tournament->is_active = false;
  display->ScheduleLuckyDrawAndTournamentBannerAsync();
  Step(150);
  EXPECT_FALSE(IsOpen(DialogType::TournamentBannerDlg));
}

struct LeaveCase {
  const char* name;
  // Seconds after the question when the player leaves for a level.
  float leaveAt;
};

// GoogleTest finds this by its name and prints the case's name in failure messages instead of its
// raw bytes.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class LeavingTheCastle : public CastleLiveFeatures, public testing::WithParamInterface<LeaveCase> {};

// Both dialogs are due, so only the change of scene can stop them. Leaving at 0.1 seconds means
// the answers at 0.3 find the castle gone; leaving at 0.8 falls within the banner's wait, which
// would end at 1.3.
TEST_P(LeavingTheCastle, NothingOpensInTheNextScene) {
  script.lucky = true;
  script.tournament = true;
  const float start = engine::Time::time();
  display->ScheduleLuckyDrawAndTournamentBannerAsync();
  StepUntil(start, GetParam().leaveAt);
  engine::SceneManager::LoadScene("GameScene");
  Step(200);
  EXPECT_FALSE(IsOpen(DialogType::TournamentBannerDlg));
  EXPECT_FALSE(IsOpen(DialogType::LuckyDrawDlg));
  // The date may be stored only when the draw really opens; stored too early, it would cost the
  // player that day's draw.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("LuckyDrawCastleShownDate")) << "the draw was not shown today";
}

const LeaveCase kLeaveCases[] = {
    {"BeforeTheAnswers", 0.1f},
    {"AfterTheAnswersBeforeTheBanner", 0.8f},
};

// The case names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(CastleLiveFeatures, LeavingTheCastle, testing::ValuesIn(kLeaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The lucky draw was due, yet it stays closed: the two answers are used together, and one failure
// drops both. The exception ends in the log with its own text.
TEST_F(CastleLiveFeatures, AFailedQuestionIsLoggedAndOpensNothing) {
  script.lucky = true;
  script.tournament = std::nullopt;
  display->ScheduleLuckyDrawAndTournamentBannerAsync();
  Step(150);
  EXPECT_TRUE(log.Contains("[CastleSceneUIManager] Lucky draw / tournament banner eligibility check failed: "
                           "server went away"));
  EXPECT_FALSE(IsOpen(DialogType::LuckyDrawDlg));
}

// The banner question answered by a scripted game server on loopback: a running tournament,
// and the player's records in it.
struct RecordCase {
  // One reply to the records request and what must follow from it. An empty logged text means that
  // no log line is looked for.
  const char* name;
  testing_support::CannedAnswer records;
  bool banner;
  const char* logged;
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class BannerAndRecords : public CastleLiveFeatures, public testing::WithParamInterface<RecordCase> {
 protected:
  BannerAndRecords() {
    script.askTheServer = true;
    nakama::ClientOptions options;
    options.port = server.Port();
    online.nakama->client = std::make_shared<nakama::Client>(options);
    // The session belongs to user u1, the owner the record cases refer to. The expiry times lie
    // far ahead so that the client does not take the tokens for expired.
    online.nakama->session =
        nakama::Session::Restore(testing_support::MakeSessionToken({{"uid", "u1"}, {"exp", 4000000000}}),
                                 testing_support::MakeSessionToken({{"uid", "u1"}, {"exp", 4000000001}}));
    // The window from 1000 to 2,000,000,000 in Unix seconds is wide enough for the tournament to
    // count as running. Its id, cup, must match the path of the records request below.
    const nlohmann::json running{{"success", true},
                                 {"tournament",
                                  {{"id", "cup"}, {"can_enter", true}, {"start_active", 1000}, {"end_active", 2000000000}}}};
    // The RPC reply carries its payload as a string of JSON inside JSON, hence the two calls to
    // dump.
    server.Answer("POST /v2/rpc/get_last_tournament_rpc", {200, nlohmann::json{{"payload", running.dump()}}.dump()});
  }
  // The request for the records comes after the one for the tournament, so seeing its path shows
  // that the first reply was read and accepted.
  bool RecordsAsked() {
    for (const auto& seen : server.Seen()) {
      if (seen.path == "/v2/tournament/cup") return true;
    }
    return false;
  }
  // A frame of game time with a moment of real time for the loopback answers.
  void StepWithIo() {
    // Game time is virtual, but the loopback answers need real time. Without the pause the frames
    // could run out before a reply arrives.
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  testing_support::FakeNakamaHttp server;
};

TEST_P(BannerAndRecords, TheBannerIsForPlayersWithoutAScoreYet) {
  server.Answer("GET /v2/tournament/cup", GetParam().records);
  display->ScheduleLuckyDrawAndTournamentBannerAsync();
  // The limit of 3000 frames turns a request that never comes into a failed assertion instead of
  // an endless loop.
  for (int i = 0; i < 3000 && !RecordsAsked(); ++i) StepWithIo();
  // The lambda is called on the spot, but only when the assertion fails. It lists the requests the
  // server saw and the log lines, which show how far the exchange got.
  ASSERT_TRUE(RecordsAsked()) << [this] {
    std::string seen;
    for (const auto& r : server.Seen()) seen += r.method + " " + r.path + "\n";
    for (const auto& l : log.Lines()) seen += l.message + "\n";
    return seen;
  }();
  // Taken when the request is seen, slightly before its reply is read. The measured wait can
  // therefore exceed the banner's delay by a few frames, which the half second of slack below
  // allows for.
  const float asked = engine::Time::time();
  while (engine::Time::time() - asked < 3.0f && !IsOpen(DialogType::TournamentBannerDlg)) StepWithIo();
  EXPECT_EQ(IsOpen(DialogType::TournamentBannerDlg), GetParam().banner);
  if (GetParam().banner) {
    // A second after the answers arrived (they take a few frames on loopback).
    EXPECT_GE(engine::Time::time() - asked, game::CastleSceneUIManager::kBannerDelay);
    EXPECT_LT(engine::Time::time() - asked, game::CastleSceneUIManager::kBannerDelay + 0.5f);
  }
  if (*GetParam().logged != '\0') {
    EXPECT_TRUE(log.Contains(GetParam().logged));
  }
  // A bad reply to the records request is dealt with where it is read and only means no banner. It
  // must not surface as a failure of the whole check, which would drop the lucky draw too.
  EXPECT_FALSE(log.Contains("eligibility check failed"));
}

// Another player's record does not count: u7 alone still gives the banner, while a record of u1
// under owner_records stops it. BrokenReply lacks its closing brace and so is not valid JSON; only
// the start of its log line is compared, as the rest is the parser's wording.
const RecordCase kRecordCases[] = {
    {"NoRecord", {200, R"({"records":[{"owner_id":"u7","score":"300"}]})"}, true, ""},
    {"OwnRecord", {200, R"({"owner_records":[{"owner_id":"u1","score":"20"}]})"}, false, ""},
    {"BrokenReply", {200, R"({"owner_records":"u1")"}, false, "[NakamaTournament] GetMyTournamentRecordAsync failed: "},
    {"ServerError", {500, R"({"code":13,"message":"Internal Server Error"})"}, false,
     "[NakamaTournament] GetMyTournamentRecordAsync failed: Internal Server Error"},
};

INSTANTIATE_TEST_SUITE_P(CastleLiveFeatures, BannerAndRecords, testing::ValuesIn(kRecordCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct LevelCase {
  const char* name;
  int32_t minEnterLevel;
  int32_t required;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class TournamentLevel : public CastleLiveFeatures, public testing::WithParamInterface<LevelCase> {};

// The method is static and reads the settings at each call, so no castle is involved. -3 and 0 are
// raised to 1, and 15 passes unchanged.
TEST_P(TournamentLevel, BelowOneCountsAsOne) {
  game::GeneralConfig::GameConfig->Tournament->min_enter_level = GetParam().minEnterLevel;
  EXPECT_EQ(game::CastleSceneUIManager::GetTournamentMinEnterLevel(), GetParam().required);
}

const LevelCase kLevelCases[] = {
    {"Negative", -3, 1}, {"Zero", 0, 1}, {"One", 1, 1}, {"Two", 2, 2}, {"Fifteen", 15, 15},
};
INSTANTIATE_TEST_SUITE_P(CastleLiveFeatures, TournamentLevel, testing::ValuesIn(kLevelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Removes the settings altogether, which must give the same lowest level and not a crash.
TEST_F(CastleLiveFeatures, WithoutTournamentSettingsTheLevelIsOne) {
  game::GeneralConfig::GameConfig->Tournament.reset();
  EXPECT_EQ(game::CastleSceneUIManager::GetTournamentMinEnterLevel(), 1);
}

// Level 14 is one short of 15. The refusal is decided locally, and the pop-up writes the required
// level in Persian digits.
TEST_F(CastleLiveFeatures, BelowTheTournamentLevelTheButtonShowsTheLevelPopUpWithoutAskingTheServer) {
  game::GeneralConfig::GameConfig->Tournament->min_enter_level = 15;
  game::UserData& record = game::UserDataManager::Instance().userData();
  record.level = 14;
  display->RefreshLiveOps();
  display->OnClickTournamentButton();
  SettleAnimations();
  ASSERT_TRUE(IsOpen(DialogType::GeneralPopUpDlg));
  EXPECT_EQ(PopUpText(), "سطح کافی نیست|برای ورود به تورنمنت باید به سطح ۱۵ برسید.");
  EXPECT_EQ(script.routeQuestions, 0);
}

// One answer to the route question and the dialog it must open. An empty route leaves the script's
// pointer null.
struct RouteCase {
  const char* name;
  std::optional<TournamentButtonRoute> route;  // none: no answer
  DialogType opens;
};

void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class TournamentRoute : public CastleLiveFeatures, public testing::WithParamInterface<RouteCase> {};

TEST_P(TournamentRoute, TheAnswerPicksWhatOpens) {
  // Keeps the level check out of the way, since the player is at level 30.
  game::GeneralConfig::GameConfig->Tournament->min_enter_level = 1;
  if (GetParam().route) {
    script.route = std::make_shared<TournamentButtonNavigationResult>();
    script.route->Route = *GetParam().route;
    script.route->Tournament = game::NakamaRPCUtility::TournamentInfo{};
    script.route->Tournament->Id = "weekly";
  }
  display->RefreshLiveOps();
  display->OnClickTournamentButton();
  // Gives the scripted 0.3 seconds time to pass before the dialogs are looked at.
  Step(40);
  SettleAnimations();
  EXPECT_TRUE(IsOpen(GetParam().opens));
  if (GetParam().opens == DialogType::GeneralPopUpDlg) {
    EXPECT_EQ(PopUpText(),
              "تورنمنت فعال نیست|در حال حاضر تورنمنت فعالی وجود ندارد. لطفا بعدا دوباره مراجعه کنید.");
  }
}

// No answer and NoTournament end in the same pop-up, so the player gets a reply to the click
// either way. Both banner routes share one dialog.
const RouteCase kRouteCases[] = {
    {"NoAnswer", std::nullopt, DialogType::GeneralPopUpDlg},
    {"NoTournament", TournamentButtonRoute::NoTournament, DialogType::GeneralPopUpDlg},
    {"Running", TournamentButtonRoute::OpenTournamentDlg, DialogType::TournamentDlg},
    {"InProgressBanner", TournamentButtonRoute::OpenBannerInProgress, DialogType::TournamentBannerDlg},
    {"UpcomingBanner", TournamentButtonRoute::OpenBannerUpcoming, DialogType::TournamentBannerDlg},
};

INSTANTIATE_TEST_SUITE_P(CastleLiveFeatures, TournamentRoute, testing::ValuesIn(kRouteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The buttons are refreshed while still online, and the connection drops only afterwards. The
// click handler must therefore look at the connection itself and not rely on the button being
// hidden.
TEST_F(CastleLiveFeatures, OfflineTheTournamentButtonDoesNothing) {
  display->RefreshLiveOps();
  online.nakama->isOnline = false;
  display->OnClickTournamentButton();
  Step(40);
  EXPECT_EQ(script.routeQuestions, 0);
  EXPECT_FALSE(manager().IsDialogShowing());
}

TEST_F(CastleLiveFeatures, TheEventButtonWaitsForItsPictureAndOpensOnlyAnHttpsAddress) {
  display->RefreshLiveOps();
  EXPECT_FALSE(display->eventButton->gameObject().activeSelf()) << "no picture yet";
  // Set by hand in place of a finished download. The button needs both this flag and an active
  // event; the next steps take the event away while the flag stays set.
  display->eventButtonImageLoaded = true;
  display->RefreshLiveOps();
  EXPECT_TRUE(display->eventButton->gameObject().activeSelf());
  game::GeneralConfig::GameConfig->Event->is_active = false;
  display->RefreshLiveOps();
  EXPECT_FALSE(display->eventButton->gameObject().activeSelf());

  game::GeneralConfig::GameConfig->Event->is_active = true;
  // The list of opened addresses may already hold entries, so the test compares against its length
  // at this point.
  const std::size_t before = engine::Application::OpenedURLs().size();
  // Three reasons to refuse: a scheme for local files, plain http, and an https address with a
  // space in it.
  for (const char* refused : {"file:///etc/passwd", "http://example.org/event", "https://example.org/a b"}) {
    game::GeneralConfig::GameConfig->Event->URL = refused;
    display->OnClickEventButton();
    EXPECT_EQ(engine::Application::OpenedURLs().size(), before) << refused;
  }
  EXPECT_TRUE(log.Contains("[CastleSceneUIManager] Event URL is not an https address: http://example.org/event"));
  game::GeneralConfig::GameConfig->Event->URL = "https://example.org/event?id=7";
  display->OnClickEventButton();
  ASSERT_EQ(engine::Application::OpenedURLs().size(), before + 1);
  EXPECT_EQ(engine::Application::OpenedURLs().back(), "https://example.org/event?id=7");
  EXPECT_TRUE(log.Contains("[CastleSceneUIManager] opening the event page https://example.org/event?id=7"));
}

TEST_F(CastleLiveFeatures, AFailedAssetFetchLeavesTheEventButtonHidden) {
  // Set first so that the check below proves the failure handler cleared it.
  display->eventButtonImageLoaded = true;
  display->OnDynamicAssetsLoadFailedForEventButton("Offline");
  EXPECT_TRUE(log.Contains("[CastleSceneUIManager] Failed to load dynamic assets for event button: Offline"));
  EXPECT_FALSE(display->eventButtonImageLoaded);
  EXPECT_FALSE(display->eventButton->gameObject().activeSelf());
}

TEST_F(CastleLiveFeatures, WithoutAnEventPictureAddressTheButtonStaysHidden) {
  // Even with the flag set, a missing address must leave the button hidden.
  display->eventButtonImageLoaded = true;
  display->LoadEventButtonImage();
  EXPECT_TRUE(log.Contains("[CastleSceneUIManager] Event button URL not found in dynamic assets"));
  EXPECT_FALSE(display->eventButton->gameObject().activeSelf());
}

// The loading dialog opens within the click itself, and the profile replaces it a few frames
// later. The avatar comes from the local record, the frame falls back to "0", and the two texts
// stand in for the account's names.
TEST_F(CastleLiveFeatures, OfflineTheProfileOpensWithTheLocalDataAfterTheLoadingCover) {
  online.nakama->isOnline = false;
  game::UserDataManager::Instance().userData().avatarId = "5";
  display->OnClickProfileButton();
  EXPECT_TRUE(IsOpen(DialogType::LoadingDlg));
  Step(2);
  EXPECT_TRUE(log.Contains("[CastleSceneUIManager] Nakama offline, using local profile data"));
  Step(3);
  SettleAnimations();
  EXPECT_FALSE(IsOpen(DialogType::LoadingDlg));
  ASSERT_TRUE(IsOpen(DialogType::ProfileDlg));
  ASSERT_TRUE(RecordingProfileDlg::shown.has_value());
  EXPECT_EQ(*RecordingProfileDlg::shown, (game::ProfileData{"متصل نیست", "بی نام", "5", "0"}));
}

TEST_F(CastleLiveFeatures, OnlineTheProfileComesFromTheAccountAndAFailureFallsBackToTheLocalData) {
  online.account->profile = game::ProfileData{"u-17", "Roya", "3", "2"};
  display->OnClickProfileButton();
  Step(8);
  SettleAnimations();
  ASSERT_TRUE(RecordingProfileDlg::shown.has_value());
  EXPECT_EQ(*RecordingProfileDlg::shown, (game::ProfileData{"u-17", "Roya", "3", "2"}));

  manager().CloseAllDialogs();
  // Cleared so that the data checked below can only come from the second click, whose account
  // request fails. The user name then matches the one shown offline.
  RecordingProfileDlg::shown.reset();
  online.account->profileEnd = testing_support::TaskEnd::Fails;
  display->OnClickProfileButton();
  Step(8);
  SettleAnimations();
  EXPECT_TRUE(log.Contains("[CastleSceneUIManager] Error loading profile: "));
  ASSERT_TRUE(RecordingProfileDlg::shown.has_value());
  EXPECT_EQ(RecordingProfileDlg::shown->username, "متصل نیست");
}

// The avatar id is read from the local record and the frame id from the account, so each picture
// proves a different source. The steps let the account's answer arrive.
TEST_F(CastleLiveFeatures, TheProfileButtonShowsTheSavedAvatarAndTheAccountsFrame) {
  game::UserDataManager::Instance().userData().avatarId = "5";
  online.account->frame = "2";
  display->LoadProfileButtonAvatar();
  display->LoadProfileButtonFrame();
  Step(3);
  EXPECT_EQ(AvatarShown(), "avatar_5");
  EXPECT_EQ(FrameShown(), "frame_2");
}

// The valid frame is loaded first, so the empty result afterwards shows that an unknown id removes
// the old frame and does not just leave it.
TEST_F(CastleLiveFeatures, OfflineTheFrameIsTheLastOneReadAndAnUnknownFrameShowsNone) {
  online.nakama->isOnline = false;
  online.account->cachedFrameId = "2";
  display->LoadProfileButtonFrame();
  Step(2);
  EXPECT_EQ(FrameShown(), "frame_2");
  online.account->cachedFrameId = "9";
  display->LoadProfileButtonFrame();
  Step(2);
  EXPECT_EQ(FrameShown(), "");
  EXPECT_TRUE(log.Contains("[CastleSceneUIManager] Frame data not found for ID: 9"));
}

// No frame is stepped between the events and the checks, so the castle must change the button
// within Invoke.
TEST_F(CastleLiveFeatures, APickInTheProfileDialogReachesTheButton) {
  game::ProfileChanges::AvatarChanged.Invoke("5");
  game::ProfileChanges::FrameChanged.Invoke("2");
  EXPECT_EQ(AvatarShown(), "avatar_5");
  EXPECT_EQ(FrameShown(), "frame_2");
  game::ProfileChanges::FrameChanged.Invoke("7");
  EXPECT_EQ(FrameShown(), "") << "an unknown frame clears it";
}

TEST_F(CastleLiveFeatures, WithoutTheAvatarListTheButtonIsLeftAloneAndTheGapLogged) {
  game::GeneralConfig::AvatarDataCollection.reset();
  display->LoadProfileButtonAvatar();
  EXPECT_TRUE(log.Contains("[CastleSceneUIManager] AvatarDataCollection not loaded in GeneralConfig"));
}

}  // namespace
