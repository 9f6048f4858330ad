// The friends client against the local game server: the rows of each state, the received
// invitations first, the one-page limit, and the changes by one id with the notifications the
// server sends on a request and an acceptance.
#include "online/services/NakamaFriendsHandler.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ServerPlayer.h"

namespace {

using game::FriendRowData;
using game::NakamaFriendsHandler;
using testing_support::Blocking;

// Another player of the same server, on a client of their own.
struct Other {
  // Both are shared pointers, so an Other can be copied or built around the main player's own
  // client and session, as some tests do.
  std::shared_ptr<nakama::Client> client;
  std::shared_ptr<nakama::Session> session;
  const std::string& id() const { return session->UserId(); }

  // The same request invites a player or, if that player has already sent an invitation, accepts
  // it. The tests use it both ways.
  void Add(const std::vector<std::string>& ids) const {
    const auto r = Blocking<nakama::Done>([&](auto done) { client->AddFriends(*session, ids, done); });
    ASSERT_TRUE(r.Ok()) << r.error.message;
  }
  void Update(const nakama::AccountUpdate& update) const {
    const auto r = Blocking<nakama::Done>([&](auto done) { client->UpdateAccount(*session, update, done); });
    ASSERT_TRUE(r.Ok()) << r.error.message;
  }
  std::vector<nakama::Friend> Friends() const {
    // Without a state filter the list holds entries of every kind. It is one page of at most 100,
    // enough for the few players these tests make.
    const auto r = Blocking<nakama::FriendList>(
        [&](auto done) { client->ListFriends(*session, std::nullopt, 100, {}, done); });
    EXPECT_TRUE(r.Ok()) << r.error.message;
    return r.Ok() ? r.value->friends : std::vector<nakama::Friend>{};
  }
  std::vector<nakama::Notification> Notifications() const {
    const auto r = Blocking<nakama::NotificationList>(
        [&](auto done) { client->ListNotifications(*session, 100, {}, done); });
    EXPECT_TRUE(r.Ok()) << r.error.message;
    return r.Ok() ? r.value->notifications : std::vector<nakama::Notification>{};
  }
};

class FriendsClient : public testing_support::ServerPlayer {
 protected:
  Other NewPlayer(const std::string& device) {
    // The session starts out null because signing in needs the client first.
    Other o{NewClient(), nullptr};
    o.session = SignIn(*o.client, device);
    EXPECT_NE(o.session, nullptr);
    return o;
  }
  void Block(const Other& who, const std::string& id) {
    auto c = server.Client();
    // Sent as a plain HTTP request with the token of the player who blocks, so the block is made
    // in that player's name.
    const auto res = c.Post("/v2/friend/block?ids=" + id,
                            servertest::ServerProcess::Bearer(who.session->AuthToken()), "", "application/json");
    ASSERT_TRUE(res && res->status == 200) << (res ? res->body : "no answer");
  }
  // Steps frames until the task ends, since its answer is delivered while frames run. Calling this
  // before looking at a result is what makes the result ready.
  template <class T>
  T Done(const game::ServerTask<T>& task) {
    EXPECT_TRUE(StepUntilWithIo([&] { return task.IsDone(); }));
    return task.Result();
  }
  std::vector<FriendRowData> Rows() { return Done(NakamaFriendsHandler::GetFriendsAndRequestsAsync()); }
};

TEST_F(FriendsClient, OneEntryInEachStateGivesTheInvitationThenTheFriend) {
  const Other friendly = NewPlayer("friend-device-0001");
  const Other inviter = NewPlayer("inviter-device-01");
  const Other invited = NewPlayer("invited-device-01");
  const Other blocked = NewPlayer("blocked-device-01");
  // The invitation comes first, so that accepting it gives a friendship instead of a new request.
  friendly.Add({PlayerId()});
  ASSERT_TRUE(Done(NakamaFriendsHandler::AcceptRequestAsync(friendly.id())));  // state 0
  ASSERT_TRUE(Done(NakamaFriendsHandler::SendFriendRequestAsync(invited.id())));  // state 1
  inviter.Add({PlayerId()});  // state 2
  // The first argument wraps the main player's client and session, so it is the main player who
  // blocks.
  Block({manager.client, manager.session}, blocked.id());  // state 3
  // Changed after the friendship was made, so the row has to show the profile as it is now and not
  // as it was at the invitation.
  friendly.Update({.display_name = "Dara", .avatar_url = "4"});

  const std::vector<FriendRowData> rows = Rows();
  // The server holds four entries, but the sent request (state 1) and the block (state 3) give no
  // row.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].UserId, inviter.id());
  EXPECT_EQ(rows[0].State, 2);
  EXPECT_EQ(rows[1].UserId, friendly.id());
  EXPECT_EQ(rows[1].State, 0);
  EXPECT_EQ(rows[1].DisplayName, "Dara");
  EXPECT_EQ(rows[1].AvatarId, "4");
  // A player without a display name or avatar is listed under their user name, avatar "0".
  EXPECT_FALSE(rows[0].Username.empty());
  EXPECT_EQ(rows[0].DisplayName, rows[0].Username);
  EXPECT_EQ(rows[0].AvatarId, "0");
  EXPECT_EQ(rows[0].FrameId, "0");

  // Any state counts as listed.
  for (const Other* who : {&friendly, &inviter, &invited, &blocked}) {
    EXPECT_TRUE(Done(NakamaFriendsHandler::IsUserInFriendListAsync(who->id()))) << who->id();
  }
  const Other stranger = NewPlayer("stranger-device-1");
  EXPECT_FALSE(Done(NakamaFriendsHandler::IsUserInFriendListAsync(stranger.id())));
}

TEST_F(FriendsClient, ARequestAndItsAcceptanceTellTheOtherPlayer) {
  const Other other = NewPlayer("other-device-0001");
  ASSERT_TRUE(Done(NakamaFriendsHandler::SendFriendRequestAsync(other.id())));
  std::vector<nakama::Notification> told = other.Notifications();
  ASSERT_EQ(told.size(), 1u);
  // Code -2 tells of a request and -3, further down, of an acceptance. The sender is the player
  // who acted.
  EXPECT_EQ(told[0].code, -2);
  EXPECT_EQ(told[0].senderId, PlayerId());
  ASSERT_EQ(other.Friends().size(), 1u);
  // One link has a state for each side: the receiver sees 2 where the sender has 1.
  EXPECT_EQ(other.Friends()[0].state, 2);

  // The other player accepts: the player is told, and both are friends.
  other.Add({PlayerId()});
  const std::vector<FriendRowData> rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].State, 0);
  EXPECT_EQ(other.Friends()[0].state, 0);
  const auto mine = Blocking<nakama::NotificationList>(
      [&](auto done) { manager.client->ListNotifications(*manager.session, 10, {}, done); });
  ASSERT_TRUE(mine.Ok());
  // Exactly one notification, so the player was told of the acceptance but not of their own
  // request.
  ASSERT_EQ(mine.value->notifications.size(), 1u);
  EXPECT_EQ(mine.value->notifications[0].code, -3);
  EXPECT_EQ(mine.value->notifications[0].senderId, other.id());

  ASSERT_TRUE(Done(NakamaFriendsHandler::RemoveFriendAsync(other.id())));
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(other.Friends().empty()) << "gone on both sides";
}

