// The guide's framework: when it runs, the gate, the mask, the hand loop, the speech box and the
// booster limit. The per-level steps are in GuideScripts.cpp.
#include "levelui/Guide.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "board/Board.h"
#include "board/Cell.h"
#include "core/assets/AudioManager.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "core/config/GameConfig.h"
#include "core/app/GlobalVariables.h"
#include "core/text/LocalizationText.h"
#include "core/events/MessageDispatcher.h"
#include "core/ui/UiShapes.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "engine/render/Camera.h"
#include "engine/system/Debug.h"
#include "engine/render/Screen.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "level/GameLogic/GameLogic.h"
#include "tween/TransformTweens.h"
#include "tween/UiTweens.h"

namespace game {

namespace {

// The mask lies this far in front of the board's plane, so a point query finds it first.
constexpr float kMaskZ = -5.0f;
// Black at 0.68 opacity, so what lies under a shaded piece keeps 0.32 of its brightness.
constexpr engine::Color kShade{0.0f, 0.0f, 0.0f, 0.68f};

MessageDispatcher& Bus() { return MessageDispatcher::Instance(); }

// Both overloads ignore an empty handle, so a scene that lacks one of the guide's objects still
// runs the rest of a step.
void Show(const engine::Handle<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* g = go.get()) g->SetActive(shown);
}
void Show(const engine::Handle<engine::Transform>& t, bool shown) {
  if (engine::Transform* tr = t.get()) tr->gameObject().SetActive(shown);
}

// The filled parts of an even-odd path as rectangles: between each pair of vertex heights the
// path's crossings pair up into covered spans. Exact for paths of level and upright edges,
// which every hole here is.
struct Span {
  float x0, y0, x1, y1;
};
// For a 1080 x 1920 canvas with a hole from (100, 300) to (200, 400), the heights 0, 300, 400 and
// 1920 give three bands. The middle one crosses at x 0, 100, 200 and 1080, which leaves 0-100 and
// 200-1080 covered and the hole open.
std::vector<Span> FilledSpans(const std::vector<engine::Vector2>& path) {
  std::vector<float> ys;
  for (const engine::Vector2& p : path) ys.push_back(p.y);
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  std::vector<Span> spans;
  const std::size_t n = path.size();
  for (std::size_t b = 0; b + 1 < ys.size(); ++b) {
    const float mid = (ys[b] + ys[b + 1]) / 2.0f;
    std::vector<float> xs;
    for (std::size_t i = 0; i < n; ++i) {
      const engine::Vector2 a = path[i];
      const engine::Vector2 c = path[(i + 1) % n];
      // Keeps only edges with one end on each side of the band's middle. Level edges drop out
      // here, so the division below never has a zero height.
      if ((a.y <= mid) == (c.y <= mid)) continue;
      xs.push_back(a.x + (mid - a.y) * (c.x - a.x) / (c.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
      // Where the path runs from the hole to the screen's corner and back, the same x turns up
      // twice. An empty pair is dropped; otherwise the double crossing just splits a band in two
      // touching spans, such as 0-50 and 50-1080.
      if (xs[k + 1] > xs[k]) spans.push_back({xs[k], ys[b], xs[k + 1], ys[b + 1]});
    }
  }
  return spans;
}

}  // namespace

bool Guide::IsGuidedLevel(int32_t n) {
  return std::find(std::begin(kGuidedLevels), std::end(kGuidedLevels), n) != std::end(kGuidedLevels);
}

// Subscribes the guide for a level that has a script. Messages then drive it: StartGuide shows a
// step, PauseGuide clears it, and the next playable board brings the following one. In a
// tournament or with the guide switched off it returns before anything is registered, and preLevel
// is left as it was.
void Guide::Start() {
  if (GlobalVariables::CurrentGameMode == GameMode::Tournament || !GameConfig::isActiveGuide) return;
  UserDataManager& data = UserDataManager::Instance();
  level = data.GetProgress();
  if (IsGuidedLevel(level)) {
    _Step = 0;
    Measure();
    if (handler) Bus().UnRegisterMessageHandler(MessageDispatcherType::SelectedDrop, handler);
    Bus().RegisterMessageHandler(MessageDispatcherType::StartGuide, MessageHandler(this, &Guide::StartGuide));
    Bus().RegisterMessageHandler(MessageDispatcherType::PauseGuide, MessageHandler(this, &Guide::PauseGuide));
    Bus().RegisterMessageHandler(MessageDispatcherType::GameStart, MessageHandler(this, &Guide::ActiveGuideListener));
    Bus().RegisterMessageHandler(MessageDispatcherType::DoubleClickSuccess, MessageHandler(this, &Guide::PauseGuide));
    Bus().RegisterMessageHandler(MessageDispatcherType::SwitchElement, MessageHandler(this, &Guide::PauseGuide));
    // Tells StopGuide that there are subscriptions to remove; on a level without a script it stays
    // false.
    registered_ = true;
  }
  // Written straight into the record, as the level it was on.
  data.userData().preLevel = data.userData().level;
}

// The SelectedDrop handler is removed separately because StopGuide doesn't cover it. Both must go
// before the object does, as the handlers refer to this guide.
void Guide::OnDestroy() {
  _Step = 0;
  StopGuide();
  if (handler) {
    Bus().UnRegisterMessageHandler(MessageDispatcherType::SelectedDrop, handler);
    handler = nullptr;
  }
}

// PlayerCanPlay is listened to only from GameStart on, so a playable board reported before that
// doesn't use up a step.
void Guide::ActiveGuideListener(MessageDispatcherType, const std::any&) {
  Bus().RegisterMessageHandler(MessageDispatcherType::PlayerCanPlay, MessageHandler(this, &Guide::StartGuide));
}

// The gate for a step. Each check returns before _Step changes, so a refused call costs nothing
// and the same step can still come with a later message.
void Guide::StartGuide(MessageDispatcherType iMessageType, const std::any& arg) {
  GameLogic* logic = GameLogic::Instance();
  if (logic == nullptr || logic->isFinish) return;
  if (iMessageType == MessageDispatcherType::PlayerCanPlay) {
    // The pointer form of any_cast gives null for a payload of another type instead of throwing,
    // so such a message is ignored just like a false one.
    const bool* on = std::any_cast<bool>(&arg);
    if (on == nullptr || !*on) return;
  }
  // Holds from the start of a step until PauseGuide clears it, so repeated PlayerCanPlay messages
  // can't skip ahead while a step is showing.
  if (logic->isGuiding) return;
  const Board* board = CurrentBoard();
  // Pieces still moving would put the hand and the hole on cells whose contents are about to
  // change.
  if (board == nullptr || board->movingCount() != 0) return;
  logic->isGuiding = true;
  // Counted up before the script runs, so the first step a script sees is 1, not 0.
  ++_Step;
  engine::Debug::Log("Guide: level " + std::to_string(level) + " step " + std::to_string(_Step));
  Measure();
  RunScript();
}

// Clears whatever the current step shows and opens the gate again. _Step stays, so the next pass
// through StartGuide goes on to the following step. It can run with nothing on show, since hiding
// hidden objects and killing no sequence change nothing.
void Guide::PauseGuide(MessageDispatcherType, const std::any&) {
  if (GameLogic* logic = GameLogic::Instance()) {
    logic->isGuiding = false;
    logic->isCanDoubleActiveBomb = true;
  }
  KillHand();
  ShowMask(false);
  Show(TipArea, false);
  Show(hand, false);
  // Removes just the first child, so SkillRoot is expected to hold one introduction panel at a
  // time.
  if (engine::Transform* root = SkillRoot.get(); root != nullptr && root->childCount() > 0) {
    engine::Object::Destroy(&root->GetChild(0)->gameObject());
  }
  for (const auto* tip : {&TargetTip, &StepNumTip, &standard, &oneCell, &flybomb, &areabomb, &colorbomb, &vhbomb,
                          &dropTipGlove, &dropTipHammar, &dropTipSpoon, &szTip, &flybomb2, &twoCell, &skillTip}) {
    Show(*tip, false);
  }
}

// Removes the subscriptions of Start and the PlayerCanPlay one of ActiveGuideListener, using
// handlers made from the same object and method. It doesn't hide a step that is on show; that
// takes PauseGuide, which no longer hears the bus after this.
void Guide::StopGuide() {
  if (!registered_) return;
  registered_ = false;
  MessageDispatcher& bus = Bus();
  bus.UnRegisterMessageHandler(MessageDispatcherType::StartGuide, MessageHandler(this, &Guide::StartGuide));
  bus.UnRegisterMessageHandler(MessageDispatcherType::PlayerCanPlay, MessageHandler(this, &Guide::StartGuide));
  bus.UnRegisterMessageHandler(MessageDispatcherType::PauseGuide, MessageHandler(this, &Guide::PauseGuide));
  bus.UnRegisterMessageHandler(MessageDispatcherType::DoubleClickSuccess, MessageHandler(this, &Guide::PauseGuide));
  bus.UnRegisterMessageHandler(MessageDispatcherType::SwitchElement, MessageHandler(this, &Guide::PauseGuide));
  bus.UnRegisterMessageHandler(MessageDispatcherType::GameStart, MessageHandler(this, &Guide::ActiveGuideListener));
}

// Goes through the bus instead of calling PauseGuide directly, so the close button ends a step the
// same way as any other sender of the message.
void Guide::Pause() {
  Bus().SendMessage(MessageDispatcherType::PauseGuide);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioEffect("general_button", false, 1.0f);
}

Board* Guide::CurrentBoard() const {
  const GameLogic* logic = GameLogic::Instance();
  return logic != nullptr ? logic->currentBoard.get() : nullptr;
}

// Must run before the masks and tip pictures use the rates and the scale. A 1080-unit canvas on a
// 540-pixel screen gives a widthRate of 2. If the camera shows 8.64 world units across that
// canvas, one unit is 0.008 and scaleFactor becomes 0.01 / 0.008 = 1.25.
void Guide::Measure() {
  const engine::Canvas* c = canvas.get();
  const engine::RectTransform* rect = c != nullptr ? c->rectTransform() : nullptr;
  // At least 1, so a screen that reports no size can't cause a division by zero.
  const float screenW = static_cast<float>(std::max(1, engine::Screen::width()));
  const float screenH = static_cast<float>(std::max(1, engine::Screen::height()));
  width = rect != nullptr ? rect->sizeDelta().x : screenW;
  height = rect != nullptr ? rect->sizeDelta().y : screenH;
  widthRate = width / screenW;
  heightRate = height / screenH;
  // The pictures were drawn for a canvas of canvasScale world units per unit (a cell is 78 of
  // them); ours holds as many world units as the board camera shows across it, which already
  // follows the display's camera size.
  float worldPerUnit = canvasScale;
  if (const engine::Camera* camera = engine::Camera::main(); camera != nullptr && width > 0.0f) {
    worldPerUnit = (ScreenToBoard({screenW, 0.0f}).x - ScreenToBoard({0.0f, 0.0f}).x) / width;
  }
  scaleFactor = worldPerUnit > 0.0f ? canvasScale / worldPerUnit : 1.0f;
}

// The depth passed is the camera's distance to the plane z = 0, for example 10 for a camera at z =
// -10. Without a main camera the pixel comes back unchanged as the point.
engine::Vector3 Guide::ScreenToBoard(engine::Vector2 screen) const {
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return {screen.x, screen.y, 0.0f};
  engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, -camera->transform().position().z});
  world.z = 0.0f;
  return world;
}

