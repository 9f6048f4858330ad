// The game in a window (an X server of the test's own): the same round as a headless run, its
// shots read from the window and compared with the headless ones, so the window's path to the
// screen stays tested.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/ScopedEnv.h"
#include "support/ScopedTempDir.h"
#include "support/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildRun;
using testing_support::RunChild;
using testing_support::ScopedEnv;
using testing_support::ScopedTempDir;
using testing_support::VirtualDisplay;

constexpr unsigned kTimeLimitSeconds = 900;
// Small, so the window draws every frame cheaply; 9:16 like the phone.
constexpr const char* kSize = "360x640";
// On a 0..255 scale: a mean difference below kSamePicture is the same picture (both draw with
// SDL's software renderer, so they agree to the pixel today; the margin keeps an SDL update
// that rounds an edge differently from failing), and different screens of the game lie far
// above kOtherScreen.
constexpr double kSamePicture = 4.0;
constexpr double kOtherScreen = 20.0;
// A frame shrunk to fit a small desktop and grown back loses its finest lines, not its content.
constexpr double kSoftenedPicture = 10.0;
const std::vector<std::string> kShots = {"menu", "castle", "level", "back"};

fs::path Fixture(const std::string& name) { return fs::path(GM_SOURCE_DIR) / "tests/fixtures/firsthour" / name; }

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Picture = std::unique_ptr<SDL_Surface, SurfaceFree>;

Picture Load(const fs::path& file) {
  Picture loaded(IMG_Load(file.string().c_str()));
  if (!loaded) return nullptr;
  return Picture(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// The mean of |a - b| over every colour channel of every pixel (alpha left out).
double MeanDifference(SDL_Surface* a, SDL_Surface* b) {
  double sum = 0.0;
  for (int y = 0; y < a->h; ++y) {
    const auto* ra = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
    const auto* rb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
    for (int x = 0; x < a->w * 4; ++x) {
      if (x % 4 != 3) sum += std::abs(static_cast<int>(ra[x]) - static_cast<int>(rb[x]));
    }
  }
  return sum / (static_cast<double>(a->w) * a->h * 3.0);
}

// How far the picture's pixels spread from their mean grey: a blank frame has none.
double Spread(SDL_Surface* s) {
  double sum = 0.0;
  double squares = 0.0;
  const double n = static_cast<double>(s->w) * s->h * 3.0;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w * 4; ++x) {
      if (x % 4 == 3) continue;
      sum += row[x];
      squares += static_cast<double>(row[x]) * row[x];
    }
  }
  const double mean = sum / n;
  return std::sqrt(std::max(0.0, squares / n - mean * mean));
}

// The leak reports of a sanitizer build that name a file of this project. The X11, D-Bus and
// Mesa libraries a window loads keep a few blocks to the end (some from libraries unloaded by
// then, which no suppression can name); those are not the game's.
std::vector<std::string> OwnLeaks(const std::string& output) {
  std::vector<std::string> own;
  std::size_t at = 0;
  while ((at = output.find(" leak of ", at)) != std::string::npos) {
    const std::size_t start = output.rfind('\n', at);
    std::size_t end = output.find("\n\n", at);
    if (end == std::string::npos) end = output.size();
    const std::string block = output.substr(start == std::string::npos ? 0 : start + 1, end - start);
    if (block.find(GM_SOURCE_DIR) != std::string::npos) own.push_back(block);
    at = end;
  }
  return own;
}

class GildmereWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(testing_support::BuiltProgram("gildmere"))) GTEST_SKIP() << "gildmere is not built";
  }

  // One run of the round in `folder`: headless, or in the window on `display`.
  ChildRun Round(const fs::path& folder, const std::optional<std::string>& display,
                 const std::string& scriptText = Read(Fixture("window.txt"))) {
    fs::create_directories(folder / "data");
    std::string script = scriptText;
    for (std::size_t at; (at = script.find("{dir}")) != std::string::npos;) script.replace(at, 5, folder.string());
    std::ofstream(folder / "round.txt") << script;
    std::vector<std::string> args = {"--dt", "0.0166667", "--frames", "3000", "--seed", "7", "--clock", "1782907200",
                                     "--size", kSize, "--data-dir", (folder / "data").string(), "--resources",
                                     (fs::path(GM_SOURCE_DIR) / "resources").string(), "--record",
                                     Fixture("window-record.json").string(), "--input",
                                     (folder / "round.txt").string()};
    if (!display) args.insert(args.begin(), "--headless");
    // The window's libraries' own leaks do not fail its run; OwnLeaks looks for the game's.
    const ScopedEnv screen("DISPLAY", display);
    std::optional<ScopedEnv> leaks;
    std::optional<ScopedEnv> renderer;
    if (display) {
      leaks.emplace("LSAN_OPTIONS", std::string("exitcode=0"));
      // SDL's own software renderer draws into the window, as it draws offscreen: the same
      // picture on any machine, whatever its graphics drivers.
      renderer.emplace("SDL_RENDER_DRIVER", std::string("software"));
    }
    return RunChild(testing_support::BuiltProgram("gildmere"), args, kTimeLimitSeconds);
  }

  // The run ended well, in a window that opened, and leaked nothing of the game's.
  static void ExpectARunInTheWindow(const ChildRun& run) {
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const std::string& leak : OwnLeaks(run.output)) ADD_FAILURE() << "the game leaks in a window:\n" << leak;
    for (const char* fallback : {"running headless", "drawing offscreen"}) {
      EXPECT_EQ(run.output.find(fallback), std::string::npos) << "the window did not open:\n" << run.output;
    }
  }

  ScopedTempDir dir;
};

