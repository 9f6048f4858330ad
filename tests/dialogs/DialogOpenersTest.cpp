// The dialog manager's openers with their connection, store and publisher-link checks: which
// dialog each opens (or the lost-network notice) and what it reports to analytics, the
// global chat's level, link and display-name checks with their retries, and the delays.
#include <any>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/Recorder.h"
#include "core/config/GeneralConfig.h"
#include "core/config/GeneralPopUpDlgData.h"
#include "core/app/GlobalVariables.h"
#include "core/record/UserDataManager.h"
#include "core/text/LanguageConfig.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "dialogs/GeneralPopUpDlg.h"
#include "dialogs/RenameDlg.h"
#include "engine/system/PlayerPrefs.h"
#include "social/screens/ProfileDlg.h"
#include "support/DialogScene.h"
#include "support/OnlineFakes.h"
#include "support/ScopedDataDir.h"

namespace {

using game::DialogType;
using testing_support::TaskEnd;

// Passed to the openers as the place the request came from and expected back under "from" in the
// reported events.
constexpr const char* kFrom = "castleSceneSideBar";

// The parts of an analytics event that the tests compare. The defaulted comparison covers the
// whole map, so an attribute too many fails like a wrong one.
struct SentEvent {
  std::string name;
  std::map<std::string, std::string> attributes;
  bool operator==(const SentEvent&) const = default;
};

// Lets GoogleTest print readable events when a comparison fails.
std::ostream& operator<<(std::ostream& out, const SentEvent& e) {
  out << e.name << " {";
  for (const auto& [key, value] : e.attributes) out << key << ": " << value << ", ";
  return out << "}";
}

// Keeps the recording order, so comparing the result with a list also checks the sequence and that
// nothing else was reported.
std::vector<SentEvent> Sent() {
  std::vector<SentEvent> sent;
  for (const analytics::Event& e : analytics::Recorder::Main().Events()) sent.push_back({e.name, e.attributes});
  return sent;
}

class OpenerFixture : public testing_support::DialogScene {
 protected:
  testing_support::ScopedDataDir data;
  testing_support::OnlineWorld online;

  // Sets the level, the companion's settings and the display name so that these checks pass. A
  // test then spoils the one condition it is about. Analytics is cleared last, so nothing reported
  // during the setup is counted.
  OpenerFixture() {
    game::UserDataManager::Reset();
    game::UserDataManager::Instance().SetLevel(10);
    game::GeneralConfig::GameConfig->ChatBot->is_active = true;
    online.account->cachedDisplayName = "Ali";
    analytics::Recorder::Main().Clear();
  }
  ~OpenerFixture() override {
    analytics::Recorder::Main().Clear();
    game::UserDataManager::Reset();
  }

