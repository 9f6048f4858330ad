// The save sync's merge of local changes never acknowledged with the server's copy, and the range
// check a pulled copy must pass: progress of both sides kept, absurd copies refused.
#include "online/core/SaveMerge.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using game::ItemUnlockInfo;
using game::SaveMerge;
using game::UserDTO;

// The copy both sides last agreed on. The cases below change it on either side, and their expected
// numbers count from these values, so changing one here, such as 1000 coins or 1 bomb, changes
// those results.
UserDTO Base() {
  UserDTO c;
  c.level = 17;
  c.stage = 1;
  c.coin = 1000;
  c.scrollNum = 2;
  c.bombNumber = 1;
  c.life = 5;
  c.lifeConsumeTime = -1;
  c.unlimitedLifeTM = -1;
  c.unlimitedLifeStartTM = -1;
  // Task ids, each followed by a semicolon, the last one too.
  c.finishTaskString = "0;1;";
  c.unlockItemInfo = {{1, 1, 0}};
  c.UnlockRoomIDList = {1};
  c.castleName = "Dar";
  c.tutorialProgress = 6;
  c.LastLoginTime = 100;
  return c;
}

// Amounts are merged as changes from the shared copy, not by picking a side, so what each device
// earned counts once.
TEST(SaveMerge, BothSidesEarningsSinceTheSharedCopyAreKept) {
  const UserDTO base = Base();
  UserDTO local = base;  // won level 17 on this device, offline
  local.level = 18;
  local.coin += 79;
  local.scrollNum += 1;
  UserDTO server = base;  // won level 17 and a task on the other device
  server.level = 18;
  server.coin += 50;
  server.scrollNum += 1;  // the win's scroll...
  server.scrollNum -= 1;  // ...paid for the task
  server.finishTaskString = "0;1;2;";
  server.unlockItemInfo.push_back({1, 3, 0});
  const SaveMerge::Result r = SaveMerge::Merge(local, server, base);
  EXPECT_EQ(r.merged.level, 18);
  // The local gain of 79 and the server's 50 are both added to the shared 1000, giving 1129.
  // Taking the larger side would give 1079.
  EXPECT_EQ(r.merged.coin, 1000 + 79 + 50);
  // The server gained and spent one scroll, so its change is 0. With the local gain the result is
  // 2 + 1 + 0 = 3.
  EXPECT_EQ(r.merged.scrollNum, 3);
  EXPECT_EQ(r.merged.finishTaskString, "0;1;2;");
  // The item both sides had appears once, followed by the one the server added.
  EXPECT_EQ(r.merged.unlockItemInfo, (std::vector<ItemUnlockInfo>{{1, 1, 0}, {1, 3, 0}}));
  EXPECT_NE(r.summary.find("coin"), std::string::npos) << r.summary;
}

// One field rule per row: the local and server changes made on the shared copy, and what the
// merged copy must hold.
struct MergeCase {
  const char* name;
  std::function<void(UserDTO&)> local;
  std::function<void(UserDTO&)> server;
  std::function<void(const UserDTO&)> expect;
  // When false, the merge gets no shared copy, so changes cannot be worked out and other rules
  // apply.
  bool withBase = true;
};
// The test library finds this by the argument's type and prints the name when a case fails, in
// place of raw bytes.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

