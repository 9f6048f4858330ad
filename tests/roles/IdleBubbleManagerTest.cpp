// The idle conversations and their speech bubbles on virtual time with the engine's fixed seed:
// entries shown one per bubble time-out whoever speaks, the part's report, keys drawn anew, a
// speaker's bubble replaced, bad entries passed over, and stopping for a story.
#include "roles/IdleBubbleManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "BubbleScene.h"
#include "core/config/GeneralConfig.h"
#include "engine/loop/Time.h"
#include "engine/math/Random.h"
#include "roles/IdleDialogManager.h"

namespace {

using game::RoleType;
using namespace testing_support;

constexpr int kBrena = static_cast<int>(RoleType::Brena);

class IdleBubbleManagerTest : public BubbleScene {
 protected:
  IdleBubbleManagerTest() {
    StartBubbles();
    for (RoleType who : {RoleType::Brena, RoleType::John, RoleType::Cat}) HeadAt(*role(who), {540, 960, 0});
  }

  // The owner's conversation as the scheduler starts it: one open condition under step 1.
  void Converse(int owner, std::vector<std::string> entries) {
    idle->idleCurrStepArray[owner] = 1;
    idle->idleStepFinishConditionArrayList[owner] = {false};
    idle->isIdleStepFinishArray[owner] = false;
    game::IDConversationConfig conversation;
    conversation.isSet = true;
    conversation.convList = std::move(entries);
    dialogs->StartConversationAction(conversation, 1, owner);
  }
  bool Reported(int owner) const { return idle->isIdleStepFinishArray[owner]; }
  static std::string ShownLine(const std::string& key, const char* who) {
    return "IdleBubbleManager: bubble " + key + " shown over " + who;
  }
  // Steps until the line is logged; the game time that took from now, or -1.
  float SecondsUntilLogged(const std::string& line, float limit = 10.0f) {
    const float start = engine::Time::time();
    if (!StepUntil([&] { return log.Contains(line); }, static_cast<int>(limit / kFrameTime))) return -1.0f;
    return engine::Time::time() - start;
  }

