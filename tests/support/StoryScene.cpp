// The castle task model on a fresh record, with the story player stood in for.
#include "support/StoryScene.h"

#include "core/hooks/ChapterEnd.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Resources.h"
#include "engine/loop/Routine.h"
#include "engine/loop/Time.h"
#include "progression/StageManage.h"
#include "progression/TaskManager.h"

namespace testing_support {
namespace {

// Finds the entry by index, not by reference: requests can grow while the delay runs, and a
// growing vector may move its entries. Entries must therefore keep their place until their delay
// is over.
engine::Routine RunDelay(RecordingStoryPlayer* player, std::size_t index, float delay) {
  co_await engine::WaitForSeconds{delay};
  player->requests[index].startedAt = engine::Time::time();
}

}  // namespace

void RecordingStoryPlayer::Awake() {
  const engine::Handle<RecordingStoryPlayer> self(this);
  game::StoryRequests::SetProvider([self]() -> game::StoryRequests* { return self.get(); });
}

void RecordingStoryPlayer::OnDestroy() { game::StoryRequests::SetProvider({}); }

// For a request at time 2 with delay 0.5, askedAt is 2 and startedAt stays -1 until the routine
// resumes, at about 2.5.
void RecordingStoryPlayer::DelayStartPlot(int32_t id, int32_t step, float delay, bool hide) {
  requests.push_back({id, step, delay, hide, engine::Time::time(), -1.0f});
  StartCoroutine(RunDelay(this, requests.size() - 1, delay));
}

std::filesystem::path StoryFixtures() {
  return std::filesystem::path(GM_SOURCE_DIR) / "tests/fixtures/story";
}

StoryScene::StoryScene(Content content) {
  // Cleared before the player is created below, because its Awake registers it as the provider;
  // clearing later would leave the task model without one.
  game::StoryRequests::SetProvider({});
  game::ChapterEnd::SetProvider({});
  engine::Resources::SetRoot(content == Content::Fixtures ? StoryFixtures()
                                                        : std::filesystem::path(GM_SOURCE_DIR) / "resources");
  game::UserDataManager::Reset();
  game::UserDataManager::Instance().SetUserData(game::UserData{});
  game::UserDataManager::Instance().InitDesEncrypt({});
  story = &engine::GameObject::Create("PlotManager").AddComponent<RecordingStoryPlayer>();
}

// The body runs before dataDir is destroyed, so the record manager is reset while its member still
// exists.
StoryScene::~StoryScene() {
  game::StoryRequests::SetProvider({});
  game::ChapterEnd::SetProvider({});
  game::UserDataManager::Reset();
  engine::Resources::SetRoot({});
}

game::UserData& StoryScene::record() { return game::UserDataManager::Instance().userData(); }

// Change record() before this call; stages and tasks are null until it runs.
void StoryScene::StartCastle() {
  engine::GameObject& castle = engine::GameObject::Create("CastleScene");
  stages = &castle.AddComponent<game::StageManage>();
  tasks = &castle.AddComponent<game::TaskManager>();
  Step();
}

}  // namespace testing_support
