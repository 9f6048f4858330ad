// The particle effect's end timer.
#include "castle/items/ParitcleSystem.h"

#include <gtest/gtest.h>

#include "castle/items/ItemAnim.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;

// Checks when a particle effect marks itself finished and passes that on to the item given to
// Enter, in frames of a tenth of a second.
constexpr float kDt = 0.1f;

class ParticleEnd : public testing_support::EngineFixture {
 protected:
  ParticleEnd() { game::UserDataManager::Reset(); }
  ~ParticleEnd() override { game::UserDataManager::Reset(); }
};

TEST_F(ParticleEnd, TellsItsItemOnceFiveSecondsAfterItWasCreated) {
  auto& item = GameObject::Create("Item").AddComponent<game::ItemAnim>();
  Step(1, kDt);
  auto& particles = GameObject::Create("particles").AddComponent<game::ParitcleSystem>();
  Step(10, kDt);  // the time counts from the effect's first frame, not from Enter
  particles.Enter(item.transform());
  // 10 + 38 frames are 4.8 seconds, and the three that follow pass the five-second mark at 5.1.
  Step(38, kDt);
  EXPECT_FALSE(item.isAnimFinish);
  Step(3, kDt);
  EXPECT_TRUE(item.isAnimFinish);
  EXPECT_TRUE(particles.isFinish);
  // Clearing the flag by hand exposes a second notice during the next six seconds, longer than a
  // whole further period.
  item.isAnimFinish = false;
  Step(60, kDt);
  EXPECT_FALSE(item.isAnimFinish);
}

TEST_F(ParticleEnd, WithoutAnItemItOnlyMarksItselfFinished) {
  auto& particles = GameObject::Create("particles").AddComponent<game::ParitcleSystem>();
  Step(52, kDt);
  EXPECT_TRUE(particles.isFinish);
}

}  // namespace
