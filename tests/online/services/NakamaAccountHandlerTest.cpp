// The player's account service against the local game server: the getters and their empty
// values, the changes and their events, the offline answers and the kept user name.
#include "online/services/NakamaAccountHandler.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/system/PlayerPrefs.h"
#include "support/ServerPlayer.h"

namespace {

using game::NakamaAccountHandler;
using json = nlohmann::json;

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits or underscores. The flag says whether the parse warning is expected.
struct MetadataCase {
  const char* name;
  const char* metadata;
  const char* frame;
  bool warns;
};

// Needs the engine fixture for its log but no server, because the parser is a static function
// working on text.
class FrameIdFromMetadata : public testing_support::EngineFixture,
                            public ::testing::WithParamInterface<MetadataCase> {};

TEST_P(FrameIdFromMetadata, ReadsTheFrameOrTheDefault) {
  const MetadataCase& c = GetParam();
  EXPECT_EQ(NakamaAccountHandler::ParseFrameIdFromMetadata(c.metadata), c.frame);
  // Checked in both directions: a row that should stay quiet fails if the warning appears.
  EXPECT_EQ(log.Contains("[NakamaAccountHandler] Failed to parse frame ID from metadata: "), c.warns);
  // Even text that is not JSON is at most a warning, since the default frame still gives a usable
  // answer.
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

// The first five rows hold no frame and quietly give "0", including the text null, which is valid
// JSON. Only the text that does not parse warns. The last row has a member next to the cosmetics,
// which must not disturb the reading.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameIdFromMetadata,
    ::testing::Values(MetadataCase{"Empty", "", "0", false}, MetadataCase{"Null", "null", "0", false},
                      MetadataCase{"EmptyObject", "{}", "0", false},
                      MetadataCase{"NullCosmetics", R"({"cosmetics": null})", "0", false},
                      MetadataCase{"EmptyFrame", R"({"cosmetics": {"frameId": ""}})", "0", false},
                      MetadataCase{"NotJson", "not json", "0", true},
                      MetadataCase{"Frame", R"({"cosmetics": {"frameId": "7"}, "other": 1})", "7", false}),
    [](const auto& info) { return std::string(info.param.name); });

class AccountService : public testing_support::ServerPlayer {
 protected:
  // Bound once when the fixture is built. A test that destroys the component must fetch a new
  // instance and leave this reference alone.
  NakamaAccountHandler& account = *NakamaAccountHandler::Instance();

