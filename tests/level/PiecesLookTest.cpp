// What a player sees of every piece: each kind of the piece table, bombs among them, on a board
// in the game scene opened as the game opens it (the pools loaded at start-up, by the level-start
// dialog, before the scene brings the pieces' looks), drawn offscreen ("pieces_look.png" in the
// build folder). No cell of a piece may show the bare tile, and nothing is a placeholder.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "core/config/GeneralConfig.h"
#include "engine/render/Camera.h"
#include "level/GameLogic/GameLogic.h"
#include "rules/ProcessTool.h"
#include "sdl/FrontEnd.h"
#include "support/BoardFixture.h"
#include "support/GameSceneFixture.h"
#include "support/LogCapture.h"

namespace game {
namespace {

[[maybe_unused]] const bool virtualDrivers = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  return true;
}();

using testing_support::TestBoard;
using testing_support::TestLevel;

// Every middle-layer kind the game shows (the cat and the fish come only with a cat path) and a
// plain piece under honey, bramble, ice and grass; a full board with no match, so nothing moves.
const std::vector<std::vector<int>> kRowsTopFirst = {
    {1, 2, 3, 4, 5, 6},
    {7, 10, 11, 12, 13, 14},
    {21, 22, 23, 31, 32, 33},
    {34, 35, 41, 42, 43, 51},
    {52, 61, 62, 71, 72, 81},
    {20001, 10002, 103, 604, 1, 5},
};

// A cell's bare tile is nearly flat (a spread of about 3); any drawn piece spreads far more.
constexpr double kBareTile = 10.0;

class PiecesLook : public testing_support::GameSceneFixture {
 protected:
  ~PiecesLook() override { frontEnd.reset(); }

  // Luminance spread over the middle of a cell in the shot (engine screen points count from the
  // bottom left, the picture's rows from the top).
  double Spread(SDL_Surface* s, const Board& board, int row, int col) const {
    const engine::Camera* camera = engine::Camera::main();
    const engine::Transform& at = board.container ? board.container->transform() : board.transform();
    const engine::Vector3 centre = at.TransformPoint(ProcessTool::GetPosition(board, row, col));
    const engine::Vector3 corner = at.TransformPoint(ProcessTool::GetPosition(board, row, col) + engine::Vector3{0.2f, 0.2f, 0});
    const engine::Vector3 a = camera->WorldToScreenPoint(centre);
    const engine::Vector3 b = camera->WorldToScreenPoint(corner);
    const int half = static_cast<int>(std::fabs(b.x - a.x));
    double sum = 0, squares = 0;
    int n = 0;
    for (int y = static_cast<int>(a.y) - half; y <= static_cast<int>(a.y) + half; ++y) {
      for (int x = static_cast<int>(a.x) - half; x <= static_cast<int>(a.x) + half; ++x) {
        const auto* p = static_cast<const Uint8*>(s->pixels) + (s->h - 1 - y) * s->pitch + x * 4;
        const double l = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
        sum += l;
        squares += l * l;
        ++n;
      }
    }
    const double mean = sum / n;
    return std::sqrt(std::max(0.0, squares / n - mean * mean));
  }

  std::unique_ptr<sdl::FrontEnd> frontEnd;
};

TEST_F(PiecesLook, EveryPieceAndBombOfThePieceTableIsDrawn) {
  const std::filesystem::path file = std::filesystem::path(GM_BINARY_DIR) / "pieces_look.png";
  std::filesystem::remove(file);
  frontEnd = sdl::FrontEnd::Start({sdl::Presentation::Offscreen, "pieces", file});
  if (frontEnd->presentation() != sdl::Presentation::Offscreen) GTEST_SKIP() << frontEnd->notice();
  testing_support::LogCapture log;
  // As start-up leaves things: the level-start dialog, made with the other dialogs, has loaded
  // the tables and the effect pools before any game scene.
  GeneralConfig::Load();
  TestBoard board;
  board.rowsTopFirst = kRowsTopFirst;
  LevelData level = TestLevel({board}, {20, 20, 20, 20, 20, 20, 20});
  level.targetList.assign(LevelData::kTargetSlotCount, 0);
  level.targetList[0] = 30;
  level.move = 20;
  UseLevel(level, 12);
  OpenGameScene();
  ASSERT_TRUE(StepUntilNoticeWaits());
  // The notice covers the middle of the board: the shot is taken once it has closed.
  Tap();
  Step(static_cast<int>(0.9f / kDt), kDt);
  ASSERT_TRUE(frontEnd->Finish());
  const sdl::SurfacePtr shot = frontEnd->ReadPixels();
  ASSERT_NE(shot, nullptr);
  sdl::SurfacePtr rgba(SDL_ConvertSurfaceFormat(shot.get(), SDL_PIXELFORMAT_RGBA32, 0));
  const Board& b = *logic().boardArray.front();
  const int rows = static_cast<int>(kRowsTopFirst.size());
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < static_cast<int>(kRowsTopFirst[static_cast<std::size_t>(r)].size()); ++c) {
      const int code = kRowsTopFirst[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      const int row = rows - 1 - r;
      EXPECT_GT(Spread(rgba.get(), b, row, c), kBareTile) << "code " << code << " at " << row << "," << c;
    }
  }
  EXPECT_FALSE(log.Contains("drawn as a placeholder"));
}

}  // namespace
}  // namespace game
