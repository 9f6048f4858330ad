// Development tool behind boardsim: loads a level, builds its boards with the display and skill
// book the rules talk to, plays swaps through the logic-message queue on virtual time and reports
// the boards as JSON. The level screens, boosters, tutorials, drawing and sound are not run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/events/MessageHandler.h"
#include "engine/objects/Handle.h"
#include "engine/objects/Transform.h"

namespace game {

class Board;
class GameLogic;

class BoardSimulator {
 public:
  BoardSimulator() = default;
  BoardSimulator(const BoardSimulator&) = delete;
  BoardSimulator& operator=(const BoardSimulator&) = delete;
  ~BoardSimulator();

  static constexpr float kFrameTime = 1.0f / 60.0f;
  // A board counts as settled once nothing has run for this long.
  static constexpr float kSettleTime = 0.5f;
  static constexpr int64_t kDefaultFramesMax = 60 * 60 * 10;

  // Row and column of the current board, row 0 at the bottom; the first cell's piece is the one
  // the player drags.
  struct Swap {
    int row1 = 0;
    int col1 = 0;
    int row2 = 0;
    int col2 = 0;
  };

  // "R1,C1,R2,C2"; nothing when the text is not four whole numbers.
  static std::optional<Swap> ParseSwap(std::string_view text);

  // Resets the engine, seeds the draws, reads and checks the level text and builds its boards,
  // making board boardIndex current. The reason when the level or the index is refused.
  std::optional<std::string> Build(std::string_view levelText, std::string_view source,
                                   uint32_t seed, int boardIndex);
  // Why the swap cannot be played on the current board (off the grid, or not neighbours).
  std::optional<std::string> CheckSwap(const Swap& swap) const;
  // Hands the swap to the level's logic messages, as a player's second tap does.
  void PlaySwap(const Swap& swap);

  // A move the rules take on the current board's window: a swap that makes a match or moves a
  // bomb, or (tap) a double tap on the bomb at the first cell. type is the dry run's outcome
  // code (a bomb's own kind for a bomb move) and weight its hint weight.
  struct Move {
    Swap swap;
    bool tap = false;
    int type = -1;
    int weight = 0;
  };
  // Every such move, found by trial swaps undone at once; the board is left as it was.
  std::vector<Move> AcceptedMoves() const;
  // The move the level's hint would show now (its move search, then the bomb when the best
  // swap is a plain one); nothing on a dead board.
  std::optional<Move> HintMove() const;
  void PlayMove(const Move& move);
  // Steps frames until the boards have been settled for kSettleTime or the frame budget is
  // spent; whether they settled.
  bool Settle();
  // One frame of virtual time.
  void Step();

  // {"boards":[...],"targetList":[...],"targetListByCollect":[...],"move":M,"movesUsed":N,
  //  "frames":F,"settled":B}
  nlohmann::ordered_json Report() const;
  // The same report without "frames" and "settled", for any running level.
  static nlohmann::ordered_json StateReport(const GameLogic* logic, const std::vector<engine::Handle<Board>>& boards);
  // A cell's layers as they stand now, packed like a level file's cell code.
  static int CurrentCode(const Board& board, int row, int col);

  // Whether anything is still moving, posted or scheduled.
  bool Busy() const;
  // With stepMoves: the controller has given the input back and nothing moves, so it is the
  // player's turn (the hint, which waits for an idle board, is not waited for).
  bool AwaitsMove() const;

  GameLogic* logic() const { return logic_.get(); }
  Board* board(int index) const;
  Board* currentBoard() const;

  // Set before Build: the level controller also runs its per-frame step, as in the game scene
  // (the end of each move: clouds, chests, belts, fish, the next area or map, reshuffles).
  bool stepMoves = false;
  int64_t framesMax = kDefaultFramesMax;
  int64_t frames = 0;
  bool settled = true;

 private:
  // The controller's bus handlers while stepMoves is on.
  void Unsubscribe();
  engine::Handle<GameLogic> logic_;
  std::vector<std::pair<int, MessageHandler>> subscribed_;
  // Handed to the controller once its Start has run, which would otherwise open the level
  // the game's way.
  engine::Handle<engine::Transform> boardParent_;
  std::vector<engine::Handle<Board>> boards_;
};

}  // namespace game
