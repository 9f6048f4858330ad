// The render side's travelling messages.
#include "level/RenderFlights.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/BoardEffects.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "board/ElementGenerator.h"
#include "board/messages/CollectSkillPower.h"
#include "board/messages/CollectStandardElement.h"
#include "board/messages/CollectVaseElement.h"
#include "board/messages/ColorBombExplode.h"
#include "board/messages/CreateOneMoveToBomb.h"
#include "board/messages/GloveMove.h"
#include "board/messages/RenderMessageType.h"
#include "board/messages/SingleBeeExplod.h"
#include "board/messages/StepToBomb.h"
#include "core/app/ActionUpdate.h"
#include "core/log/DebugUtils.h"
#include "core/app/ExtendMethod.h"
#include "core/config/PlayGameData.h"
#include "core/app/UpdateManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/objects/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/objects/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteMaskInteraction.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/objects/Transform.h"
#include "level/GameLogic/GameLogic.h"
#include "rules/DealElementTool.h"
#include "rules/ProcessTool.h"
#include "tween/Path.h"
#include "tween/SpriteTweens.h"
#include "tween/TransformTweens.h"
#include "tween/TweenManager.h"

namespace game {

namespace {

using engine::Vector3;
using FX = BoardEffects;
using Kind = RenderMessageType;

// Colour bomb.
constexpr float kBeamGap = 0.06f;
constexpr float kBeamTail = 0.8f;
constexpr float kBeamLife = 0.8f;
// Units per second, because the beam's move is speed based: a target 4.5 units away is struck
// after half a second.
constexpr float kBeamSpeed = 9.0f;
constexpr float kBurstTime = 1.0f;
constexpr int32_t kRandomLineBomb = 603;
constexpr const char* kBeamEnd = "AAA";
// Collected pieces.
constexpr float kCollectArrival = 0.5f;
// Used as both row and column of a flying copy, so that it takes no real place on the board.
constexpr int kOutsideTheGrid = 999;
// Vases and pearls.
constexpr float kVaseRiseTime = 0.2f;
constexpr float kVaseWobbleDelay = 0.1f;
constexpr float kVaseWobbleTime = 1.4f;
constexpr float kVaseFlightDelay = 0.95f;
// Moves, bees, skills.
constexpr float kMoveTrailTail = 0.1f;
constexpr float kLandingTime = 2.0f;
constexpr float kBeeLaunchTime = 1.0f;
constexpr float kBeeWave = 0.3f;
// Seconds a charge spark stays out after arriving, so that its trail can run out while the spark
// itself is already hidden.
constexpr float kSkillTail = 1.0f;
constexpr float kSkillDepth = -7.0f;
constexpr float kSkillBend = 1.2f;
// Glove.
constexpr float kGloveStartScale = 4.0f;
constexpr float kGloveEndScale = 3.0f;

void LogFailed(Kind kind, const std::string& why) {
  DebugUtils::LogError(DebugType::Effect, "RenderManager: render message " +
                                              std::to_string(static_cast<int>(kind)) +
                                              " not shown: " + why);
}

// A step of a flight run once a game-scene frame until it returns true. A failure ends that
// flight only, with a log line.
void EveryFrame(Kind kind, std::function<bool(float)> step) {
  // Without a loop no step would ever run, so this fails at once in the caller. Failures inside a
  // step are caught below instead.
  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) FX::Fail("there is no frame loop");
  loop->AddUpdateToManager(std::make_shared<ActionUpdate>([kind, step = std::move(step)](float dt) {
    try {
      return step(dt);
    } catch (const std::exception& e) {
      LogFailed(kind, e.what());
      // Returning true after a failure ends the item; otherwise the same step would fail and log
      // again on each frame.
      return true;
    }
  }));
}

// Runs once `seconds` of game-scene time have gathered (compared before each frame's time).
void After(Kind kind, float seconds, std::function<void()> action) {
  float clock = 0.0f;
  EveryFrame(kind, [clock, seconds, action = std::move(action)](float dt) mutable {
    // The test comes before the addition, so the action runs a frame after the time is passed.
    // With 0.5 seconds and frames of 0.2, the clock reaches 0.6 in the third frame and the action
    // runs in the fourth. Even a wait of zero leaves the first frame free.
    if (clock > seconds) {
      action();
      return true;
    }
    clock += dt;
    return false;
  });
}

// For callbacks run by the tween library, which are outside the catch in EveryFrame: a failure is
// logged here and does not reach the tween update.
std::function<void()> Guarded(Kind kind, std::function<void()> step) {
  return [kind, step = std::move(step)] {
    try {
      step();
    } catch (const std::exception& e) {
      LogFailed(kind, e.what());
    }
  };
}

Vector3 Flat(Vector3 v) { return {v.x, v.y, 0.0f}; }

Vector3 NormalisedOrZero(Vector3 v) {
  const float length = v.magnitude();
  // Two points that coincide have no direction; zero is returned so that the division cannot
  // produce infinities or NaN.
  return length < 1e-5f ? Vector3::zero() : v * (1.0f / length);
}

float AngleBetween(Vector3 a, Vector3 b) {
  const float la = a.magnitude();
  const float lb = b.magnitude();
  if (la < 1e-6f || lb < 1e-6f) return 0.0f;
  // Rounding can push the quotient slightly past 1 for parallel vectors, and acos would then give
  // NaN, so it is clamped first.
  const float cosine = std::clamp(Vector3::Dot(a, b) / (la * lb), -1.0f, 1.0f);
  return std::acos(cosine) * engine::Mathf::Rad2Deg;
}

// Rounded to the nearest whole number, halves to the even neighbour.
float RoundHalfEven(float v) { return std::nearbyint(v); }

// The text of a number as the game wrote it: whole numbers without a fraction.
std::string NumberText(float v) {
  // 3.0 gives "3" and 2.5 falls through to "2.5". The limit keeps the cast within the range of
  // long long; a whole number of 1e9 or more is written by %g.
  if (std::floor(v) == v && std::fabs(v) < 1e9f) return std::to_string(static_cast<long long>(v));
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

void SetTrails(engine::GameObject& effect, bool emitting) {
  for (engine::TrailRenderer* trail :
       effect.GetComponentsInChildren<engine::TrailRenderer>(engine::Inactive::Include)) {
    trail->SetEmitting(emitting);
    // Points already drawn stay until they age out, so they are dropped as well; a pooled effect
    // would otherwise come back with a piece of its last streak.
    if (!emitting) trail->Clear();
  }
}

void ClearTrails(engine::GameObject& effect) {
  for (engine::TrailRenderer* trail :
       effect.GetComponentsInChildren<engine::TrailRenderer>(engine::Inactive::Include)) {
    trail->Clear();
  }
}

// Stops its trails when it goes back to its pool.
std::function<void()> StopTrailsOnReturn(engine::GameObject& effect) {
  const engine::Handle<engine::GameObject> handle(&effect);
  // Holds a handle and not the reference, since the effect may be destroyed before the pool's
  // callback runs.
  return [handle] {
    if (engine::GameObject* shown = handle.get()) SetTrails(*shown, false);
  };
}

// A copy of a piece outside the grid, drawn but not touchable.
engine::GameObject& FlyingCopy(Board& board, int32_t code) {
  ElementGenerator* factory = ElementGenerator::Instance();
  if (factory == nullptr) FX::Fail("there is no piece factory");
  engine::GameObject* copy = factory->Create(board, code, kOutsideTheGrid, kOutsideTheGrid, true, true);
  if (copy == nullptr) FX::Fail("no piece of code " + std::to_string(code));
  // The copy crosses the screen above live pieces, so its collider is switched off to keep it from
  // taking their touches. Inactive children are searched too.
  if (auto* collider = copy->GetComponentInChildren<engine::BoxCollider2D>(engine::Inactive::Include)) {
    collider->SetEnabled(false);
  }
  return *copy;
}

// --- colour bomb -----------------------------------------------------------------------------

struct Beams {
  engine::Handle<Board> board;
  engine::Handle<engine::Transform> layer;
  Vector3 selfPos;
  std::vector<Vector3> bombList;
  std::vector<engine::Handle<Element>> bombElementList;
  // -1 means plain removal; any other value is the kind of bomb the struck pieces turn into.
  int32_t type3 = -1;
  float time_ = 0.0f;
  // Number of the next launch threshold: beam launches wait until time_ passes num times the gap.
  int num = 1;
  // The next target to fire at, and so also the count of beams already fired, which BeamHit uses
  // to time its spark.
  int index_ = 0;
  int targetNum = -1;
  // Time to launch all beams plus a fixed rest. Ten targets give 10 * 0.06 + 0.8 = 1.4 seconds.
  float Tail() const { return static_cast<float>(bombList.size()) * kBeamGap + kBeamTail; }
};

// The beam's end, which travels to the target while the body stretches after it.
engine::Transform& BeamEnd(engine::GameObject& beam) {
  // The end is looked up by name and created when absent, so a beam taken again from its pool
  // reuses the child made the first time.
  if (engine::Transform* end = beam.transform().Find(kBeamEnd)) return *end;
  return engine::GameObject::Create(kBeamEnd, &beam.transform()).transform();
}

// The beam has reached target i: the piece turns into the combination's bomb, or the spark
// marks a plain removal.
void BeamHit(const std::shared_ptr<Beams>& beams, std::size_t i, const engine::Handle<Element>& struck) {
  engine::Transform& layer = FX::Alive(beams->layer, "the board is gone");
  const Vector3 p = beams->bombList[i];
  const int k = beams->index_;
  if (beams->type3 == -1) {
    // The spark lasts for what is left of the tail, counted by beams fired so far and not by this
    // beam's own number. With ten targets and four beams fired it is 1.4 - 0.24 = 1.16 seconds;
    // once all ten are out it is 0.8. Early and late sparks thus go out at about the same time.
    FX::Show(50000025, &layer, p, beams->Tail() - static_cast<float>(k) * kBeamGap);
    return;
  }
  Board& board = FX::Alive(beams->board, "the board is gone");
  Element* element = struck.get();
  if (element == nullptr) return;  // gone before its beam arrived
  Cell* cell = board.CellAt(element->row(), element->col());
  if (cell == nullptr) FX::Fail("the struck piece is off the board");
  // Read before the removal, which may change the cell; both the spark and the check after the
  // removal depend on the state the beam found.
  const bool bramble = cell->HaveBramble();
  if (!bramble) FX::Show(50000025, &layer, p, beams->Tail() - static_cast<float>(k) * kBeamGap);
  int32_t bomb = beams->type3;
  // The upper bound of the whole-number range is excluded, so the draw is 0 or 1 and the two line
  // bombs, 12 and 11, are equally likely. Each beam draws for itself, so one explosion can leave
  // both kinds.
  if (bomb == kRandomLineBomb) bomb = engine::Random::Range(0, 2) == 0 ? 12 : 11;
  // Both flags are cleared before the removal runs, and are set again below only if the cell, free
  // of bramble, then holds a piece of the requested kind.
  element->SetMoving(false);
  element->removed = false;
  DealElementTool::RemoveElement(board, *cell, false, true, false, std::nullopt, bomb, 14,
                                 PlayGameData::Instance().gameConfig.DropdelayTime, true);
  const Element* now = cell->element();
  if (!bramble && now != nullptr && now->type() == beams->type3) {
    element->SetMoving(true);
    element->removed = true;
  }
}

// Launches beam i: it fixes the target and piece, places a pooled beam at the bomb, starts the
// body's scrolling texture and sends the end off. BeamHit takes over when the end arrives.
void FireBeam(const std::shared_ptr<Beams>& beams, std::size_t i) {
  engine::Transform& layer = FX::Alive(beams->layer, "the board is gone");
  const Vector3 p = beams->bombList[i];
  const Vector3 dir = NormalisedOrZero(p - beams->selfPos);
  engine::Handle<Element> struck;
  if (beams->type3 != -1) {
    // In a combination the two payload lists are parallel, one piece for each position. A shorter
    // piece list fails here, and as this runs inside the launch loop, the remaining beams are not
    // fired either.
    if (i >= beams->bombElementList.size()) FX::Fail("the beam has no piece to strike");
    struck = beams->bombElementList[i];
  }

  engine::GameObject& beam = FX::Take(50000024, &layer, true);
  FX::Sound("booster_crown");
  // Hidden while it is placed and turned, so that it is not shown at the place and angle of its
  // last use.
  beam.SetActive(false);
  engine::Transform& end = BeamEnd(beam);
  end.SetLocalPosition(Vector3::zero());
  beam.transform().SetPosition(beams->selfPos);
  // Turns the beam's x axis toward the target: a target straight above gives atan2(1, 0), which is
  // 90 degrees. A target at the bomb itself has a zero direction and gives 0.
  beam.transform().SetRotation(
      engine::Quaternion::Euler(0.0f, 0.0f, std::atan2(dir.y, dir.x) * engine::Mathf::Rad2Deg));
  beam.SetActive(true);

  auto* line = beam.GetComponentInChildren<engine::SkinnedMeshRenderer>(engine::Inactive::Include);
  engine::Material* body = line != nullptr ? &line->material() : nullptr;
  const engine::Handle<engine::Transform> endHandle(&end);
  FX::HandBack(beam, kBeamLife, [body, line = engine::Handle<engine::SkinnedMeshRenderer>(line), endHandle] {
    // The texture tween loops without end, so it must be killed here or it would go on running on
    // a pooled beam. The renderer's handle guards the raw material pointer, which is used only
    // while the renderer still exists.
    if (line.get() != nullptr && body != nullptr) tween::TweenManager::KillTarget(body);
    if (engine::Transform* e = endHandle.get()) e->SetLocalPosition(Vector3::zero());
  });
  if (body != nullptr) {
    // The scroll runs from 17 to 19 and starts over. The two ends are a whole number of texture
    // widths apart, so a repeating texture shows no jump at the restart.
    body->SetMainTextureOffset({17.0f, 0.0f});
    ExtendMethod::DOGameTweenOffset(*body, 19.0f, 0.0f, 2.0f)
        ->SetLoops(-1, tween::LoopType::Restart)
        .SetEase(tween::Ease::Linear);
  }
  // With SetSpeedBased the last argument is read as a speed and not as a duration, so nearer
  // targets are struck sooner. The piece is captured at launch, and BeamHit checks again whether
  // it still exists.
  ExtendMethod::DOGameTweenMove(end, p.x, p.y, p.z, kBeamSpeed)
      ->SetSpeedBased()
      .OnComplete(Guarded(Kind::ColorBombExplode, [beams, i, struck] { BeamHit(beams, i, struck); }));
}

}  // namespace

// Copies the payload into shared state, shows the opening effect, then registers two items that
// run side by side: the burst at the end of the tail and the loop that launches the beams.
void RenderFlights::ColorBomb(const ColorBombExplode& payload) {
  Board& board = FX::Alive(payload.board, "the board is gone");
  auto beams = std::make_shared<Beams>();
  beams->board = payload.board;
  beams->layer = &FX::BoardLayer(board);
  beams->selfPos = payload.selfPos;
  beams->bombList = payload.bombList;
  beams->bombElementList = payload.bombElementList;
  beams->type3 = payload.type;
  // The last valid index; an empty list gives -1, so the loop ends at its first threshold without
  // a beam, and the tail is just 0.8 seconds.
  beams->targetNum = static_cast<int>(payload.bombList.size()) - 1;
  const float tail = beams->Tail();

  engine::GameObject& start = FX::Take(50000013, beams->layer.get(), true);
  start.transform().SetPosition(payload.selfPos);
  FX::HandBack(start, tail);

  // Counts from the same moment as the launches. With ten targets the last beam leaves just after
  // 0.6 seconds and the burst follows just after 1.4.
  After(Kind::ColorBombExplode, tail, [beams] {
    FX::Show(50000026, &FX::Alive(beams->layer, "the board is gone"), beams->selfPos, kBurstTime);
  });

  EveryFrame(Kind::ColorBombExplode, [beams](float dt) {
    // At most one beam leaves in a frame. After a long frame time_ may be several thresholds
    // ahead, and the missed beams then follow one per frame, because num rises by only one each
    // time.
    if (beams->time_ > static_cast<float>(beams->num) * kBeamGap) {
      ++beams->num;
      if (beams->index_ > beams->targetNum) return true;
      const auto i = static_cast<std::size_t>(beams->index_);
      // Raised before the launch, so that the count is already right for any beam arriving later.
      ++beams->index_;
      FireBeam(beams, i);
    }
    beams->time_ += dt;
    return false;
  });
}

// --- collections -----------------------------------------------------------------------------

void RenderFlights::CollectStandard(const CollectStandardElement& c, const tween::EaseCurve& curve,
                                    const tween::EaseCurve& curveScale) {
  Board& board = FX::Alive(c.board, "the board is gone");
  engine::GameObject& copy = FlyingCopy(board, c.type);
  copy.transform().SetPosition(c.InitPos);
  if (auto* sprite = copy.GetComponentInChildren<engine::SpriteRenderer>(engine::Inactive::Include)) {
    sprite->SetSortingLayerName("UI");
    sprite->SetSortingOrder(c.layer);
    // The copy leaves the board on its way, so sprite masks must not clip it.
    sprite->SetMaskInteraction(engine::SpriteMaskInteraction::None);
  }
  const Vector3 end = Flat(c.EndPos);
  // Piece types count from 1 and the target slots from 0.
  const int slot = c.type - 1;
  // The level counts as won from the moment its last target is on its way.
  if (GameLogic* logic = GameLogic::Instance()) logic->isFinish = ProcessTool::isFinishCheck(board, slot);

  Vector3 newVec = Vector3::right();
  float time6 = 0.0f;
  EveryFrame(Kind::CollectStandardElement,
             [copy = engine::Handle<engine::GameObject>(&copy), board2 = c.board, end, slot, newVec,
              time6, curve, curveScale](float dt) mutable {
               engine::GameObject* flying = copy.get();
               // If the copy was destroyed on the way, the flight ends here without counting the
               // target.
               if (flying == nullptr) return true;
               engine::Transform& t = flying->transform();
               const float blend = engine::Mathf::Clamp01(time6);
               const Vector3 dir = NormalisedOrZero(Flat(end - t.position()));
               // Over the first second the heading turns from straight right to straight at the
               // counter, which makes the path an arc. With the counter directly above, half a
               // second gives (0.5, 0.5). Neither part has a z, so the copy keeps its own depth.
               newVec = Vector3::right() + (dir - Vector3::right()) * blend;
               const float s = curveScale ? curveScale(time6) : 1.0f;
               t.SetLocalScale({s, s, 0.0f});
               t.SetPosition(t.position() + newVec * (curve ? curve(time6) : 0.0f));
               // Only x and y count: the counter may sit at another depth.
               if (Vector3::Distance(Flat(t.position()), end) < kCollectArrival) {
                 if (Board* target = board2.get()) ProcessTool::Statements(*target, slot);
                 engine::Object::Destroy(flying);
                 return true;
               }
               time6 += dt;
               return false;
             });
}

namespace {

// The vase's or pearl's flight: up, a wobble, then to the counter; gone after its time.
void FlyToCounter(engine::Transform& flying, const CollectVaseElement& v) {
  const Vector3 at = flying.position();
  ExtendMethod::DOGameTweenMove(flying, at.x, at.y + 1.0f, at.z, kVaseRiseTime);
  ExtendMethod::DOGameLocalPunchRotation(flying, 0.0f, 0.0f, 20.0f, kVaseWobbleTime, 4)
      ->SetDelay(kVaseWobbleDelay);
  const float rate = PlayGameData::Instance().gameConfig.rate;
  ExtendMethod::DOGameTweenScale(flying, rate, rate, rate, kVaseRiseTime);
  ExtendMethod::DOGameTweenMove(flying, v.EndPos.x, v.EndPos.y, v.EndPos.z, v.delay)
      ->SetEase(tween::Ease::InCubic)
      .SetDelay(kVaseFlightDelay);
  ExtendMethod::DOGameTweenScale(flying, v.para, v.para, v.para, v.delay)
      ->SetEase(tween::Ease::InBack)
      .SetDelay(kVaseFlightDelay);
  FX::Sound("collect_vase", 0.1f);
}

// The vase is the board's own object and is destroyed; the pearl comes from a pool and must go
// back to it.
enum class Done { Destroy, HandBack };

void EndOfFlight(Kind kind, engine::GameObject& flying, float seconds, Done done) {
  After(kind, seconds, [object = engine::Handle<engine::GameObject>(&flying), done] {
    engine::GameObject* shown = object.get();
    if (shown == nullptr) {
      DebugUtils::Log(DebugType::Other, std::string(19, '@'));
      return;
    }
    if (done == Done::Destroy) {
      engine::Object::Destroy(shown);
    } else {
      FX::HandBack(*shown, 0.0f);
    }
  });
}

}  // namespace

void RenderFlights::CollectVase(const CollectVaseElement& v) {
  // The vase itself flies, not a copy, so its collider and sprite are changed for good; that is
  // fine because it is destroyed at the counter.
  engine::Transform& vase = FX::Alive(v.vase, "the vase is gone");
  engine::GameObject& object = vase.gameObject();
  object.SetActive(true);
  if (auto* collider = object.GetComponentInChildren<engine::BoxCollider2D>(engine::Inactive::Include)) {
    collider->SetEnabled(false);
  }
  if (auto* sprite = object.GetComponentInChildren<engine::SpriteRenderer>(engine::Inactive::Include)) {
    sprite->transform().SetRotation(engine::Quaternion::identity());
    sprite->SetSortingLayerName("UI");
    sprite->SetSortingOrder(1);
    sprite->SetMaskInteraction(engine::SpriteMaskInteraction::None);
  }
  FlyToCounter(vase, v);
  EndOfFlight(Kind::CollectVaseElement, object, v.delay + kVaseFlightDelay, Done::Destroy);
}

void RenderFlights::CollectPearl(const CollectVaseElement& v) {
  Board& board = FX::Alive(v.board, "the board is gone");
  // Only the chest's position is taken; the chest stays where it is and a pooled pearl flies
  // instead.
  const Vector3 at = FX::Alive(v.vase, "the pearl's chest is gone").position();
  engine::GameObject& pearl = FX::Take(50000008, &board.transform(), true);
  pearl.transform().SetPosition(at);
  // The last flight left the pooled pearl at the counter's scale, so scale and rotation are reset
  // before the new one.
  pearl.transform().SetLocalScale(Vector3::one());
  pearl.transform().SetRotation(engine::Quaternion::identity());
  FlyToCounter(pearl.transform(), v);
  EndOfFlight(Kind::CollectPearl, pearl, v.delay + kVaseFlightDelay, Done::HandBack);
}

// --- moves, bees, pieces into bombs ----------------------------------------------------------

void RenderFlights::MoveToBomb(const StepToBomb& s) {
  engine::Transform* parent = s.parent.get();
  engine::GameObject& trail = FX::Take(50000029, parent, false);
  // Placed before it is shown and before its trails emit, or they would draw a streak from the
  // place of its last use.
  trail.transform().SetPosition(s.one);
  trail.transform().SetRotation(engine::Quaternion::identity());
  trail.SetActive(true);
  SetTrails(trail, true);
  FX::HandBack(trail, s.time + kMoveTrailTail, StopTrailsOnReturn(trail));
  FX::Sound("moves_to_booster_fly");
  ExtendMethod::DOGameTweenMove(trail.transform(), s.two.x, s.two.y, s.two.z, s.time);
  const engine::Handle<engine::Transform> parentHandle = s.parent;
  const Vector3 two = s.two;
  // The landing effect starts when the move is over, while the trail stays out 0.1 seconds longer.
  // The parent is looked up again at that time, since it may be gone by then.
  After(Kind::StepToBomb, s.time, [parentHandle, two] {
    FX::Sound("to_boosters");
    FX::Show(50000030, parentHandle.get(), two, kLandingTime);
  });
}

void RenderFlights::Bee(const SingleBeeExplod& b) {
  Board& board = FX::Alive(b.board, "the board is gone");
  engine::Transform& parent = FX::Alive(b.parent, "the bee has no parent");
  // The type picks a matching pair of launch effect and bee: one for 11 and 12, one for 13, and
  // one for all others.
  const bool line = b.type == 11 || b.type == 12;
  const bool area = b.type == 13;
  FX::Show(line ? 50000037 : area ? 50000040 : 50000032, &FX::BoardLayer(board), b.EffectPos,
           kBeeLaunchTime);
  FX::Sound("booster_bee_fly", 0.05f);

  engine::GameObject& bee = FX::Take(line ? 50000038 : area ? 50000041 : 50000002, &parent, false);
  ClearTrails(bee);
  engine::Transform& t = bee.transform();
  t.SetLocalPosition(b.localPostion);
  bee.SetActive(true);
  // The root flies in a straight line and its first child carries the up and down wave, so the two
  // movements do not disturb each other. A bee without a child flies without the wave.
  engine::Transform* mid = t.childCount() > 0 ? t.GetChild(0) : nullptr;
  t.SetRotation(engine::Quaternion::identity());
  if (mid != nullptr && mid->childCount() > 0) mid->GetChild(0)->SetRotation(engine::Quaternion::identity());
  bee.SetName("flybomb1_" + NumberText(b.rAc.x) + "_" + NumberText(b.rAc.y));

  // Faces its target: turned over when it flies left, then tilted toward it.
  const Vector3 from = t.localPosition();
  // After the half turn about the vertical axis the bee's right points left, and a positive tilt
  // still lifts its nose. For a target up and to the left at 45 degrees it is turned over and then
  // tilted by +45; for one below, the tilt is negative.
  if (b.endPos.x < from.x) t.SetLocalRotation(t.localRotation() * engine::Quaternion::AngleAxis(180.0f, Vector3::up()));
  const float a = AngleBetween(t.localRotation() * Vector3::right(), b.endPos - from);
  t.SetLocalRotation(t.localRotation() *
                     engine::Quaternion::AngleAxis(b.endPos.y > from.y ? a : -a, Vector3::forward()));

  // Rounding makes the wave's final phase a whole multiple of pi, where the sine is zero, so the
  // bee ends on its line and not beside it. A distance of 4.4 gives m = 4: at speed 8 the flight
  // takes 0.5 seconds and makes two full waves.
  const float m = RoundHalfEven(Vector3::Distance(from, b.endPos));
  const float maxValue = m * engine::Mathf::PI;
  // A speed of zero or less gives no flight time: the bee is shown for a frame and is handed back
  // in the next.
  const float totalTime = b.initSpeed > 0.0f ? m / b.initSpeed : 0.0f;
  const Vector3 vDir = NormalisedOrZero(b.endPos - from);
  const float initSpeed = b.initSpeed;
  float time5 = 0.0f;
  EveryFrame(Kind::SingleBeeExplod,
             [elem7 = engine::Handle<engine::GameObject>(&bee), mid = engine::Handle<engine::Transform>(mid),
              from, vDir, initSpeed, totalTime, maxValue, time5](float dt) mutable {
               engine::GameObject* flying = elem7.get();
               if (flying == nullptr) return true;
               if (time5 > totalTime) {
                 flying->SetActive(false);
                 // The child is centred again before the return, so that the next bee from the
                 // pool does not start off its line.
                 if (engine::Transform* wave = mid.get()) wave->SetLocalPosition(Vector3::zero());
                 FX::HandBack(*flying, 0.0f);
                 return true;
               }
               time5 += dt;
               const float progress = totalTime > 0.0f ? engine::Mathf::Clamp01(time5 / totalTime) : 1.0f;
               const float yValue = std::sin(progress * maxValue);
               if (engine::Transform* wave = mid.get()) wave->SetLocalPosition({0.0f, kBeeWave * yValue, 0.0f});
               flying->transform().SetLocalPosition(from + vDir * (initSpeed * time5));
               return false;
             });
  ExtendMethod::DOGameTweenScale(t, 1.0f, 1.0f, 1.0f, totalTime);
}

void RenderFlights::PieceIntoBomb(const CreateOneMoveToBomb& o) {
  Board& board = FX::Alive(o.board, "the board is gone");
  Cell& cell = FX::Alive(o.item.cell, "the source cell is gone");
  const Vector3 p = cell.transform().position();
  // Shrunk to nothing and not removed: the piece stays in its cell while a copy makes the flight.
  if (Element* piece = cell.element()) piece->transform().SetLocalScale(Vector3::zero());
  engine::GameObject& copy = FlyingCopy(board, o.color);
  copy.transform().SetPosition(p);
  if (auto* sprite = copy.GetComponentInChildren<engine::SpriteRenderer>(engine::Inactive::Include)) {
    // One step behind its normal order, so that it slides under pieces of the usual order.
    sprite->SetSortingOrder(sprite->sortingOrder() - 1);
  }
  ExtendMethod::DOGameTweenScale(copy.transform(), 0.8f, 0.8f, 0.8f, o.time);
  ExtendMethod::DOGameTweenMove(copy.transform(), o.endPos.x, o.endPos.y, o.endPos.z, o.time)
      ->OnComplete([handle = engine::Handle<engine::GameObject>(&copy)] {
        if (engine::GameObject* arrived = handle.get()) {
          arrived->SetActive(false);
          engine::Object::Destroy(arrived);
        }
      });
}

// --- skills and the glove --------------------------------------------------------------------

namespace {

// Channels are written as 8-bit values over 255; the alpha of 127 makes the six known colours
// about half transparent.
engine::Color ChargeColour(int32_t type) {
  constexpr float u = 1.0f / 255.0f;
  switch (type) {
    case 1: return {0.0f, 1.0f, 6 * u, 127 * u};
    case 2: return {1.0f, 1.0f, 1.0f, 127 * u};
    case 3: return {0.0f, 1.0f, 1.0f, 127 * u};
    case 4: return {1.0f, 94 * u, 0.0f, 127 * u};
    case 5: return {253 * u, 18 * u, 4 * u, 127 * u};
    case 6: return {1.0f, 251 * u, 0.0f, 127 * u};
    default: return {u, u, u, u};
  }
}

}  // namespace

void RenderFlights::SkillCharge(const CollectSkillPower& k, const tween::EaseCurve& skillCollect) {
  FX::Sound("book_energy", 0.1f);
  engine::GameObject& spark = FX::Take(50000047, k.parent.get(), false);
  auto* renderer = spark.GetComponent<engine::Renderer>();
  if (renderer != nullptr) renderer->SetEnabled(true);
  for (engine::ParticleSystem* system :
       spark.GetComponentsInChildren<engine::ParticleSystem>(engine::Inactive::Include)) {
    // Set while the spark is still inactive, because a start colour only affects particles emitted
    // after it.
    system->main().startColor = ChargeColour(k.type);
  }
  spark.transform().SetPosition(k.startPos);
  spark.transform().SetRotation(engine::Quaternion::identity());
  spark.SetActive(true);
  SetTrails(spark, true);
  const engine::Handle<engine::Renderer> rendererHandle(renderer);
  const engine::Handle<engine::GameObject> sparkHandle(&spark);
  // The path's end hides the renderer at flyTime and this runs a second later. It switches the
  // renderer on again, so that the pooled spark is visible for its next user, and stops the
  // trails.
  FX::HandBack(spark, k.flyTime + kSkillTail, [rendererHandle, sparkHandle] {
    if (engine::Renderer* r = rendererHandle.get()) r->SetEnabled(true);
    if (engine::GameObject* shown = sparkHandle.get()) SetTrails(*shown, false);
  });
  const Vector3 s = k.startPos;
  // Three points make the bend: from (2, 1) the spark goes by way of (0.8, 2.2), up and to the
  // left, and then to the target at the fixed skill depth. A Catmull-Rom path passes through the
  // middle point.
  auto path = ExtendMethod::DOGameLocalPath(
      spark.transform(), {s, {s.x - kSkillBend, s.y + kSkillBend, s.z}, {k.endPos.x, k.endPos.y, kSkillDepth}},
      k.flyTime, tween::PathType::CatmullRom);
  // Without a curve the path keeps its default easing.
  if (skillCollect) path->SetEase(skillCollect);
  path->OnComplete([rendererHandle] {
    if (engine::Renderer* r = rendererHandle.get()) r->SetEnabled(false);
  });
}

void RenderFlights::SkillToCell(const CollectSkillPower& k) {
  engine::GameObject& spark = FX::Take(50000029, k.parent.get(), false);
  // Starts at the skill depth, whatever depth the payload gives, and moves to the depth of the end
  // position on the way.
  spark.transform().SetPosition({k.startPos.x, k.startPos.y, kSkillDepth});
  spark.transform().SetRotation(engine::Quaternion::identity());
  spark.SetActive(true);
  SetTrails(spark, true);
  FX::HandBack(spark, k.flyTime + kMoveTrailTail, StopTrailsOnReturn(spark));
  ExtendMethod::DOGameTweenMove(spark.transform(), k.endPos.x, k.endPos.y, k.endPos.z, k.flyTime)
      ->SetEase(tween::Ease::Linear);
}

void RenderFlights::Glove(const GloveMove& g) {
  Element& from = FX::Alive(g.element1, "the glove's piece is gone");
  // The goal is read once, at the start; a partner that moves later does not change it.
  const Vector3 to = FX::Alive(g.element2, "the glove's partner is gone").transform().position();
  engine::GameObject& glove = FX::Take(50000046, &FX::BoardLayer(from), false);
  glove.transform().SetPosition(from.transform().position());
  glove.transform().SetLocalScale(Vector3::one() * kGloveStartScale);
  auto* sprite = glove.GetComponentInChildren<engine::SpriteRenderer>(engine::Inactive::Include);
  // The last use faded this pooled sprite to nothing, so a fade of zero length brings it back to
  // full opacity before it is shown.
  if (sprite != nullptr) ExtendMethod::DOGameTweenFade(*sprite, 1.0f, 0.0f);
  glove.SetActive(true);

  const engine::Handle<engine::GameObject> handle(&glove);
  const auto giveBack = [handle] {
    if (engine::GameObject* shown = handle.get()) FX::HandBack(*shown, 0.0f);
  };
  // The steps run in turn: shrink from 4 to 1 until 0.5, slide to the partner until 0.7, then grow
  // to 3 until 1.2.
  tween::SequencePtr sequence = FX::NewSequence();
  sequence->Append(tween::DOScale(glove.transform(), Vector3::one(), 0.5f));
  sequence->Append(tween::DOMove(glove.transform(), to, 0.2f));
  sequence->Append(tween::DOScale(glove.transform(), Vector3::one() * kGloveEndScale, 0.5f));
  if (sprite != nullptr) {
    auto fade = tween::DOFade(*sprite, 0.0f, 0.4f);
    fade->OnComplete(giveBack);
    // Join starts the fade together with the growth just appended, so it runs from 0.7 to 1.1
    // seconds, and its end hands the glove back. Appending it instead would delay both until after
    // the growth.
    sequence->Join(fade);
  } else {
    // A glove drawn without a sprite goes back when its sequence ends.
    sequence->OnComplete(giveBack);
  }
}

}  // namespace game
