// The add-friend flow against the local game server, on a dialog manager that records what it
// was asked to show: the own row, a listed target, the coin check and the price from the game
// data.
#include "social/screens/FriendRequestFlowHelper.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/config/GeneralConfig.h"
#include "core/config/GeneralPopUpDlgData.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "support/ServerPlayer.h"

namespace {

using game::FriendRequestFlowHelper;
using game::GeneralPopUpDlgData;
using testing_support::Blocking;

// Stands in for the real dialog manager: the three overrides store what they were given and open
// nothing. A test plays the user by calling a stored callback, such as onOkButtonClick of a pop-up
// or the second half of an option.
class RecordingDialogs : public game::DialogManagerTemp {
 public:
  std::vector<GeneralPopUpDlgData> popUps;
  std::vector<std::pair<std::string, std::function<void()>>> options;
  std::vector<std::string> shops;

  void ShowDialog(game::DialogType type, std::any obj, game::DialogType) override {
    // Requests for other dialog types are dropped here. The cast needs the payload to be held as
    // exactly GeneralPopUpDlgData; with another type in the any it throws std::bad_any_cast and
    // the test fails.
    if (type == game::DialogType::GeneralPopUpDlg) popUps.push_back(std::any_cast<GeneralPopUpDlgData>(obj));
  }
  void OpenOption(const engine::RectTransform*, const std::string& title, std::function<void()> onClick) override {
    options.emplace_back(title, std::move(onClick));
  }
  void OpenShopDlg(const std::string& from, game::DialogType) override { shops.push_back(from); }
};

// The row the flow runs on.
class Row : public engine::Component {};

// Two players share the local server: the base fixture's player asks, and the one behind `other`
// is the target. The target has its own client and session, so a test can check what arrived on
// the receiving side instead of trusting what the flow reported.
class AddFriendFlow : public testing_support::ServerPlayer {
 protected:
  void SetUp() override {
    ServerPlayer::SetUp();
    other = NewClient();
    otherSession = SignIn(*other, "target-device-001");
    ASSERT_NE(otherSession, nullptr);
    // A new Config for each test keeps a price set by one case from reaching the next. The old
    // pointer was saved when the fixture was constructed, before this line, so TearDown can
    // restore it even when the sign-in assertion above has ended SetUp early.
    game::GeneralConfig::GameConfig = std::make_shared<game::Config>();
  }
  void TearDown() override { game::GeneralConfig::GameConfig = savedConfig; }

  const std::string& Target() const { return otherSession->UserId(); }
  std::vector<nakama::Friend> TargetsFriends() {
    const auto r = Blocking<nakama::FriendList>(
        [&](auto done) { other->ListFriends(*otherSession, std::nullopt, 100, {}, done); });
    EXPECT_TRUE(r.Ok());
    // A failed listing also comes back as an empty vector, but the EXPECT above has already failed
    // the test by then. A caller that expects no friends therefore can't pass because of a lost
    // connection.
    return r.Ok() ? r.value->friends : std::vector<nakama::Friend>{};
  }
  // Steps until the dialogs have more to show, or a while when nothing comes.
  void Settle(size_t popUps) {
    // The argument is the total number of pop-ups recorded so far, not the number of new ones:
    // Settle(1) is followed by Settle(2). Where a test expects silence, the condition stays false
    // and the whole wait runs out. The extra steps afterwards give a surplus dialog the chance to
    // appear and break the exact size checks.
    StepUntilWithIo([&] { return dialogs.popUps.size() >= popUps; }, std::chrono::seconds(5));
    StepWithIo(30);
  }
  // The chat row's entry, confirmed: the confirmation and the pop-up after it.
  void ConfirmDirect() {
    // Needs an empty popUps list, because it takes entry 0 as the confirmation and expects exactly
    // two at the end. A failed ASSERT leaves just this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    FriendRequestFlowHelper::StartAddFriendFlowDirect(&row, Target());
    Settle(1);
    ASSERT_EQ(dialogs.popUps.size(), 1u);
    dialogs.popUps[0].onOkButtonClick();
    Settle(2);
    ASSERT_EQ(dialogs.popUps.size(), 2u);
  }
  // Writes the balance straight into the local user record, which is where the flow's coin check
  // finds it.
  void SetCoins(int32_t coins) { game::UserDataManager::Instance().userData().coin = coins; }
  int32_t Coins() { return game::UserDataManager::Instance().GetCoin(); }