  // The dialog last opened and still open; None when no dialog is open.
  DialogType Top() const {
    // Calling back() on an empty list is undefined, so emptiness is tested first.
    return manager().OpenningDialog.empty() ? DialogType::None : manager().OpenningDialog.back()->type;
  }
  bool IsOpen(DialogType type) const { return dialog(type).isOpenning; }
  // The linked value counts when the check ends with an answer. With Fails or Abandoned the opener
  // gets no result, whatever linked says.
  void SetLink(bool linked, TaskEnd end = TaskEnd::Answer) {
    online.nakama->linked = linked;
    online.nakama->linkEnd = end;
  }
  // Switches the publisher-link requirement off in the game's settings, which is different from
  // having the account linked.
  static void SkipLinkCheck() { game::GeneralConfig::GameConfig->QemraSSO->is_active = false; }
  // Null when the pop-up is closed, even if it still holds the data of an earlier show, so a test
  // cannot mistake old content for new.
  std::shared_ptr<game::GeneralPopUpDlgData> ShownPopUp() const {
    auto* popUp = dynamic_cast<game::GeneralPopUpDlg*>(&dialog(DialogType::GeneralPopUpDlg));
    return popUp != nullptr && IsOpen(DialogType::GeneralPopUpDlg) ? popUp->_currentData : nullptr;
  }
};

// --- The table: opener x connection x store x link ---

enum class Opener { Shop, Bank, BankTapped, Sale, ChatBot, Tournament, LuckyDraw, GlobalChat };
// Skipped means that the requirement is switched off while the account is not linked, so a dialog
// that opens proves the link was not consulted.
enum class Link { Linked, NotLinked, Fails, Skipped };

// The three switches and the link are the input; opened and events are the expected outcome.
struct OpenerCase {
  const char* name;
  Opener opener;
  bool internet;
  bool server;
  bool store;
  Link link;
  // What is open at the end; None: nothing.
  DialogType opened;
  std::vector<SentEvent> events;
};

std::ostream& operator<<(std::ostream& out, const OpenerCase& c) { return out << c.name; }

using Attr = std::map<std::string, std::string>;

// A refusal row turns one condition off and leaves the others on, so the outcome can be traced to
// that condition. Rows that open their dialog also turn off conditions the opener ignores:
// SaleReady has no internet, ShopReady no link. An empty event list is an expectation too: the
// opener must report nothing.
const OpenerCase kOpenerCases[] = {
    {"ShopWithoutInternet", Opener::Shop, false, true, true, Link::Linked, DialogType::LostNetworkDlg,
     {{"shop_open_failed", Attr{{"from", kFrom}, {"reason", "network_error"}, {"internet", "NotReachable"}}}}},
    {"ShopWithoutServer", Opener::Shop, true, false, true, Link::Linked, DialogType::LostNetworkDlg,
     {{"shop_open_failed", Attr{{"from", kFrom}, {"reason", "nakama_not_connected"}, {"online", "False"}}}}},
    // Online with the store closed: the store says so itself, not that the connection failed.
    {"ShopWithoutStore", Opener::Shop, true, true, false, Link::Linked, DialogType::GeneralPopUpDlg,
     {{"shop_open_failed", Attr{{"from", kFrom}, {"reason", "purchaser_not_initialized"}}}}},
    // The shop tells its own opening.
    {"ShopReady", Opener::Shop, true, true, true, Link::NotLinked, DialogType::ShopDlg,
     {{"shop_opened_successfully", Attr{{"from", kFrom}}}}},

    {"BankDoesNotAskForInternet", Opener::Bank, false, true, true, Link::Linked, DialogType::BankDlg, {}},
    // The castle's own offer on arrival says nothing when it cannot open; the player's tap does.
    {"BankWithoutServer", Opener::Bank, true, false, true, Link::Linked, DialogType::None,
     {{"bank_open_failed", Attr{{"reason", "nakama_not_connected"}, {"online", "False"}}}}},
    {"BankWithoutStore", Opener::Bank, true, true, false, Link::Linked, DialogType::None,
     {{"bank_open_failed", Attr{{"reason", "purchaser_not_initialized"}}}}},
    {"BankTappedWithoutServer", Opener::BankTapped, true, false, true, Link::Linked, DialogType::LostNetworkDlg,
     {{"bank_open_failed", Attr{{"reason", "nakama_not_connected"}, {"online", "False"}}}}},
    {"BankTappedWithoutStore", Opener::BankTapped, true, true, false, Link::Linked, DialogType::GeneralPopUpDlg,
     {{"bank_open_failed", Attr{{"reason", "purchaser_not_initialized"}}}}},

    {"SaleWithoutServerOpensNothing", Opener::Sale, true, false, true, Link::Linked, DialogType::None,
     {{"sale_open_failed", Attr{{"reason", "nakama_not_connected"}, {"online", "False"}}}}},
    {"SaleWithoutStoreOpensNothing", Opener::Sale, true, true, false, Link::Linked, DialogType::None,
     {{"sale_open_failed", Attr{{"reason", "purchaser_not_initialized"}, {"online", "True"}}}}},
    {"SaleReady", Opener::Sale, false, true, true, Link::Linked, DialogType::SaleDlg, {}},

    {"ChatBotWithoutInternet", Opener::ChatBot, false, true, true, Link::Linked, DialogType::LostNetworkDlg,
     {{"chatbot_open_failed", Attr{{"from", kFrom}, {"reason", "network_error"}, {"internet", "NotReachable"}}}}},
    {"ChatBotWithoutServer", Opener::ChatBot, true, false, true, Link::Linked, DialogType::LostNetworkDlg,
     {{"chatbot_open_failed", Attr{{"from", kFrom}, {"reason", "nakama_not_connected"}, {"online", "False"}}}}},
    {"ChatBotNeedsNoLinkNorStore", Opener::ChatBot, true, true, false, Link::NotLinked, DialogType::ChatBotDlg,
     {{"chatbot_opened_successfully", Attr{{"from", kFrom}}}}},

    {"TournamentWithoutInternet", Opener::Tournament, false, true, true, Link::Linked, DialogType::LostNetworkDlg,
     {}},
    {"TournamentWithoutServer", Opener::Tournament, true, false, true, Link::Linked, DialogType::LostNetworkDlg, {}},
    {"TournamentLinked", Opener::Tournament, true, true, false, Link::Linked, DialogType::TournamentDlg, {}},
    {"TournamentNotLinked", Opener::Tournament, true, true, true, Link::NotLinked, DialogType::QemraPhoneVerifyDlg,
     {}},
    {"TournamentLinkCheckFails", Opener::Tournament, true, true, true, Link::Fails, DialogType::LostNetworkDlg, {}},
    {"TournamentLinkSwitchedOff", Opener::Tournament, true, true, true, Link::Skipped, DialogType::TournamentDlg,
     {}},

    {"LuckyDrawWithoutInternet", Opener::LuckyDraw, false, true, true, Link::Linked, DialogType::LostNetworkDlg, {}},
    {"LuckyDrawWithoutServer", Opener::LuckyDraw, true, false, true, Link::Linked, DialogType::LostNetworkDlg, {}},
    // No draw comes back while the server has no client to answer: the no-draw pop-up.
    {"LuckyDrawLinked", Opener::LuckyDraw, true, true, false, Link::Linked, DialogType::GeneralPopUpDlg, {}},
    {"LuckyDrawNotLinked", Opener::LuckyDraw, true, true, true, Link::NotLinked, DialogType::QemraPhoneVerifyDlg,
     {}},
    {"LuckyDrawLinkCheckFails", Opener::LuckyDraw, true, true, true, Link::Fails, DialogType::LostNetworkDlg, {}},
    {"LuckyDrawLinkSwitchedOff", Opener::LuckyDraw, true, true, true, Link::Skipped, DialogType::GeneralPopUpDlg,
     {}},

    {"GlobalChatWithoutInternet", Opener::GlobalChat, false, true, true, Link::Linked, DialogType::LostNetworkDlg,
     {{"globalchat_open_failed", Attr{{"from", kFrom}, {"reason", "network_error"}, {"internet", "NotReachable"}}}}},
    {"GlobalChatWithoutServer", Opener::GlobalChat, true, false, true, Link::Linked, DialogType::LostNetworkDlg,
     {{"globalchat_open_failed", Attr{{"from", kFrom}, {"reason", "nakama_not_connected"}, {"online", "False"}}}}},
    {"GlobalChatLinked", Opener::GlobalChat, true, true, false, Link::Linked, DialogType::GlobalChatDlg,
     {{"globalchat_opened_successfully", Attr{{"from", kFrom}}}}},
    {"GlobalChatNotLinked", Opener::GlobalChat, true, true, true, Link::NotLinked, DialogType::QemraPhoneVerifyDlg,
     {{"globalchat_open_failed", Attr{{"from", kFrom}, {"reason", "qemra_not_linked"}}}}},
    {"GlobalChatLinkCheckFails", Opener::GlobalChat, true, true, true, Link::Fails, DialogType::LostNetworkDlg, {}},
    {"GlobalChatLinkSwitchedOff", Opener::GlobalChat, true, true, true, Link::Skipped, DialogType::GlobalChatDlg,
     {{"globalchat_opened_successfully", Attr{{"from", kFrom}}}}},
};

class OpenerTable : public OpenerFixture, public testing::WithParamInterface<OpenerCase> {
 protected:
  // Uses a delay of 0 wherever the opener takes one, so the checks run within the call, and names
  // no dialog to close first.
  void Open(Opener opener) {
    switch (opener) {
      case Opener::Shop: manager().OpenShopDlg(kFrom, DialogType::None); break;
      // The same opener as the tapped case with the flag off: a refusal is reported but shows
      // nothing to the player.
      case Opener::Bank: manager().OpenBankDlg(0, false, DialogType::None); break;
      case Opener::BankTapped: manager().OpenBankDlg(0, true, DialogType::None); break;
      case Opener::Sale: manager().OpenSaleDlg(0, std::string("offer"), DialogType::None); break;
      case Opener::ChatBot: manager().OpenChatBotDlg(kFrom, 0); break;
      case Opener::Tournament: manager().OpenTournamentDlg(kFrom, 0); break;
      case Opener::LuckyDraw: manager().OpenLuckyDrawDlg(0); break;
      case Opener::GlobalChat: manager().OpenGlobalChatDlg(kFrom, 0); break;
    }
  }
};

TEST_P(OpenerTable, OpensItsDialogOrTheLostNetworkNoticeAndReports) {
  const OpenerCase& c = GetParam();
  // The whole world is set before the opener runs, because its first checks are made immediately.
  testing_support::OnlineWorld::SetInternet(c.internet);
  online.nakama->isOnline = c.server;
  online.store->SetInitialized(c.store);
  if (c.link == Link::Skipped) {
    SkipLinkCheck();
    // The account is left unlinked on purpose; if the opener asked all the same, the phone dialog
    // would open and the row would fail.
    SetLink(false);
  } else {
    SetLink(c.link == Link::Linked, c.link == Link::Fails ? TaskEnd::Fails : TaskEnd::Answer);
  }
  // Raised beforehand so that the checks below can tell whether the opener lowered the masks or
  // left them alone.
  manager().MaskAllDlg();

  Open(c.opener);
  SettleAnimations();

  EXPECT_EQ(Top(), c.opened) << "open: " << manager().OpenningDialog.size();
  // Top() sees just the newest entry. The count also rules out a second dialog left open
  // underneath.
  EXPECT_EQ(manager().IsDialogOpening(), c.opened == DialogType::None ? 0 : 1) << "only the one dialog is open";
  // The cover shown during a wait must be gone however the wait ended, or it would block the
  // player.
  EXPECT_FALSE(IsOpen(DialogType::LoadingDlg));
  EXPECT_EQ(Sent(), c.events);
  if (c.opened == DialogType::LostNetworkDlg) {
    EXPECT_TRUE(game::GlobalVariables::IsMaskDialog) << "a refused opening leaves the masks alone";
  }
  if (c.opener == Opener::Bank && c.opened == DialogType::None) {
    // With no notice to close, nothing else would lower the masks, so the silent refusal has to do
    // it itself.
    EXPECT_FALSE(game::GlobalVariables::IsMaskDialog) << "a silent refusal gives the castle back";
  }
  if (c.opened == DialogType::GeneralPopUpDlg && (c.opener == Opener::Shop || c.opener == Opener::BankTapped)) {
    // Several refusals use the general pop-up, so its title is compared to make sure it is the
    // closed-store message.
    ASSERT_NE(ShownPopUp(), nullptr);
    EXPECT_EQ(ShownPopUp()->title, game::LanguageConfig::GetString("Store_ClosedTitle"));
  }
}

INSTANTIATE_TEST_SUITE_P(DialogManagerTemp, OpenerTable, testing::ValuesIn(kOpenerCases),
                         [](const testing::TestParamInfo<OpenerCase>& info) { return info.param.name; });

// --- Store and offer openers ---

class DialogOpeners : public OpenerFixture {};

TEST_F(DialogOpeners, TheStoreOpenersPassTheirArgumentsOn) {
  manager().OpenShopDlg("BuyInCastleScene", DialogType::None);
  SettleAnimations();
  ASSERT_TRUE(IsOpen(DialogType::ShopDlg));
  // Starts the second half with an empty stack, so the shop can be opened again.
  manager().CloseAllDialogs();

  ShowSettled(DialogType::SettingDlg);
  manager().OpenShopDlg("fromSettings", DialogType::SettingDlg);
  // Checked without settling: a dialog named as the close type is closed within the call.
  EXPECT_FALSE(IsOpen(DialogType::SettingDlg)) << "the close type is closed";
  EXPECT_TRUE(IsOpen(DialogType::ShopDlg));
}

TEST_F(DialogOpeners, ASaleWithoutTheStoreStillLowersTheMasks) {
  online.store->SetInitialized(false);
  manager().MaskAllDlg();
  manager().OpenSaleDlg(0, std::string("offer"), DialogType::None);
  // Unlike a tapped bank, a refused sale shows no notice, yet the masks still come down.
  EXPECT_FALSE(game::GlobalVariables::IsMaskDialog);
  EXPECT_FALSE(manager().IsDialogShowing());
}

TEST_F(DialogOpeners, ADelayOfExactlyTheThresholdGoesThroughTheDelayedTask) {
  manager().MaskAllDlg();
  // The comparison is strict: 0.049 is below the threshold and skips the task, 0.05 equals it and
  // does not.
  manager().OpenSaleDlg(0.049f, std::string("offer"), DialogType::None);
  EXPECT_TRUE(IsOpen(DialogType::SaleDlg)) << "below 0.05 s: at once";
  EXPECT_FALSE(game::GlobalVariables::IsMaskDialog);
  SettleAnimations();
  manager().CloseAllDialogs();

  manager().MaskAllDlg();
  manager().OpenSaleDlg(0.05f, std::string("offer"), DialogType::None);
  EXPECT_FALSE(IsOpen(DialogType::SaleDlg));
  // Nothing is open yet, but the masks stay up through the delay so that the player cannot start
  // something else in the meantime.
  EXPECT_TRUE(game::GlobalVariables::IsMaskDialog) << "the masks wait with the dialog";
  Step(5);
  EXPECT_TRUE(IsOpen(DialogType::SaleDlg));
  EXPECT_FALSE(game::GlobalVariables::IsMaskDialog);
}

TEST_F(DialogOpeners, TheOnlineChecksComeBeforeTheDelay) {
  online.nakama->isOnline = false;
  manager().OpenTournamentDlg(kFrom, 2.0f);
  // Not a single frame has passed, so the 2 s delay cannot have been waited for.
  EXPECT_TRUE(IsOpen(DialogType::LostNetworkDlg)) << "refused at once, not after the delay";
  manager().CloseAllDialogs();

  online.nakama->isOnline = true;
  manager().OpenTournamentDlg(kFrom, 0.5f);
  // 20 frames must fall short of the 0.5 s delay and 40 must go past it, which fits a frame time
  // between about 0.0125 s and 0.025 s. Changing the frame time of the fixture means choosing
  // these counts again.
  Step(20);
  EXPECT_EQ(online.nakama->linkChecks, 0) << "the link is checked only after the delay";
  Step(20);
  EXPECT_EQ(online.nakama->linkChecks, 1);
  EXPECT_TRUE(IsOpen(DialogType::TournamentDlg));
}

TEST_F(DialogOpeners, TheCastleOpenersDoNothingWithoutTheServer) {
  online.nakama->isOnline = false;
  manager().OpenCastleLuckyDrawDlg(0);
  manager().OpenTournamentBannerDlg(0, std::string("banner"), DialogType::None);
  // Settles before looking, so a notice opened late would be found too.
  SettleAnimations();
  EXPECT_FALSE(manager().IsDialogShowing());
  // The mark for the day must not be written by a refused attempt, since no draw was shown.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("LuckyDrawCastleShownDate"));
}

TEST_F(DialogOpeners, TheCastleLuckyDrawMarksTheDayAndOpensWithoutChecks) {
  // Unlinked, and still the draw opens: this opener skips the link check that OpenLuckyDrawDlg
  // makes.
  SetLink(false);
  manager().OpenCastleLuckyDrawDlg(0);
  SettleAnimations();
  EXPECT_TRUE(IsOpen(DialogType::LuckyDrawDlg));
  EXPECT_EQ(online.nakama->linkChecks, 0);
  // Four digits for the year, two each for month and day, and two colons: 4 + 2 + 2 + 2 = 10. The
  // length is compared because the date itself changes with the day of the run.
  EXPECT_EQ(engine::PlayerPrefs::GetString("LuckyDrawCastleShownDate").size(), 10u) << "yyyy:MM:dd";
}

TEST_F(DialogOpeners, TheTournamentReplacesItsBanner) {
  manager().OpenTournamentBannerDlg(0, std::string("banner"), DialogType::None);
  SettleAnimations();
  ASSERT_TRUE(IsOpen(DialogType::TournamentBannerDlg));
  // No close type is passed, so closing the banner is the opener's own doing.
  manager().OpenTournamentDlg(kFrom, 0);
  SettleAnimations();
  EXPECT_FALSE(IsOpen(DialogType::TournamentBannerDlg));
  EXPECT_FALSE(dialog(DialogType::TournamentBannerDlg).gameObject().activeSelf());
  EXPECT_TRUE(IsOpen(DialogType::TournamentDlg));
  // Had the banner been merely covered, the size would be 2 and it would come back when the
  // tournament closes.
  EXPECT_EQ(manager().ReturnDialogStack.size(), 1u) << "the banner left the return stack";
}

TEST_F(DialogOpeners, TheLinkDialogIsSentWithoutAReturnKind) {
  // Plants a return kind as if left over from an earlier use. The opener has to clear it, or
  // closing the phone dialog would lead to the shop.
  dialog(DialogType::QemraPhoneVerifyDlg).returnType = DialogType::ShopDlg;
  SetLink(false);
  manager().OpenTournamentDlg(kFrom, 0);
  SettleAnimations();
  ASSERT_TRUE(IsOpen(DialogType::QemraPhoneVerifyDlg));
  EXPECT_EQ(dialog(DialogType::QemraPhoneVerifyDlg).returnType, DialogType::None);
}

TEST_F(DialogOpeners, AWaitedLinkCheckShowsTheLoadingCoverUntilItsAnswer) {
  // Ready answers end the wait at once; an abandoned check leaves no result to read.
  SetLink(true, TaskEnd::Abandoned);
  manager().OpenTournamentDlg(kFrom, 0);
  SettleAnimations();
  // The account is linked, yet without a result to read the opener treats the check as failed and
  // shows the notice instead of the tournament.
  EXPECT_TRUE(IsOpen(DialogType::LostNetworkDlg));
  EXPECT_FALSE(IsOpen(DialogType::LoadingDlg));
  EXPECT_TRUE(log.Contains("[DialogManagerTemp] Error getting Qemra linking result for tournament: "));
}

TEST_F(DialogOpeners, TheNoDrawPopUpSaysSo) {
  // The connection and link checks pass, so the refusal comes from the draw itself, which is why
  // it gets its own pop-up and not the network notice.
  manager().OpenLuckyDrawDlg(0);
  SettleAnimations();
  const auto shown = ShownPopUp();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->title, "قرعه  کشی");
  EXPECT_EQ(shown->content, "در حال حاضر  فعالی وجود ندارد. لطفاً بعداً مراجعه کنید.");
  EXPECT_EQ(shown->okButtonText, "باشه");
  // There is nothing to decide, so the pop-up offers the one button.
  EXPECT_FALSE(shown->hasCancelButton);
}

