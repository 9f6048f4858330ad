// The frame loop: passes over the two item lists, pause and resume, the tween registry, the
// debug pause key and clearing the game-scene work, all on virtual time.
#include "core/app/UpdateManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/Element.h"
#include "board/messages/ProcessDoubleClick.h"
#include "core/app/ActionUpdate.h"
#include "core/events/LogicMessageEvent.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/objects/Transform.h"
#include "support/EngineFixture.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

namespace {

using game::ActionUpdate;
using game::UpdateManager;

// Runs the update manager frame by frame and checks what happens in which order. A frame steps the
// game-scene items first, then the normal items, handles queued logic messages and prunes the
// tween registry; a pause holds back all but the normal items. Most tests add items that write to
// a shared journal, step, and compare the journal or the manager's public lists. The later tests
// post messages to boards and start routines that wait in game time.
class UpdateManagerTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The tween registry is global, and the test tweens hold this fixture's pointer. It is emptied
    // before and after each test so that no tween reaches into another test.
    tween::TweenManager::Reset();
    manager = &engine::GameObject::Create("InitGame").AddComponent<UpdateManager>();
  }
  void TearDown() override {
    tween::TweenManager::Reset();
    EngineFixture::TearDown();
  }

  // An item that logs "<name>" on each step and "<name>:Finish" when finished, done after
  // `steps` steps (never when 0).
  std::shared_ptr<ActionUpdate> Item(const std::string& name, int steps = 0) {
    // The counter is shared, so copies of the closure count together and the lambda need not be
    // mutable. With steps = 2 the first call gives 1 >= 2, not done, and the second gives 2 >= 2,
    // done.
    auto count = std::make_shared<int>(0);
    return std::make_shared<ActionUpdate>(
        [this, name, steps, count](float) {
          journal.push_back(name);
          return steps > 0 && ++*count >= steps;
        },
        [this, name] { journal.push_back(name + ":Finish"); });
  }

  // A clock item that adds up its frame time for ever.
  std::shared_ptr<ActionUpdate> Clock(float& total) {
    // The total is captured by reference, so the caller's variable must outlive every frame in
    // which the item is stepped.
    return std::make_shared<ActionUpdate>([&total](float dt) {
      total += dt;
      return false;
    });
  }

  // A tween on a float that plays for long enough to stay alive through a test.
  tween::TweenPtr LongTween() {
    return tween::To<float>([this] { return value; }, [this](float v) { value = v; }, 1.0f, 100.0f);
  }

  UpdateManager* manager = nullptr;
  std::vector<std::string> journal;
  float value = 0.0f;
};

TEST_F(UpdateManagerTest, InstanceIsTheAwakeCopy) {
  EXPECT_EQ(UpdateManager::Instance(), manager);
  auto& newer = engine::GameObject::Create("Other").AddComponent<UpdateManager>();
  EXPECT_EQ(UpdateManager::Instance(), &newer) << "the newest copy takes the reference";
}

enum class ListKind { GameScene, Normal };
enum class AddedBy { Step, Finish };

struct LateAddCase {
  const char* name;
  ListKind list;
  AddedBy by;
};

// GoogleTest finds this overload by its name and prints the case name in messages in place of the
// raw bytes.
void PrintTo(const LateAddCase& c, std::ostream* os) { *os << c.name; }

class ItemAddedDuringItsOwnPass : public UpdateManagerTest,
                                  public testing::WithParamInterface<LateAddCase> {};

// The adder is done in its first step, so its step and its finish call both fall in frame one. An
// item added by either must wait: frame one logs "adder" alone, and frame two logs "late" alone
// because the adder has been removed.
TEST_P(ItemAddedDuringItsOwnPass, RunsFromTheNextFrame) {
  const LateAddCase& c = GetParam();
  auto add = [&](std::shared_ptr<game::IUpdate> item) {
    if (c.list == ListKind::GameScene) {
      manager->AddUpdateToManager(std::move(item));
    } else {
      manager->AddNormalUpdateToManager(std::move(item));
    }
  };
  auto late = Item("late");
  auto adder = std::make_shared<ActionUpdate>(
      [&](float) {
        journal.push_back("adder");
        if (c.by == AddedBy::Step) add(late);
        return true;
      },
      [&] {
        if (c.by == AddedBy::Finish) add(late);
      });
  add(adder);

  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"adder"}));
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"adder", "late"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ItemAddedDuringItsOwnPass,
    testing::Values(LateAddCase{"GameSceneByStep", ListKind::GameScene, AddedBy::Step},
                    LateAddCase{"GameSceneByFinish", ListKind::GameScene, AddedBy::Finish},
                    LateAddCase{"NormalByStep", ListKind::Normal, AddedBy::Step},
                    LateAddCase{"NormalByFinish", ListKind::Normal, AddedBy::Finish}),
    [](const testing::TestParamInfo<LateAddCase>& info) { return std::string(info.param.name); });