// A missing cell or camera is logged and gives the zero point, which is also the screen's
// lower-left pixel, so the result alone doesn't show the failure.
engine::Vector3 Guide::CellScreenPoint(int row, int col) const {
  const Board* board = CurrentBoard();
  const Cell* cell = board != nullptr ? board->CellAt(row, col) : nullptr;
  const engine::Camera* camera = engine::Camera::main();
  if (cell == nullptr || camera == nullptr) {
    DebugUtils::LogError(DebugType::Other, "Guide: no cell " + std::to_string(row) + "," + std::to_string(col) +
                                               " on level " + std::to_string(level));
    return {};
  }
  const engine::Vector3 screen = camera->WorldToScreenPoint(cell->transform().position());
  return {screen.x, screen.y, 0.0f};
}

// Works in world units round the cell centres and projects the corners at the end. One missing
// cell empties the whole outline, and an empty outline passed to ShowGuidMask blocks the full
// screen.
std::vector<engine::Vector2> Guide::HoleOutline(const std::vector<std::pair<int, int>>& cells) const {
  const Board* board = CurrentBoard();
  const engine::Camera* camera = engine::Camera::main();
  std::vector<engine::Vector3> centres;
  for (const auto& [row, col] : cells) {
    const Cell* cell = board != nullptr ? board->CellAt(row, col) : nullptr;
    if (cell == nullptr || camera == nullptr) return {};
    centres.push_back(cell->transform().position());
  }
  std::vector<engine::Vector3> corners;
  const float h = halfX;
  const float v = halfy;
  // The shape is chosen by the count alone: five cells are always taken as a plus round the first,
  // so the centre has to lead the list. With h = 0.39 its arms reach 1.17 from the centre.
  if (centres.size() == 5) {
    // The centre's plus: round its twelve corners from the bottom arm, clockwise.
    const engine::Vector3 c = centres.front();
    const float H = 3.0f * h;
    const float V = 3.0f * v;
    const engine::Vector2 plus[] = {{-h, -V}, {-h, -v}, {-H, -v}, {-H, v}, {-h, v}, {-h, V}, {h, V},
                                    {h, v},   {H, v},   {H, -v},  {h, -v}, {h, -V}, {-h, -V}};
    for (engine::Vector2 d : plus) corners.push_back({c.x + d.x, c.y + d.y, c.z});
  } else if (!centres.empty()) {
    // One cell, or the rectangle from the lowest-left cell's corner to the other's.
    engine::Vector3 lo = centres.front();
    engine::Vector3 hi = centres.front();
    for (const engine::Vector3& c : centres) {
      lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), lo.z};
      hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), hi.z};
    }
    // The first corner is repeated to close the outline. Two cells centred at y 0 and 0.78 give a
    // hole from -0.39 to 1.17.
    corners = {{lo.x - h, lo.y - v, lo.z}, {lo.x - h, hi.y + v, lo.z}, {hi.x + h, hi.y + v, lo.z},
               {hi.x + h, lo.y - v, lo.z}, {lo.x - h, lo.y - v, lo.z}};
  }
  std::vector<engine::Vector2> screen;
  for (const engine::Vector3& w : corners) {
    // The camera can't be null here: corners exist only if the loop above accepted at least one
    // cell, and it returns when there is no camera.
    const engine::Vector3 p = camera->WorldToScreenPoint(w);
    screen.push_back({p.x, p.y});
  }
  return screen;
}

