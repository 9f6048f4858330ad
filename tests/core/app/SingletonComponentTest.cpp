// Components of one instance: which copy is the instance under each policy, and what becomes of
// the others.
#include "core/app/SingletonComponent.h"

#include <gtest/gtest.h>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Scene.h"
#include "engine/objects/SceneManager.h"
#include "support/EngineFixture.h"

namespace {

using game::InstancePolicy;
using game::SingletonComponent;

// Puts a small probe component through three instance policies and checks which copy holds the
// reference. The probe claims the reference on waking, records whether it got it, and gives it up
// when destroyed. The tests create copies on separate objects, destroy some of them or load
// another scene, then ask again for the current instance. The reference is static for each policy,
// so it is shared by the tests that use that policy.
template <InstancePolicy Policy>
class Probe : public engine::Component, public SingletonComponent<Probe<Policy>, Policy> {
  using Base = SingletonComponent<Probe<Policy>, Policy>;

 public:
  static Probe* Instance() { return Base::Current(); }
  static Probe& Make(const char* objectName) { return Base::CurrentOrCreate(objectName); }
  bool wokeAsInstance = false;

 protected:
  void Awake() override { wokeAsInstance = this->ClaimInstance(); }
  void OnDestroy() override { this->ReleaseInstance(); }
};

using LastWins = Probe<InstancePolicy::LastWins>;
using KeepFirst = Probe<InstancePolicy::KeepFirst>;
using FirstWins = Probe<InstancePolicy::FirstWins>;

class SingletonComponentTest : public testing_support::EngineFixture {
 protected:
  // An empty scene, so a load takes objects away without bringing in a new copy.
  SingletonComponentTest() { engine::SceneManager::RegisterScene("Another", [](engine::Scene&) {}); }
};

TEST_F(SingletonComponentTest, TheNewestCopyIsTheInstanceUnderLastWins) {
  auto& first = engine::GameObject::Create("first").AddComponent<LastWins>();
  EXPECT_EQ(LastWins::Instance(), &first);
  auto& second = engine::GameObject::Create("second").AddComponent<LastWins>();
  EXPECT_EQ(LastWins::Instance(), &second);
  EXPECT_TRUE(first.wokeAsInstance);
  EXPECT_TRUE(second.wokeAsInstance);
  // The first copy is still alive but gave up its place when the second woke. Releasing therefore
  // leaves the reference empty and does not search for survivors.
  engine::Object::DestroyImmediate(&second.gameObject());
  EXPECT_EQ(LastWins::Instance(), nullptr) << "the older copy does not come back";
}

TEST_F(SingletonComponentTest, UnderKeepFirstALaterCopyDestroysItsObjectAndTheFirstOutlivesSceneLoads) {
  auto& first = engine::GameObject::Create("first").AddComponent<KeepFirst>();
  engine::GameObject& later = engine::GameObject::Create("later");
  // A handle can be asked whether its object still exists, where a plain pointer would dangle once
  // the duplicate is destroyed.
  const engine::Handle<engine::GameObject> laterObject(&later);
  auto& second = later.AddComponent<KeepFirst>();
  // Read before the frame is stepped, because the duplicate component goes away with its object at
  // the end of that frame.
  EXPECT_FALSE(second.wokeAsInstance);
  EXPECT_EQ(KeepFirst::Instance(), &first);
  Step();
  EXPECT_FALSE(laterObject) << "the duplicate's object is gone at the end of the frame";
  engine::SceneManager::LoadScene("Another");
  Step();
  EXPECT_EQ(KeepFirst::Instance(), &first) << "kept across the scene load";
}

TEST_F(SingletonComponentTest, UnderFirstWinsALaterCopyLivesOnWithoutBeingTheInstance) {
  auto& first = engine::GameObject::Create("first").AddComponent<FirstWins>();
  engine::GameObject& later = engine::GameObject::Create("later");
  const engine::Handle<engine::GameObject> laterObject(&later);
  auto& second = later.AddComponent<FirstWins>();
  Step();
  EXPECT_FALSE(second.wokeAsInstance);
  EXPECT_TRUE(laterObject);
  EXPECT_EQ(FirstWins::Instance(), &first);
  // Destroying this copy also calls ReleaseInstance, which must compare the caller with the holder
  // before it clears anything.
  engine::Object::DestroyImmediate(&second.gameObject());
  EXPECT_EQ(FirstWins::Instance(), &first) << "a copy that is not the instance lets go of nothing";
}

TEST_F(SingletonComponentTest, CurrentOrCreateMakesOneCarrierOnce) {
  EXPECT_EQ(LastWins::Instance(), nullptr);
  LastWins& made = LastWins::Make("[Probe]");
  EXPECT_EQ(made.gameObject().name(), "[Probe]");
  // The second call has to return the existing component and not make another object of the same
  // name.
  EXPECT_EQ(&LastWins::Make("[Probe]"), &made);
  engine::SceneManager::LoadScene("Another");
  Step();
  EXPECT_EQ(LastWins::Instance(), &made) << "the carrier outlives scene loads";
}

}  // namespace