// The normal pass looks at its list only after the game-scene pass has ended, so an item added
// from there still runs in the same frame. It stands behind "before" in the list, so it steps
// after it but finishes ahead of it.
TEST_F(UpdateManagerTest, ItemAddedEarlierInTheFrameRunsInIt) {
  // A normal item added by the game-scene pass, and one added between frames.
  manager->AddUpdateToManager(std::make_shared<ActionUpdate>([&](float) {
    journal.push_back("game");
    manager->AddNormalUpdateToManager(Item("normal", 1));
    return true;
  }));
  manager->AddNormalUpdateToManager(Item("before", 1));
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"game", "before", "normal", "normal:Finish",
                                               "before:Finish"}));
}

TEST_F(UpdateManagerTest, ItemDoneInItsFirstStepFinishesThatFrameAndIsGone) {
  int calls = 0;
  int finishes = 0;
  manager->AddUpdateToManager(std::make_shared<ActionUpdate>(
      [&](float) {
        ++calls;
        return true;
      },
      [&] { ++finishes; }));
  Step();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(finishes, 1);
  EXPECT_TRUE(manager->UpdateList.empty());
  Step(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(finishes, 1);
}

// Steps run in list order, and finished items are then taken off from the back. The item that is
// not done stays listed and gets no finish call.
TEST_F(UpdateManagerTest, FinishCallsComeLastListedFirstAfterEveryStep) {
  for (const char* name : {"a", "b", "c"}) {
    manager->AddUpdateToManager(Item(name, 1));
  }
  manager->AddUpdateToManager(Item("open"));
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c", "open", "c:Finish", "b:Finish",
                                               "a:Finish"}));
  ASSERT_EQ(manager->UpdateList.size(), 1u);
}

// Items are not checked for duplicates, unlike registered tweens, which are kept once.
TEST_F(UpdateManagerTest, SameItemAddedTwiceRunsTwicePerFrame) {
  auto item = Item("x");
  manager->AddNormalUpdateToManager(item);
  manager->AddNormalUpdateToManager(item);
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"x", "x"}));
}

// The clocks separate the two lists: 1 s runs before the pause, 0.5 s during it and 0.5 s after
// it. The game-scene clock misses the middle part and ends at 1.5 s, while the normal clock ends
// at 2 s.
TEST_F(UpdateManagerTest, PauseStopsGameSceneItemsAndMessagesWhileNormalItemsGoOn) {
  float gameTime = 0.0f;
  float normalTime = 0.0f;
  manager->AddUpdateToManager(Clock(gameTime));
  manager->AddNormalUpdateToManager(Clock(normalTime));

  Step(10, 0.1f);
  manager->PauseGame();
  EXPECT_TRUE(manager->isPause);
  EXPECT_FALSE(manager->isCanUpdateInGameScene());
  EXPECT_FALSE(manager->isCanRenderUpdateInGameScene);
  manager->AddMessageToLogicUpdate(game::LogicMessageEvent(game::LogicMessageType::Match, {}));
  Step(5, 0.1f);
  EXPECT_NEAR(gameTime, 1.0f, 1e-4);
  EXPECT_NEAR(normalTime, 1.5f, 1e-4);
  EXPECT_EQ(manager->logicMessageList.size(), 1u) << "messages wait while paused";

  manager->PlayGame();
  Step(5, 0.1f);
  EXPECT_NEAR(gameTime, 1.5f, 1e-4) << "goes on from where it stood";
  EXPECT_NEAR(normalTime, 2.0f, 1e-4);
  EXPECT_TRUE(manager->logicMessageList.empty());
  EXPECT_TRUE(manager->currentlogicMessageList.empty());
}