void Guide::ShowMask(bool shown) {
  if (engine::PolygonCollider2D* c = collider.get()) c->gameObject().SetActive(shown);
  if (engine::Image* o = overlay.get()) o->gameObject().SetActive(shown);
}

// Expects canvas units. The screen's rectangle is added after the hole, and by the even-odd rule
// the hole then counts as outside. With no hole the rectangle alone remains and everything is
// covered. The collider and the drawn shade get the same path, so what looks open is also what can
// be pressed.
void Guide::SetMaskPath(std::vector<engine::Vector2> path) {
  for (engine::Vector2 corner : {engine::Vector2{0.0f, 0.0f}, engine::Vector2{0.0f, height},
                                 engine::Vector2{width, height}, engine::Vector2{width, 0.0f},
                                 engine::Vector2{0.0f, 0.0f}}) {
    path.push_back(corner);
  }
  if (engine::PolygonCollider2D* c = collider.get()) {
    // Canvas units in, the board's world out: the object sits on the screen's lower-left
    // corner, scaled by world units per canvas unit.
    const float screenW = static_cast<float>(std::max(1, engine::Screen::width()));
    const float screenH = static_cast<float>(std::max(1, engine::Screen::height()));
    const engine::Vector3 origin = ScreenToBoard({0.0f, 0.0f});
    const engine::Vector3 right = ScreenToBoard({screenW, 0.0f});
    const engine::Vector3 top = ScreenToBoard({0.0f, screenH});
    engine::Transform& t = c->transform();
    t.SetPosition({origin.x, origin.y, kMaskZ});
    // World units per canvas unit on each axis: 10.8 world units across a 1080-unit canvas give
    // 0.01.
    t.SetLocalScale({width > 0.0f ? (right.x - origin.x) / width : 1.0f,
                     height > 0.0f ? (top.y - origin.y) / height : 1.0f, 1.0f});
    c->SetPathCount(1);
    c->SetPath(0, path);
  }
  DrawOverlay(path);
}

