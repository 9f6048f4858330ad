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
#include "social/chat/InfiniteChatScrollView.h"

namespace game {
namespace {

using nlohmann::json;

class GlobalChatRoom : public testing_support::NakamaManagerFixture {
 protected:
  NakamaGlobalChatDlg* dialog = nullptr;
  std::shared_ptr<nakama::Client> otherClient;
  std::shared_ptr<nakama::Session> otherSession;
  std::unique_ptr<nakama::Socket> other;

  void SetUp() override {
    NakamaManagerFixture::SetUp();
    ASSERT_TRUE(SignIn());
    ASSERT_TRUE(StepUntilOnline(true));
    NakamaGlobalChatDlg::RegisterPrefab();
    engine::GameObject* go = engine::Prefabs::Instantiate(DialogResourcePath(DialogType::GlobalChatDlg));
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
    other->JoinChat("global", nakama::ChannelType::Room, true, false,
                    [&](const nakama::Result<nakama::Channel>& r) { joined.set_value(r.Ok()); });
    ASSERT_TRUE(joined.get_future().get());
  }
  void OtherSays(const std::string& text, const std::string& channel = "2...global") {
    std::promise<bool> sent;
    other->WriteChatMessage(channel, json{{"content", text}}.dump(),
                            [&](const nakama::Result<nakama::ChannelMessageAck>& r) { sent.set_value(r.Ok()); });
    ASSERT_TRUE(sent.get_future().get());
  }
  bool Join() {
    ServerTask<bool> join = dialog->EnsureChannelAsync();
    return testing_support::FinishTask(join) && join.Result();
  }
};

TEST_F(GlobalChatRoom, TwoJoinsAtOnceShareOneServerJoin) {
  ServerTask<bool> first = dialog->EnsureChannelAsync();
  ServerTask<bool> second = dialog->EnsureChannelAsync();
  EXPECT_TRUE(dialog->_isJoining);
  ASSERT_TRUE(testing_support::FinishTask(first));
  ASSERT_TRUE(testing_support::FinishTask(second));
  EXPECT_TRUE(first.Result());
  EXPECT_TRUE(second.Result());
  EXPECT_FALSE(dialog->_isJoining);
  ASSERT_TRUE(dialog->_channel.has_value());
  EXPECT_EQ(dialog->_channel->id, "2...global");
  EXPECT_EQ(dialog->_channel->presences.size(), 1u);
}

TEST_F(GlobalChatRoom, HistoryShowsTheLatestHundredOldestFirst) {
  OtherPlayer();
  for (int i = 0; i < 150; ++i) OtherSays("m" + std::to_string(i));
  ASSERT_TRUE(Join());
  dialog->ClearChatMessages();
  ServerTask<void> load = dialog->LoadChatHistoryAsync();
  ASSERT_TRUE(testing_support::FinishTask(load));
  ASSERT_EQ(dialog->GetMessageCount(), 100);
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
  manager->socket->JoinChat("side", nakama::ChannelType::Room, true, false,
                            [&](const nakama::Result<nakama::Channel>& r) { joinedSide.set_value(r.Ok()); });
  ASSERT_TRUE(joinedSide.get_future().get());
  OtherPlayer();
  ASSERT_TRUE(StepUntilWithIo([&] { return dialog->_onlineMembersText->rawText() == "2"; }));
  std::promise<bool> sideJoined;
  other->JoinChat("side", nakama::ChannelType::Room, true, false,
                  [&](const nakama::Result<nakama::Channel>& r) { sideJoined.set_value(r.Ok()); });
  ASSERT_TRUE(sideJoined.get_future().get());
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
  dialog->OnSendClicked();
  EXPECT_TRUE(dialog->_isSending);
  EXPECT_EQ(dialog->inputField->text(), "");
  EXPECT_EQ(dialog->GetMessageCount(), 0) << "nothing shows before the server relays it";
  ASSERT_TRUE(StepUntilWithIo([&] { return !dialog->_isSending && dialog->GetMessageCount() >= 1; }));
  Step(10);
  ASSERT_EQ(dialog->GetMessageCount(), 1);
  EXPECT_EQ(dialog->GetMessage(0)->Text(), "سلام");
  EXPECT_TRUE(dialog->IsMessageFromSelf(0));
  EXPECT_TRUE(dialog->sendButton->interactable());
}

TEST_F(GlobalChatRoom, AJoinNeverAnsweredGivesUpAfterFifteenSeconds) {
  server.process().SetFaults({{"delay_ms", {{"channel_join", 30000}}}});
  ServerTask<bool> join = dialog->EnsureChannelAsync();
  Step(60 * 14);
  EXPECT_FALSE(join.IsDone());
  EXPECT_TRUE(dialog->_isJoining);
  Step(60 * 2);
  ASSERT_TRUE(join.IsDone());
  EXPECT_FALSE(join.Result());
  EXPECT_FALSE(dialog->_isJoining);
  server.process().SetFaults(json::object());
}

}  // namespace
}  // namespace game
