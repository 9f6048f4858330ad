// NavMeshAgent: straight-line walking at speed on virtual time, stopping, and turning.
#include "engine/physics/NavMeshAgent.h"

#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using engine::NavMeshAgent;
using engine::Vector3;

// Walks one agent across an empty scene in fixed steps of 0.1 s and checks where it stands, which
// way it faces and whether it still has a path. The agent is made at the origin with a speed of 2,
// so a step covers 0.2 units and the expected positions follow from the step count.
class NavMeshAgentTest : public testing_support::EngineFixture {
 protected:
  static constexpr float kDt = 0.1f;
  NavMeshAgentTest() : agent(engine::GameObject::Create("John").AddComponent<NavMeshAgent>()) {
    agent.SetSpeed(2.0f);
  }
  NavMeshAgent& agent;
};

TEST_F(NavMeshAgentTest, ReachesItsDestinationAtSpeedTimesTime) {
  ASSERT_TRUE(agent.SetDestination({3, 0, 4}));  // 5 units: 2.5 s at 2 a second
  EXPECT_TRUE(agent.hasPath());
  EXPECT_EQ(agent.steeringTarget(), Vector3(3, 0, 4));
  // One second covers 2 of the 5 units, leaving 3; x is 2 * 3/5 = 1.2.
  Step(10, kDt);
  EXPECT_NEAR(agent.remainingDistance(), 3.0f, 1e-3f);
  EXPECT_NEAR(agent.velocity().magnitude(), 2.0f, 1e-3f);
  EXPECT_NEAR(agent.transform().position().x, 1.2f, 1e-3f);
  Step(15, kDt);
  EXPECT_EQ(agent.transform().position(), Vector3(3, 0, 4));
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.remainingDistance(), 0.0f);
  // Velocity is read a step after arrival, because the arriving step itself still moved.
  Step(1, kDt);
  EXPECT_EQ(agent.velocity(), Vector3::zero());
}

TEST_F(NavMeshAgentTest, StopsShortByTheStoppingDistance) {
  agent.SetStoppingDistance(0.5f);
  agent.SetDestination({0, 0, 2});
  // Time enough for 4 units, so it is the stopping distance that holds the agent at 2 - 0.5 = 1.5.
  // The remaining distance is still measured to the destination itself.
  Step(20, kDt);
  EXPECT_NEAR(agent.transform().position().z, 1.5f, 1e-4f);
  EXPECT_NEAR(agent.remainingDistance(), 0.5f, 1e-4f);
}

TEST_F(NavMeshAgentTest, IsStoppedHoldsAndTurnsTowardsTheWay) {
  agent.SetAngularSpeed(90);
  agent.SetDestination({10, 0, 0});  // due +x: yaw 90
  // Stopping keeps the destination, so the walk resumes below without setting it again.
  agent.SetIsStopped(true);
  Step(5, kDt);
  EXPECT_EQ(agent.transform().position(), Vector3::zero());
  agent.SetIsStopped(false);
  Step(5, kDt);  // 0.5 s at 90 degrees a second
  EXPECT_NEAR(agent.transform().eulerAngles().y, 45.0f, 1e-2f);
  // One second would allow 90 degrees, but only 45 are left and the turn must not overshoot.
  Step(10, kDt);
  EXPECT_NEAR(agent.transform().eulerAngles().y, 90.0f, 1e-2f);
}

TEST_F(NavMeshAgentTest, OffTheMeshWhenDisabled) {
  agent.SetEnabled(false);
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({1, 0, 0}));
  EXPECT_TRUE(log.Contains("placed on a NavMesh"));
  agent.SetEnabled(true);
  ASSERT_TRUE(agent.SetDestination({1, 0, 0}));
  // Warping drops the path and makes the new place the destination, so the steps below do not pull
  // the agent back towards {1, 0, 0}.
  ASSERT_TRUE(agent.Warp({5, 0, 5}));
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.destination(), Vector3(5, 0, 5));
  Step(3, kDt);
  EXPECT_EQ(agent.transform().position(), Vector3(5, 0, 5));
}

}  // namespace
