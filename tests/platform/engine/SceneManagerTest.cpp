// Scene loading: held activation, kept objects, the loaded event, synchronous loads, bad names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Transform.h"
#include "platform/engine/HookRecorder.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Handle;
using engine::Object;
using engine::SceneManager;
using engine_test::HookRecorder;
using engine_test::Journal;

// Checks when a scene load takes effect and in what order old objects go and new ones wake. The
// fixture registers two scenes whose builders create one root object with a HookRecorder, so
// lifecycle calls land in the shared journal, which tests compare along with the active scene's
// name. Asynchronous loads advance with Step, while LoadScene acts at once between frames and at
// the end of the frame when called inside one. The builders capture the fixture and must not run
// after the test is over.
class Scenes : public testing_support::EngineFixture {
 protected:
  Journal journal;

  Scenes() {
    SceneManager::RegisterScene("Castle", [this](engine::Scene&) {
      GameObject::Create("CastleRoot").AddComponent<HookRecorder>(journal, "castle");
    });
    SceneManager::RegisterScene("Game", [this](engine::Scene&) {
      GameObject::Create("GameRoot").AddComponent<HookRecorder>(journal, "game");
    });
  }
};

TEST_F(Scenes, HeldActivationStopsAtNinetyPercentUntilAllowed) {
  auto& boot = GameObject::Create("Boot");
  boot.AddComponent<HookRecorder>(journal, "boot");
  // Boot is kept across the load and Plain is not, so the pair shows just what activation
  // destroys.
  Object::DontDestroyOnLoad(&boot);
  auto& plain = GameObject::Create("Plain");
  plain.AddComponent<HookRecorder>(journal, "plain");
  Handle<GameObject> plainHandle(plain);
  // Creating the two objects may already have written to the journal; from here on it holds what
  // the load causes.
  journal.clear();

  auto op = SceneManager::LoadSceneAsync("_Scenes/Castle");
  ASSERT_NE(op, nullptr);
  op->SetAllowSceneActivation(false);
  int callbacks = 0;
  op->OnCompleted([&](engine::AsyncOperation& o) {
    ++callbacks;
    EXPECT_TRUE(o.isDone());
  });
  std::vector<float> progress;
  for (int i = 0; i < 6; ++i) {
    Step();
    progress.push_back(op->progress());
  }
  // Loading adds 0.3 a frame and reaches 0.9 in the third. The held load then stays there for the
  // other three frames.
  EXPECT_NEAR(progress[0], 0.3f, 1e-6f);
  EXPECT_NEAR(progress[1], 0.6f, 1e-6f);
  for (int i = 2; i < 6; ++i) EXPECT_NEAR(progress[i], 0.9f, 1e-6f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
  EXPECT_TRUE(plainHandle) << "the old scene lives on while activation is held";

  op->SetAllowSceneActivation(true);
  // The loading itself was finished long ago, so a single frame is enough to activate.
  Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Castle");
  EXPECT_FALSE(plainHandle);
  EXPECT_TRUE(boot.alive());
  EXPECT_EQ(GameObject::Find("Boot"), &boot);
  EXPECT_NE(GameObject::Find("CastleRoot"), nullptr);
  // Boot has a recorder as well, so the lack of a line from it shows that it was not destroyed.
  EXPECT_EQ(HookRecorder::Only(journal, "OnDestroy"), (Journal{"plain:OnDestroy"}));
  // The old scene goes before the new one wakes.
  const auto destroyed = std::find(journal.begin(), journal.end(), "plain:OnDestroy");
  const auto woke = std::find(journal.begin(), journal.end(), "castle:Awake");
  EXPECT_LT(destroyed, woke);

  int late = 0;
  op->OnCompleted([&](engine::AsyncOperation&) { ++late; });
  EXPECT_EQ(late, 1) << "a callback added after completion runs at once";
}

TEST_F(Scenes, AllowedLoadActivatesInItsThirdFrame) {
  auto op = SceneManager::LoadSceneAsync("Castle");
  Step(SceneManager::kLoadFrames - 1);
  EXPECT_FALSE(op->isDone());
  Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Castle");
}

TEST_F(Scenes, LoadsRunOneAfterAnother) {
  auto first = SceneManager::LoadSceneAsync("Castle");
  first->SetAllowSceneActivation(false);
  auto second = SceneManager::LoadSceneAsync("Game");
  // Ten frames would be plenty for a load on its own, so progress of 0 shows that the second has
  // not begun.
  Step(10);
  EXPECT_FLOAT_EQ(second->progress(), 0.0f) << "waits behind the held load";
  first->SetAllowSceneActivation(true);
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Castle");
  // The second load counts its frames from here, after the first has activated, and needs no more
  // than the usual number.
  Step(SceneManager::kLoadFrames);
  EXPECT_TRUE(second->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
}

TEST_F(Scenes, SynchronousLoadInsideAFrameWaitsForItsEnd) {
  struct Loader : engine::Component {
    Journal* journal = nullptr;
    void Update() override {
      // The call returns with the old scene still active, as the entry on the next line records.
      // Update code after it therefore still works on the old objects.
      SceneManager::LoadScene("Game");
      journal->push_back("asked in " + SceneManager::GetActiveScene().name());
    }
    void LateUpdate() override { journal->push_back("late"); }
  };
  auto& loader = GameObject::Create("Loader").AddComponent<Loader>();
  loader.journal = &journal;
  Step();
  // The old scene gets its late update before the switch. The new object has woken but has had no
  // Start or Update; those belong to the next frame.
  EXPECT_EQ(journal, (Journal{"asked in Untitled", "late", "game:Awake", "game:OnEnable"}));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
}

TEST_F(Scenes, SynchronousLoadBetweenFramesIsImmediate) {
  std::vector<std::string> loaded;
  const int token = SceneManager::AddSceneLoadedListener([&](engine::Scene& s) {
    loaded.push_back(s.name());
    // The lookup relies on the naming used in the fixture: the root object is called after its
    // scene, with "Root" added.
    EXPECT_NE(GameObject::Find(s.name() + "Root"), nullptr) << "built before the event";
  });
  SceneManager::LoadScene("Game");
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
  EXPECT_EQ(journal, (Journal{"game:Awake", "game:OnEnable"}));
  Step();
  EXPECT_EQ(journal, (Journal{"game:Awake", "game:OnEnable", "game:Start", "game:Update",
                              "game:LateUpdate"}));
  SceneManager::RemoveSceneLoadedListener(token);
  SceneManager::LoadScene("Castle");
  // Castle was loaded after the listener was removed, so the list still holds Game alone.
  EXPECT_EQ(loaded, (std::vector<std::string>{"Game"}));
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1);
  EXPECT_FALSE(SceneManager::GetActiveScene().GetRootGameObjects().empty());
}

TEST_F(Scenes, TheReplacedSceneIsReportedGoneBeforeTheNewOneIsReportedLoaded) {
  // Loaded before the listeners are added, so the switch from the first scene is not among the
  // recorded events.
  SceneManager::LoadScene("Castle");
  std::vector<std::string> told;
  const int unloaded = SceneManager::AddSceneUnloadedListener([&](const std::string& name) {
    // The object is looked up while the event is running. If the old root were still there, the
    // suffix would make the comparison below fail.
    told.push_back("unloaded " + name + (GameObject::Find("CastleRoot") ? " (objects still there)" : ""));
  });
  const int loaded = SceneManager::AddSceneLoadedListener([&](engine::Scene& s) { told.push_back("loaded " + s.name()); });
  SceneManager::LoadScene("Game");
  EXPECT_EQ(told, (std::vector<std::string>{"unloaded Castle", "loaded Game"}));
  SceneManager::RemoveSceneUnloadedListener(unloaded);
  SceneManager::RemoveSceneLoadedListener(loaded);
  told.clear();
  SceneManager::LoadScene("Castle");
  EXPECT_TRUE(told.empty());
}

TEST_F(Scenes, UnknownNamesAreLoggedAndIgnored) {
  // The asynchronous form gives null for an unknown name, so its result must be checked before
  // use; the synchronous form has just the log line.
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  SceneManager::LoadScene("_Scenes/Nowhere");
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
  EXPECT_EQ(log.CountContaining("couldn't be loaded"), 2u);
  // Folder and .unity ending are ignored in a lookup, but the name between them must match in
  // full: "Cast" does not find Castle.
  EXPECT_TRUE(SceneManager::HasScene("_Scenes/Castle.unity"));
  EXPECT_FALSE(SceneManager::HasScene("Cast"));
}

TEST_F(Scenes, FailingBuilderIsLoggedAndTheSceneStillLoads) {
  SceneManager::RegisterScene("Broken", [](engine::Scene&) {
    GameObject::Create("Half");
    // Half already exists at this point. What a builder made before it failed is kept, and the
    // scene becomes active with just that.
    throw std::runtime_error("builder broke");
  });
  SceneManager::LoadScene("Broken");
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Broken");
  EXPECT_NE(GameObject::Find("Half"), nullptr);
  EXPECT_TRUE(log.Contains("builder broke"));
}

}  // namespace
