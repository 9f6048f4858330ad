// ParticleSystem: play states, emission counts on the clock, lifetime and the systems below.
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using engine::ParticleChildren;
using engine::ParticleStopBehavior;
using engine::ParticleSystem;

// Steps particle systems through fixed 0.1 s frames and checks their play state against the number
// of particles emitted and still alive. A system added to an active object starts playing at once,
// so most tests simply make one and step. Emission depends on the system's own clock, which
// pausing holds and simulation speed scales, and so expected counts are rate times simulated
// seconds.
class ParticleSystemTest : public testing_support::EngineFixture {
 protected:
  static constexpr float kDt = 0.1f;
  static ParticleSystem& Make(const char* name, engine::Transform* parent = nullptr) {
    return engine::GameObject::Create(name, parent).AddComponent<ParticleSystem>();
  }
};

TEST_F(ParticleSystemTest, PlaysOnAwakeAndEmitsAtItsRate) {
  ParticleSystem& ps = Make("fx");
  EXPECT_TRUE(ps.isPlaying());
  Step(10, kDt);  // 1 s at 10 a second
  EXPECT_EQ(ps.totalEmitted(), 10);
  EXPECT_EQ(ps.particleCount(), 10);
  EXPECT_NEAR(ps.time(), 1.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, OneShotEndsAfterDurationAndLifetime) {
  auto& go = engine::GameObject::Create("burst");
  // Kept inactive while the settings are made, since the system would otherwise start playing with
  // its defaults as soon as it is added.
  go.SetActive(false);
  ParticleSystem& ps = go.AddComponent<ParticleSystem>();
  ps.main().loop = false;
  ps.main().duration = 0.5f;
  ps.main().startLifetime = 1.0f;
  ps.emission().rateOverTime = 20;
  go.SetActive(true);
  // 0.6 s passes the 0.5 s duration, so emission ends at 20 * 0.5 = 10. The system still counts as
  // playing while its particles live.
  Step(6, kDt);
  EXPECT_EQ(ps.totalEmitted(), 10);  // only within the duration
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_TRUE(ps.IsAlive());
  // Now at 1.6 s: even a particle born at 0.5 s has ended its one-second life.
  Step(10, kDt);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isStopped());
  EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleSystemTest, PauseFreezesAndPlayResumes) {
  ParticleSystem& ps = Make("fx");
  Step(5, kDt);
  ps.Pause();
  // These frames must add neither particles nor time.
  Step(5, kDt);
  EXPECT_TRUE(ps.isPaused());
  EXPECT_EQ(ps.totalEmitted(), 5);
  EXPECT_NEAR(ps.time(), 0.5f, 1e-4f);
  ps.Play();
  EXPECT_EQ(ps.playCount(), 1);  // resumed, not restarted
  Step(5, kDt);
  EXPECT_EQ(ps.totalEmitted(), 10);
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOrClearsThem) {
  ParticleSystem& ps = Make("fx");
  ps.main().startLifetime = 1.0f;
  Step(5, kDt);
  ps.Stop();
  EXPECT_TRUE(ps.isStopped());
  EXPECT_EQ(ps.particleCount(), 5);
  // The clock reaches 1.2 s, so particles born in the first 0.2 s or so are gone while those from
  // near 0.5 s remain.
  Step(7, kDt);  // the first ones outlive their second, the last ones not yet
  EXPECT_EQ(ps.totalEmitted(), 5);
  EXPECT_LT(ps.particleCount(), 5);
  EXPECT_GT(ps.particleCount(), 0);
  ps.Play();
  // Play after Stop is a fresh start and is counted, unlike Play after Pause.
  EXPECT_EQ(ps.playCount(), 2);
  Step(2, kDt);
  ps.Stop(ParticleChildren::Include, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, CallsReachTheSystemsBelowUnlessExcluded) {
  ParticleSystem& root = Make("root");
  ParticleSystem& child = Make("child", &root.transform());
  root.Pause();
  EXPECT_TRUE(child.isPaused());
  // The child was paused through the root, and excluding it here leaves it paused.
  root.Play(ParticleChildren::Exclude);
  EXPECT_TRUE(root.isPlaying());
  EXPECT_TRUE(child.isPaused());
}

TEST_F(ParticleSystemTest, SimulationSpeedAndDeactivation) {
  ParticleSystem& ps = Make("fx");
  ps.main().simulationSpeed = 4;
  // 5 * 0.1 s * 4 = 2 s, at 10 a second.
  Step(5, kDt);  // 2 simulated seconds
  EXPECT_EQ(ps.totalEmitted(), 20);
  // Deactivating stops the system and clears its particles; reactivating starts it from time 0
  // rather than resuming.
  ps.gameObject().SetActive(false);
  EXPECT_TRUE(ps.isStopped());
  EXPECT_EQ(ps.particleCount(), 0);
  ps.gameObject().SetActive(true);  // plays on awake again
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_EQ(ps.time(), 0.0f);
}

}  // namespace
