// The castle's profile button against gildmere-server: a frame set on the server through its
// function (as another client of the same account would) is the frame the game shows.
#include "OnlineGameFixture.h"

namespace {

using namespace onlinetest;

class ProfileFrameGame : public OnlineGameFixture {};

TEST_F(ProfileFrameGame, TheProfileButtonShowsTheFrameTheAccountHolds) {
  // A free frame of the game data.
  json data = json::parse(ReadText(files.path() / "data/game_data.json"));
  data["GameAssets"]["Frames"] = json::array({{{"id", "1"}, {"coin_price", 0}, {"is_available", true}}});
  std::ofstream(files.path() / "data/game_data.json") << data.dump();
  const auto server = StartServer();
  const fs::path phone = Device("phone");
  const std::string deviceId = "0123456789abcdef0123456789abcdef";
  std::ofstream(phone / "deviceid") << deviceId;
  const servertest::ServerProcess::SignedIn player = server->SignIn(deviceId);
  ASSERT_EQ(server->Rpc(player.token, "update_account_metadata_rpc", {{"cosmetics", {{"frameId", "1"}}}})["success"], true);

  for (const char* size : {"1080x1920", "720x1280"}) {
    SCOPED_TRACE(size);
    // One data folder a run, both of the one device (one account).
    const fs::path device = Device(std::string("phone-") + size);
    fs::copy_file(phone / "deviceid", device / "deviceid", fs::copy_options::overwrite_existing);
    const fs::path shot = dir.path() / (std::string("profile-button-") + size + ".png");
    RunOptions options;
    options.frames = 3000;
    // A returning player past the tutorials, every booster unlocked and today's offers made, so
    // no pop-up covers the castle (the game's local seconds count from year 1).
    options.clock = 1782907200;
    const long long hourAgo = options.clock + 62135596800LL - 3600;
    options.record = json{{"tutorialProgress", 10}, {"level", 49}, {"life", 5}, {"coin", 2400}, {"scrollNum", 3},
                          {"finishTaskString", "0;1;2;"}, {"PreGetDailyBonusTime2", "2026:07:01"},
                          {"ComboShowNum", 1}, {"ComboStartTM", hourAgo}, {"SaleShowNum", 1},
                          {"SaleShowTime_L", hourAgo}, {"BankSaleShowNum", 1}, {"BankSaleStartTM", hourAgo},
                          {"isShowBankLastTime", true}, {"UnlockAreaBomb", true}, {"UnlockColorBomb", true},
                          {"UnlockDoubleBee", true}, {"UnlockSpoon", true}, {"UnlockHammar", true},
                          {"UnlockGlove", true}}
                         .dump();
    options.extra = std::string("--size ") + size;
    const GameRun run = Run(device, server->port(),
                            "until Nakama initialization complete 30\n"
                            "until InitGame: start menu shown 60\n"
                            "tap PlayBtn\n"
                            "until [NakamaAccountHandler] Frame ID: 30\n"
                            "wait 8\n"
                            "shot " + shot.string() + "\n",
                            options);
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_NE(run.log.find("[NakamaAccountHandler] Frame ID: 1"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("Frame data not found"), std::string::npos) << run.log;
    EXPECT_TRUE(fs::exists(shot));
    if (const char* keep = std::getenv("GM_KEEP_SHOTS")) fs::copy_file(shot, fs::path(keep) / shot.filename(), fs::copy_options::overwrite_existing);
  }
}

}  // namespace
