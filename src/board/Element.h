// A piece on a board cell, in any layer: its codes, set-up, the rules' marks, swipe and double tap.
#pragma once

#include "board/Direction.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/math/Vector3.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class Board;
class Cell;

class Element : public engine::Component {
 public:
  engine::Handle<engine::GameObject> img;  // the picture child "Img" with the sprite renderer

  // The cell the piece belongs to; a change clears isWaitForMatch.
  int row() const { return _row; }
  void SetRow(int value);
  int col() const { return _col; }
  void SetCol(int value);

  int color = 0;  // current code; -1 for a bomb the rules made, layered obstacles count down
  bool dragged = false;
  int dragDirection = 0;
  engine::Vector3 dragStartPos;  // world position of the pointer when the drag began
  float minSpeed = 6.0f;
  float moveMaxSpeed = 1000.0f;
  float moveSpeed = 0.0f;  // fall speed, world units per second
  int FindFishCount = 0;
  engine::Handle<Board> board;
  bool isMoveToTargetCell = false;

  // Keeps the board's movingCount: +1 when a move starts, -1 when it ends.
  bool moving() const { return _Moving; }
  void SetMoving(bool value);

  bool exploded = false;
  bool removed = false;  // out of play, still on its cell while it animates
  bool isShowAnim = true;
  bool isReadyToRemove = false;
  bool isReadyToBomb = false;
  bool isWaitForMatch = false;
  bool isCanClose = false;
  // Ropes to the button on that side; one object shared by both buttons.
  engine::Handle<engine::GameObject> LeftXian;
  engine::Handle<engine::GameObject> RightXian;
  engine::Handle<engine::GameObject> UpXian;
  engine::Handle<engine::GameObject> DownXian;
  int TypeShow = 0;

  // The kind the piece was made as. Setting it shows the kind's stand-by look, marks an open
  // treasure as closable and, in the end-of-level bonus, arms a bomb to go off by itself.
  int type() const { return _type; }
  void SetType(int value);

  bool isPipeLine = false;
  engine::Handle<engine::GameObject> StandByBomb;  // stand-by effect shown by the render side

  bool IsBomb() const;  // type 10 to 14
  bool IsStandard() const { return IsStandard(_type); }
  static bool IsStandard(int checkType);  // 1 to 7
  bool IsJewel() const { return _type == 22; }
  bool IsShell() const { return _type == 21; }
  bool IsTreasure() const;

  void ResetSpeed();
  void SpeedUp();

  // The hint weight: the level's weight of the current code (-1 without one), +150 while that
  // code is an open level target.
  int getWeight() const;
  // Closes an open treasure (51 -> 52, 61 -> 62).
  void Upgrade();
  // Sets a bomb off once.
  void Explode(bool grassFlag, int color = -1);
  // The swipe: deltaPos is the pointer's start minus its current world position.
  void ProcessDrag(engine::Vector3 deltaPos);
  // Nudges the piece toward dir and back: the refused-move feedback.
  void MoveFail(Direction dir);
  // A double tap sets off a free bomb and uses a move.
  void ProcessDoubleClick();

  void CreateStandard(int color, bool isAnim = true, bool isUpdateTargetInfo = true);
  void CreateBottom(int color, bool isAnim = true, bool isUpdateTarget = true);
  void CreateTop(int color, bool isAnim = true, bool isUpdateTarget = true);
  void CreateLast(int color, float xScale = 1, float yScale = 1, float zScale = 1, float xRot = 0,
                  float yRot = 0, float zRot = 0, bool isAnim = true, bool isUpdateTarget = true);
  void CreateBomb(int type, bool grassFlag = false, bool isUpdateTarget = true, bool isDrop = true,
                  bool isAnim = true, bool isUpdateTarget2 = true);

  // 1 when the other's row is at least this piece's row, else 0. Not an order: never sort by it.
  int CompareTo(const Element& other) const { return other._row >= _row ? 1 : 0; }

  // The sprite renderer of the picture child, or null.
  engine::SpriteRenderer* ImgRenderer() const;
  // The cell at the piece's row and column on its board, or null.
  Cell* OwnCell() const;

 protected:
  void Awake() override;

 private:
  void SetPicture(int code);
  void SetImgOrder(int order);
  void PostChangeSprite(int code);
  void PostShowOrHideSprite(bool shown);
  // A game-scene item that runs the action on the first frame its clock passes `seconds`.
  void After(float seconds, void (*action)(Element&));
  void StartSelfDetonation();
  void ConnectButtonRopes();
  void LayGrass(bool isAnim);
  void StopTweens();

  int _row = 0;
  int _col = 0;
  bool _Moving = false;
  int _type = 0;
};

}  // namespace game