// Amounts follow shared + local change + server change, then limits. Coins of 100 and 50 against
// 1000 are changes of -900 and -950, which gives -850 and is raised to 0. Bombs of 3 and 0 against
// 1 give 1 + 2 - 1 = 2. Values that cannot be added, such as lives or a name, come from the side
// that changed them, and lives changed on both come from this device.
const MergeCase kCases[] = {
    {"TheFurtherLevelWins", [](UserDTO& c) { c.level = 25; }, [](UserDTO& c) { c.level = 20; },
     [](const UserDTO& m) { EXPECT_EQ(m.level, 25); }},
    {"SpendingOnBothSidesNeverGoesBelowZero", [](UserDTO& c) { c.coin = 100; }, [](UserDTO& c) { c.coin = 50; },
     [](const UserDTO& m) { EXPECT_EQ(m.coin, 0); }},
    {"ACapIsKept", [](UserDTO& c) { c.BankNum = 11000; }, [](UserDTO& c) { c.BankNum = 11000; },
     [](const UserDTO& m) { EXPECT_EQ(m.BankNum, SaveMerge::kMaxBank); }},
    {"BoostersOfBothAreSummed", [](UserDTO& c) { c.bombNumber = 3; }, [](UserDTO& c) { c.bombNumber = 0; },
     [](const UserDTO& m) { EXPECT_EQ(m.bombNumber, 2); }},
    {"TasksOfBothInOneStage", [](UserDTO& c) { c.finishTaskString = "0;1;3;"; },
     [](UserDTO& c) { c.finishTaskString = "0;1;2;"; },
     [](const UserDTO& m) { EXPECT_EQ(m.finishTaskString, "0;1;2;3;"); }},
    {"AFurtherStageBringsItsOwnTasks", [](UserDTO& c) { c.finishTaskString = "0;1;2;3;4;5;"; },
     [](UserDTO& c) {
       // The server is a stage ahead, so its task list is taken whole even though it is empty.
       // Joining the lists would carry the five later tasks of stage 1 into stage 2.
       c.stage = 2;
       c.finishTaskString = "";
       c.LastFinishTaskStage = 1;
     },
     [](const UserDTO& m) {
       EXPECT_EQ(m.stage, 2);
       EXPECT_EQ(m.finishTaskString, "");
     }},
    {"RoomsAndBoostersUnlockedOnEitherSideStay", [](UserDTO& c) { c.UnlockSpoon = true; },
     [](UserDTO& c) {
       // Unlocks are joined: what either side opened stays open, and room 1, known to both, is
       // listed once.
       c.UnlockRoomIDList.push_back(2);
       c.UnlockHammar = true;
     },
     [](const UserDTO& m) {
       EXPECT_TRUE(m.UnlockSpoon);
       EXPECT_TRUE(m.UnlockHammar);
       EXPECT_EQ(m.UnlockRoomIDList, (std::vector<int32_t>{1, 2}));
     }},
    {"LivesChangedOnlyOnTheServerComeFromIt", [](UserDTO& c) { c.coin += 1; }, [](UserDTO& c) { c.life = 2; },
     [](const UserDTO& m) { EXPECT_EQ(m.life, 2); }},
    {"LivesChangedOnBothSidesComeFromThisDevice", [](UserDTO& c) { c.life = 4; }, [](UserDTO& c) { c.life = 2; },
     [](const UserDTO& m) { EXPECT_EQ(m.life, 4); }},
    {"AnItemsLookChangedOnlyOnTheServerComesFromIt", [](UserDTO& c) { c.coin += 1; },
     [](UserDTO& c) { c.unlockItemInfo[0].selectIndex = 2; },
     [](const UserDTO& m) { EXPECT_EQ(m.unlockItemInfo[0].selectIndex, 2); }},
    {"TheUnlimitedWindowEndingLaterWins",
     [](UserDTO& c) {
       // The window's end decides, which is start plus length: 1000 + 3600 = 4600 here against
       // 2000 + 3600 = 5600 on the server, so the server's start is kept.
       c.unlimitedLife = true;
       c.unlimitedLifeStartTM = 1000;
       c.unlimitedLifeTM = 3600;
     },
     [](UserDTO& c) {
       c.unlimitedLife = true;
       c.unlimitedLifeStartTM = 2000;
       c.unlimitedLifeTM = 3600;
     },
     [](const UserDTO& m) { EXPECT_EQ(m.unlimitedLifeStartTM, 2000); }},
    {"ANameRenamedHereIsKept", [](UserDTO& c) { c.castleName = "Ahu"; }, [](UserDTO& c) { c.coin += 1; },
     [](const UserDTO& m) { EXPECT_EQ(m.castleName, "Ahu"); }},
    {"WithoutASharedCopyTheFurtherSidesCoinsCount", [](UserDTO& c) { c.coin = 5000; },
     [](UserDTO& c) {
       // Without a shared copy the coins follow the side with the higher level. Level 30 beats 17,
       // so 1200 is kept although the other side has 5000; the two are not added.
       c.level = 30;
       c.coin = 1200;
     },
     [](const UserDTO& m) {
       EXPECT_EQ(m.coin, 1200);
       EXPECT_EQ(m.level, 30);
     },
     false},
    {"WithoutASharedCopyAnEmptyNameTakesTheOther", [](UserDTO& c) { c.castleName = ""; },
     [](UserDTO& c) { c.castleName = "Ahu"; }, [](const UserDTO& m) { EXPECT_EQ(m.castleName, "Ahu"); }, false},
};