TEST_F(GildmereWindow, TheRoundInAWindowShowsWhatTheHeadlessRunDraws) {
  VirtualDisplay display(1024, 768);
  if (!display.running()) GTEST_SKIP() << "no X server for the window: " << display.whyNot();

  const ChildRun windowed = Round(dir.path() / "window", display.name());
  ExpectARunInTheWindow(windowed);
  if (HasFatalFailure()) return;
  const ChildRun headless = Round(dir.path() / "headless", std::nullopt);
  ASSERT_EQ(headless.exitCode, 0) << headless.output;

  std::vector<Picture> shown;
  for (const std::string& shot : kShots) {
    SCOPED_TRACE(shot);
    Picture window = Load(dir.path() / "window" / (shot + ".png"));
    Picture offscreen = Load(dir.path() / "headless" / (shot + ".png"));
    ASSERT_TRUE(window && offscreen) << IMG_GetError();
    ASSERT_EQ(window->w, offscreen->w);
    ASSERT_EQ(window->h, offscreen->h);
    EXPECT_EQ(window->w, 360) << "the window's frame is read at the game's size";
    EXPECT_GT(Spread(window.get()), 10.0) << "the window's frame is blank";
    const double difference = MeanDifference(window.get(), offscreen.get());
    std::cout << shot << ": the window's frame differs from the offscreen one by " << difference << " on average\n";
    EXPECT_LT(difference, kSamePicture);
    shown.push_back(std::move(window));
  }
  // The comparison tells screens apart: the menu, the castle and the level differ well beyond it.
  EXPECT_GT(MeanDifference(shown[0].get(), shown[1].get()), kOtherScreen);
  EXPECT_GT(MeanDifference(shown[1].get(), shown[2].get()), kOtherScreen);
  // Back in the castle after the level, as it was before.
  EXPECT_LT(MeanDifference(shown[1].get(), shown[3].get()), kOtherScreen);
}

// The pause and resume steps in the window: its focus goes and comes back, so the game goes to
// the background and returns, scheduling the reminders and cancelling them.
TEST_F(GildmereWindow, PauseAndResumeInTheWindowScheduleTheRemindersAndCancelThem) {
  VirtualDisplay display(1024, 768);
  if (!display.running()) GTEST_SKIP() << "no X server for the window: " << display.whyNot();
  const std::string script =
      "until InitGame: start menu shown 60\ntap PlayBtn\nwait 4\npause\nwait 1\nresume\nwait 1\nshot {dir}/resumed.png\n";

  const ChildRun windowed = Round(dir.path() / "window", display.name(), script);
  ExpectARunInTheWindow(windowed);
  if (HasFatalFailure()) return;
  const std::string& out = windowed.output;
  const std::size_t paused = out.find("TestDriver: pause");
  const std::size_t resumed = out.find("TestDriver: resume", paused);
  ASSERT_NE(resumed, std::string::npos) << out;
  EXPECT_LT(out.find("(7 in notifications.json)", paused), resumed) << "the seven reminders once the window lost its focus";
  EXPECT_NE(out.find("(0 in notifications.json)", resumed), std::string::npos) << "and none once it came back";
  Picture resumedShot = Load(dir.path() / "window/resumed.png");
  ASSERT_TRUE(resumedShot) << IMG_GetError();
  EXPECT_GT(Spread(resumedShot.get()), 10.0) << "the castle is drawn again after the return";
}

// A desktop smaller than the phone's screen: the window is shrunk to fit, and its shots are
// still of the game's size, scaled back up from what the window shows.
TEST_F(GildmereWindow, AWindowShrunkToFitASmallDesktopStillGivesShotsOfTheGamesSize) {
  VirtualDisplay display(480, 400);
  if (!display.running()) GTEST_SKIP() << "no X server for the window: " << display.whyNot();
  const std::string script = "until InitGame: start menu shown 60\nwait 1\nshot {dir}/menu.png\n";

  const ChildRun windowed = Round(dir.path() / "window", display.name(), script);
  ExpectARunInTheWindow(windowed);
  if (HasFatalFailure()) return;
  const ChildRun headless = Round(dir.path() / "headless", std::nullopt, script);
  ASSERT_EQ(headless.exitCode, 0) << headless.output;

  Picture window = Load(dir.path() / "window/menu.png");
  Picture offscreen = Load(dir.path() / "headless/menu.png");
  ASSERT_TRUE(window && offscreen) << IMG_GetError();
  EXPECT_EQ(window->w, offscreen->w);
  EXPECT_EQ(window->h, offscreen->h);
  // Shrunk to about half and grown back, the picture is softer but the same.
  const double difference = MeanDifference(window.get(), offscreen.get());
  std::cout << "shrunk: the window's frame differs from the offscreen one by " << difference << " on average\n";
  EXPECT_LT(difference, kSoftenedPicture);
}

}  // namespace
