// Board areas: the container position that centres each area, moving there, the playable window,
// the match sweep when an area change ends, and the slide from one board to the next.
#pragma once

#include <functional>
#include <map>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace game {

class Board;

class AreaMoveTool {
 public:
  static constexpr float kMoveTime = 1.0f;   // seconds an animated area move takes
  static constexpr float kMoveDelay = 1.0f;  // seconds before it starts

  // Area index -> the container's local position that puts the area's centre on the origin.
  static std::map<int, engine::Vector2> InitAreaPos(const Board& board);
  // Sets the window to the area and puts the container at its anchor (moved there in kMoveTime
  // after kMoveDelay with isAnim).
  static void SetAnchorPointByInit(Board& board, int areaIndex, bool isAnim = false);
  // The area change: window, anchor, then the match sweep of the new window and control back to
  // the player.
  static void SetAnchorPoint(Board& board, int areaIndex, bool isAnim = true);
  // Slides the carrier of all boards to targetPos over time seconds, then runs action.
  static void DoMapChange(engine::Transform& mapGrid, engine::Vector3 targetPos, float time,
                          std::function<void()> action = {});

  // Sets the board's window to the area: columns start.x to end.x, rows end.y to start.y.
  static void SetWindow(Board& board, int areaIndex);
};

}  // namespace game