void Guide::DrawOverlay(const std::vector<engine::Vector2>& path) {
  engine::Image* o = overlay.get();
  if (o == nullptr) return;
  auto& parent = static_cast<engine::RectTransform&>(o->transform());
  const std::vector<Span> spans = FilledSpans(path);
  // The pieces are kept and reused; the pool only grows to the largest number of spans needed so
  // far.
  while (shade_.size() < spans.size()) {
    engine::RectTransform& piece = UiShapes::Place("Shade", parent, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    UiShapes::Fill(piece, kShade);
    shade_.emplace_back(&piece.gameObject());
  }
  for (std::size_t i = 0; i < shade_.size(); ++i) {
    engine::GameObject* go = shade_[i].get();
    if (go == nullptr) continue;
    // Pieces beyond this path's spans are switched off, or shade from an earlier step would lie
    // over the new hole.
    go->SetActive(i < spans.size());
    if (i >= spans.size()) continue;
    const Span& s = spans[i];
    auto& rect = static_cast<engine::RectTransform&>(go->transform());
    rect.SetSizeDelta({s.x1 - s.x0, s.y1 - s.y0});
    // Pieces are anchored at the lower-left corner and placed by their middle: a span from (0,
    // 300) to (100, 400) is 100 x 100 at (50, 350).
    rect.SetAnchoredPosition({(s.x0 + s.x1) / 2.0f, (s.y0 + s.y1) / 2.0f});
  }
}

// Adds a closed square round each cell centre. Null cells are passed over, and if none is left the
// mask covers the whole screen.
void Guide::ShowGuidMask(const std::vector<Cell*>& cells) {
  ShowMask(true);
  std::vector<engine::Vector2> path;
  const engine::Camera* camera = engine::Camera::main();
  const engine::Vector2 offsets[] = {{-halfX, -halfy}, {-halfX, halfy}, {halfX, halfy}, {halfX, -halfy}, {-halfX, -halfy}};
  for (const Cell* cell : cells) {
    if (cell == nullptr || camera == nullptr) continue;
    const engine::Vector3 c = cell->transform().position();
    for (engine::Vector2 d : offsets) {
      const engine::Vector3 p = camera->WorldToScreenPoint({c.x + d.x, c.y + d.y, c.z});
      path.push_back({p.x * widthRate, p.y * heightRate});
    }
  }
  SetMaskPath(std::move(path));
}

// The list is taken by value because it is converted in place. The mask is off while its path
// changes and comes on with the new one.
void Guide::ShowGuidMask(std::vector<engine::Vector2> posList) {
  ShowMask(false);
  // From screen pixels to canvas units: at a widthRate of 2, pixel 270 becomes 540.
  for (engine::Vector2& p : posList) p = {p.x * widthRate, p.y * heightRate};
  SetMaskPath(std::move(posList));
  ShowMask(true);
}

// An empty key leaves the box as it is, though the character and the text are still moved to the
// chosen side. A place outside TextAreaPos is logged, and the box then shows where it last stood.
void Guide::ShowSpeech(const std::string& key, int32_t textPosIndex, bool isLeft) {
  if (engine::Transform* area = TipArea.get(); area != nullptr && !key.empty()) {
    if (textPosIndex >= 0 && textPosIndex < static_cast<int32_t>(TextAreaPos.size())) {
      if (const engine::Transform* at = TextAreaPos[static_cast<std::size_t>(textPosIndex)].get()) {
        area->SetPosition(at->position());
      }
    } else {
      DebugUtils::LogError(DebugType::Other, "Guide: no speech box place " + std::to_string(textPosIndex));
    }
    area->gameObject().SetActive(true);
    for (LocalizationText* label : area->gameObject().GetComponentsInChildren<LocalizationText>()) {
      label->SetKeyString(key);
    }
  }
  if (engine::Transform* role = Role.get()) {
    if (engine::Transform* anchor = (isLeft ? RoleLeftPos : RoleRightPos).get()) role->SetParent(anchor, engine::Reparent::KeepLocal);
    role->SetLocalPosition({0.0f, 0.0f, 0.0f});
    // A negative x scale mirrors the picture, so the character faces the text from either side.
    role->SetLocalScale({isLeft ? 1.0f : -1.0f, 1.0f, 1.0f});
  }
  if (engine::Transform* text = TipText.get()) {
    if (engine::Transform* anchor = (isLeft ? TextLeftPos : TextRightPos).get()) text->SetParent(anchor, engine::Reparent::KeepLocal);
    text->SetLocalPosition({0.0f, 0.0f, 0.0f});
  }
}

void Guide::ShowTipPicture(engine::GameObject* tipArea, engine::Vector3 at) {
  if (tipArea == nullptr) return;
  tipArea->SetActive(true);
  engine::Transform& t = tipArea->transform();
  // Only x and y follow the hand's start; the picture keeps its own depth.
  t.SetPosition({at.x, at.y, t.position().z});
  t.SetLocalScale({scaleFactor, scaleFactor, scaleFactor});
}

void Guide::KillHand() {
  if (seq) {
    // The member is emptied before Kill, so a callback run by the kill finds no current sequence.
    tween::SequencePtr running = std::move(seq);
    seq = nullptr;
    running->Kill();
  }
}

// One round per target takes 1.9 s: 0.3 to fade in and shrink, 1.0 to travel, 0.6 to grow while
// fading out. Two targets therefore make a loop of 3.8 s. Without a picture the fades are left out
// and the timing stays the same.
void Guide::LoopHand(engine::Vector3 from, const std::vector<engine::Vector3>& to, bool resetScaleOnKill) {
  KillHand();
  engine::Transform* h = hand.get();
  UpdateManager* loop = UpdateManager::Instance();
  if (h == nullptr || loop == nullptr) return;
  seq = loop->GetSequence();
  seq->SetLoops(-1, tween::LoopType::Restart);
  if (resetScaleOnKill) {
    // A kill can come at any moment, with the scale somewhere between 0.8 and 1.2, so it is set
    // back for the next use. The handle covers a hand that is destroyed before its sequence.
    seq->OnKill([shown = engine::Handle<engine::Transform>(h)] {
      if (engine::Transform* t = shown.get()) t->SetLocalScale({1.0f, 1.0f, 1.0f});
    });
  }
  const float z = h->position().z;
  const engine::Vector3 start{from.x, from.y, z};
  engine::Image* picture = handImage.get();
  for (const engine::Vector3& end : to) {
    // A move of no length puts the hand back at the start before each target, not only at the
    // start of a loop.
    seq->Append(tween::DOMove(*h, start, 0.0f));
    if (picture != nullptr) seq->Append(tween::DOFade(*picture, 0.0f, 0.0f));
    seq->Append(tween::DOScale(*h, 0.8f, 0.3f));
    if (picture != nullptr) seq->Join(tween::DOFade(*picture, 1.0f, 0.3f));
    seq->Append(tween::DOMove(*h, {end.x, end.y, z}, 1.0f));
    seq->Append(tween::DOScale(*h, 1.2f, 0.6f));
    if (picture != nullptr) seq->Join(tween::DOFade(*picture, 0.0f, 0.3f));
  }
}

// Shows a whole step at once. The old loop is killed first, or it could go on moving the hand
// after it is placed, and the new loop starts last. handStartPos serves both the hand and the tip
// picture; a null tipArea just leaves the picture out.
void Guide::GeneralTip(engine::Vector3 handStartPos, std::vector<engine::Vector2> posList, const std::string& tipTextKey,
                       int32_t textPosIndex, engine::GameObject* tipArea, const std::vector<engine::Vector3>& handEndPos,
                       bool isLeft) {
  KillHand();
  if (engine::Transform* h = hand.get()) {
    h->gameObject().SetActive(true);
    h->SetPosition({handStartPos.x, handStartPos.y, h->position().z});
  }
  ShowSpeech(tipTextKey, textPosIndex, isLeft);
  ShowTipPicture(tipArea, handStartPos);
  ShowGuidMask(std::move(posList));
  LoopHand(handStartPos, handEndPos, true);
}

void Guide::GuideDropSetting(int32_t index, bool isActive) {
  // While a booster is being pointed out, the overlay lets interface touches through so its button
  // can be pressed. The collider isn't changed, so the board stays masked. Switching off restores
  // the block and sends -1 instead of an index.
  if (engine::Image* o = overlay.get()) o->SetRaycastTarget(!isActive);
  Bus().SendMessage(MessageDispatcherType::DropGuide, static_cast<int32_t>(isActive ? index : -1));
}

}  // namespace game