class SaveMergeRule : public ::testing::TestWithParam<MergeCase> {};

TEST_P(SaveMergeRule, Holds) {
  const UserDTO base = Base();
  // Both sides start as the shared copy, so a case's change is the whole difference between them.
  UserDTO local = base, server = base;
  GetParam().local(local);
  GetParam().server(server);
  const SaveMerge::Result r = SaveMerge::Merge(local, server, GetParam().withBase ? std::optional(base) : std::nullopt);
  GetParam().expect(r.merged);
}

// Names the tests after the rows. The library accepts letters, digits and underscores there, and
// the names must be unique.
INSTANTIATE_TEST_SUITE_P(Table, SaveMergeRule, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first argument is the copy to start from and the second supplies the named fields. The level
// of 40 is not named, so 17 stays.
TEST(SaveMerge, WithFieldsTakesOnlyTheNamedOnes) {
  UserDTO from = Base();
  from.coin = 5;
  from.level = 40;
  const UserDTO out = SaveMerge::WithFields(Base(), from, {"coin"});
  EXPECT_EQ(out.coin, 5);
  EXPECT_EQ(out.level, 17);
  // Shows that no other field was touched either.
  EXPECT_EQ(SaveMerge::DifferingFields(out, Base()), std::vector<std::string>{"coin"});
}

// One change to the ordinary copy, and a part of the message it must cause.
struct RangeCase {
  const char* name;
  std::function<void(UserDTO&)> change;
  const char* says;  // empty: the copy passes
};
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

// The expected texts are fragments. Where the upper limit depends on the shipped levels, the text
// stops after "1.." so that new levels do not break it. Sizes are limited as well as numbers: 200
// * 1024 characters are reported as 204800. The level one past the last shipped must pass, as a
// player who has finished them all stands there.
const RangeCase kRanges[] = {
    {"AnOrdinaryCopyPasses", [](UserDTO&) {}, ""},
    {"TheLevelAfterTheLastShippedPasses", [](UserDTO& c) { c.level = SaveMerge::LastShippedLevel() + 1; }, ""},
    {"AnAbsurdLevel", [](UserDTO& c) { c.level = 2147483647; }, "level 2147483647 is outside 1.."},
    {"LevelZero", [](UserDTO& c) { c.level = 0; }, "level 0 is outside"},
    {"NegativeCoins", [](UserDTO& c) { c.coin = -999999; }, "coin -999999 is outside 0.."},
    {"NegativeLives", [](UserDTO& c) { c.life = -50; }, "life -50 is outside"},
    {"TooManyBombs", [](UserDTO& c) { c.bombNumber = 2000000000; }, "bombNumber"},
    {"AHugeCastleName", [](UserDTO& c) { c.castleName = std::string(200 * 1024, 'x'); }, "castleName holds 204800"},
    {"AHugeList", [](UserDTO& c) { c.UnlockRoleIDList.assign(20000, 1); }, "UnlockRoleIDList holds 20000"},
};

class SaveRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(SaveRange, IsChecked) {
  // The upper limit for levels comes from this number, so a failed lookup stops the test here with
  // a clear message.
  ASSERT_GT(SaveMerge::LastShippedLevel(), 100) << "the shipped levels are found";
  UserDTO c = Base();
  GetParam().change(c);
  const std::optional<std::string> problem = SaveMerge::OutOfRange(c);
  if (std::string(GetParam().says).empty()) {
    // The text after << is evaluated on failure alone, and then a problem exists, so the
    // dereference does not touch an empty optional.
    EXPECT_FALSE(problem) << *problem;
  } else {
    // Stops the test when there is no problem, because the next line dereferences it.
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find(GetParam().says), std::string::npos) << *problem;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SaveRange, ::testing::ValuesIn(kRanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
