// Effect pools on virtual time: the registered table, spawning and growing, delayed and bulk
// returns, pause and play with the game, and the alphas a copy is shown with.
#include "core/assets/PoolManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <set>
#include <string>
#include <vector>

#include "core/assets/EffectPools.h"
#include "core/app/UpdateManager.h"
#include "core/assets/objType.h"
#include "engine/animation/Animation.h"
#include "engine/objects/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/objects/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/objects/Prefabs.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"
#include "tween/TweenManager.h"

namespace {

using engine::GameObject;
using engine::Prefabs;
using game::EffectPools;
using game::objType;
using game::OnePrefabPool;
using game::PoolManager;
using game::UpdateManager;

constexpr const char* kSpark = "Effect/Eff/DX/Spark";

// A template like the game's effects: a particle system with a child system, a faded sprite,
// a faint mesh glow and an animation.
GameObject& BuildSpark(engine::Transform& parent) {
  // The alphas differ from one renderer to the next, so a test can tell which value was put back
  // where. The glow's 0.3 is low enough to be lifted to 0.5 when the copy is shown. Trail and Glow
  // both sit below the root, so the root's particle system reaches their materials as well as its
  // own.
  GameObject& root = GameObject::Create("Spark", &parent);
  root.AddComponent<engine::ParticleSystem>();
  root.AddComponent<engine::ParticleSystemRenderer>()
      .AddMaterial("spark")
      .DeclareColor("_TintColor", engine::Color(1, 1, 1, 0.8f));
  GameObject& trail = GameObject::Create("Trail", &root.transform());
  trail.AddComponent<engine::ParticleSystem>();
  trail.AddComponent<engine::ParticleSystemRenderer>()
      .AddMaterial("trail")
      .DeclareColor("_Color", engine::Color(1, 1, 1, 0.6f));
  GameObject& sprite = GameObject::Create("Sprite", &root.transform());
  sprite.AddComponent<engine::SpriteRenderer>().SetColor(engine::Color(1, 1, 1, 0.7f));
  GameObject& glow = GameObject::Create("Glow", &root.transform());
  glow.AddComponent<engine::MeshRenderer>().AddMaterial("glow").DeclareColor(
      "_TintColor", engine::Color(1, 1, 1, 0.3f));
  GameObject& figure = GameObject::Create("Figure", &root.transform());
  figure.AddComponent<engine::Animation>();
  return root;
}

// The pool manager is one shared object that outlives each test, while the update loop is made new
// for every test. SetUp therefore creates the loop, registers the template and then initialises
// the manager, and TearDown empties its table so that ids such as 9 can be used again. Tests fill
// a pool through AddObjPool or RegisterAll, and move frames on with Step to let delayed returns
// happen.
class PoolManagerTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    tween::TweenManager::Reset();
    loop = &GameObject::Create("InitGame").AddComponent<UpdateManager>();
    Prefabs::Register(kSpark, BuildSpark);
    pools.Init();
  }
  void TearDown() override {
    pools.ClearDic();
    tween::TweenManager::Reset();
  }

  OnePrefabPool& Pool(int id) { return *pools.PoolScriptsDic.at(id); }
  // Takes a plain snapshot of the list in order, so a test can still compare identities after
  // spawning and returning have changed the list itself.
  static std::vector<GameObject*> Objects(const std::vector<engine::Handle<GameObject>>& list) {
    std::vector<GameObject*> out;
    for (const auto& h : list) out.push_back(h.get());
    return out;
  }

  PoolManager& pools = PoolManager::Ins();
  UpdateManager* loop = nullptr;
};

