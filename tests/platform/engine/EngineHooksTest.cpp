// EngineHooks: each stage runs at its place in the frame; reset hooks run on engine reset.
#include "engine/objects/EngineHooks.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/objects/Runtime.h"
#include "support/EngineFixture.h"

namespace {

// Registers plain functions as frame and reset hooks and lets them share one file-wide journal
// with a component, so the order of entries is the order of execution. The fixture registers the
// hooks, clears the journal and switches recording on; a test then steps a frame or resets the
// engine and compares the whole journal.
std::vector<std::string> journal;
bool recording = false;  // the hooks stay for the whole run; only these tests record

void Note(const char* what) {
  if (recording) journal.push_back(what);
}

class Journaling : public engine::Component {
 protected:
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
};

void OnInput() { Note("Input"); }
void OnInputEvents() { Note("InputEvents"); }
void OnSimulation() { Note("Simulation"); }
void OnReset() { Note("Reset"); }

class EngineHooksTest : public testing_support::EngineFixture {
 protected:
  EngineHooksTest() {
    // The stages are added in reverse of their frame order, so a correct journal can only come
    // from the stage, not from the order of registration.
    engine::EngineHooks::Add(engine::FrameStage::Simulation, &OnSimulation);
    engine::EngineHooks::Add(engine::FrameStage::InputEvents, &OnInputEvents);
    engine::EngineHooks::Add(engine::FrameStage::Input, &OnInput);
    engine::EngineHooks::Add(engine::FrameStage::Input, &OnInput);  // kept once
    engine::EngineHooks::AddReset(&OnReset);
    journal.clear();
    recording = true;
  }
  ~EngineHooksTest() override { recording = false; }
};

TEST_F(EngineHooksTest, StagesRunAtTheirPlaceInTheFrame) {
  engine::GameObject::Create("j").AddComponent<Journaling>();
  Step();
  // Input was added twice yet appears once, and Start falls between the Input and InputEvents
  // stages.
  EXPECT_EQ(journal, (std::vector<std::string>{"Input", "Start", "InputEvents", "Update",
                                               "Simulation", "LateUpdate"}));
}

TEST_F(EngineHooksTest, ResetHooksRunOnEngineReset) {
  engine::Runtime::Reset();
  EXPECT_EQ(journal, (std::vector<std::string>{"Reset"}));
}

}  // namespace
