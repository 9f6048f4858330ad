// The game itself against gildmere-server: from the castle's side bar to the companion, a chip
// pressed and the companion's reply kept on the server, then the back key.
#include "OnlineGameFixture.h"

namespace {

using namespace onlinetest;

// A returning player past the tutorials whose castle shows no pop-up at the clock below.
constexpr long long kClock = 1782907200;
// The game's local seconds count from year 1, so 62135596800 moves the Unix clock to that epoch;
// less 3600 it gives 63918500400, one hour before kClock.
constexpr long long kHourAgo = kClock + 62135596800LL - 3600;

class CompanionGame : public OnlineGameFixture {
 protected:
  // The base constructor has already made the data folder; these two files must join it before
  // StartServer hands that folder to the server.
  CompanionGame() {
    for (const char* name : {"chatbot.json", "chatbot_legacy.json"}) {
      fs::copy_file(servertest::SourceDir() / "server/data" / name, files.path() / "data" / name);
    }
  }
  static std::string Returning() {
    // The bonus date is kClock's own day (noon UTC on 1 July 2026) and the offers count as shown
    // an hour earlier, so a change to kClock needs a new date here too.
    const json fields = {{"tutorialProgress", 10}, {"level", 49}, {"life", 5}, {"coin", 2400},
                         {"finishTaskString", "0;1;2;"}, {"PreGetDailyBonusTime2", "2026:07:01"},
                         {"ComboShowNum", 1}, {"ComboStartTM", kHourAgo}, {"SaleShowNum", 1},
                         {"SaleShowTime_L", kHourAgo}, {"BankSaleShowNum", 1}, {"BankSaleStartTM", kHourAgo},
                         {"isShowBankLastTime", true}, {"UnlockAreaBomb", true}, {"UnlockColorBomb", true},
                         {"UnlockDoubleBee", true}, {"UnlockSpoon", true}, {"UnlockHammar", true},
                         {"UnlockGlove", true}};
    return fields.dump();
  }
  // The companion's kept exchanges of the device's account.
  static json Exchanges(const servertest::ServerProcess& server, const fs::path& device) {
    // The file must exist by now, so call this after a run on the device.
    std::string id = ReadText(device / "deviceid");
    // Trims trailing blanks and line ends; with nothing else in the text, npos + 1 wraps to 0 and
    // the id becomes empty.
    id.erase(id.find_last_not_of(" \r\n") + 1);
    const servertest::ServerProcess::SignedIn player = server.SignIn(id);
    return server.Rpc(player.token, "refresh_chat_status_rpc")["data"]["messages"];
  }
};

TEST_F(CompanionGame, TheSideBarOpensTheCompanionWhoseReplyToAChipIsKept) {
  const auto server = StartServer();
  const fs::path phone = Device("phone");
  // 4200 frames of about 1/60 s make 70 s of game time.
  RunOptions options{Returning(), 4200};
  options.clock = kClock;
  const GameRun run = Run(phone, server->port(),
                          "until InitGame: start menu shown 60\n"
                          "tap PlayBtn\n"
                          "wait 6\n"
                          "tap chatBotButton\n"
                          "wait 4\n"
                          "tap SuggestionChip\n"
                          "wait 4\n"
                          "key Escape\n"
                          "wait 2\n",
                          options);
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(run.log.find("chatbot_open_failed"), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("Chatbot API Error"), std::string::npos) << run.log;

  // Read through a fresh sign-in after the game has ended, so this proves what the server kept,
  // not what the screen showed.
  const json exchanges = Exchanges(*server, phone);
  // One chip tap makes one exchange; stopping here also guards the exchanges[0] reads below.
  ASSERT_EQ(exchanges.size(), 1u) << exchanges.dump() << "\n" << run.log;
  std::ifstream data(servertest::SourceDir() / "server/data/game_data.json");
  const json titles = json::parse(data)["ChatBot"]["temlplate_messages"];
  // Any template will do, as the script does not say which chip it taps.
  EXPECT_NE(std::find(titles.begin(), titles.end(), exchanges[0]["message"]), titles.end()) << exchanges.dump();
  EXPECT_FALSE(exchanges[0]["reply_message"].get<std::string>().empty());
}

}  // namespace
