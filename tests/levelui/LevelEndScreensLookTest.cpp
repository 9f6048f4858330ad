// What a player sees at a level's end: the lose screen with its offer and the win screen with
// its rewards, over the game scene, drawn offscreen and written as PNGs in the build folder
// ("lose_screen.png", "win_screen.png").
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "LevelScreenFixture.h"
#include "dialogs/DialogLook.h"
#include "engine/ui/RectTransform.h"
#include "levelui/AddMovesConfig.h"
#include "progression/LifeManager.h"
#include "sdl/FrontEnd.h"

namespace game {
namespace {

// Drives two end-of-level dialogs over a real game scene and checks each by reading one pixel back
// from the rendered frame. Start opens the front end before the level, each test then brings up
// its dialog and steps frames, and ExpectTitleBarDrawn finishes the run and compares the title
// bar's colour. The SDL variables are set during static initialisation, ahead of any front end a
// test starts.
[[maybe_unused]] const bool virtualDrivers = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  return true;
}();

class LevelEndScreensLook : public testing_support::LevelScreenFixture {
 protected:
  void Start(const std::string& name) {
    file = std::filesystem::path(GM_BINARY_DIR) / name;
    // A PNG left by an earlier run would satisfy the exists check later, so it goes first.
    std::filesystem::remove(file);
    frontEnd = sdl::FrontEnd::Start({sdl::Presentation::Offscreen, "level end", file});
    OpenLevel(12);
  }
  ~LevelEndScreensLook() override { frontEnd.reset(); }

  // The title bar's colour in the middle of its right half.
  void ExpectTitleBarDrawn(DialogType type) {
    ASSERT_TRUE(frontEnd->Finish());
    ASSERT_TRUE(std::filesystem::exists(file));
    sdl::SurfacePtr pixels = frontEnd->ReadPixels();
    ASSERT_NE(pixels, nullptr);
    const auto* bar = manager().GetDialog(type)->transform().Find("Panel/TitleBar");
    ASSERT_NE(bar, nullptr);
    const auto corners = static_cast<const engine::RectTransform&>(*bar).GetWorldCorners();
    const int x = static_cast<int>(corners[2].x - 30.0f);
    // World y grows upwards while pixel rows count down from the top, hence the flip: with a
    // height of 1000, a bar centred at y 900 is read from row 99.
    const int y = pixels->h - 1 - static_cast<int>((corners[0].y + corners[2].y) / 2.0f);
    // The pitch is in bytes, so the row offset is added before the cast to 32-bit pixels.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
    SDL_Color c{};
    SDL_GetRGBA(row[x], pixels->format, &c.r, &c.g, &c.b, &c.a);
    EXPECT_NEAR(c.r, DialogLook::kTitleBar.r * 255, 12);
    EXPECT_NEAR(c.g, DialogLook::kTitleBar.g * 255, 12);
    EXPECT_NEAR(c.b, DialogLook::kTitleBar.b * 255, 12);
  }

  std::filesystem::path file;
  std::unique_ptr<sdl::FrontEnd> frontEnd;
};

TEST_F(LevelEndScreensLook, TheLoseScreenShowsTheTargetsLeftAndTheOffer) {
  Start("lose_screen.png");
  if (frontEnd->presentation() != sdl::Presentation::Offscreen) GTEST_SKIP() << frontEnd->notice();
  AddMovesConfig::addMovesConfig = AddMovesConfigDataList{{AddMovesConfigData{1, 900, 5, 1, 1, 0, 0}}};
  record().coin = 2400;
  // The move count is set to the level's own limit of 20 with the targets unmet, which leads to
  // the lose screen without playing a move.
  logic().SetTotleMoveCount(logic().levelData.move);
  ASSERT_TRUE(StepUntil([&] { return Showing(DialogType::GameLoseDlg); }, 400, kDt));
  Step(static_cast<int>(1.0f / kDt), kDt);
  ExpectTitleBarDrawn(DialogType::GameLoseDlg);
  AddMovesConfig::addMovesConfig.reset();
}

TEST_F(LevelEndScreensLook, TheWinScreenShowsTheRewardsAndTheTotals) {
  Start("win_screen.png");
  if (frontEnd->presentation() != sdl::Presentation::Offscreen) GTEST_SKIP() << frontEnd->notice();
  tuning->OneCoinNum = 10;
  tuning->WinCoinFlyTime = 0.8f;
  logic().initCoinsNum = 1200;
  logic().initScrollNum = 3;
  record().coin = 1260;
  record().life = 3;
  record().lifeConsumeTime = LifeManager::LocalSeconds() - 600;
  manager().ShowDialog(DialogType::GameWinDlg, {}, DialogType::None);
  Step(static_cast<int>(1.2f / kDt), kDt);
  GameWinDlg::Instance()->StartCollect();
  // Half a second is shorter than the 0.8 s flight set above.
  Step(static_cast<int>(0.5f / kDt), kDt);  // some coins on their way
  ExpectTitleBarDrawn(DialogType::GameWinDlg);
}

}  // namespace
}  // namespace game
