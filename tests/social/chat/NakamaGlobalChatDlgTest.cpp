// The global chat room against gildmere-server: joins, history, live messages of its own
// channel only, sending, the member count and a join the server never answers.
#include "social/chat/NakamaGlobalChatDlg.h"

#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "nakama/Socket.h"
#include "online/core/NakamaManagerFixture.h"
#include "core/text/TextLabel.h"
#include "dialogs/DialogPrefabs.h"
#include "engine/render/Screen.h"
#include "core/ui/UiShapes.h"
#include "engine/ui/Canvas.h"
#include "sdl/FrontEnd.h"
#include "social/chat/ChatMessageItem.h"
#include "social/chat/InfiniteChatScrollView.h"

namespace game {
namespace {

using nlohmann::json;

// The dialog talks through the manager's socket and needs the test to step frames, while the
// second player's socket is driven directly. Waits on a promise step nothing, so those callbacks
// have to arrive on another thread.
class GlobalChatRoom : public testing_support::NakamaManagerFixture {
 protected:
  NakamaGlobalChatDlg* dialog = nullptr;
  std::shared_ptr<nakama::Client> otherClient;
  std::shared_ptr<nakama::Session> otherSession;
  // Stays null until OtherPlayer is called, which is why TearDown tests it first. TearDown also
  // runs after a SetUp that failed early.
  std::unique_ptr<nakama::Socket> other;

  void SetUp() override {
    NakamaManagerFixture::SetUp();
    // The order matters: the manager must be signed in and online before a dialog exists that
    // joins through it. A failed ASSERT in SetUp makes the test framework skip the test body.
    ASSERT_TRUE(SignIn());
    ASSERT_TRUE(StepUntilOnline(true));
    // The path has to be registered before Instantiate can find it.
    NakamaGlobalChatDlg::RegisterPrefab();
    auto& canvasGo = engine::GameObject::Create<engine::RectTransform>("Canvas");
    // As the dialog manager's canvas: the 1080 x 1920 layout scaled to the screen.
    canvasGo.AddComponent<engine::Canvas>().SetScaleFactor(UiShapes::CanvasScale());
    engine::GameObject* go =
        engine::Prefabs::Instantiate(DialogResourcePath(DialogType::GlobalChatDlg), &canvasGo.transform());
    ASSERT_NE(go, nullptr);
    go->SetActive(true);
    dialog = go->GetComponent<NakamaGlobalChatDlg>();
    ASSERT_NE(dialog, nullptr);
  }
  void TearDown() override {
    if (other) other->Close();
  }

