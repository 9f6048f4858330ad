// The in-level guide of the game scene: on the first levels and where a new obstacle or booster
// comes in, it darkens the screen except the cells of the move to make, loops a pointing hand
// over that move and has a character say what to do. Each time the board becomes playable it
// shows the next step of the level's script (GuideScripts.cpp).
#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "core/types/DropType.h"
#include "core/events/MessageDispatcherType.h"
#include "core/events/MessageHandler.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/objects/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tween/Sequence.h"

namespace game {

class Board;
class Cell;
class LocalizationText;

class Guide : public engine::Component {
 public:
  // Levels with a script.
  static constexpr int32_t kGuidedLevels[] = {1, 2, 3, 4, 5, 6, 8, 9, 11, 13, 16, 19, 21, 28, 31, 51, 71, 91, 121, 151, 181, 221};
  static bool IsGuidedLevel(int32_t level);
  // Where the obstacle introduction panels come from: this prefix and the obstacle's name.
  static constexpr const char* kSkillPanelPrefix = "Effect/Eff/UI/eff_ui_6gongge_";
  // The picture of the character beside the speech box.
  static constexpr const char* kRolePicture = "Textures/Guide/role";
  // The obstacle named by level n's introduction panel; empty when n has none.
  static std::string SkillPanelName(int32_t level);
  // Level 1's timed pointers stay at most this long without a tap.
  static constexpr float kTimedStepTime = 6.0f;

  // The mask: a polygon collider in the board's world, in front of the pieces, whose local
  // units are canvas units, so a press outside its holes finds it instead of a piece.
  engine::Handle<engine::PolygonCollider2D> collider;
  // The dark overlay drawn over the interface with the same holes; it takes interface touches.
  engine::Handle<engine::Image> overlay;
  engine::Handle<engine::Transform> hand;
  engine::Handle<engine::Image> handImage;
  engine::Handle<engine::Transform> TipArea;
  engine::Handle<engine::Transform> TipText;
  engine::Handle<engine::Transform> Role;
  engine::Handle<engine::Transform> RoleLeftPos;
  engine::Handle<engine::Transform> RoleRightPos;
  engine::Handle<engine::Transform> TextLeftPos;
  engine::Handle<engine::Transform> TextRightPos;
  engine::Handle<engine::GameObject> TargetTip;
  engine::Handle<engine::GameObject> StepNumTip;
  engine::Handle<engine::GameObject> standard;
  engine::Handle<engine::GameObject> oneCell;
  engine::Handle<engine::GameObject> flybomb;
  engine::Handle<engine::GameObject> flybomb2;
  engine::Handle<engine::GameObject> areabomb;
  engine::Handle<engine::GameObject> colorbomb;
  engine::Handle<engine::GameObject> twoCell;
  engine::Handle<engine::GameObject> vhbomb;
  engine::Handle<engine::GameObject> szTip;
  engine::Handle<engine::GameObject> dropTipSpoon;
  engine::Handle<engine::GameObject> dropTipHammar;
  engine::Handle<engine::GameObject> dropTipGlove;
  engine::Handle<engine::GameObject> skillTip;
  engine::Handle<LocalizationText> skillTipText;
  engine::Handle<engine::Transform> SkillRoot;
  // The speech box's places, indexed by the scripts.
  std::vector<engine::Handle<engine::Transform>> TextAreaPos;
  engine::Handle<engine::Canvas> canvas;

  // Half a cell's hole in world units (a cell is 0.78).
  float halfX = 0.39f;
  float halfy = 0.39f;
  // The canvas size, and canvas units per screen pixel.
  float width = 0.0f;
  float height = 0.0f;
  float widthRate = 1.0f;
  float heightRate = 1.0f;
  // World units per canvas unit the tip pictures were drawn for.
  static constexpr float canvasScale = 0.01f;
  float scaleFactor = 1.0f;
  int32_t level = 0;
  tween::SequencePtr seq;
  MessageHandler handler;

  // Steps that passed the gate so far.
  int32_t Step() const { return _Step; }
  void SetStep(int32_t value) { _Step = value; }

  void StartGuide(MessageDispatcherType iMessageType, const BusMessage& arg);
  void PauseGuide(MessageDispatcherType iMessageType, const BusMessage& arg);
  void ActiveGuideListener(MessageDispatcherType iMessageType, const BusMessage& arg);
  void StopGuide();
  // The close button.
  void Pause();
  // One hole per cell; none (the whole screen blocked) for an empty list.
  void ShowGuidMask(const std::vector<Cell*>& cells);
  // One hole given as screen pixels; none for an empty list.
  void ShowGuidMask(std::vector<engine::Vector2> posList);
  // Positions are screen pixels.
  void GeneralTip(engine::Vector3 handStartPos, std::vector<engine::Vector2> posList, const std::string& tipTextKey,
                  int32_t textPosIndex, engine::GameObject* tipArea, const std::vector<engine::Vector3>& handEndPos,
                  bool isLeft);
  void GuideDropSetting(int32_t index, bool isActive);

  // The screen pixel of the current board's cell centre, and the outline of its highlighted
  // cells as the hole of a step: a square, the rectangle of two neighbours, or the plus of a
  // centre cell and its four neighbours (centre first).
  engine::Vector3 CellScreenPoint(int row, int col) const;
  std::vector<engine::Vector2> HoleOutline(const std::vector<std::pair<int, int>>& cells) const;
  // The world point of a screen pixel on the board's plane.
  engine::Vector3 ScreenToBoard(engine::Vector2 screen) const;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Canvas size and rates, and the tip pictures' scale.
  void Measure();
  void SetMaskPath(std::vector<engine::Vector2> path);
  void ShowMask(bool shown);
  void DrawOverlay(const std::vector<engine::Vector2>& path);
  void ShowSpeech(const std::string& key, int32_t textPosIndex, bool isLeft);
  void ShowTipPicture(engine::GameObject* tipArea, engine::Vector3 at);
  // The hand's move from `from` to each of `to` in turn, looping.
  void LoopHand(engine::Vector3 from, const std::vector<engine::Vector3>& to, bool resetScaleOnKill);
  void KillHand();
  Board* CurrentBoard() const;

  // The scripts.
  void RunScript();
  void EndScript();
  void LevelOne();
  bool TableStep();
  bool BoosterStep();
  bool SkillStep();
  void LevelOneTimed(bool second);
  void OnSelectedDrop(MessageDispatcherType iMessageType, const BusMessage& arg);
  void CheckBomb(int row, int col);

  int32_t _Step = 0;
  bool registered_ = false;
  std::vector<engine::Handle<engine::GameObject>> shade_;
};

}  // namespace game