TEST_F(FriendsClient, DecliningAnInvitationDropsIt) {
  const Other other = NewPlayer("decline-device-01");
  other.Add({PlayerId()});
  // Makes sure the invitation has arrived, since the empty list at the end would otherwise prove
  // nothing.
  ASSERT_EQ(Rows().size(), 1u);
  ASSERT_TRUE(Done(NakamaFriendsHandler::DeclineRequestAsync(other.id())));
  EXPECT_TRUE(Rows().empty());
  // Declining removes the sent request on the other player's side too.
  EXPECT_TRUE(other.Friends().empty());
}

TEST_F(FriendsClient, AnEmptyIdChangesNothingWithoutAsking) {
  // All five calls are made before the loop body first runs, and no frame is stepped in between,
  // so a task that is done here was answered on the spot.
  for (const game::ServerTask<bool>& task :
       {NakamaFriendsHandler::SendFriendRequestAsync(""), NakamaFriendsHandler::AcceptRequestAsync(""),
        NakamaFriendsHandler::DeclineRequestAsync(""), NakamaFriendsHandler::RemoveFriendAsync(""),
        NakamaFriendsHandler::IsUserInFriendListAsync("")}) {
    ASSERT_TRUE(task.IsDone()) << "answered before any request could come back";
    EXPECT_FALSE(task.Result());
  }
  // An empty id is turned away quietly, unlike a change that the server refuses, which logs a
  // warning.
  EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);
}