  // Members are initialised in the order they stand, so each game object has to be declared before
  // the component reference made from it.
  std::shared_ptr<game::Config> savedConfig = game::GeneralConfig::GameConfig;
  engine::GameObject& dialogsGo = engine::GameObject::Create("Dialogs");
  RecordingDialogs& dialogs = dialogsGo.AddComponent<RecordingDialogs>();
  engine::GameObject& rowGo = engine::GameObject::Create("Row");
  Row& row = rowGo.AddComponent<Row>();
  std::shared_ptr<nakama::Client> other;
  std::shared_ptr<nakama::Session> otherSession;
};

// Both entry points have to recognise the player's own id before they contact the server. The
// client is replaced by one whose port has no listener, so a question that slipped through would
// leave a trace.
TEST_F(AddFriendFlow, ThePlayersOwnRowAsksNothing) {
  // A client to nowhere: any question asked would end in a warning and an offer.
  nakama::ClientOptions nowhere = manager.client->Options();
  nowhere.port = servertest::FreePort();
  manager.client = std::make_shared<nakama::Client>(nowhere);
  FriendRequestFlowHelper::StartAddFriendFlowDirect(&row, PlayerId());
  FriendRequestFlowHelper::StartAddFriendFlow(&row, PlayerId(), nullptr);
  Settle(1);
  EXPECT_TRUE(dialogs.popUps.empty());
  EXPECT_TRUE(dialogs.options.empty());
  EXPECT_FALSE(log.Contains("[NakamaFriendsHandler]"));

  // Someone else's row with the same dead client: asked, failed, offered.
  FriendRequestFlowHelper::StartAddFriendFlowDirect(&row, Target());
  Settle(1);
  // This half is the control: with the same client and another id a pop-up does come, so the
  // silence above is due to the id. It also fixes the rule that a failed friend listing still
  // leads to the offer.
  EXPECT_EQ(dialogs.popUps.size(), 1u);
}

TEST_F(AddFriendFlow, ATargetAlreadyListedInAnyStateIsOfferedNothing) {
  SetCoins(1000);
  ASSERT_NO_FATAL_FAILURE(ConfirmDirect());
  ASSERT_EQ(TargetsFriends().size(), 1u) << "the request went out (state 1 for the player)";
  // Settle and the empty checks look at the whole list, so the two pop-ups of the first request
  // must go before silence can be tested.
  dialogs.popUps.clear();

  FriendRequestFlowHelper::StartAddFriendFlow(&row, Target(), nullptr);
  FriendRequestFlowHelper::StartAddFriendFlowDirect(&row, Target());
  Settle(1);
  EXPECT_TRUE(dialogs.popUps.empty());
  EXPECT_TRUE(dialogs.options.empty());

  // An invitation received from a third player counts as listed too.
  auto third = NewClient();
  auto thirdSession = SignIn(*third, "third-device-0001");
  // Here the invitation runs the other way: the player's own list holds the third player as an
  // invitation received (state 2), where the first part had an invitation sent (state 1).
  ASSERT_TRUE(Blocking<nakama::Done>([&](auto done) { third->AddFriends(*thirdSession, {PlayerId()}, done); }).Ok());
  FriendRequestFlowHelper::StartAddFriendFlow(&row, thirdSession->UserId(), nullptr);
  Settle(1);
  EXPECT_TRUE(dialogs.options.empty());
}

TEST_F(AddFriendFlow, TheMenuLeadsToTheConfirmation) {
  FriendRequestFlowHelper::StartAddFriendFlow(&row, Target(), nullptr);
  StepUntilWithIo([&] { return !dialogs.options.empty(); }, std::chrono::seconds(10));
  ASSERT_EQ(dialogs.options.size(), 1u);
  EXPECT_EQ(dialogs.options[0].first, "درخواست دوستی");
  EXPECT_TRUE(dialogs.popUps.empty());
  dialogs.options[0].second();
  // No frame is stepped between choosing the option and this check, so the confirmation has to
  // open inside the callback itself. The friend listing was already settled before the menu
  // appeared.
  ASSERT_EQ(dialogs.popUps.size(), 1u);
  EXPECT_EQ(dialogs.popUps[0].title, "درخواست دوستی");
  EXPECT_TRUE(dialogs.popUps[0].hasCancelButton);
}

// The new Config sets no friendship price, so 250 applies and 249 is the largest balance that must
// be turned away. The confirmation still appears first; the coins are checked once it is accepted.
TEST_F(AddFriendFlow, OneCoinShortShowsThePriceAndTheCoinsAndSendsNothing) {
  SetCoins(249);
  ASSERT_NO_FATAL_FAILURE(ConfirmDirect());
  const GeneralPopUpDlgData& shortOf = dialogs.popUps[1];
  EXPECT_EQ(shortOf.title, "سکه کافی نیست");
  EXPECT_EQ(shortOf.content, "برای ارسال درخواست دوستی به 250 سکه نیاز دارید.\nسکه فعلی شما: 249");
  EXPECT_FALSE(shortOf.hasCancelButton);
  EXPECT_TRUE(TargetsFriends().empty());
  EXPECT_EQ(Coins(), 249);
  shortOf.onOkButtonClick();
  EXPECT_EQ(dialogs.shops, std::vector<std::string>{"FriendRequest"});
}

// An empty `configured` means that the game data has no friendship section at all; `price` is what
// the flow must then show and take.
struct PriceCase {
  const char* name;
  std::optional<int32_t> configured;
  int32_t price;
};

class Prices : public AddFriendFlow, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(Prices, ExactlyEnoughCoinsSendTheRequestAndTakeThePrice) {
  const PriceCase& c = GetParam();
  if (c.configured) {
    game::GeneralConfig::GameConfig->FriendShip = game::FriendShipConfig{*c.configured};
  } else {
    game::GeneralConfig::GameConfig->FriendShip.reset();
  }
  // A balance equal to the price is the lower edge of what is accepted: 120 coins at a price of
  // 120 must pass and leave 0. A strict "more than" comparison in the flow would fail here.
  SetCoins(c.price);
  FriendRequestFlowHelper::StartAddFriendFlowDirect(&row, Target());
  Settle(1);
  ASSERT_EQ(dialogs.popUps.size(), 1u);
  EXPECT_EQ(dialogs.popUps[0].content,
            "ارسال درخواست دوستی " + std::to_string(c.price) + " سکه هزینه دارد. آیا ادامه می دهید؟");
  dialogs.popUps[0].onOkButtonClick();
  Settle(2);
  ASSERT_EQ(dialogs.popUps.size(), 2u);
  EXPECT_EQ(dialogs.popUps[1].title, "درخواست دوستی");
  EXPECT_EQ(dialogs.popUps[1].content, "درخواست دوستی ارسال شد.");
  EXPECT_EQ(Coins(), 0);
  const std::vector<nakama::Friend> theirs = TargetsFriends();
  ASSERT_EQ(theirs.size(), 1u);
  // Seen from the target's side, state 2 is an invitation received and not yet accepted.
  EXPECT_EQ(theirs[0].state, 2);
}

// The lambda turns the name field into the test name, so names must be unique and made of letters,
// digits or underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Cases, Prices,
                         ::testing::Values(PriceCase{"NoFriendshipSection", std::nullopt, 250},
                                           PriceCase{"FromTheGameData", 120, 120}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddFriendFlow, ARefusedRequestTakesNoCoins) {
  SetCoins(300);
  FriendRequestFlowHelper::StartAddFriendFlowDirect(&row, Target());
  Settle(1);
  ASSERT_EQ(dialogs.popUps.size(), 1u);
  // The server refuses the request itself.
  server.SetFaults({{"route_errors", {{"friend_add", 13}}}});
  // The fault is set after the confirmation has appeared, so the friend listing has already been
  // answered and just the sending fails. With 300 coins against a price of 250 the coin check
  // passes, which leaves the refusal as the reason that nothing is taken.
  dialogs.popUps[0].onOkButtonClick();
  Settle(2);
  ASSERT_EQ(dialogs.popUps.size(), 2u);
  EXPECT_EQ(dialogs.popUps[1].title, "خطا");
  EXPECT_EQ(dialogs.popUps[1].content, "ارسال درخواست دوستی ناموفق بود.");
  EXPECT_EQ(Coins(), 300);
}

// Being offline differs from a failing request: with isOnline false the check ends without an
// offer, while an online client that can't connect still offers. The sending coroutine is started
// directly because the flow doesn't get that far offline.
TEST_F(AddFriendFlow, OfflineTheCheckIsSilentAndTheSendSaysSo) {
  manager.isOnline = false;
  FriendRequestFlowHelper::StartAddFriendFlowDirect(&row, Target());
  Settle(1);
  EXPECT_TRUE(dialogs.popUps.empty());
  row.StartCoroutine(FriendRequestFlowHelper::SendFriendRequestAndShowPopup(Target()));
  Settle(1);
  ASSERT_EQ(dialogs.popUps.size(), 1u);
  EXPECT_EQ(dialogs.popUps[0].title, "خطا");
  EXPECT_EQ(dialogs.popUps[0].content, "اتصال به سرور برقرار نیست.");
}

}  // namespace