// The message step comes after the game-scene pass, so a message posted by an item does not wait
// for another frame.
TEST_F(UpdateManagerTest, MessagePostedBeforeTheMessageStepIsTakenInThatFrame) {
  manager->AddUpdateToManager(std::make_shared<ActionUpdate>([&](float) {
    manager->AddMessageToLogicUpdate(game::LogicMessageEvent(game::LogicMessageType::Match, {}));
    return true;
  }));
  Step();
  EXPECT_TRUE(manager->logicMessageList.empty());
  EXPECT_TRUE(manager->currentlogicMessageList.empty());
}

TEST_F(UpdateManagerTest, PauseAndPlayPauseAndResumeRegisteredTweensAndSequences) {
  auto tween = LongTween();
  auto sequence = manager->GetSequence();
  manager->AddTweenToList(tween);
  // GetSequence registers what it returns, so the list already holds the sequence without a
  // separate call.
  ASSERT_EQ(manager->logicSequence.size(), 1u);

  manager->PauseGame();
  EXPECT_FALSE(tween->IsPlaying());
  EXPECT_FALSE(sequence->IsPlaying());
  // A tween stopped by the pause looks the same as one stopped elsewhere. Pruning now would drop
  // it, and PlayGame would have nothing left to resume.
  Step(3);
  EXPECT_EQ(manager->logicTween.size(), 1u) << "no pruning while paused";
  EXPECT_EQ(manager->logicSequence.size(), 1u);

  manager->PlayGame();
  EXPECT_TRUE(tween->IsPlaying());
  EXPECT_TRUE(sequence->IsPlaying());
}

// Registration has to apply the pause to a tween that arrives late, or it would play on while the
// game stands still. The second registration must not add a second entry.
TEST_F(UpdateManagerTest, TweenRegisteredWhilePausedStartsPausedAndIsKeptOnce) {
  manager->PauseGame();
  auto tween = LongTween();
  manager->AddTweenToList(tween);
  manager->AddTweenToList(tween);
  EXPECT_FALSE(tween->IsPlaying());
  EXPECT_EQ(manager->logicTween.size(), 1u);
  manager->PlayGame();
  EXPECT_TRUE(tween->IsPlaying());
}

TEST_F(UpdateManagerTest, PruneDropsTweensPausedKilledOrCompleteElsewhere) {
  auto playing = LongTween();
  auto pausedElsewhere = LongTween();
  auto killed = LongTween();
  for (const auto& t : {playing, pausedElsewhere, killed}) manager->AddTweenToList(t);
  pausedElsewhere->Pause();
  killed->Kill();
  Step();
  ASSERT_EQ(manager->logicTween.size(), 1u);
  EXPECT_EQ(manager->logicTween.front(), playing);
  manager->PauseGame();
  manager->PlayGame();
  EXPECT_FALSE(pausedElsewhere->IsPlaying()) << "a dropped tween is not resumed by PlayGame";
}

// The pause begins in the middle of the frame. The prune has to read the pause state as it is
// then, not as it was when the frame began, because the tween has already stopped playing.
TEST_F(UpdateManagerTest, PauseFromAGameSceneItemKeepsItsTweensRegistered) {
  auto tween = LongTween();
  manager->AddTweenToList(tween);
  manager->AddUpdateToManager(std::make_shared<ActionUpdate>([&](float) {
    manager->PauseGame();
    return true;
  }));
  Step();
  ASSERT_EQ(manager->logicTween.size(), 1u) << "the prune of the same frame must not drop it";
  manager->PlayGame();
  EXPECT_TRUE(tween->IsPlaying());
}

TEST_F(UpdateManagerTest, DebugKeyOResumesFirstThenPauses) {
  const auto pressO = [this] {
    engine::Input::InjectKeyDown(engine::KeyCode::O);
    Step();
  };
  manager->PauseGame();
  pressO();
  EXPECT_FALSE(manager->isPause) << "first press resumes";
  // The key sets this flag on the first press, which resumes. Later presses alternate between
  // pause and resume.
  EXPECT_TRUE(manager->isP);
  Step();
  EXPECT_FALSE(manager->isPause) << "no press, no change";
  pressO();
  EXPECT_TRUE(manager->isPause) << "second press pauses";
  pressO();
  EXPECT_FALSE(manager->isPause) << "third press resumes again";
}

