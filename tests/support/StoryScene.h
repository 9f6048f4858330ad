// Test helper: a castle scene's task model on virtual time: a fresh player record in a temp data
// folder, resources from tests/fixtures/story (or the shipped ones), and a story player stand-in
// that records every start request and "starts" each story once its delay has run out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/hooks/StoryRequests.h"
#include "core/record/UserData.h"
#include "engine/objects/Component.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

namespace game {
class StageManage;
class TaskManager;
}  // namespace game

namespace testing_support {

struct StoryStartRequest {
  int32_t taskID = 0;
  int32_t taskStep = 0;
  float delayTime = 0.0f;
  bool isHideBtn = false;
  float askedAt = 0.0f;    // game time of the request
  float startedAt = -1.0f; // game time the delay ran out; -1 while waiting
};

// Registered as the story player the task model asks; runs each request's delay as a routine.
class RecordingStoryPlayer : public engine::Component, public game::StoryRequests {
 public:
  void Awake() override;
  void OnDestroy() override;
  void DelayStartPlot(int32_t taskID, int32_t taskStep, float delayTime, bool isHideBtn) override;
  void FinishOneCondition(int32_t) override {}
  std::vector<StoryStartRequest> requests;
};

class StoryScene : public EngineFixture {
 public:
  enum class Content { Fixtures, Shipped };

 protected:
  explicit StoryScene(Content content = Content::Fixtures);
  ~StoryScene() override;

  // The record's task fields before the scene starts.
  game::UserData& record();
  // The castle object with the stage manager and the task model, then one frame (their starts).
  void StartCastle();

  ScopedDataDir dataDir;
  RecordingStoryPlayer* story = nullptr;
  game::StageManage* stages = nullptr;
  game::TaskManager* tasks = nullptr;
};

std::filesystem::path StoryFixtures();

}  // namespace testing_support
