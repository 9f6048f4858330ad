// The castle's rooms: the old-record rule, restoring opened rooms, opening a room for a story
// step and finding items by position.
#include "castle/scene/CastleManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "castle/items/ItemAnim.h"
#include "castle/scene/RoomManager.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/loop/Time.h"
#include "support/EngineFixture.h"
#include "support/RecordingCastleStory.h"
#include "support/ScopedDataDir.h"

namespace {

using game::CastleManager;
using game::RoomManager;
using game::UserDataManager;

// Any colour but white would do: a wall that turns white shows that its room was opened, and one
// still this grey shows that it was not.
constexpr engine::Color kDim{0.5f, 0.5f, 0.5f, 1.0f};

// Holds a fresh record and counts its saves, so a test can check both what the castle wrote and
// how often it was saved.
class CastleRooms : public testing_support::EngineFixture {
 protected:
  CastleRooms() {
    UserDataManager::Reset();
    // Subscribed after the reset, on the record manager the test will use; the destructor
    // unsubscribes before it resets again, since the callback captures this fixture.
    saves = UserDataManager::Instance().UserDataCached.Add([this] { ++savedCount; });
  }
  ~CastleRooms() override {
    UserDataManager::Instance().UserDataCached.Remove(saves);
    UserDataManager::Reset();
  }

  // A live reference: tests edit the record through it before the castle starts and read the
  // result back afterwards.
  game::UserData& record() { return UserDataManager::Instance().userData(); }

  // Rooms with the given item counts, each room with one dim sprite; the manager wakes last.
  CastleManager& Castle(std::initializer_list<int> itemCounts) {
    engine::GameObject& go = engine::GameObject::Create("CastleManager");
    // Kept inactive until the rooms are attached, because the manager would otherwise wake with an
    // empty room list.
    go.SetActive(false);
    CastleManager& castle = go.AddComponent<CastleManager>();
    int r = 0;
    // For example, {2, 3} gives Room0 two items and Room1 three; a count of 0 leaves a room with
    // its wall alone.
    for (const int count : itemCounts) {
      engine::GameObject& roomGo = engine::GameObject::Create("Room" + std::to_string(r++));
      engine::GameObject::Create("Wall", &roomGo.transform()).AddComponent<engine::SpriteRenderer>().SetColor(kDim);
      RoomManager& room = roomGo.AddComponent<RoomManager>();
      for (int i = 0; i < count; ++i) {
        room.items.emplace_back(&engine::GameObject::Create("Item", &roomGo.transform()).AddComponent<game::ItemAnim>());
      }
      castle.rooms.emplace_back(&room);
    }
    go.SetActive(true);
    return castle;
  }

  // Takes a zero-based room number, which must exist in the castle: the result of the lookup is
  // used unchecked.
  static engine::Color WallColour(const CastleManager& castle, int r) {
    return castle.GetRoom(r)->transform().Find("Wall")->gameObject().GetComponent<engine::SpriteRenderer>()->color();
  }