// Clearing leaves the normal items, the waiting messages and the pause itself untouched. Tweens
// are treated more broadly: even one that was never registered is killed.
TEST_F(UpdateManagerTest, ClearLoopDataDropsGameSceneWorkOnly) {
  manager->AddUpdateToManager(Item("game", 1));
  manager->AddNormalUpdateToManager(Item("normal"));
  manager->AddMessageToLogicUpdate(game::LogicMessageEvent(game::LogicMessageType::Match, {}));
  auto registered = LongTween();
  auto unregistered = LongTween();
  manager->AddTweenToList(registered);
  manager->PauseGame();

  manager->ClearLoopData();
  EXPECT_TRUE(manager->UpdateList.empty());
  EXPECT_TRUE(manager->logicTween.empty());
  EXPECT_TRUE(manager->logicSequence.empty());
  EXPECT_FALSE(registered->IsActive());
  EXPECT_FALSE(unregistered->IsActive()) << "every running tween is killed";
  EXPECT_EQ(manager->NormalUpdateList.size(), 1u);
  EXPECT_EQ(manager->logicMessageList.size(), 1u);
  EXPECT_TRUE(manager->isPause);

  manager->PlayGame();
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"normal"})) << "no Finish of a dropped item";
}

// Clearing the game-scene list from inside its own pass.
TEST_F(UpdateManagerTest, ClearFromAStepStopsThePassAndDropsTheRest) {
  // This item has already taken its one step and is due to finish, but the clear takes it off the
  // list first, so its finish call never comes. "behind" is not stepped at all, and "afterClear"
  // waits for the next frame.
  manager->AddUpdateToManager(Item("before", 1));
  manager->AddUpdateToManager(std::make_shared<ActionUpdate>([&](float) {
    journal.push_back("clearer");
    manager->ClearLoopData();
    manager->AddUpdateToManager(Item("afterClear", 1));
    return true;
  }));
  manager->AddUpdateToManager(Item("behind", 1));
  manager->AddNormalUpdateToManager(Item("normal", 1));

  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"before", "clearer", "normal", "normal:Finish"}));
  ASSERT_EQ(manager->UpdateList.size(), 1u);
  Step();
  EXPECT_EQ(journal.back(), "afterClear:Finish");
  EXPECT_TRUE(manager->UpdateList.empty());
}

// Finish calls run from the back, so the clearer comes before "first", whose own finish call is
// then dropped. Removal by an index taken before the clear would hit "added", which now stands at
// the front of the list.
TEST_F(UpdateManagerTest, ClearFromAFinishRemovesNoWrongItem) {
  manager->AddUpdateToManager(Item("first", 1));
  manager->AddUpdateToManager(std::make_shared<ActionUpdate>(
      [](float) { return true; },
      [&] {
        journal.push_back("clearer:Finish");
        manager->ClearLoopData();
        manager->AddUpdateToManager(Item("added", 1));
      }));
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"first", "clearer:Finish"}));
  ASSERT_EQ(manager->UpdateList.size(), 1u) << "the item added after the clear survives";
  Step();
  EXPECT_EQ(journal.back(), "added:Finish");
}

TEST_F(UpdateManagerTest, ItemThatClearsItsOwnListSurvivesItsStep) {
  // The list holds the only reference; the step goes on using the item after the clear.
  manager->AddUpdateToManager(std::make_shared<ActionUpdate>([&](float) {
    // The pass needs its own shared reference to the item during the call. Otherwise the clear
    // would destroy the closure that is still running.
    manager->ClearLoopData();
    return false;
  }));
  Step(2);
  EXPECT_TRUE(manager->UpdateList.empty());
}

TEST_F(UpdateManagerTest, ThrowingItemEndsTheFrameAndLeavesNoDuplicateSteps) {
  bool thrown = false;
  int counted = 0;
  manager->AddUpdateToManager(std::make_shared<ActionUpdate>([&](float) -> bool {
    if (!thrown) {
      thrown = true;
      throw std::runtime_error("step failed");
    }
    return false;
  }));
  manager->AddUpdateToManager(std::make_shared<ActionUpdate>([&](float) {
    ++counted;
    return false;
  }));
  float normalTime = 0.0f;
  manager->AddNormalUpdateToManager(Clock(normalTime));

  Step();
  EXPECT_EQ(counted, 0) << "the rest of the frame step does not run";
  EXPECT_EQ(normalTime, 0.0f);
  EXPECT_TRUE(log.Contains("step failed"));
  // Two more frames must give exactly two counts. Entries left in the snapshot by the failed frame
  // would be stepped again beside the fresh ones and raise the number.
  Step();
  Step();
  EXPECT_EQ(counted, 2) << "one step per frame, not one per stale snapshot entry";
}

