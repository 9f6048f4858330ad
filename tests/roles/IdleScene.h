// Test fixture for the idle routines: the castle characters' scene with every idle manager, on
// virtual time with the engine's fixed seed; a test gives its own script as text.
#pragma once

#include <string>

#include "RoleScene.h"
#include "core/config/TestConfig.h"
#include "roles/IdleConfigManager.h"
#include "roles/IdleDialogManager.h"
#include "roles/IdleManager.h"
#include "roles/IdleMusicManager.h"
#include "roles/IdleRoleAniManager.h"

namespace testing_support {

class IdleScene : public RoleScene {
 protected:
  enum class Cycles { Off, On };

  ~IdleScene() override { game::TestConfig::idleDirectorMode = false; }

  // The castle after task 1 of stage 1 (the heroine, John and the cat), with the given script
  // read in place of the fixture's once the scene's first frame has run. With the cycles off
  // the characters never ask by themselves, so a test draws when it wants.
  void StartIdle(const std::string& script, Cycles cycles = Cycles::Off) {
    game::TestConfig::idleDirectorMode = cycles == Cycles::Off;
    StartCastle(1);
    // The characters the role manager made in that frame start in this one.
    Step();
    config = game::IdleConfigManager::Instance();
    idle = game::IdleManager::Instance();
    config->LoadIdleActionConfigText(script, "test script");
  }

  // A script of idle actions: each `body` is the inside of one idle action element.
  static std::string Script(std::initializer_list<std::string> actions) {
    std::string text = "<IdleActionConfig>";
    for (const std::string& action : actions) text += action;
    return text + "</IdleActionConfig>";
  }
  static std::string Action(const std::string& owner, const std::string& steps, const std::string& from = "1-0",
                            const std::string& to = "2-9") {
    return "<A StartTask=\"" + from + "\" EndTask=\"" + to + "\" RoleType=\"" + owner + "\">" + steps + "</A>";
  }
  static std::string StepOf(const std::string& sections) { return "<S Time=\"-1\">" + sections + "</S>"; }

  static constexpr int kJohn = static_cast<int>(game::RoleType::John);

  game::IdleConfigManager* config = nullptr;
  game::IdleManager* idle = nullptr;
};

}  // namespace testing_support