// --- The chat companion ---

struct ChatBotCase {
  const char* name;
  // False removes the companion's settings altogether, in which case active has no meaning.
  bool hasConfig;
  bool active;
  // The value of the answer, read when refreshEnd is Answer. The RefreshFails row has it true and
  // is still refused, because the task ends in an error first.
  bool refreshed;
  TaskEnd refreshEnd;
  DialogType opened;
  SentEvent event;
};

std::ostream& operator<<(std::ostream& out, const ChatBotCase& c) { return out << c.name; }

// The rows go through the checks in order: settings present, switched on, status refreshed.
// Attribute values are compared as exact text, so "False" for config_loaded and "false" for
// is_active are not interchangeable.
const ChatBotCase kChatBotCases[] = {
    {"NoSettings", false, false, true, TaskEnd::Answer, DialogType::LostNetworkDlg,
     {"chatbot_open_failed", {{"from", kFrom}, {"reason", "config_null"}, {"config_loaded", "False"}}}},
    {"SwitchedOff", true, false, true, TaskEnd::Answer, DialogType::LostNetworkDlg,
     {"chatbot_open_failed", {{"from", kFrom}, {"reason", "inactive"}, {"is_active", "false"}}}},
    {"RefreshRefused", true, true, false, TaskEnd::Answer, DialogType::LostNetworkDlg,
     {"chatbot_open_failed",
      {{"from", kFrom}, {"reason", "refresh_failed"}, {"error", "Failed to refresh chat status"}}}},
    {"RefreshFails", true, true, true, TaskEnd::Fails, DialogType::LostNetworkDlg,
     {"chatbot_open_failed", {{"from", kFrom}, {"reason", "exception"}, {"error", "server said no"}}}},
    {"Refreshed", true, true, true, TaskEnd::Answer, DialogType::ChatBotDlg,
     {"chatbot_opened_successfully", {{"from", kFrom}}}},
};