  // The player's account as the server has it, read past the service.
  nakama::Account ServerAccount() {
    // Asks through the client directly, so a value that is only cached in the service cannot
    // confirm itself.
    const auto r = testing_support::Blocking<nakama::Account>(
        [&](auto done) { manager.client->GetAccount(*manager.session, done); });
    // An EXPECT is used because this function returns a value and ASSERT needs a void one. After a
    // failure the caller goes on with an empty account.
    EXPECT_TRUE(r.Ok()) << r.error.message;
    return r.Ok() ? *r.value : nakama::Account{};
  }
  // The ASSERT leaves only this function. The calling test continues, with the failure recorded.
  void UpdateServerAccount(const nakama::AccountUpdate& update) {
    const auto r = testing_support::Blocking<nakama::Done>(
        [&](auto done) { manager.client->UpdateAccount(*manager.session, update, done); });
    ASSERT_TRUE(r.Ok()) << r.error.message;
  }
};

TEST_F(AccountService, AnAccountWithoutAvatarOrNameGivesTheEmptyValues) {
  UpdateServerAccount({.display_name = "", .avatar_url = ""});
  EXPECT_EQ(Result(account.GetAvatarAsync()), "0");
  EXPECT_EQ(account.cachedAvatarId, "0") << "the default is cached";
  // The plain getter hands back the empty name as it is, while the profile below replaces it with
  // a placeholder fit for display.
  EXPECT_EQ(Result(account.GetDisplayNameAsync()), "");
  const std::optional<game::ProfileData> profile = Result(account.LoadProfileAsync());
  ASSERT_TRUE(profile.has_value());
  EXPECT_EQ(profile->displayName, "بی نام");
  EXPECT_EQ(profile->avatarId, "0");
  EXPECT_EQ(profile->frameId, "0");
  EXPECT_EQ(profile->username, ServerAccount().user.username);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(AccountService, ANewFrameIsReadBackBecauseTheAccountWasFetchedBeforeTheEvent) {
  ASSERT_EQ(Result(account.GetFrameAsync()), "0");
  std::vector<std::string> told;
  std::string frameWhenTold;
  // Stores what the service's account says at the moment of the event, not only the id passed
  // along. That is what shows the order of fetch and event.
  account.OnFrameChanged.Add([&](const std::string& id) {
    told.push_back(id);
    frameWhenTold = account.Account() ? NakamaAccountHandler::ParseFrameIdFromMetadata(account.Account()->user.metadata) : "";
  });
  ASSERT_TRUE(Result(account.SetFrameIdAsync("0")));
  ASSERT_TRUE(Finish(account.GetFrameAsync()));
  // Drops whatever the switch to "0" raised, so the list compared below can hold only the event
  // for "2".
  told.clear();

  // Frame "2" is priced: the player must own it first.
  EXPECT_FALSE(Result(account.SetFrameIdAsync("2")));
  EXPECT_TRUE(log.Contains("Failed to update frame ID: ["));
  // The server grants the frame, and the same call that was just refused then succeeds. Ownership
  // is the only thing that changed between the two.
  server.ServerRpc("test_grant_looks_rpc", {{"user_id", PlayerId()}, {"frames", {{"2", true}}}});
  ASSERT_TRUE(Result(account.SetFrameIdAsync("2")));
  // The setter's result and the event are waited for separately, so the test does not rely on
  // which comes first.
  StepUntilWithIo([&] { return !told.empty(); });
  EXPECT_EQ(told, std::vector<std::string>{"2"});
  // A listener that reads the account inside the event already finds the new frame there.
  EXPECT_EQ(frameWhenTold, "2");
  EXPECT_EQ(Result(account.GetFrameAsync()), "2");
  EXPECT_EQ(account.cachedFrameId, "2");
}

TEST_F(AccountService, TheFrameKeepsTheOtherMetadata) {
  server.ServerRpc("test_grant_looks_rpc", {{"user_id", PlayerId()}, {"frames", {{"1", true}}}});
  ASSERT_TRUE(Result(account.SetFrameIdAsync("1")));
  // Reads the metadata stored on the server. The frame sits under cosmetics, then frameId, the
  // same path that the parser cases above use.
  const json metadata = json::parse(ServerAccount().user.metadata);
  EXPECT_EQ(metadata["cosmetics"]["frameId"], "1");
}

TEST_F(AccountService, DisplayNameAndAvatarAreSavedWithTheirEvents) {
  std::vector<std::string> names, avatars;
  account.OnDisplayNameChanged.Add([&](const std::string& n) { names.push_back(n); });
  account.OnAvatarChanged.Add([&](const std::string& a) { avatars.push_back(a); });
  ASSERT_TRUE(Result(account.SetDisplayNameAsync("رویا")));
  ASSERT_TRUE(Result(account.SetAvatarAsync("3")));
  // Waits for both events, as each setter raises its own.
  StepUntilWithIo([&] { return !names.empty() && !avatars.empty(); });
  // A list with one entry also shows that the event was not raised twice.
  EXPECT_EQ(names, std::vector<std::string>{"رویا"});
  EXPECT_EQ(avatars, std::vector<std::string>{"3"});
  // Checks the server's copy first and then the service's getters, so a value kept only on the
  // client would not pass.
  const nakama::Account stored = ServerAccount();
  EXPECT_EQ(stored.user.display_name, "رویا");
  EXPECT_EQ(stored.user.avatar_url, "3");
  EXPECT_EQ(Result(account.GetDisplayNameAsync()), "رویا");
  EXPECT_EQ(Result(account.GetAvatarAsync()), "3");
}

TEST_F(AccountService, AnUnownedPricedAvatarIsRefusedByTheServer) {
  EXPECT_FALSE(Result(account.SetAvatarAsync("13")));
  EXPECT_TRUE(log.Contains("[NakamaAccountHandler] Failed to update avatar: "));
  EXPECT_EQ(ServerAccount().user.avatar_url, "");
  // The refused id must not stay behind in the cache, or the player would see an avatar that the
  // server never stored.
  EXPECT_EQ(account.cachedAvatarId, "");
}

// The three setters share one signature, so a single pointer to member can name each of them. The
// text is the part of the log line after the common prefix.
struct EmptyCase {
  const char* name;
  std::shared_future<bool> (NakamaAccountHandler::*set)(const std::string&);
  const char* line;
};

// Keeps the signed-in player of the account fixture, so a refusal here comes from the empty value
// and not from being offline.
class EmptyValues : public AccountService, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyValues, AreRefusedWithTheirOwnLine) {
  const EmptyCase& c = GetParam();
  // The inner parentheses are needed, because a call binds tighter than the pointer-to-member
  // operator.
  EXPECT_FALSE(Result((account.*c.set)("")));
  EXPECT_TRUE(log.Contains(std::string("[NakamaAccountHandler] ") + c.line));
}

INSTANTIATE_TEST_SUITE_P(Setters, EmptyValues,
                         ::testing::Values(EmptyCase{"DisplayName", &NakamaAccountHandler::SetDisplayNameAsync,
                                                     "Display name cannot be empty"},
                                           EmptyCase{"Avatar", &NakamaAccountHandler::SetAvatarAsync,
                                                     "Avatar ID cannot be empty"},
                                           EmptyCase{"Frame", &NakamaAccountHandler::SetFrameIdAsync,
                                                     "Frame ID cannot be empty"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountService, OfflineEveryCallAnswersNothingWithoutAsking) {
  // Only the flag changes and the sign-in is left as it was, so the answers below follow from the
  // flag.
  manager.isOnline = false;
  // Answered before any frame passed: no request went out.
  const auto now = [](const auto& task) {
    // Looks before it takes the value. On an unfinished future, get would block this thread, which
    // is also the one that steps the frames.
    EXPECT_TRUE(game::AsyncTask::IsDone(task));
    return task.get();
  };
  EXPECT_FALSE(now(account.SetDisplayNameAsync("Roya")));
  EXPECT_FALSE(now(account.SetAvatarAsync("1")));
  EXPECT_FALSE(now(account.SetFrameIdAsync("0")));
  EXPECT_EQ(now(account.LoadProfileAsync()), std::nullopt);
  EXPECT_EQ(now(account.GetDisplayNameAsync()), std::nullopt);
  EXPECT_EQ(now(account.GetFrameAsync()), std::nullopt);
  EXPECT_EQ(now(account.GetUserName()), std::nullopt);
  // Three setters and four getters were called, and each logs its own line: 3 + 4 = 7.
  EXPECT_EQ(log.CountContaining("[NakamaAccountHandler] Not Online"), 7u);
  EXPECT_EQ(account.Account(), std::nullopt);
}

TEST_F(AccountService, TheLastFetchedUserNameOutlivesARestartOffline) {
  // This fetch also stores the name on the device, which the second half of the test depends on.
  const std::optional<std::string> name = Result(account.GetUserName());
  ASSERT_TRUE(name.has_value());
  EXPECT_EQ(*name, ServerAccount().user.username);
  // Destroying the component and running a frame stands in for closing the game.
  engine::Object::Destroy(&account.gameObject());
  Step(1);
  // Going offline before the new instance exists means that it cannot fetch the name, so the name
  // can only come from the stored one.
  manager.isOnline = false;
  NakamaAccountHandler* again = NakamaAccountHandler::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetCachedUsername(), name);
  EXPECT_EQ(engine::PlayerPrefs::GetString(NakamaAccountHandler::CachedUsernameKey), *name);
}

TEST_F(AccountService, EverySignInFetchesTheAccount) {
  // Nothing has been fetched yet, so the account found below must come from the event.
  ASSERT_EQ(account.Account(), std::nullopt);
  // Raises the event by hand; no new sign-in takes place. The fetch it starts needs server
  // traffic, hence the wait.
  manager.OnAuthenticationSuccess.Invoke();
  StepUntilWithIo([&] { return account.Account().has_value(); });
  ASSERT_TRUE(account.Account().has_value());
  EXPECT_EQ(account.GetCachedUsername(), ServerAccount().user.username);
}

}  // namespace
