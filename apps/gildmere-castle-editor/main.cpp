// The castle's authoring tools on their own: the game boots into the castle with the
// development keys on and the authoring switches set (no first-start story, no idle routine of
// its own for any character). With a display the castle opens in a window and D opens the
// chapter tool; given operation flags they run in order without a window and the tool ends.
#include <atomic>
#include <csignal>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "board/PlaceholderLooks.h"
#include "castle/interface/CastleSceneLayout.h"
#include "castle/interface/CastleSceneManager.h"
#include "core/config/TestConfig.h"
#include "engine/loop/MainLoop.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/SceneManager.h"
#include "engine/render/Screen.h"
#include "engine/system/Application.h"
#include "engine/system/CommandLine.h"
#include "engine/system/ProgramStart.h"
#include "levelui/GameSceneLayout.h"
#include "online/core/NakamaConfig.h"
#include "sdl/FrontEnd.h"
#include "startup/InitGame/InitGame.h"
#include "engine/ui/Button.h"
#include "startup/StartSceneLayout.h"
#include "story/CastleStoryLayout.h"
#include "tools/chapter/CDTaskManager.h"
#include "tools/chapter/ChapterToolLayout.h"
#include "tools/chapter/ChapterToolScript.h"
#include "tools/chapter/ToolControls.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;
// Game frames the boot may take to reach the castle.
constexpr int kBootFrameLimit = 60 * 120;

std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void OnStopSignal(int) { stopRequested.store(true); }

struct Flags {
  bool headless = false;
  std::optional<int64_t> frames;
  std::optional<std::string> screenshot;
};

engine::CommandLine MakeCommandLine(Flags& f, game::ChapterToolScript& script) {
  engine::CommandLine cl("gildmere-castle-editor",
                         "The castle's chapter authoring tool. Without operation flags it opens the castle "
                         "in a window (D: the tool, H: its panels); with them it runs them in the order "
                         "given, without a window, and ends.");
  cl.AddSwitch("headless", "never open a window", &f.headless);
  cl.AddInteger("frames", "N", "stop the window after N frames", &f.frames, 0, INT64_MAX);
  cl.AddText("screenshot", "FILE.png", "write the screen, as the steps left it, to FILE.png", &f.screenshot);
  cl.AddListed("data-dir", "DIR", "folder of the saved data (default: a fresh folder, removed at the end)");
  cl.AddListed("resources", "DIR", "folder of the game's content (chapters load from and save to its Config/Plot/)");
  cl.AddListed("settings", "FILE", "settings file (JSON object)");
  cl.AddListed("set", "KEY=VALUE", "one setting, above the file and the environment");
  script.AddFlags(cl);
  return cl;
}

game::ToolControls controls;

// The game's scenes, the castle with the chapter tool in it.
void RegisterScenes() {
  game::StartSceneLayout::RegisterScenes();
  engine::SceneManager::RegisterScene("CastleScene", [](engine::Scene& scene) {
    game::CastleSceneLayout::Build(scene);
    game::CastleStoryLayout::Build();
    game::ChapterToolLayout::Build(controls);
  });
  engine::SceneManager::RegisterScene("GameScene", &game::GameSceneLayout::Build);
}

// Boots the game and walks it into the castle as a player's Play press does.
bool EnterCastle() {
  engine::SceneManager::LoadScene("StartScene");
  bool pressed = false;
  for (int frame = 0; frame < kBootFrameLimit; ++frame) {
    engine::Runtime::Step(kFrameTime);
    // The boot builds the castle ahead, inactive: it counts once it is the scene shown.
    if (pressed && engine::SceneManager::GetActiveScene().name() == "CastleScene" &&
        game::CDTaskManager::Instance() != nullptr && game::CastleSceneManager::Instance() != nullptr) {
      return true;
    }
    game::InitGame* boot = game::InitGame::Instance();
    if (pressed || boot == nullptr || boot->isStarting || !boot->mainSceneUI || !boot->mainSceneUI->activeSelf()) continue;
    engine::GameObject* play = engine::GameObject::Find("PlayBtn");
    engine::Button* button = play != nullptr ? play->GetComponent<engine::Button>() : nullptr;
    if (button != nullptr) {
      button->onClick.Invoke();
      pressed = true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  Flags flags;
  game::ChapterToolScript script;
  const engine::CommandLine commandLine = MakeCommandLine(flags, script);
  engine::Runtime::Reset(engine::ClockSource::Virtual);
  engine::Application::SetProductName("gildmere");
  engine::Application::SetVersion(game::NakamaConfig::GetDefault().ClientVersion);
  engine::ProgramStart start("gildmere-castle-editor", commandLine);
  if (const auto status = start.ReadFlags(args)) return *status;
  if (const auto status = start.UseScratchDataFolder()) return *status;
  if (const auto status = start.RequireResources()) return *status;

  // Authoring: no first-start story, no idle routine started by the characters themselves, the
  // castle's development keys on.
  game::TestConfig::active = true;
  game::TestConfig::cinemaMode = true;
  game::TestConfig::startTask = 0;
  game::TestConfig::levelPlus = true;

  engine::Screen::SetResolution(kScreenWidth, kScreenHeight);
  const bool scripted = !script.empty();
  sdl::FrontEndOptions view;
  view.placeholders = game::PlaceholderLooks::Rules();
  view.presentation = flags.screenshot             ? sdl::Presentation::Offscreen
                      : scripted || flags.headless ? sdl::Presentation::Headless
                                                   : sdl::Presentation::Window;
  view.title = "Gildmere castle editor";
  view.screenshot = flags.screenshot;
  const auto frontEnd = sdl::FrontEnd::Start(view);
  if (!frontEnd->notice().empty()) std::cerr << "gildmere-castle-editor: " << frontEnd->notice() << "\n";
  const bool window = frontEnd->presentation() == sdl::Presentation::Window;
  if (!window && !scripted && !flags.frames && !flags.screenshot) {
    std::cerr << "gildmere-castle-editor: nothing to do without a window; give operation flags (see --help)\n";
    return 2;
  }

  RegisterScenes();
  if (!EnterCastle()) {
    std::cerr << "gildmere-castle-editor: the castle did not open\n";
    return 1;
  }
  // The castle's own starts hide the tool: they run first.
  for (int frame = 0; frame < 2; ++frame) engine::Runtime::Step(kFrameTime);
  // Headless or for a picture, the tool is opened at once, as the D key opens it.
  game::CastleSceneManager* castle = game::CastleSceneManager::Instance();
  if (!window && castle != nullptr && !castle->cinemaMode) castle->ToggleCinemaShow();
  engine::Runtime::Step(kFrameTime);

  int exitCode = 0;
  if (scripted) {
    if (const auto refused = script.Run(controls, [] { engine::Runtime::Step(kFrameTime); })) {
      std::cerr << "gildmere-castle-editor: " << *refused << "\n";
      exitCode = 1;
    }
  } else {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    engine::MainLoop::Options loop;
    loop.frames = flags.frames;
    loop.stopRequested = &stopRequested;
    if (!window) {
      loop.fixedDt = kFrameTime;
      loop.pacing = engine::MainLoop::Pacing::Unpaced;
    }
    engine::MainLoop::Run(loop);
  }
  if (!frontEnd->Finish() && exitCode == 0) exitCode = 1;
  engine::Runtime::Shutdown();
  return exitCode;
}