  testing_support::ScopedDataDir dataDir;
  int saves = 0;
  int savedCount = 0;
};

// A record's stage and its finished task numbers, each closed by a semicolon, with whether the
// fifth room should open for it.
struct OldRecordCase {
  int stage;
  const char* finished;
  bool opens;
};

class OldRecordRule : public CastleRooms, public testing::WithParamInterface<OldRecordCase> {};

TEST_P(OldRecordRule, OpensTheFifthRoomForAPlayerFarIntoTheStory) {
  record().stage = GetParam().stage;
  record().finishTaskString = GetParam().finished;
  EXPECT_EQ(CastleManager::JudgeUnlockRoom(), GetParam().opens);
  // Cleared here so that the count below covers the castle's start alone: one save if the room is
  // added, none otherwise.
  savedCount = 0;
  Castle({0, 0, 0, 0, 0});
  Step();
  const auto& opened = record().UnlockRoomIDList;
  // Rooms are listed from zero, so the fifth is 4.
  EXPECT_EQ(std::count(opened.begin(), opened.end(), 4), GetParam().opens ? 1 : 0);
  EXPECT_EQ(savedCount, GetParam().opens ? 1 : 0);
}

// At stage 7 the answer depends on task 15, matched as a whole number: "3;15;" opens the room but
// "150;" does not. Stages 8 and 9 open it whatever is finished, and at stage 6 even a finished 15
// is not enough.
INSTANTIATE_TEST_SUITE_P(Records, OldRecordRule,
                         testing::Values(OldRecordCase{7, "3;15;", true}, OldRecordCase{7, "150;", false},
                                         OldRecordCase{7, "", false}, OldRecordCase{8, "", true},
                                         OldRecordCase{6, "15;", false}, OldRecordCase{9, "1;", true}));

// Each start runs on the same record, so the later ones find 4 already listed and must not append
// it again.
TEST_F(CastleRooms, ManyStartsListTheFifthRoomOnce) {
  record().stage = 8;
  for (int i = 0; i < 3; ++i) {
    CastleManager& castle = Castle({0, 0, 0, 0, 0});
    Step();
    engine::Object::DestroyImmediate(&castle.gameObject());
  }
  EXPECT_EQ(record().UnlockRoomIDList, std::vector<int32_t>{4});
}

TEST_F(CastleRooms, StartNumbersRoomsAndItemsFromOneAndShowsOpenedRooms) {
  // The record counts from zero, so this 1 is the second room, whose roomIndex becomes 2.
  record().UnlockRoomIDList = {1};
  CastleManager& castle = Castle({2, 3});
  Step();
  EXPECT_EQ(castle.GetRoom(1)->roomIndex, 2);
  EXPECT_EQ(castle.GetItem(1, 2)->roomID, 2);
  EXPECT_EQ(castle.GetItem(1, 2)->itemID, 3);
  EXPECT_EQ(WallColour(castle, 0), kDim);
  EXPECT_EQ(WallColour(castle, 1), engine::Color::white());
}

TEST_F(CastleRooms, GetItemPastTheEndIsNull) {
  CastleManager& castle = Castle({2, 3});
  EXPECT_NE(castle.GetItem(0, 1), nullptr);
  EXPECT_EQ(castle.GetItem(0, 2), nullptr);
  EXPECT_EQ(castle.GetItem(1, 3), nullptr);
  EXPECT_EQ(castle.GetItem(2, 0), nullptr);
  EXPECT_EQ(castle.GetItem(-1, 0), nullptr);
}

// Times in seconds: how long the effect runs, and when the report is due after the opening begins.
struct UnlockCase {
  float effectTime;
  float reportAfter;
};

class RoomOpening : public CastleRooms, public testing::WithParamInterface<UnlockCase> {};

TEST_P(RoomOpening, FadesInAndReportsAfterTheLongerOfEffectAndFade) {
  testing_support::RecordingCastleStory story;
  CastleManager& castle = Castle({0});
  engine::GameObject& effect = engine::GameObject::Create("UnlockEffect");
  effect.SetActive(false);
  castle.GetRoom(0)->UnlockEffect = &effect;
  castle.GetRoom(0)->UnlockEffectTime = GetParam().effectTime;
  Step();
  const float began = engine::Time::time();
  castle.UnlockRoom(0);
  EXPECT_TRUE(effect.activeSelf());
  ASSERT_TRUE(StepUntil([&story] { return story.roomReports > 0; }, 1000, 0.125f));
  // The tolerance is two of the 0.125 s steps, as the report can land only on a frame.
  EXPECT_NEAR(*story.firstRoomReport - began, GetParam().reportAfter, 0.25f);
  EXPECT_FALSE(effect.activeSelf());
  EXPECT_EQ(WallColour(castle, 0), engine::Color::white());
  // Opening a room records nothing: the story does when it ends.
  EXPECT_TRUE(record().UnlockRoomIDList.empty());
  // Five more seconds, longer than either wait, would reveal a second report from whichever of the
  // two ends later.
  Step(40, 0.125f);
  EXPECT_EQ(story.roomReports, 1);
}

// An effect of 1.5 s ends before the fade, so the report comes at 2; one of 3.5 s outlasts it and
// sets the time itself.
INSTANTIATE_TEST_SUITE_P(EffectTimes, RoomOpening, testing::Values(UnlockCase{1.5f, 2.0f}, UnlockCase{3.5f, 3.5f}));

TEST_F(CastleRooms, OpeningARoomTheCastleLacksStillEndsTheStep) {
  testing_support::RecordingCastleStory story;
  CastleManager& castle = Castle({0});
  // No frame is stepped: the report must come within the call, or a story waiting on the room
  // would never move on.
  castle.UnlockRoom(7);
  EXPECT_EQ(story.roomReports, 1);
  EXPECT_TRUE(log.Contains("room 7"));
}

#ifdef GM_DEV_BUILD
TEST_F(CastleRooms, TheUKeyOpensTheFifthRoomInADevelopmentBuild) {
  testing_support::RecordingCastleStory story;
  CastleManager& castle = Castle({0, 0, 0, 0, 0});
  Step();
  EXPECT_NE(WallColour(castle, 4), engine::Color::white());
  engine::Input::InjectKeyDown(engine::KeyCode::U);
  Step();
  ASSERT_TRUE(StepUntil([&story] { return story.roomReports > 0; }, 1000, 0.125f));
  EXPECT_EQ(WallColour(castle, 4), engine::Color::white());
  // The neighbouring room stays dim, so the key opened the fifth room and not the whole castle.
  EXPECT_NE(WallColour(castle, 3), engine::Color::white());
}
#endif

}  // namespace
