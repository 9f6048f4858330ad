// EngineHooks: each stage runs at its place in the frame; reset hooks run on engine reset.
#include "engine/EngineHooks.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "support/EngineFixture.h"

namespace {

std::vector<std::string> journal;

class Journaling : public engine::Component {
 protected:
  void Start() override { journal.push_back("Start"); }
  void Update() override { journal.push_back("Update"); }
  void LateUpdate() override { journal.push_back("LateUpdate"); }
};

void OnInput() { journal.push_back("Input"); }
void OnInputEvents() { journal.push_back("InputEvents"); }
void OnSimulation() { journal.push_back("Simulation"); }
void OnReset() { journal.push_back("Reset"); }

class EngineHooksTest : public testing_support::EngineFixture {
 protected:
  EngineHooksTest() {
    engine::EngineHooks::Add(engine::FrameStage::Simulation, &OnSimulation);
    engine::EngineHooks::Add(engine::FrameStage::InputEvents, &OnInputEvents);
    engine::EngineHooks::Add(engine::FrameStage::Input, &OnInput);
    engine::EngineHooks::Add(engine::FrameStage::Input, &OnInput);  // kept once
    engine::EngineHooks::AddReset(&OnReset);
    journal.clear();
  }
};

TEST_F(EngineHooksTest, StagesRunAtTheirPlaceInTheFrame) {
  engine::GameObject::Create("j").AddComponent<Journaling>();
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"Input", "Start", "InputEvents", "Update",
                                               "Simulation", "LateUpdate"}));
}

TEST_F(EngineHooksTest, ResetHooksRunOnEngineReset) {
  engine::Runtime::Reset();
  EXPECT_EQ(journal, (std::vector<std::string>{"Reset"}));
}

}  // namespace
