// Test fixture: the game scene as the scene loader builds it, on a level written in the test
// as the hot-fix copy of the player's level, with the dialogs of start-up, the shipped
// resources, the sound on and every bus message recorded with its frame.
#pragma once

#include <any>
#include <string>
#include <vector>

#include "board/LevelData.h"
#include "core/events/BusMessage.h"
#include "core/events/MessageDispatcherType.h"
#include "engine/objects/Component.h"
#include "support/DialogScene.h"
#include "support/ScopedDataDir.h"

namespace game {
class GameLogic;
class GameSceneUIManager;
class TargetNoticeDlg;
}  // namespace game

namespace testing_support {

// The messages of the level's opening, each with the frame it was sent in.
class FrameBus : public engine::Component {
 public:
  struct Message {
    game::MessageDispatcherType type;
    game::BusMessage arg;
    int64_t frame = 0;
  };
  static FrameBus& Create();
  std::vector<Message> messages;
  // Frames of the messages of one type (with a boolean argument equal to `value`, when given).
  std::vector<int64_t> FramesOf(game::MessageDispatcherType type) const;
  std::vector<int64_t> FramesOf(game::MessageDispatcherType type, bool value) const;
  void OnMessage(game::MessageDispatcherType type, const game::BusMessage& arg);

 protected:
  void OnDestroy() override;
};

class GameSceneFixture : public DialogScene {
 protected:
  // The frame time of these tests adds up exactly in binary.
  static constexpr float kDt = 1.0f / 64.0f;

  GameSceneFixture();
  ~GameSceneFixture() override;

  // Writes the level as the hot-fix copy of level n and makes n the player's next level.
  void UseLevel(const game::LevelData& level, int n = 1);
  void UseLevelText(const std::string& text, int n);
  // Builds the game scene; its components start in the next frame.
  void OpenGameScene();
  // Steps until the target notice has grown and waits for a tap; false when it never did.
  bool StepUntilNoticeWaits(int maxFrames = 2000);
  // A press of the primary pointer in the next frame, and its release in the one after.
  static void Tap();

  game::GameLogic& logic() const;
  game::GameSceneUIManager& display() const;
  game::TargetNoticeDlg& notice() const;

  ScopedDataDir dataDir;
  FrameBus* bus = nullptr;
};

}  // namespace testing_support
