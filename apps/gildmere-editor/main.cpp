// The level editor on its own. With a display it opens the editor's window; given operation
// flags it runs them in order without a window and ends, so levels are made, converted and
// round-tripped from scripts and tests.
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "board/PlaceholderLooks.h"
#include "tools/editor/Editor.h"
#include "tools/editor/EditorScreen.h"
#include "tools/editor/EditorScript.h"
#include "engine/system/Application.h"
#include "engine/system/CommandLine.h"
#include "engine/loop/MainLoop.h"
#include "engine/system/Resources.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/SceneManager.h"
#include "engine/render/Screen.h"
#include "sdl/FrontEnd.h"

namespace {

// Length of one stepped frame in a scripted run, in seconds. The interactive loop is not given
// this value.
constexpr float kFrameTime = 1.0f / 60.0f;

// Written by the signal handler and read by the main loop through a pointer. A lock-free atomic is
// needed because a handler may interrupt the very thread that would hold a lock.
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

// Does nothing but set the flag, because little else is allowed inside a signal handler. The loop
// ends by itself, and main then finishes the front end and shuts down in order.
extern "C" void OnStopSignal(int) { stopRequested.store(true); }

struct Flags {
  bool headless = false;
  std::optional<int64_t> frames;
  std::optional<std::string> screenshot;
};

// Parsing fills both `f` and `script` through what is registered here, so both must outlive the
// command line. The script adds its own operation flags.
engine::CommandLine MakeCommandLine(Flags& f, game::EditorScript& script) {
  engine::CommandLine cl("gildmere-editor",
                         "The level editor. Without operation flags it opens its window; with them "
                         "it runs them in the order given, without a window, and ends.");
  cl.AddSwitch("headless", "never open a window", &f.headless);
  cl.AddInteger("frames", "N", "stop the window after N frames", &f.frames, 0, INT64_MAX);
  cl.AddText("screenshot", "FILE.png",
             "write the editor's screen, as the steps left it, to FILE.png", &f.screenshot);
  // The four listed flags are described for the help; ApplyArguments handles them before the rest
  // is parsed.
  cl.AddListed("data-dir", "DIR", "folder of the saved data");
  cl.AddListed("resources", "DIR",
               "folder of the game's content (levels load from and save to it)");
  cl.AddListed("settings", "FILE", "settings file (JSON object)");
  cl.AddListed("set", "KEY=VALUE", "one setting, above the file and the environment");
  script.AddFlags(cl);
  return cl;
}

}  // namespace

// Ends with 2 when the arguments or the setup are refused, and with 1 when the editor does not
// start, an operation is refused or the front end cannot finish.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  Flags flags;
  game::EditorScript script;
  const engine::CommandLine commandLine = MakeCommandLine(flags, script);
  // Looked for in the raw arguments before anything starts, so help is printed even beside a bad
  // folder or an unknown flag.
  if (std::any_of(args.begin(), args.end(),
                  [](const auto& a) { return a == "--help" || a == "-h"; })) {
    std::cout << commandLine.Help();
    return 0;
  }

  engine::Runtime::Reset(engine::ClockSource::Steady);
  // The editor works on the game's own data folder and content.
  engine::Application::SetProductName("gildmere");
  const auto rest = engine::Application::ApplyArguments(args);
  if (!rest) return 2;
  const auto parsed = commandLine.Parse(*rest);
  if (parsed.outcome == engine::CommandLine::Outcome::Error) {
    std::cerr << "gildmere-editor: " << parsed.message << "\n";
    return 2;
  }
  std::error_code ec;
  // Checked after ApplyArguments, since --resources can change the root. The error code keeps a
  // failed lookup from throwing; it simply counts as missing.
  if (!std::filesystem::is_directory(engine::Resources::Root(), ec)) {
    std::cerr << "gildmere-editor: the resources folder " << engine::Resources::Root()
              << " is missing\n";
    return 2;
  }

  engine::Screen::SetResolution(game::EditorScreen::kScreenWidth,
                                game::EditorScreen::kScreenHeight);
  // Parse has filled the script by now, so an empty one means that no operation flag was given.
  const bool scripted = !script.empty();
  sdl::FrontEndOptions view;
  view.placeholders = game::PlaceholderLooks::Rules();
  // The first match wins. `--headless --screenshot a.png` draws offscreen, because a picture needs
  // drawing; `--headless` alone draws nothing; no flags at all ask for a window.
  view.presentation = flags.screenshot             ? sdl::Presentation::Offscreen
                      : scripted || flags.headless ? sdl::Presentation::Headless
                                                   : sdl::Presentation::Window;
  view.title = "Gildmere level editor";
  view.screenshot = flags.screenshot;
  const auto frontEnd = sdl::FrontEnd::Start(view);
  if (!frontEnd->notice().empty()) std::cerr << "gildmere-editor: " << frontEnd->notice() << "\n";
  // Read back from the front end, not from the request, because a window that was asked for may
  // not be what was started.
  const bool window = frontEnd->presentation() == sdl::Presentation::Window;
  // Without a window, operations, a frame count or a picture, the loop would run unseen until a
  // signal came. `--headless --frames 10` is accepted because it has an end.
  if (!window && !scripted && !flags.frames && !flags.screenshot) {
    std::cerr
        << "gildmere-editor: nothing to do without a window; give operation flags (see --help)\n";
    return 2;
  }

  game::EditorScreen::RegisterScene();
  engine::SceneManager::LoadScene(game::EditorScreen::kSceneName);
  // Must follow LoadScene, as the editor instance comes with its scene.
  game::Editor* editor = game::Editor::Instance();
  if (editor == nullptr) {
    std::cerr << "gildmere-editor: the editor screen did not start\n";
    return 1;
  }

  int exitCode = 0;
  if (scripted) {
    // Gives the freshly loaded scene one frame before the first operation touches the editor.
    engine::Runtime::Step(kFrameTime);
    // The script gets a callback with which it can advance the editor by a frame. A refusal sets
    // the exit code but does not return, so Finish and Shutdown still run.
    if (const auto refused = script.Run(*editor, [] { engine::Runtime::Step(kFrameTime); })) {
      std::cerr << "gildmere-editor: " << *refused << "\n";
      exitCode = 1;
    }
  } else {
    // Installed for the interactive loop only. During a scripted run the signals keep their
    // default action and end the process at once.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    engine::MainLoop::Options loop;
    loop.frames = flags.frames;
    loop.stopRequested = &stopRequested;
    engine::MainLoop::Run(loop);
  }
  // A failed finish turns success into 1 but never replaces a code set earlier.
  if (!frontEnd->Finish() && exitCode == 0) exitCode = 1;
  engine::Runtime::Shutdown();
  return exitCode;
}
