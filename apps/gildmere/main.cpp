// The game binary: reads the flags, sets up the engine, runs the frame loop and, on a quit
// (asked by the game, the frame budget, or SIGINT/SIGTERM), ends through the quit path. A
// minimised or left window and SIGTSTP pause the game; coming back resumes it.
#include <algorithm>
#include <cctype>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GameScenes.h"
#include "TestDriver.h"
#include "board/PlaceholderLooks.h"
#include "engine/system/Application.h"
#include "engine/system/CommandLine.h"
#include "engine/system/ProgramStart.h"
#include "engine/loop/MainLoop.h"
#include "engine/math/Random.h"
#include "engine/system/Resources.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/SceneManager.h"
#include "engine/render/Screen.h"
#include "net/Reachability.h"
#include "notify/LocalNotifications.h"
#include "online/core/ConnectionStateHandler.h"
#include "online/core/NakamaConfig.h"
#include "sdl/FrontEnd.h"
#include "engine/system/DesktopOpener.h"
#include "sdl/SuspendSignals.h"

namespace {

std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void OnStopSignal(int) { stopRequested.store(true); }

struct Flags {
  bool headless = false;
  std::optional<int64_t> frames;
  std::optional<double> dt;
  std::optional<int64_t> seed;
  std::optional<std::string> screenshot;
  std::optional<engine::CommandLine::Size> size;
  gildmere::DriverFlags driver;
};

bool IsPngName(std::string_view file) {
  if (file.size() <= 4) return false;
  std::string ext(file.substr(file.size() - 4));
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".png";
}

engine::CommandLine MakeCommandLine(Flags& f) {
  engine::CommandLine cl("gildmere", "The match-3 game with its castle.");
  cl.AddSwitch("headless", "run the frame loop without a window", &f.headless);
  cl.AddInteger("frames", "N", "stop after N frames (default: run until asked to quit)", &f.frames,
                0, INT64_MAX);
  cl.AddNumber("dt", "S",
               "fixed frame time in seconds (default: the steady clock); with --frames the "
               "frames run back to back",
               &f.dt, 0.0, 10.0);
  cl.AddInteger("seed", "N", "seed of the random draws", &f.seed, INT32_MIN, INT32_MAX);
  cl.AddListed("data-dir", "DIR", "folder of the saved data");
  cl.AddListed("resources", "DIR", "folder of the game's content");
  cl.AddListed("settings", "FILE", "settings file (JSON object)");
  cl.AddListed("set", "KEY=VALUE",
               "one setting, above the file and the environment (not for secrets: others can "
               "read the command line)");
  cl.AddValue("screenshot", "FILE.png", "write the last frame to FILE.png",
              [&f](std::string_view file) -> std::optional<std::string> {
                // The frame is written as PNG; another name would mislabel it.
                if (!IsPngName(file)) return "'" + std::string(file) + "' must end in .png";
                f.screenshot = std::string(file);
                return std::nullopt;
              });
  cl.AddSize("size", "screen size in pixels, e.g. 1080x1920", &f.size, 16384);
  gildmere::TestDriver::AddFlags(cl, f.driver);
  return cl;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  Flags flags;
  const engine::CommandLine commandLine = MakeCommandLine(flags);
  engine::Runtime::Reset(engine::ClockSource::Steady);
  // The version this build ships as; the server's app versions are compared with the same.
  engine::Application::SetVersion(game::NakamaConfig::GetDefault().ClientVersion);
  // Names the data folder (~/.local/share/gildmere) and the installed content.
  engine::Application::SetProductName("gildmere");
  // The device's own network state feeds the reachability monitor.
  game::ConnectionStateHandler::SetReachabilityProbe([] { return net::ProbeReachability(); });
  // The engine takes its own flags (data folder, resources, settings) and logs what is wrong.
  engine::ProgramStart start("gildmere", commandLine);
  if (const auto status = start.ReadFlags(args)) return *status;
  // The player's answer to the notification permission, from the settings just read.
  notify::LocalNotifications::ApplyPermissionSetting();
  if (const auto status = start.RequireResources()) return *status;
  // Without a usable data folder the player's progress would be lost: stop before anything runs.
  if (const auto problem = engine::Application::CheckDataFolder()) {
    std::cerr << "gildmere: cannot keep the player's progress: " << *problem << "\n";
    return 1;
  }

  if (flags.seed) {
    engine::Random::InitState(static_cast<int>(*flags.seed));
    engine::Random::SetGeneratorSeed(static_cast<uint32_t>(*flags.seed));
  }
  if (flags.size) engine::Screen::SetResolution(flags.size->width, flags.size->height);
  // Before the first scene, so interface text lays out with the fonts it is drawn with.
  sdl::FrontEndOptions view;
  view.placeholders = game::PlaceholderLooks::Rules();
  // A script's shots are read from the window where one opens, so the window's drawing is
  // what they show; --headless (and --screenshot) draw them offscreen.
  const bool shots = gildmere::TestDriver::NeedsPictures(flags.driver);
  view.presentation = flags.screenshot || (shots && flags.headless) ? sdl::Presentation::Offscreen
                      : flags.headless                              ? sdl::Presentation::Headless
                                                                    : sdl::Presentation::Window;
  view.offscreenWithoutWindow = shots;
  view.title = "Gildmere";
  view.screenshot = flags.screenshot;
  const auto frontEnd = sdl::FrontEnd::Start(view);
  if (!frontEnd->notice().empty()) std::cerr << "gildmere: " << frontEnd->notice() << "\n";
  // A page the game opens outside itself goes to the desktop's browser, where there is a desktop.
  if (frontEnd->presentation() == sdl::Presentation::Window) engine::Application::SetUrlOpener(&engine::DesktopOpener::Open);
  // Headless with nothing to end it, the game goes on until it is stopped: say how.
  if (frontEnd->presentation() == sdl::Presentation::Headless && !flags.frames && !flags.driver.input) {
    std::cerr << "gildmere: running headless until stopped (Ctrl+C); --frames N stops after N frames\n";
  }

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  // Ctrl+Z pauses the game (which saves) before the process stops; fg resumes it.
  sdl::SuspendSignals::Install();

  if (const auto why = gildmere::TestDriver::Start(flags.driver, frontEnd.get())) {
    std::cerr << "gildmere: " << *why << "\n";
    return gildmere::TestDriver::kStepFailed;
  }

  gildmere::GameScenes::Register();
  engine::SceneManager::LoadScene(gildmere::GameScenes::kStartScene);

  engine::MainLoop::Options loop;
  loop.frames = flags.frames;
  if (flags.dt) loop.fixedDt = static_cast<float>(*flags.dt);
  loop.pacing = flags.dt && flags.frames ? engine::MainLoop::Pacing::Unpaced
                                         : engine::MainLoop::Pacing::TargetFrameRate;
  loop.stopRequested = &stopRequested;
  // On a fixed frame time, game time stands still while a request is in flight (up to its own
  // real-time limit): one script gives one result on any machine and in any build.
  loop.holdForRealIo = flags.dt.has_value();
  engine::MainLoop::Run(loop);
  const std::optional<std::string> stepFailed = gildmere::TestDriver::Finish();
  const bool shotWritten = frontEnd->Finish();
  engine::Runtime::Shutdown();
  if (stepFailed) {
    std::cerr << "gildmere: " << *stepFailed << "\n";
    return gildmere::TestDriver::kStepFailed;
  }
  if (const int status = engine::Application::ExitCode()) return status;  // a start refused
  return shotWritten ? 0 : 1;
}