TEST_F(FriendsClient, ARefusedChangeIsAWarningAndFalse) {
  // Nobody has this id.
  EXPECT_FALSE(Done(NakamaFriendsHandler::SendFriendRequestAsync("00000000-0000-4000-8000-00000000abcd")));
  EXPECT_TRUE(log.Contains("[NakamaFriendsHandler] SendFriendRequestAsync failed: "));
  // The player's own id belongs to a real user, yet no such friend can be removed, so this is
  // refused for a different reason than the call above.
  EXPECT_FALSE(Done(NakamaFriendsHandler::RemoveFriendAsync(PlayerId())));
  EXPECT_TRUE(log.Contains("[NakamaFriendsHandler] RemoveFriendAsync failed: "));
}

TEST_F(FriendsClient, OnlyTheFirstFiveHundredEntriesAreRead) {
  std::vector<std::string> friends;
  for (int i = 0; i < NakamaFriendsHandler::FriendsListLimit; ++i) {
    // Starting the numbers at 10000 gives every device id the same length.
    const Other other = NewPlayer("crowd-device-" + std::to_string(10000 + i));
    other.Add({PlayerId()});
    friends.push_back(other.id());
  }
  const Other player{manager.client, manager.session};
  // Accepts the invitations in batches of 100: with 500 of them, i runs 0, 100, 200, 300, 400. The
  // limit has to stay a multiple of 100, or the last batch would reach past the end of the list.
  for (size_t i = 0; i < friends.size(); i += 100) {
    player.Add({friends.begin() + static_cast<long>(i), friends.begin() + static_cast<long>(i + 100)});
  }
  // The five hundred and first stands after every friend in the server's order.
  const Other late = NewPlayer("crowd-device-late");
  late.Add({PlayerId()});

  const std::vector<FriendRowData> rows = Rows();
  ASSERT_EQ(rows.size(), 500u);
  // The rows put invitations first, yet none appears here. The order is applied only to the page
  // that was read, and the late invitation lies beyond it.
  for (const FriendRowData& row : rows) EXPECT_EQ(row.State, 0);
  // The membership check reads the same single page, so it answers false for an entry that the
  // server does have.
  EXPECT_FALSE(Done(NakamaFriendsHandler::IsUserInFriendListAsync(late.id())));
  // The last of the five hundred is still found, which puts the edge exactly after it.
  EXPECT_TRUE(Done(NakamaFriendsHandler::IsUserInFriendListAsync(friends.back())));
}

TEST(FriendRows, AnEntryWithoutAUserIsSkippedAndOtherStatesDropped) {
  // Has state 0, which would otherwise give a row, so only the lack of a user id can be why it is
  // skipped.
  nakama::Friend noUser;
  noUser.state = 0;
  nakama::Friend sent;
  sent.user.id = "a";
  sent.state = 1;
  nakama::Friend received;
  received.user.id = "b";
  received.user.metadata = R"({"cosmetics":{"frameId":"3"}})";
  received.state = 2;
  // The function works on entries passed in, so odd ones can be tried without a server. Of the
  // three, only the received invitation gives a row, with the frame taken from its metadata.
  const std::vector<FriendRowData> rows = NakamaFriendsHandler::RowsOf({noUser, sent, received});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].UserId, "b");
  EXPECT_EQ(rows[0].FrameId, "3");
}

}  // namespace
