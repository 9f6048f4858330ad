// Test fixture for the boot sequence: the game's start scene in a fresh data folder, with empty
// castle and game scenes to switch to, on virtual time.
#pragma once

#include <string>
#include <string_view>

#include "analytics/Event.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

namespace game {
class InitGame;
class MainSceneUIManager;
}  // namespace game

namespace testing_support {

class BootSceneFixture : public EngineFixture {
 protected:
  BootSceneFixture();
  ~BootSceneFixture() override;

  // Loads the start scene (its objects wake at once).
  static void Boot();
  // As a second start of the app: a fresh engine and record manager over the same data folder.
  static void Restart();
  // Steps until the start menu is shown; false when it never was.
  static bool StepUntilMenu(int maxFrames = 3000);

  static game::InitGame& boot();
  static game::MainSceneUIManager& menu();
  static bool MenuShown();
  static int EventCount(std::string_view name);
  static std::string ActiveScene();

  ScopedDataDir dataDir;
};

}  // namespace testing_support