  static constexpr float kShow = game::GeneralConfig::BubbleShowTime;
  static constexpr float kSlack = 4 * kFrameTime;
};

TEST_F(IdleBubbleManagerTest, ThreeEntriesShowInTurnAndThePartReportsAFrameAfterTheLastTimeOut) {
  // The second is spoken by another character than the owner: its time-out still moves John's
  // conversation on.
  Converse(kJohn, {"k1|John", "k2|Cat", "k3|Brena"});
  EXPECT_NEAR(SecondsUntilLogged(ShownLine("k1", "John")), 0.0f, kSlack);
  game::BubbleManager* first = Shown(RoleType::John);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(role(RoleType::John)->bubble.get(), &first->gameObject());
  EXPECT_NEAR(SecondsUntilLogged(ShownLine("k2", "Cat")), kShow, kSlack);
  EXPECT_EQ(Shown(RoleType::John), nullptr) << "the time-out destroys the speaker's bubble";
  EXPECT_NEAR(SecondsUntilLogged(ShownLine("k3", "Brena")), kShow, kSlack);
  const engine::Handle<game::BubbleManager> last(Shown(RoleType::Brena));
  ASSERT_TRUE(last);
  EXPECT_FALSE(Reported(kJohn));
  ASSERT_TRUE(StepUntil([&] { return !last || !last->gameObject().activeSelf(); },
                        static_cast<int>((kShow + 1) / kFrameTime)));
  EXPECT_FALSE(Reported(kJohn)) << "not in the time-out's own frame";
  Step();
  EXPECT_TRUE(Reported(kJohn));
  EXPECT_EQ(log.CountContaining("IdleBubbleManager: bubble"), 3u);
}

TEST_F(IdleBubbleManagerTest, EmptyTextReportsOneFrameAfterTheStartWithoutABubble) {
  Converse(kJohn, {""});
  Step();
  EXPECT_TRUE(Reported(kJohn));
  Converse(kBrena, {});
  Step();
  EXPECT_TRUE(Reported(kBrena));
  EXPECT_FALSE(log.Contains("IdleBubbleManager: bubble"));
  EXPECT_EQ(display->transform().childCount(), 0);
}

TEST_F(IdleBubbleManagerTest, AnEmptyEntryEndsTheConversationThere) {
  Converse(kJohn, {"k1|John", "", "k2|John"});
  StepSeconds(kShow + 0.2f);
  EXPECT_TRUE(Reported(kJohn));
  StepSeconds(kShow);
  EXPECT_FALSE(log.Contains(ShownLine("k2", "John")));
}

TEST_F(IdleBubbleManagerTest, AnEntryOfThreeKeysIsDrawnAnewAtEachShowing) {
  engine::Random::InitState(7);
  std::multiset<std::string> drawn;
  for (int i = 0; i < 60; ++i) drawn.insert(game::IdleDialogManager::DrawEntry("ka,kb,kc|Cat")->Key);
  for (const char* key : {"ka", "kb", "kc"}) EXPECT_GT(drawn.count(key), 8u) << key;
  EXPECT_EQ(drawn.size(), 60u);

  // In play: the same entry three times is not always the same line.
  engine::Random::InitState(7);
  Converse(kJohn, {"ka,kb,kc|Cat", "ka,kb,kc|Cat", "ka,kb,kc|Cat"});
  std::vector<std::string> shown;
  ASSERT_TRUE(StepUntil([&] { return Reported(kJohn); }, static_cast<int>((3 * kShow + 1) / kFrameTime)));
  for (const char* key : {"ka", "kb", "kc"}) {
    for (std::size_t n = log.CountContaining(ShownLine(key, "Cat")); n > 0; --n) shown.push_back(key);
  }
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_NE(std::set<std::string>(shown.begin(), shown.end()).size(), 1u) << "seed 7 draws differently";
}

TEST_F(IdleBubbleManagerTest, ANewBubbleForTheSameCharacterDestroysTheOldOneAndOnlyTheNewOneReports) {
  Converse(kJohn, {"k1|John", "k2|John"});
  ASSERT_GE(SecondsUntilLogged(ShownLine("k1", "John")), 0.0f);
  const engine::Handle<game::BubbleManager> old(Shown(RoleType::John));
  ASSERT_TRUE(old);
  StepSeconds(2);
  // The same conversation's owner shows another line over John (as a restarted step would).
  ASSERT_TRUE(bubbles->ShowBubble({"k9", RoleType::John}, 0, kJohn));
  Step();
  EXPECT_FALSE(old) << "hidden and destroyed at once";
  game::BubbleManager* replacement = Shown(RoleType::John);
  ASSERT_NE(replacement, nullptr);
  EXPECT_EQ(role(RoleType::John)->bubble.get(), &replacement->gameObject());
  // The old bubble's four seconds pass without a report: k2 waits for the new one.
  StepSeconds(2.5f);
  EXPECT_FALSE(log.Contains(ShownLine("k2", "John")));
  EXPECT_NEAR(SecondsUntilLogged(ShownLine("k2", "John")), 1.5f, kSlack);
}

TEST_F(IdleBubbleManagerTest, ASpeakerTakenByAnotherConversationKeepsBothGoing) {
  Converse(kJohn, {"k1|Cat"});
  ASSERT_GE(SecondsUntilLogged(ShownLine("k1", "Cat")), 0.0f);
  StepSeconds(2);
  Converse(kBrena, {"k2|Cat"});
  ASSERT_GE(SecondsUntilLogged(ShownLine("k2", "Cat")), 0.0f);
  // John's line made way: his conversation is over, not waiting for a time-out that never comes.
  Step(2);
  EXPECT_TRUE(Reported(kJohn));
  EXPECT_FALSE(Reported(kBrena));
  ASSERT_TRUE(StepUntil([&] { return Reported(kBrena); }, static_cast<int>((kShow + 1) / kFrameTime)));
  EXPECT_EQ(log.CountContaining("IdleBubbleManager: bubble"), 2u);
}

TEST_F(IdleBubbleManagerTest, ABubbleWhoseSpeakerIsGoneStillMovesItsConversationOn) {
  Converse(kBrena, {"k1|Cat", "k2|John"});
  ASSERT_GE(SecondsUntilLogged(ShownLine("k1", "Cat")), 0.0f);
  engine::Object::Destroy(&role(RoleType::Cat)->gameObject());
  EXPECT_NEAR(SecondsUntilLogged(ShownLine("k2", "John")), kShow, kSlack);
}

TEST_F(IdleBubbleManagerTest, StoppingIdlePlayRemovesTheBubbleAndNoReportFollows) {
  Converse(kJohn, {"k1|John", "k2|John"});
  ASSERT_GE(SecondsUntilLogged(ShownLine("k1", "John")), 0.0f);
  StepSeconds(1);
  idle->StopAllIdle();
  Step();
  EXPECT_EQ(Shown(RoleType::John), nullptr);
  EXPECT_EQ(display->transform().childCount(), 0);
  StepSeconds(2 * kShow);
  EXPECT_FALSE(Reported(kJohn));
  EXPECT_FALSE(log.Contains(ShownLine("k2", "John")));
}

struct BadEntry {
  const char* name;
  const char* entry;
  const char* logged;
};

class IdleBubbleBadEntry : public IdleBubbleManagerTest, public ::testing::WithParamInterface<BadEntry> {};

TEST_P(IdleBubbleBadEntry, IsLoggedAndPassedOverAndTheConversationGoesOn) {
  Converse(kJohn, {GetParam().entry, "k2|John"});
  EXPECT_NEAR(SecondsUntilLogged(ShownLine("k2", "John")), 0.0f, kSlack);
  EXPECT_TRUE(log.Contains(GetParam().logged));
  ASSERT_TRUE(StepUntil([&] { return Reported(kJohn); }, static_cast<int>((kShow + 1) / kFrameTime)));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, IdleBubbleBadEntry,
    ::testing::Values(BadEntry{"NotARoleType", "k1|Nobody", "entry \"k1|Nobody\" names no character"},
                      BadEntry{"NoSpeaker", "k1", "entry \"k1\" names no character"},
                      BadEntry{"NotACharacter", "k1|None", "entry \"k1|None\" names no character"},
                      // At task 1 Arthur has not come to the castle.
                      BadEntry{"NotInTheCastle", "k1|Arthur", "Arthur is not in the castle"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