TEST_F(PoolManagerTest, RegisteredTableMakesEveryPoolAndItsCopiesInAdvance) {
  EffectPools::RegisterAll();
  EXPECT_EQ(pools.PoolScriptsDic.size(), 121u);
  std::size_t copies = 0;
  for (const auto& [id, pool] : pools.PoolScriptsDic) {
    // The id appears in three places that must agree: the table key, the pool's name and the type
    // on each copy. The type is what a copy carries with it once it has been handed out and moved
    // elsewhere.
    EXPECT_EQ(pool->name, id);
    EXPECT_EQ(pool->PrefabDeActiveList.size(), static_cast<std::size_t>(pool->PrefabForInstantiateNum));
    EXPECT_TRUE(pool->PrefabActiveList.empty());
    for (const auto& copy : pool->PrefabDeActiveList) {
      ASSERT_TRUE(copy);
      EXPECT_FALSE(copy->activeSelf());
      EXPECT_EQ(copy->GetComponent<objType>()->type, id);
      EXPECT_EQ(copy->transform().parent(), &pool->PrefabCollection->transform());
    }
    EXPECT_EQ(pool->PrefabCollection->transform().parent(), &pools.poolObjParent->transform());
    copies += pool->PrefabDeActiveList.size();
  }
  EXPECT_EQ(copies, 383u);
  EXPECT_EQ(Pool(50000010).PrefabDeActiveList.size(), 30u);
  EXPECT_EQ(Pool(1).PrefabCollection->name(), "DX_Green_Collection");
  EXPECT_EQ(Pool(50000079).Prefab, "Prefabs/GameScene/D_SLine2_N");
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(PoolManagerTest, RegisteringAgainKeepsThePoolsWhileTheirHolderLives) {
  EffectPools::RegisterAll();
  GameObject* holder = pools.poolObjParent.get();
  GameObject* handedOut = pools.SpawnEffect(1, true);
  EffectPools::RegisterAll();  // the next level
  EXPECT_EQ(pools.poolObjParent.get(), holder);
  // A copy handed out before the second registering is still known to its pool, so the pool was
  // kept rather than rebuilt under the same id.
  EXPECT_TRUE(Pool(1).IsHandedOut(*handedOut));
  engine::Object::DestroyImmediate(holder);
  EffectPools::RegisterAll();  // the holder went with the world: everything is made afresh
  ASSERT_TRUE(pools.poolObjParent);
  EXPECT_NE(pools.poolObjParent.get(), holder);
  EXPECT_EQ(pools.PoolScriptsDic.size(), 121u);
  // All five copies are free again, although one was handed out before the holder was destroyed,
  // so the old lists were not carried over.
  EXPECT_EQ(Pool(1).PrefabDeActiveList.size(), 5u);
}

// Start-up makes the pools before the game scene registers the pieces' stand-by looks (the
// area bomb's, say): the look replaces the stand-in's copies at the next registering, while the
// holder and the other pools stay.
TEST_F(PoolManagerTest, ALookRegisteredAfterThePoolsWereMadeReplacesItsStandInCopies) {
  constexpr const char* kAreaBomb = "Effect/Eff/DX/StandbyBomb";
  EffectPools::RegisterAll();
  GameObject* holder = pools.poolObjParent.get();
  GameObject* other = Pool(1).PrefabDeActiveList.front().get();
  ASSERT_NE(pools.SpawnEffect(50000003, true)->name(), "TheAreaBomb(Clone)");
  EffectPools::RegisterLook(kAreaBomb, [](engine::Transform& parent) -> GameObject& {
    return GameObject::Create("TheAreaBomb", &parent);
  });
  EffectPools::RegisterAll();
  EXPECT_EQ(pools.poolObjParent.get(), holder);
  // Pool 1 still starts with the very same object, so registering a look rebuilds the pool that
  // uses it and leaves this one alone.
  EXPECT_EQ(Pool(1).PrefabDeActiveList.front().get(), other);
  ASSERT_EQ(Pool(50000003).PrefabDeActiveList.size(), 4u);
  for (const auto& copy : Pool(50000003).PrefabDeActiveList) EXPECT_EQ(copy->name(), "TheAreaBomb(Clone)");
  GameObject* bomb = pools.SpawnEffect(50000003, true);
  ASSERT_NE(bomb, nullptr);
  EXPECT_EQ(bomb->name(), "TheAreaBomb(Clone)");
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(PoolManagerTest, PoolsOfOneTemplateStaySeparate) {
  EffectPools::RegisterAll();
  // Both ids use the same template path, so the path cannot identify a pool. The type on the copy
  // tells them apart.
  EXPECT_EQ(Pool(301).Prefab, Pool(303).Prefab);
  GameObject* a = pools.SpawnEffect(301, true);
  GameObject* b = pools.SpawnEffect(303, true);
  EXPECT_EQ(a->GetComponent<objType>()->type, 301);
  EXPECT_EQ(b->GetComponent<objType>()->type, 303);
  EXPECT_TRUE(Pool(301).IsHandedOut(*a));
  EXPECT_FALSE(Pool(303).IsHandedOut(*a));
  EXPECT_EQ(Pool(303).PrefabDeActiveList.size(), 1u);
}

TEST_F(PoolManagerTest, SpawnTakesTheOldestFreeCopyAndReturnsGoLast) {
  pools.AddObjPool(9, kSpark, 3);
  const auto made = Objects(Pool(9).PrefabDeActiveList);
  GameObject* first = pools.SpawnEffect(9, true);
  EXPECT_EQ(first, made[0]);
  EXPECT_TRUE(first->activeSelf());
  // The flag decides whether the copy is active, not whether it is handed out: the hidden copy
  // leaves the free list just the same.
  GameObject* hidden = pools.SpawnEffect(9, false);
  EXPECT_EQ(hidden, made[1]);
  EXPECT_FALSE(hidden->activeSelf());
  Pool(9).DeSpawn(first);
  EXPECT_FALSE(first->activeSelf());
  // With copies 0, 1 and 2, the first two went out and left {2}. Returning 0 puts it at the back,
  // giving {2, 0}, so copies are used in turn.
  EXPECT_EQ(Objects(Pool(9).PrefabDeActiveList), (std::vector<GameObject*>{made[2], made[0]}));
  EXPECT_EQ(Objects(Pool(9).PrefabActiveList), (std::vector<GameObject*>{made[1]}));
  Pool(9).DeSpawn(first);  // not handed out any more
  EXPECT_EQ(Pool(9).PrefabDeActiveList.size(), 2u);
}

TEST_F(PoolManagerTest, EmptyPoolGrowsByFourAndHandsOutTheFirstNewCopy) {
  pools.AddObjPool(9, kSpark, 2);
  pools.SpawnEffect(9, true);
  pools.SpawnEffect(9, true);
  ASSERT_TRUE(Pool(9).PrefabDeActiveList.empty());
  GameObject* third = pools.SpawnEffect(9, true);
  ASSERT_NE(third, nullptr);
  // Four copies are made and the first of them is handed out, which leaves three free. The
  // collection then holds 2 + 4 = 6 children, since a spawn without a parent does not move the
  // copy.
  EXPECT_EQ(Pool(9).PrefabDeActiveList.size(), 3u);
  EXPECT_EQ(Pool(9).PrefabActiveList.size(), 3u);
  EXPECT_EQ(Pool(9).PrefabCollection->transform().childCount(), 6) << "the handed-out ones stay there";
  EXPECT_EQ(third->GetComponent<objType>()->type, 9);
}

TEST_F(PoolManagerTest, DestroyedFreeCopiesAreDroppedAtTheNextSpawn) {
  pools.AddObjPool(9, kSpark, 2);
  const auto made = Objects(Pool(9).PrefabDeActiveList);
  engine::Object::DestroyImmediate(made[0]);
  // The dead entry at the front is skipped and the next living copy is handed out, with no growth
  // needed.
  EXPECT_EQ(pools.SpawnEffect(9, true), made[1]);
  engine::Handle<GameObject> second(made[1]);
  Pool(9).DeSpawn(made[1]);
  engine::Object::DestroyImmediate(made[1]);
  ASSERT_EQ(Pool(9).PrefabDeActiveList.size(), 1u);  // a dead entry is all that is left
  EXPECT_FALSE(Pool(9).PrefabDeActiveList.front());
  // The list has one entry but no usable copy, so the size alone cannot decide whether to grow.
  // The dead entry is removed, four copies are made and one goes out, leaving three.
  GameObject* fresh = pools.SpawnEffect(9, true);
  ASSERT_NE(fresh, nullptr) << "an all-dead free list grows again";
  EXPECT_EQ(Pool(9).PrefabDeActiveList.size(), 3u);
}

TEST_F(PoolManagerTest, MissingTemplateWithNoFreeCopyGivesNullAndAnError) {
  pools.AddObjPool(8, "Effect/Eff/DX/Nowhere", 2);
  EXPECT_TRUE(log.Contains("Effect pool 8 has no template at Effect/Eff/DX/Nowhere"));
  EXPECT_TRUE(Pool(8).PrefabDeActiveList.empty());
  // Clearing the log drops the error from registering, so the count that follows covers the spawn
  // alone. The pool itself was registered in spite of its missing template, which is why the
  // message speaks of a free copy and not of an unknown id.
  log.Clear();
  EXPECT_EQ(pools.SpawnEffect(8, true), nullptr);
  EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
  EXPECT_TRUE(log.Contains("Effect pool 8 has no free copy"));

  // The template breaks after the pool was filled: the copy made still serves, then nothing.
  pools.AddObjPool(9, kSpark, 1);
  // The new builder replaces the old one under the same path. Its exception must not escape from
  // the spawn: the caller gets null and a logged error, as with a template that was absent from
  // the start.
  Prefabs::Register(kSpark, [](engine::Transform&) -> GameObject& { throw std::runtime_error("gone"); });
  EXPECT_NE(pools.SpawnEffect(9, true), nullptr);
  log.Clear();
  EXPECT_EQ(pools.SpawnEffect(9, true), nullptr);
  EXPECT_TRUE(log.Contains("Effect pool 9 has no free copy"));
}

TEST_F(PoolManagerTest, UnknownAndDuplicateIdsAreRefused) {
  EXPECT_EQ(pools.SpawnEffect(77, true), nullptr);
  EXPECT_TRUE(log.Contains("No effect pool with id 77"));
  pools.AddObjPool(9, kSpark, 2);
  pools.AddObjPool(9, kSpark, 5);
  EXPECT_TRUE(log.Contains("Effect pool 9 is already registered"));
  EXPECT_EQ(Pool(9).PrefabDeActiveList.size(), 2u);
  EXPECT_EQ(pools.poolObjParent->transform().childCount(), 1) << "nothing made for the refused id";
}

TEST_F(PoolManagerTest, DeSpawnAfterADelayRunsTheActionThenReturnsTheCopy) {
  pools.AddObjPool(9, kSpark, 1);
  GameObject& board = GameObject::Create("Board");
  GameObject* copy = pools.SpawnEffect(9, &board.transform(), true);
  ASSERT_EQ(copy->transform().parent(), &board.transform());
  bool handedOutDuringAction = false;
  int actions = 0;
  pools.DeSpawnEffect(copy, 0.5f, [&] {
    ++actions;
    handedOutDuringAction = Pool(9).IsHandedOut(*copy);
  });
  // The delay is compared before the frame's time is added. The first two frames bring the count
  // to 0.25 and 0.5, and the third finds 0.5 reached and acts, so a return comes one frame later
  // than the delay alone suggests.
  Step(2, 0.25f);  // counts 0.25, then 0.5
  EXPECT_TRUE(Pool(9).IsHandedOut(*copy));
  EXPECT_EQ(actions, 0);
  Step(1, 0.25f);  // begins with 0.5 counted
  EXPECT_EQ(actions, 1);
  // The action runs while the copy is still handed out, so it may use the copy's position or
  // parent before the return deactivates it and moves it back to the collection.
  EXPECT_TRUE(handedOutDuringAction);
  EXPECT_FALSE(Pool(9).IsHandedOut(*copy));
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->transform().parent(), &Pool(9).PrefabCollection->transform());
  Step(3, 0.25f);
  EXPECT_EQ(actions, 1);
  // The finished return has taken itself out of the loop, so the action cannot run again in later
  // frames.
  EXPECT_TRUE(loop->UpdateList.empty());
}

TEST_F(PoolManagerTest, DeSpawnWithNoDelayReturnsInTheNextGameScenePass) {
  pools.AddObjPool(9, kSpark, 1);
  GameObject* copy = pools.SpawnEffect(9, true);
  pools.DeSpawnEffect(copy, 0.0f, nullptr);
  // A zero delay is still queued, so the caller may go on using the copy until the next step.
  EXPECT_TRUE(Pool(9).IsHandedOut(*copy));
  Step();
  EXPECT_FALSE(Pool(9).IsHandedOut(*copy));
}

TEST_F(PoolManagerTest, PendingReturnWaitsWhilePausedAndClearLoopDataDropsIt) {
  pools.AddObjPool(9, kSpark, 2);
  GameObject* held = pools.SpawnEffect(9, true);
  GameObject* dropped = pools.SpawnEffect(9, true);
  pools.DeSpawnEffect(held, 0.25f, nullptr);
  loop->PauseGame();
  Step(10, 0.25f);
  EXPECT_TRUE(Pool(9).IsHandedOut(*held)) << "the counter stops with the game";
  loop->PlayGame();
  // Ten paused frames added nothing, so the delay is served in full now: one frame counts 0.25 and
  // the second returns the copy.
  Step(2, 0.25f);
  EXPECT_FALSE(Pool(9).IsHandedOut(*held));

  int actions = 0;
  pools.DeSpawnEffect(dropped, 0.25f, [&] { ++actions; });
  // Clearing the loop drops the pending return together with its action. The copy is not lost,
  // because its pool still lists it as handed out and the bulk return can collect it.
  loop->ClearLoopData();
  Step(5, 0.25f);
  EXPECT_EQ(actions, 0);
  EXPECT_TRUE(Pool(9).IsHandedOut(*dropped)) << "stays out until the next bulk return";
  pools.DeSpawnAllEffect();
  EXPECT_FALSE(Pool(9).IsHandedOut(*dropped));
}

TEST_F(PoolManagerTest, CopyReturnedMeanwhileIsNotReturnedTwice) {
  pools.AddObjPool(9, kSpark, 2);
  GameObject* copy = pools.SpawnEffect(9, true);
  int actions = 0;
  pools.DeSpawnEffect(copy, 0.0f, [&] { ++actions; });
  // The bulk return does not cancel the queued one. When that runs in the next step, its action is
  // still called, but the pool refuses a copy that is no longer handed out. Otherwise the free
  // list would hold it twice and two callers could be given the same object.
  pools.DeSpawnAllEffect();
  Step();
  EXPECT_EQ(actions, 1) << "the copy still exists, so the action runs";
  EXPECT_EQ(std::count(Pool(9).PrefabDeActiveList.begin(), Pool(9).PrefabDeActiveList.end(), copy), 1);
  EXPECT_EQ(Pool(9).PrefabDeActiveList.size(), 2u);
}

TEST_F(PoolManagerTest, DestroyedOrForeignObjectsAreNotReturned) {
  pools.AddObjPool(9, kSpark, 2);
  GameObject* gone = pools.SpawnEffect(9, true);
  int actions = 0;
  pools.DeSpawnEffect(gone, 0.0f, [&] { ++actions; });
  engine::Object::DestroyImmediate(gone);
  GameObject& stranger = GameObject::Create("Stranger");
  // The handle becomes false when its object is destroyed, which the plain reference could not
  // show.
  engine::Handle<GameObject> strangerHandle(stranger);
  pools.DeSpawnEffect(&stranger, 0.0f, nullptr);
  pools.DeSpawnEffect(nullptr, 0.0f, [&] { ++actions; });
  Step(2);
  // One action belonged to a copy destroyed before its turn and the other to a null object, and
  // neither runs. The pool ends with one free copy, because the destroyed one was half of its
  // original two.
  EXPECT_EQ(actions, 0);
  EXPECT_FALSE(strangerHandle) << "not a pooled copy: destroyed";
  EXPECT_EQ(Pool(9).PrefabDeActiveList.size(), 1u);
}

TEST_F(PoolManagerTest, DeSpawnAllEmptiesEveryHandedOutList) {
  pools.AddObjPool(9, kSpark, 2);
  pools.AddObjPool(10, kSpark, 2);
  GameObject& board = GameObject::Create("Board");
  pools.SpawnEffect(9, &board.transform(), true);
  GameObject* dead = pools.SpawnEffect(9, true);
  pools.SpawnEffect(10, &board.transform(), true);
  engine::Object::DestroyImmediate(dead);
  pools.DeSpawnAllEffect();
  EXPECT_TRUE(Pool(9).PrefabActiveList.empty());
  EXPECT_TRUE(Pool(10).PrefabActiveList.empty());
  // Pool 9 made two copies and one was destroyed while out, so a single living copy returns. The
  // dead entry is dropped and not moved to the free list.
  EXPECT_EQ(Pool(9).PrefabDeActiveList.size(), 1u);
  EXPECT_EQ(Pool(10).PrefabDeActiveList.size(), 2u);
  EXPECT_EQ(board.transform().childCount(), 0);
}

TEST_F(PoolManagerTest, PauseAndPlayReachEveryHandedOutCopy) {
  pools.AddObjPool(9, kSpark, 2);
  GameObject* copy = pools.SpawnEffect(9, true);
  auto* effect = copy->GetComponent<objType>();
  ASSERT_TRUE(effect->ps);
  ASSERT_EQ(effect->plist.size(), 2u);
  ASSERT_EQ(effect->ani.size(), 1u);
  loop->PauseGame();
  EXPECT_TRUE(effect->plist[0]->isPaused());
  EXPECT_TRUE(effect->plist[1]->isPaused()) << "the systems below follow";
  EXPECT_FALSE(effect->ani[0]->enabled());
  const int emitted = effect->ps->totalEmitted();
  // Emission is compared over ten frames as well as the paused flag, so a system that reports
  // paused but goes on emitting would be caught.
  Step(10);
  EXPECT_EQ(effect->ps->totalEmitted(), emitted);
  loop->PlayGame();
  EXPECT_TRUE(effect->plist[0]->isPlaying());
  EXPECT_TRUE(effect->plist[1]->isPlaying());
  EXPECT_TRUE(effect->ani[0]->enabled());
  Step(10);
  EXPECT_GT(effect->ps->totalEmitted(), emitted);

  // A free copy is left alone.
  Pool(9).DeSpawn(copy);
  // The copy is back in the pool by now, so pausing the game must pass it by: only handed-out
  // copies follow the pause.
  loop->PauseGame();
  EXPECT_FALSE(effect->ps->isPaused());
}

TEST_F(PoolManagerTest, SpawnWithAParentWhilePausedStartsPaused) {
  pools.AddObjPool(9, kSpark, 2);
  GameObject& board = GameObject::Create("Board");
  loop->PauseGame();
  GameObject* placed = pools.SpawnEffect(9, &board.transform(), true);
  // The two overloads differ while the game is paused: a copy spawned with a parent starts paused,
  // and one spawned without a parent plays at once.
  GameObject* loose = pools.SpawnEffect(9, true);
  EXPECT_TRUE(placed->GetComponent<objType>()->ps->isPaused());
  EXPECT_TRUE(loose->GetComponent<objType>()->ps->isPlaying());
  loop->PlayGame();
  EXPECT_TRUE(placed->GetComponent<objType>()->ps->isPlaying());
}

TEST_F(PoolManagerTest, ShowPutsBackTheAlphasTheCopyWokeWith) {
  pools.AddObjPool(9, kSpark, 1);
  GameObject* copy = pools.SpawnEffect(9, true);
  auto* effect = copy->GetComponent<objType>();
  // Every renderer below each system: the root's system reaches the trail and the glow too.
  ASSERT_EQ(effect->pMaterial.size(), 4u);
  // The root's system lists spark, trail and glow as 0.8, 0.6 and 0.5, and the trail's own system
  // then lists the trail again as 0.6. The same material can therefore appear twice, and the order
  // must match pMaterial. The glow is recorded with its lifted 0.5, not the template's 0.3.
  EXPECT_EQ(effect->pAlpha, (std::vector<float>{0.8f, 0.6f, 0.5f, 0.6f}));
  EXPECT_EQ(effect->spriteAlpha, (std::vector<float>{0.7f}));
  auto* glow = copy->transform().Find("Glow")->gameObject().GetComponent<engine::MeshRenderer>();
  EXPECT_FLOAT_EQ(glow->material().GetColor("_TintColor").a, 0.5f) << "a faint glow is lifted";

  effect->Hide();
  Step(40);  // past both fades
  EXPECT_FLOAT_EQ(effect->list[0]->color().a, 0.0f);
  EXPECT_FLOAT_EQ(effect->pMaterial[0]->GetColor("_TintColor").a, 0.0f);
  EXPECT_FLOAT_EQ(effect->pMaterial[1]->GetColor("_Color").a, 0.0f);
  // The pool has a single copy, so returning it makes the next spawn hand out the same one, now
  // with all its faded alphas at zero. The values must come from those stored when it woke, since
  // its current colours no longer hold them.
  pools.DeSpawnAllEffect();
  ASSERT_EQ(pools.SpawnEffect(9, true), copy);
  EXPECT_FLOAT_EQ(effect->list[0]->color().a, 0.7f);
  EXPECT_FLOAT_EQ(effect->pMaterial[0]->GetColor("_TintColor").a, 0.8f);
  EXPECT_FLOAT_EQ(effect->pMaterial[1]->GetColor("_Color").a, 0.6f);
}

struct MeshAlphaCase {
  const char* property;
  float before;
  float after;
  bool skeleton;
};

class ShowMeshAlpha : public PoolManagerTest, public testing::WithParamInterface<MeshAlphaCase> {};

TEST_P(ShowMeshAlpha, LiftsFaintTintsAndMakesColoursOpaque) {
  const MeshAlphaCase c = GetParam();
  // The case is captured by value because the registered builder stays in the template registry
  // after this test's local variables are gone.
  Prefabs::Register("Effect/Eff/DX/Mesh", [c](engine::Transform& parent) -> GameObject& {
    GameObject& go = GameObject::Create("Mesh", &parent);
    go.AddComponent<engine::MeshRenderer>().AddMaterial("m").DeclareColor(
        c.property, engine::Color(1, 1, 1, c.before));
    if (c.skeleton) go.AddComponent<engine::SkeletonAnimation>();
    return go;
  });
  pools.AddObjPool(9, "Effect/Eff/DX/Mesh", 1);
  GameObject* copy = pools.SpawnEffect(9, true);
  EXPECT_FLOAT_EQ(copy->GetComponent<engine::MeshRenderer>()->material().GetColor(c.property).a, c.after);
  if (c.skeleton) EXPECT_TRUE(copy->GetComponent<engine::SkeletonAnimation>()->valid());
}

INSTANTIATE_TEST_SUITE_P(Cases, ShowMeshAlpha,
                         testing::Values(MeshAlphaCase{"_TintColor", 0.1f, 0.5f, false},
                                         MeshAlphaCase{"_TintColor", 0.4f, 0.5f, false},
                                         MeshAlphaCase{"_TintColor", 0.45f, 0.45f, false},
                                         MeshAlphaCase{"_Color", 0.2f, 1.0f, false},
                                         MeshAlphaCase{"_Color", 0.2f, 1.0f, true}));

}  // namespace