TEST_F(UpdateManagerTest, NullItemIsRefusedWithAnError) {
  manager->AddUpdateToManager(nullptr);
  manager->AddNormalUpdateToManager(nullptr);
  EXPECT_TRUE(manager->UpdateList.empty());
  EXPECT_TRUE(manager->NormalUpdateList.empty());
  // One error for each list, and the step that follows must find no null entry to call.
  EXPECT_EQ(log.CountContaining("null update item"), 2u);
  Step();
}

// --- the logic-message step ----------------------------------------------------------------------

class LogicStepTest : public UpdateManagerTest {
 protected:
  // A board whose areas are centred by the given container positions, area 0 first.
  game::Board& MakeBoard(const std::vector<engine::Vector2>& areas) {
    engine::GameObject& go = engine::GameObject::Create("Board");
    game::Board& board = go.AddComponent<game::Board>();
    board.container = &engine::GameObject::Create("container", &go.transform());
    // The areas are keyed by their index in the vector, so the last element is the area with the
    // highest number.
    for (std::size_t i = 0; i < areas.size(); ++i) board.AreaPosDic[static_cast<int>(i)] = areas[i];
    return board;
  }
  void Post(game::LogicMessageType type, std::any payload) {
    manager->AddMessageToLogicUpdate(game::LogicMessageEvent(type, std::move(payload)));
  }
  void PostShowAllArea(game::Board& board) {
    // This kind of message carries a handle to the board, so the payload must have exactly that
    // type inside the std::any.
    Post(game::LogicMessageType::ShowAllArea, engine::Handle<game::Board>(&board));
  }

  // A routine that notes the frame of its first step and of its step after a wait.
  engine::Routine Noting(float wait) {
    journal.push_back("start " + std::to_string(engine::Time::frameCount()));
    co_await manager->WaitGameTime(wait);
    journal.push_back("after " + std::to_string(engine::Time::frameCount()));
  }
};

TEST_F(LogicStepTest, ReservedAndUnknownKindsAreDroppedAndLaterMessagesStillHandled) {
  game::Board& board = MakeBoard({{0.0f, 0.0f}, {0.0f, -5.0f}});
  for (int kind : {0, 2, 3, 9, 12, 13, 15, 99, -4}) {
    Post(static_cast<game::LogicMessageType>(kind), std::any(kind));
  }
  // The pan behind the dropped kinds registers one tween, which proves that the message step went
  // on past them.
  PostShowAllArea(board);
  Step();
  EXPECT_TRUE(manager->logicMessageList.empty());
  EXPECT_TRUE(manager->currentlogicMessageList.empty());
  EXPECT_EQ(manager->logicTween.size(), 1u) << "the pan behind them ran";
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u) << "dropped without any report";
}

TEST_F(LogicStepTest, MessageForABoardWhoseAreaChangeIsPendingWaitsWithThoseBehindIt) {
  game::Board& moving = MakeBoard({{0.0f, 0.0f}, {0.0f, -5.0f}});
  game::Board& other = MakeBoard({{1.0f, 0.0f}, {1.0f, -5.0f}});
  moving.canCheckAreaChange = true;
  PostShowAllArea(other);
  PostShowAllArea(moving);
  PostShowAllArea(other);
  Step(3);
  // Handling stops at the message for the moving board. Of the three posted, the first made its
  // tween and two stay queued, even though the last one is for a board that is free.
  EXPECT_EQ(manager->logicTween.size(), 1u) << "the one before it was handled, once";
  EXPECT_EQ(manager->currentlogicMessageList.size(), 2u);
  PostShowAllArea(other);
  Step();
  EXPECT_EQ(manager->currentlogicMessageList.size(), 3u) << "new messages queue behind";
  EXPECT_TRUE(manager->logicMessageList.empty());

  moving.canCheckAreaChange = false;  // the area move has ended
  Step();
  EXPECT_TRUE(manager->currentlogicMessageList.empty());
  // The three waiting messages are handled in one frame, which adds three tweens to the first.
  EXPECT_EQ(manager->logicTween.size(), 4u);
}