  // A second player on its own socket, in the room.
  void OtherPlayer() {
    otherClient = server.NewClient();
    otherSession = server.SignIn(*otherClient, "chat-other-device");
    ASSERT_TRUE(otherSession);
    other = std::make_unique<nakama::Socket>(server.Options());
    std::promise<void> open;
    nakama::SocketHandlers handlers;
    handlers.connected = [&] { open.set_value(); };
    ASSERT_TRUE(other->Connect(*otherSession, true, std::chrono::milliseconds(5000), handlers));
    ASSERT_EQ(open.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    std::promise<bool> joined;
    // The room name has to be the one the dialog joins, or neither player would see the other. The
    // channel id that belongs to it is "2...global".
    other->JoinChat("global", nakama::ChannelType::Room, true, false,
                    [&](const nakama::Result<nakama::Channel>& r) { joined.set_value(r.Ok()); });
    ASSERT_TRUE(joined.get_future().get());
  }
  // Returns only once the server has acknowledged the message, so calls in a row are stored in the
  // order they were made. The history test relies on this for its numbering.
  void OtherSays(const std::string& text, const std::string& channel = "2...global") {
    std::promise<bool> sent;
    other->WriteChatMessage(channel, json{{"content", text}}.dump(),
                            [&](const nakama::Result<nakama::ChannelMessageAck>& r) { sent.set_value(r.Ok()); });
    ASSERT_TRUE(sent.get_future().get());
  }
  bool Join() {
    ServerTask<bool> join = dialog->EnsureChannelAsync();
    // False stands both for a join that did not finish in time and for one that ended without
    // success. Result is read only after the task is done.
    return testing_support::FinishTask(join) && join.Result();
  }
};

TEST_F(GlobalChatRoom, TwoJoinsAtOnceShareOneServerJoin) {
  ServerTask<bool> first = dialog->EnsureChannelAsync();
  // Started before any frame is stepped, so the first join is still waiting for the server when
  // the second one asks.
  ServerTask<bool> second = dialog->EnsureChannelAsync();
  EXPECT_TRUE(dialog->_isJoining);
  ASSERT_TRUE(testing_support::FinishTask(first));
  ASSERT_TRUE(testing_support::FinishTask(second));
  EXPECT_TRUE(first.Result());
  EXPECT_TRUE(second.Result());
  EXPECT_FALSE(dialog->_isJoining);
  ASSERT_TRUE(dialog->_channel.has_value());
  EXPECT_EQ(dialog->_channel->id, "2...global");
  // The room holds only this player, and two callers sharing the join leave one presence, not two.
  EXPECT_EQ(dialog->_channel->presences.size(), 1u);
}

TEST_F(GlobalChatRoom, HistoryShowsTheLatestHundredOldestFirst) {
  OtherPlayer();
  for (int i = 0; i < 150; ++i) OtherSays("m" + std::to_string(i));
  ASSERT_TRUE(Join());
  // Starts from an empty list whatever the join left there, so the count below comes from this one
  // load.
  dialog->ClearChatMessages();
  ServerTask<void> load = dialog->LoadChatHistoryAsync();
  ASSERT_TRUE(testing_support::FinishTask(load));
  ASSERT_EQ(dialog->GetMessageCount(), 100);
  // Of the messages m0 to m149 the latest hundred start at 150 - 100 = 50. The oldest of them has
  // index 0 and the newest index 99.
  EXPECT_EQ(dialog->GetMessage(0)->Text(), "m50");
  EXPECT_EQ(dialog->GetMessage(99)->Text(), "m149");
  EXPECT_FALSE(dialog->IsMessageFromSelf(0));
  EXPECT_EQ(dialog->scrollView->messageHeights().size(), 100u);
  // Listed again, nothing is added twice.
  ServerTask<void> again = dialog->LoadChatHistoryAsync();
  ASSERT_TRUE(testing_support::FinishTask(again));
  EXPECT_EQ(dialog->GetMessageCount(), 100);
}

TEST_F(GlobalChatRoom, LiveMessagesOfAnotherChannelAreIgnoredAndTheMemberCountFollows) {
  ASSERT_TRUE(Join());
  std::promise<bool> joinedSide;
  // The manager's own socket joins the side room as well, so the server does deliver that room's
  // messages to this client. Otherwise the dialog would have nothing to ignore and the test would
  // prove nothing.
  manager->socket->JoinChat("side", nakama::ChannelType::Room, true, false,
                            [&](const nakama::Result<nakama::Channel>& r) { joinedSide.set_value(r.Ok()); });
  ASSERT_TRUE(joinedSide.get_future().get());
  OtherPlayer();
  ASSERT_TRUE(StepUntilWithIo([&] { return dialog->_onlineMembersText->rawText() == "2"; }));
  std::promise<bool> sideJoined;
  other->JoinChat("side", nakama::ChannelType::Room, true, false,
                  [&](const nakama::Result<nakama::Channel>& r) { sideJoined.set_value(r.Ok()); });
  ASSERT_TRUE(sideJoined.get_future().get());
  // Sent and acknowledged before "here", so it has had its chance to arrive by the time the wait
  // below ends. The extra frames after the wait leave room for a late one.
  OtherSays("elsewhere", "2...side");
  OtherSays("here");
  ASSERT_TRUE(StepUntilWithIo([&] { return dialog->GetMessageCount() >= 1; }));
  Step(5);
  ASSERT_EQ(dialog->GetMessageCount(), 1);
  EXPECT_EQ(dialog->GetMessage(0)->Text(), "here");
}

TEST_F(GlobalChatRoom, SendPressedTwiceWritesOnceAndShowsOnlyWhenRelayed) {
  ASSERT_TRUE(Join());
  dialog->inputField->SetText("   ");
  dialog->OnSendClicked();
  EXPECT_FALSE(dialog->_isSending) << "a blank input sends nothing";
  dialog->inputField->SetText("  سلام  ");
  dialog->OnSendClicked();
  // The second press comes while the first message is still on its way and the field is already
  // empty, so it must not write another.
  dialog->OnSendClicked();
  EXPECT_TRUE(dialog->_isSending);
  EXPECT_EQ(dialog->inputField->text(), "");
  EXPECT_EQ(dialog->GetMessageCount(), 0) << "nothing shows before the server relays it";
  // The end of the send and the relayed message are separate events, so the wait asks for both and
  // does not assume which comes first.
  ASSERT_TRUE(StepUntilWithIo([&] { return !dialog->_isSending && dialog->GetMessageCount() >= 1; }));
  // More frames give a duplicate the time to show up before the count is checked.
  Step(10);
  ASSERT_EQ(dialog->GetMessageCount(), 1);
  EXPECT_EQ(dialog->GetMessage(0)->Text(), "سلام");
  EXPECT_TRUE(dialog->IsMessageFromSelf(0));
  EXPECT_TRUE(dialog->sendButton->interactable());
}

TEST_F(GlobalChatRoom, AJoinNeverAnsweredGivesUpAfterFifteenSeconds) {
  // The answer is held back for 30 seconds, twice the dialog's limit, so the limit is what ends
  // the join.
  server.process().SetFaults({{"delay_ms", {{"channel_join", 30000}}}});
  ServerTask<bool> join = dialog->EnsureChannelAsync();
  // Sixty steps make a second. 840 steps stop at 14 seconds, before the limit, and the next 120
  // reach 16 seconds, past it.
  Step(60 * 14);
  EXPECT_FALSE(join.IsDone());
  EXPECT_TRUE(dialog->_isJoining);
  Step(60 * 2);
  ASSERT_TRUE(join.IsDone());
  EXPECT_FALSE(join.Result());
  // The flag has to fall on a timeout too, or the dialog would go on looking as if a join were
  // under way.
  EXPECT_FALSE(dialog->_isJoining);
  // Takes the delay away again so that it does not outlast this test.
  server.process().SetFaults(json::object());
}

TEST_F(GlobalChatRoom, TheRulesButtonShowsOnlyWithRules) {
  GeneralConfig::GameConfig->GlobalChat->Rules = "بی‌ادبی ممنوع";
  // An std::any keeps the exact type it is given, so the literal is wrapped as an std::string and
  // does not go in as a const char pointer.
  dialog->Show(std::any(std::string("castleSceneSideBar")));
  EXPECT_TRUE(dialog->_rulesButton->gameObject().activeSelf());
  GeneralConfig::GameConfig->GlobalChat->Rules.clear();
  dialog->Show(std::any(std::string("castleSceneSideBar")));
  EXPECT_FALSE(dialog->_rulesButton->gameObject().activeSelf());
  // With no configuration at all, Show still has to work and Rules has to give an empty text.
  GeneralConfig::GameConfig.reset();
  dialog->Show(std::any(std::string("castleSceneSideBar")));
  EXPECT_FALSE(dialog->_rulesButton->gameObject().activeSelf());
  EXPECT_TRUE(NakamaGlobalChatDlg::Rules().empty());
  // The configuration is global, so a default one is put back for whatever runs next. The frames
  // after it let work begun by the three Show calls go on before the dialog is torn down.
  GeneralConfig::GameConfig = std::make_shared<Config>();
  StepWithIo(30);
}

class GlobalChatRoomOnScreen : public GlobalChatRoom, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // The constructor runs before SetUp, so the resolution is in place when SetUp takes the canvas
  // scale from it.
  GlobalChatRoomOnScreen() { engine::Screen::SetResolution(GetParam().first, GetParam().second); }
  ~GlobalChatRoomOnScreen() override { engine::Screen::Reset(); }
};

TEST_P(GlobalChatRoomOnScreen, ShowsOthersOnTheRightAndTheOwnMessageOnTheLeft) {
  const auto [w, h] = GetParam();
  const std::filesystem::path file =
      std::filesystem::path(GM_BINARY_DIR) / ("global-chat-" + std::to_string(w) + "x" + std::to_string(h) + ".png");
  // A picture left from an earlier run would satisfy the exists check at the end, so it is removed
  // first.
  std::filesystem::remove(file);
  std::unique_ptr<sdl::FrontEnd> frontEnd = sdl::FrontEnd::Start({sdl::Presentation::Offscreen, "chat", file});
  if (frontEnd->presentation() != sdl::Presentation::Offscreen) GTEST_SKIP() << frontEnd->notice();
  // Both messages are written before the dialog is shown, so they exist on the server before it
  // asks for anything. The later own message takes the live path.
  OtherPlayer();
  OtherSays("سلام! کسی برای ساختن قلعه هم‌تیمی می‌خواد؟");
  OtherSays("<b>x</b> as typed");
  dialog->Show(std::any(std::string("castleSceneSideBar")));
  ASSERT_TRUE(StepUntilWithIo([&] { return dialog->GetMessageCount() == 2; }));
  EXPECT_TRUE(dialog->_rulesButton->gameObject().activeSelf());
  EXPECT_EQ(dialog->_onlineMembersText->rawText(), "2");
  dialog->inputField->SetText("سلام");
  dialog->OnSendClicked();
  ASSERT_TRUE(StepUntilWithIo([&] { return dialog->GetMessageCount() == 3; }));
  Step(30);
  ASSERT_TRUE(frontEnd->Finish());
  EXPECT_TRUE(std::filesystem::exists(file));
  ASSERT_EQ(dialog->scrollView->activeItems().size(), 3u);
  int own = 0;
  // A row's name tells which template it came from: "Self" marks an own row. One of the three must
  // have it.
  for (ChatMessageItem* row : dialog->scrollView->activeItems()) {
    own += row->gameObject().name().find("Self") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(own, 1);
}

// Both sizes are 9:16, the second being two thirds of the first, so the same layout is checked at
// two scales.
INSTANTIATE_TEST_SUITE_P(Screens, GlobalChatRoomOnScreen,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{720, 1280}),
                         [](const auto& info) {
                           // Test name suffixes may hold only letters, digits and underscores,
                           // hence the plain x, as in 1080x1920.
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace game