class ChatBotTable : public OpenerFixture, public testing::WithParamInterface<ChatBotCase> {};

TEST_P(ChatBotTable, OpensOnlyWithActiveSettingsAndARefreshedStatus) {
  const ChatBotCase& c = GetParam();
  if (c.hasConfig) {
    // The fixture has already switched the companion on, so both the on and the off case are
    // written explicitly.
    game::GeneralConfig::GameConfig->ChatBot->is_active = c.active;
  } else {
    game::GeneralConfig::GameConfig->ChatBot.reset();
  }
  online.chatbot->refreshed = c.refreshed;
  online.chatbot->refreshEnd = c.refreshEnd;

  manager().OpenChatBotDlg(kFrom, 0);
  SettleAnimations();

  EXPECT_EQ(Top(), c.opened);
  EXPECT_FALSE(IsOpen(DialogType::LoadingDlg));
  // Exactly one event per attempt: a refusal must not be followed by a report of success.
  EXPECT_EQ(Sent(), std::vector<SentEvent>{c.event});
  // The settings are checked before the server is asked. NoSettings and SwitchedOff cause no
  // refresh, the other three rows one each.
  EXPECT_EQ(online.chatbot->refreshes, c.hasConfig && c.active ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(DialogManagerTemp, ChatBotTable, testing::ValuesIn(kChatBotCases),
                         [](const testing::TestParamInfo<ChatBotCase>& info) { return info.param.name; });

TEST_F(DialogOpeners, WithoutGameDataTheCompanionIsRefused) {
  // Here the whole game configuration is missing, not just the companion's part, and the opener
  // has to test for that before reaching into it. Both cases report the same reason.
  game::GeneralConfig::GameConfig = nullptr;
  manager().OpenChatBotDlg(kFrom, 0);
  EXPECT_TRUE(IsOpen(DialogType::LostNetworkDlg));
  EXPECT_EQ(Sent().at(0).attributes.at("reason"), "config_null");
}

// --- The global chat's own checks and its retries ---

class GlobalChat : public OpenerFixture {
 protected:
  void OpenChat() {
    manager().OpenGlobalChatDlg(kFrom, 0);
    SettleAnimations();
  }
  // Reduces a failure to its reason and keeps other events by name, so a whole attempt with its
  // retry reads as one short list.
  std::vector<std::string> Reasons() const {
    std::vector<std::string> reasons;
    for (const SentEvent& e : Sent()) {
      reasons.push_back(e.name == "globalchat_open_failed" ? e.attributes.at("reason") : e.name);
    }
    return reasons;
  }
  // The cast to a reference throws if the dialog is of another class, so the callers need no null
  // check.
  game::RenameDlg& rename() const { return dynamic_cast<game::RenameDlg&>(dialog(DialogType::RenameDlg)); }
  // Writes the text into the input and calls the button's handler directly, so the rename dialog
  // has to be open already. Settling afterwards lets the save and the chat's retry run to their
  // end.
  void TypeAndConfirm(const std::string& name) {
    rename().nameInput->SetText(name);
    rename().PlayBtnClicked();
    SettleAnimations();
  }
};

TEST_F(GlobalChat, OpensFromLevelTen) {
  // One below the limit. The other tests run at the fixture's level 10 and get past this check, so
  // 10 itself is enough.
  game::UserDataManager::Instance().SetLevel(9);
  OpenChat();
  const auto shown = ShownPopUp();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->title, "نیاز به سطح");
  EXPECT_EQ(shown->content, "برای استفاده از چت عمومی باید حداقل سطح ۱۰ باشید.");
  EXPECT_FALSE(shown->hasCancelButton);
  // The level is tested before the server is asked about the link, so a player below the limit
  // causes no request.
  EXPECT_EQ(online.nakama->linkChecks, 0);
  EXPECT_EQ(Sent(), (std::vector<SentEvent>{{"globalchat_open_failed",
                                             {{"from", kFrom}, {"reason", "level_requirement_failed"},
                                              {"user_level", "9"}}}}));
  EXPECT_TRUE(log.Contains("[DialogManagerTemp] User level 9 is below required level 10"));
}

TEST_F(GlobalChat, OpensOverNothingElse) {
  ShowSettled(DialogType::SettingDlg);
  OpenChat();
  EXPECT_TRUE(IsOpen(DialogType::GlobalChatDlg));
  // The settings dialog would otherwise still be on the stack, making the size 2, and would come
  // back when the chat closes.
  EXPECT_EQ(manager().ReturnDialogStack.size(), 1u) << "every other dialog was closed first";
}

TEST_F(GlobalChat, ANameFromTheServerCounts) {
  // With the cached name empty, the opener has to read the name from the server before it decides
  // that there is none.
  online.account->cachedDisplayName.clear();
  online.account->serverName = "Sara";
  OpenChat();
  EXPECT_TRUE(IsOpen(DialogType::GlobalChatDlg));
  EXPECT_EQ(online.account->nameReads, 1);
}

TEST_F(GlobalChat, AFailedNameReadIsTheLostNetworkNotice) {
  online.account->cachedDisplayName.clear();
  // A failed read is not the same as an empty name: the player gets the network notice and is not
  // asked to choose a name.
  online.account->getEnd = TaskEnd::Fails;
  OpenChat();
  EXPECT_EQ(Top(), DialogType::LostNetworkDlg);
  EXPECT_FALSE(IsOpen(DialogType::LoadingDlg));
  EXPECT_TRUE(log.Contains("[DialogManagerTemp] Error checking display name: server said no"));
}

TEST_F(GlobalChat, LinkingInTheLinkDialogOpensTheChatWhenItCloses) {
  SetLink(false);
  OpenChat();
  ASSERT_TRUE(IsOpen(DialogType::QemraPhoneVerifyDlg));
  // Gives a repeated check ten frames in which to show itself; the count stays at the one made by
  // the opening.
  Step(10);
  EXPECT_EQ(online.nakama->linkChecks, 1) << "nothing is asked while the dialog is up";

  // The change alone has no effect. It is the closing of the dialog that makes the manager ask
  // again.
  SetLink(true);
  manager().CloseDialog(DialogType::QemraPhoneVerifyDlg, true, true);
  SettleAnimations();
  EXPECT_TRUE(IsOpen(DialogType::GlobalChatDlg));
  // One refusal and one success for the two rounds of checks: the retry reports its own result and
  // does not repeat the first.
  EXPECT_EQ(Reasons(), (std::vector<std::string>{"qemra_not_linked", "globalchat_opened_successfully"}));
}

TEST_F(GlobalChat, ClosingTheLinkDialogUnlinkedEndsTheAttempt) {
  SetLink(false);
  OpenChat();
  manager().CloseDialog(DialogType::QemraPhoneVerifyDlg, true, true);
  SettleAnimations();
  // Waits well beyond the close, so a retry that kept asking would raise the count above 2.
  Step(30);
  EXPECT_FALSE(manager().IsDialogShowing());
  EXPECT_EQ(online.nakama->linkChecks, 2) << "asked once more after the dialog closed, then no more";
  // The second check, also unlinked, adds no event and does not open the phone dialog again.
  EXPECT_EQ(Reasons(), (std::vector<std::string>{"qemra_not_linked"}));
}

TEST_F(GlobalChat, AMissingNameOpensTheRenameDialogInDisplayNameMode) {
  // Linked but without a name in the cache; the server has none to offer either, so the player is
  // asked for one.
  online.account->cachedDisplayName.clear();
  OpenChat();
  ASSERT_TRUE(IsOpen(DialogType::RenameDlg));
  EXPECT_EQ(rename().showType, game::RenameDlg::DisplayNameType);
  // The origin is kept so that the retry can report the same "from" as the first attempt. It stays
  // set as long as the attempt is pending.
  EXPECT_EQ(manager()._globalChatRetryFrom, kFrom);
  EXPECT_FALSE(manager()._globalChatRetryHandled);
  EXPECT_EQ(Reasons(), (std::vector<std::string>{"display_name_missing"}));
}

TEST_F(GlobalChat, ClosingTheRenameDialogWithoutANameEndsTheAttempt) {
  // The event is static and may have other listeners, so the count is taken first and compared as
  // a difference.
  const std::size_t listeners = game::ProfileDlg::OnDisplayNameChangedEvent.Count();
  online.account->cachedDisplayName.clear();
  OpenChat();
  EXPECT_EQ(game::ProfileDlg::OnDisplayNameChangedEvent.Count(), listeners + 1);
  // Closing without a name must undo both parts of the pending attempt: the stored origin and the
  // listener.
  rename().BtnCloseClicked();
  SettleAnimations();
  EXPECT_EQ(manager()._globalChatRetryFrom, "");
  EXPECT_EQ(game::ProfileDlg::OnDisplayNameChangedEvent.Count(), listeners) << "no longer listening";

  // A name saved later, for instance from the profile, must not open a chat the player has given
  // up on.
  game::ProfileDlg::OnDisplayNameChangedEvent.Invoke("Late");
  SettleAnimations();
  EXPECT_FALSE(manager().IsDialogShowing());
}

TEST_F(GlobalChat, SavingANameRestartsTheChecksOnce) {
  online.account->cachedDisplayName.clear();
  OpenChat();
  // Saving raises the name event, which runs the chat's checks from the start, so the link is
  // checked a second time before the chat opens.
  TypeAndConfirm("Roya");
  EXPECT_EQ(online.account->savedNames, std::vector<std::string>{"Roya"});
  EXPECT_TRUE(IsOpen(DialogType::GlobalChatDlg));
  EXPECT_FALSE(IsOpen(DialogType::RenameDlg));
  EXPECT_EQ(Reasons(), (std::vector<std::string>{"display_name_missing", "globalchat_opened_successfully"}));

  // Repeats the event by hand. The listener has done its work, so the link count stays at 2 and no
  // third event is reported.
  game::ProfileDlg::OnDisplayNameChangedEvent.Invoke("Roya");
  SettleAnimations();
  EXPECT_EQ(online.nakama->linkChecks, 2) << "the second name event starts nothing";
  EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(GlobalChat, AnErrorPopUpOverTheRenameDialogDoesNotEndTheAttempt) {
  online.account->cachedDisplayName.clear();
  OpenChat();
  // Two characters are refused with a pop-up, which covers the rename dialog and so makes it look
  // closed for a while.
  TypeAndConfirm("ab");
  ASSERT_NE(ShownPopUp(), nullptr) << "too short";
  // Gives the manager 30 frames in which it could take the covered rename dialog for a closed one
  // and drop the attempt.
  Step(30);
  // The third argument asks for return handling, which brings the rename dialog back from the
  // stack.
  manager().CloseDialog(DialogType::GeneralPopUpDlg, false, true);
  SettleAnimations();
  ASSERT_TRUE(IsOpen(DialogType::RenameDlg)) << "back to the rename dialog";
  EXPECT_EQ(manager()._globalChatRetryFrom, kFrom);

  // The same pending attempt is still good: a valid name now leads on to the chat without another
  // tap.
  TypeAndConfirm("Roya");
  EXPECT_TRUE(IsOpen(DialogType::GlobalChatDlg));
}

}  // namespace