// Two kinds of bad payload are tried: a value of the wrong type, and a pointer of the right type
// that is empty. Each is reported once by its number, and the valid message behind them is still
// handled.
TEST_F(LogicStepTest, MessageThatFailsIsLoggedDroppedAndNeverHandledAgain) {
  game::Board& board = MakeBoard({{0.0f, 0.0f}, {0.0f, -5.0f}});
  Post(game::LogicMessageType::SwitchElement, std::any(3));  // not a swap
  Post(game::LogicMessageType::ProcessDoubleClick, std::shared_ptr<game::ProcessDoubleClick>());
  PostShowAllArea(board);
  Step();
  EXPECT_EQ(log.CountContaining("logic message 1 not handled"), 1u);
  EXPECT_EQ(log.CountContaining("logic message 14 not handled"), 1u);
  EXPECT_EQ(manager->logicTween.size(), 1u);
  EXPECT_TRUE(manager->currentlogicMessageList.empty());
  Step(2);
  EXPECT_EQ(log.CountContaining("not handled"), 2u);
}

TEST_F(LogicStepTest, DoubleTapOnABombAlreadyGoneDoesNothing) {
  game::Board& board = MakeBoard({});
  engine::GameObject& bomb = engine::GameObject::Create("bomb");
  engine::Handle<game::Element> piece(&bomb.AddComponent<game::Element>());
  // Destroyed before the message is handled, so the handle in the payload no longer leads to a
  // piece. This counts as a normal outcome, not an error.
  engine::Object::DestroyImmediate(&bomb);
  Post(game::LogicMessageType::ProcessDoubleClick,
       std::make_shared<game::ProcessDoubleClick>(engine::Handle<game::Board>(&board), piece));
  Step();
  EXPECT_TRUE(manager->currentlogicMessageList.empty());
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(LogicStepTest, ShowAllAreaPansFromTheLastAreaToTheFirst) {
  game::Board& board = MakeBoard({{0.0f, 0.0f}, {0.0f, -5.0f}, {0.0f, -10.0f}});
  engine::Transform& container = board.container->transform();
  // The container starts at the position of area 2, the last one, where the pan begins.
  container.SetLocalPosition({0.0f, -10.0f, 0.0f});
  PostShowAllArea(board);
  Step(1, 0.125f);
  Step(16, 0.125f);  // 2 s of the 4 s, eased
  const float halfway = container.position().y;
  EXPECT_GT(halfway, -5.0f) << "past the middle area";
  EXPECT_LT(halfway, 0.0f);
  EXPECT_NEAR(container.position().x, 0.0f, 1e-4f);
  manager->PauseGame();
  Step(16, 0.125f);
  EXPECT_FLOAT_EQ(container.position().y, halfway) << "a board tween";
  manager->PlayGame();
  // The 16 steps before the pause and these 17 make 33 × 0.125 = 4.125 s, one step more than the 4
  // s of the pan.
  Step(17, 0.125f);
  EXPECT_NEAR(container.position().y, 0.0f, 1e-4f);
  EXPECT_NEAR(container.position().x, 0.0f, 1e-4f);
}

TEST_F(LogicStepTest, RoutineStartsOnTheNextGameSceneFrameAndWaitsInGameTime) {
  manager->AddUpdateToManager(std::make_shared<ActionUpdate>([this](float) {
    manager->StartRoutineNextFrame([this] { return Noting(0.0f); });
    return true;
  }));
  // The number of the frame that the first step will run. The item asks for the routine in that
  // frame, so it starts at first + 1, and its wait of 0 ends at first + 2.
  const int64_t first = engine::Time::frameCount() + 1;
  Step(4);
  EXPECT_EQ(journal, (std::vector<std::string>{"start " + std::to_string(first + 1),
                                               "after " + std::to_string(first + 2)}))
      << "started a frame after it was asked for; a wait of 0 lasts until the next frame";
}

TEST_F(LogicStepTest, GameTimeWaitStopsWhilePaused) {
  manager->StartRoutineNextFrame([this] { return Noting(0.5f); });
  Step(3, 0.125f);  // started, 0.25 s gathered
  ASSERT_EQ(journal.size(), 1u);
  manager->PauseGame();
  Step(20, 0.125f);
  EXPECT_EQ(journal.size(), 1u) << "paused";
  manager->PlayGame();
  Step(2, 0.125f);  // 0.5 s: not more than the wait
  EXPECT_EQ(journal.size(), 1u);
  // The gathered time becomes 0.625 s, which is more than 0.5 s, and the routine goes on. Steps of
  // 0.125 add up exactly in binary floating point, so the equal case just before is a true
  // equality.
  Step(1, 0.125f);
  EXPECT_EQ(journal.size(), 2u);
}

}  // namespace
