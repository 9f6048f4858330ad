// The game scene's render side of the board.
#include "level/RenderManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "board/Board.h"
#include "board/BoardEffects.h"
#include "board/BoardMessages.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "board/ElementGenerator.h"
#include "board/messages/ActiveShellInfo.h"
#include "board/messages/BeeHitOne.h"
#include "board/messages/BombExplode.h"
#include "board/messages/ChangeSprite.h"
#include "board/messages/CloudCreate.h"
#include "board/messages/CollectSkillPower.h"
#include "board/messages/CollectStandardElement.h"
#include "board/messages/CollectVaseElement.h"
#include "board/messages/ColorBombExplode.h"
#include "board/messages/CreateOneMoveToBomb.h"
#include "board/messages/GloveMove.h"
#include "board/messages/GrassCreate.h"
#include "board/messages/MixElement.h"
#include "board/messages/ProcessBlackCloud.h"
#include "board/messages/ProcessBox.h"
#include "board/messages/ProcessBramble.h"
#include "board/messages/ProcessGrass.h"
#include "board/messages/ProcessHoney.h"
#include "board/messages/ProcessIce.h"
#include "board/messages/ProcessShell.h"
#include "board/messages/ProcessTreasure.h"
#include "board/messages/ProcessWhiteCloud.h"
#include "board/messages/RemoveElement.h"
#include "board/messages/ShowOrHideSprite.h"
#include "board/messages/ShowStandbyEffect.h"
#include "board/messages/SingleBeeExplod.h"
#include "board/messages/StepToBomb.h"
#include "board/messages/SwitchElement.h"
#include "core/assets/EffectPools.h"
#include "core/log/DebugUtils.h"
#include "core/app/ExtendMethod.h"
#include "core/assets/PoolManager.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/objects/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/objects/Object.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/objects/Transform.h"
#include "level/BoardLogicSteps.h"
#include "level/RenderFlights.h"
#include "level/StandByTreasureItem.h"
#include "rules/LevelDisplay.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

namespace game {

namespace {

using engine::Vector3;
using Kind = RenderMessageType;
using FX = BoardEffects;

// Seconds an effect shows before it goes back to its pool.
constexpr float kHitTime = 0.6f;
// Shared by the bomb blasts and by the drop, hammer and spoon effects that PlayBooster shows.
constexpr float kBlastTime = 2.0f;
constexpr float kMixTime = 3.0f;
constexpr float kGrassTime = 1.0f;
constexpr float kShortTime = 1.0f;
// Sounds of the throttled form are not repeated within this many seconds.
constexpr float kThrottle = 0.1f;
// Boosters drawn in front of the board.
constexpr float kBoosterDepth = -7.0f;

// Box and button pop.
constexpr float kPopScale = 1.15f;
// The swell to 1.15 takes 0.08 s and the return 0.12 s, with LandPop running in between, so a box
// that keeps a layer is back at its size about 0.2 s after the hit.
constexpr float kPopTime = 0.08f;
constexpr float kPopBackTime = 0.12f;
// Shrink and burst of a removed piece.
constexpr float kShrinkTime = 0.15f;
// Counted from the start of the shrink, so the two overlap: at 0.06 s of a linear 0.15 s shrink
// the piece is still at about 60% of its starting scale when the burst appears.
constexpr float kBurstDelay = 0.06f;
// Reshuffle.
constexpr float kReshuffleInTime = 0.4f;
constexpr float kReshuffleOutDelay = 0.5f;
constexpr float kReshuffleOutTime = 0.4f;
constexpr float kGatherSpeed = 9.0f;
constexpr float kSpreadSpeed = 11.0f;

constexpr int32_t kRopeEffect = 40000010;
// Stand-by looks draw over the piece's picture.
constexpr int kStandbyOrder = 16;
// Caps the bramble effect number in PlayBramble, so brambles with several layers left share one
// effect.
constexpr int32_t kThornsKept = 11000;  // a bramble hit that leaves a layer

// For the kinds whose payload is held by shared pointer. The result refers into the object the
// message owns, so it is good only while the message lives; a tween callback that needs the data
// later must copy it, as PlayPop does. The checks rely on Fail not returning, because the pointer
// is dereferenced right after them.
template <class T>
const T& Payload(const RenderMessageEvent& message) {
  const auto* payload = std::get_if<std::shared_ptr<T>>(&message.message);
  if (payload == nullptr) FX::Fail("the payload is not the kind's");
  if (*payload == nullptr) FX::Fail("the payload is empty");
  return **payload;
}

// For the kinds whose payload sits in the variant itself: a position, a flag, a handle or a list
// of cells. The reference points into the message and must not outlive it.
template <class T>
const T& Value(const RenderMessageEvent& message) {
  const T* value = std::get_if<T>(&message.message);
  if (value == nullptr) FX::Fail("the payload is not the kind's");
  return *value;
}

void LogNotShown(int kind, const std::string& why) {
  DebugUtils::LogError(DebugType::Effect,
                       "RenderManager: render message " + std::to_string(kind) + " not shown: " + why);
}

// Tween callbacks run outside the render step: a failure there is logged, never thrown into the
// tweening library.
std::function<void()> Guarded(int kind, std::function<void()> step) {
  // The step is moved into the returned function, so it owns what it captured and can run long
  // after the message is gone. Exceptions derived from std::exception stop here; the kind is kept
  // just to name the message in the log.
  return [kind, step = std::move(step)] {
    try {
      step();
    } catch (const std::exception& e) {
      LogNotShown(kind, e.what());
    }
  };
}

// The rotation whose up axis points along `dir`.
engine::Quaternion UpAlong(Vector3 dir) {
  const Vector3 up = Vector3::up();
  // The cross product gives the axis to turn about, and its length over the dot product gives the
  // tangent of the angle. For dir (1, 0, 0) the axis is (0, 0, -1) and the dot is 0, which makes a
  // 90 degree turn from up to right.
  const Vector3 axis = Vector3::Cross(up, dir);
  const float dot = Vector3::Dot(up, dir);
  // Parallel vectors have no usable cross product, so there is no axis to normalize. Straight up
  // needs no turn and straight down is a half turn about forward; a zero dir has a dot of 0 and
  // also gives no turn.
  if (axis.magnitude() < 1e-6f) {
    return dot >= 0.0f ? engine::Quaternion::identity()
                       : engine::Quaternion::AngleAxis(180.0f, Vector3::forward());
  }
  // atan2 covers the whole range from 0 to 180 degrees, which an arcsine of the length would not,
  // and the length of dir cancels out of the ratio.
  const float angle = std::atan2(axis.magnitude(), dot) * engine::Mathf::Rad2Deg;
  return engine::Quaternion::AngleAxis(angle, axis.normalized());
}

// The layered obstacles keep their next layer's picture; the last layer goes.
enum class Cleared { Destroy, Hide };

// Reads color as the number of the picture to show, so it must already hold the value after the
// hit. With lowestKept 100, color 101 shows picture 101 and color 99 clears the piece. Bramble and
// honey are destroyed when cleared, while ice and the black cloud are hidden.
void ShowLayerOrClear(Element& element, int32_t lowestKept, Cleared cleared) {
  if (element.color >= lowestKept) {
    FX::ShowPicture(element, element.color);
  } else if (cleared == Cleared::Destroy) {
    FX::Destroy(element);
  } else {
    FX::Hide(element);
  }
}

// --- obstacle hits -------------------------------------------------------------------------

void PlayBramble(const ProcessBramble& hit) {
  Element& bramble = FX::Alive(hit.element, "the bramble is gone");
  // The layer is fetched while the bramble surely exists: the effect shown at the end hangs on it,
  // and by then the bramble may have been destroyed.
  engine::Transform& layer = FX::BoardLayer(bramble);
  // The thorns come in two effects: the last layer breaking, and any layer above it.
  const int32_t effect = std::min(bramble.color + 1000, kThornsKept);
  // Must come after the effect number is worked out, since it may destroy the bramble. Color 10002
  // gives min(11002, 11000) = 11000 and keeps picture 10002; color 9999 gives 10999 and the
  // bramble goes.
  ShowLayerOrClear(bramble, 10000, Cleared::Destroy);
  FX::Sound("rattan_match", kThrottle);
  FX::Show(effect, &layer, hit.position, kHitTime);
}

void PlayHoney(const ProcessHoney& hit) {
  Element& honey = FX::Alive(hit.element, "the honey is gone");
  engine::Transform& layer = FX::BoardLayer(honey);
  FX::Sound("honey_match", kThrottle);
  ShowLayerOrClear(honey, 20000, Cleared::Destroy);
  // One effect serves every honey layer, so unlike the bramble nothing has to be read from the
  // piece before it may be destroyed except its board layer.
  FX::Show(20000, &layer, hit.position, kHitTime);
}

void PlayIce(const ProcessIce& hit) {
  Element& ice = FX::Alive(hit.element, "the ice is gone");
  engine::Transform& layer = FX::BoardLayer(ice);
  ShowLayerOrClear(ice, 100, Cleared::Hide);
  FX::Sound("ice_match", kThrottle);
  // The effect number comes from the message and not from the ice, so the poster decides which
  // break is seen.
  FX::Show(hit.type, &layer, hit.position, kHitTime);
}

void PlayGrass(const ProcessGrass& grass) {
  Board& board = FX::Alive(grass.board, "the board is gone");
  ElementGenerator* factory = ElementGenerator::Instance();
  if (factory == nullptr) FX::Fail("there is no piece factory");
  // There is no piece in this message to change: the factory is asked for a new piece 600 at the
  // given row and column. A dead board or a missing factory fails before any sound is played.
  factory->Create(board, 600, grass.row, grass.col, true, true);
  FX::Sound("laying_lawn", kThrottle);
}

// A hit that takes the piece away at once: its sound, the piece hidden, its burst in its place.
template <class Hit>
void PlayBurst(const Hit& hit, const char* gone, const char* sound, int effect) {
  // Works for any payload with an element and a position; the shell and the white cloud use it.
  // The burst hangs on the board layer and not on the piece, so hiding the piece does not hide the
  // burst.
  Element& piece = FX::Alive(hit.element, gone);
  engine::Transform& layer = FX::BoardLayer(piece);
  FX::Sound(sound, kThrottle);
  FX::Hide(piece);
  FX::Show(effect, &layer, hit.position, kHitTime);
}

void PlayShell(const ProcessShell& hit) { PlayBurst(hit, "the shell is gone", "nut_match", 21); }

// Shares the shell's payload, sound and effect, but the fish is not hidden. It grows to 1.5 times
// the scale it has at this moment, so a fish at scale 1 ends at 1.5.
void PlayFish(const ProcessShell& hit) {
  Element& fish = FX::Alive(hit.element, "the fish is gone");
  engine::Transform& layer = FX::BoardLayer(fish);
  FX::Sound("nut_match", kThrottle);
  FX::Show(21, &layer, hit.position, kHitTime);
  const Vector3 grown = fish.transform().localScale() * 1.5f;
  ExtendMethod::DOGameTweenScale(fish.transform(), grown.x, grown.y, grown.z, 0.4f)
      ->SetEase(tween::Ease::OutBounce);
}

enum class Lid { Box, Button };

// The pop has ended: the sound, the splinters, and the next layer or nothing.
void LandPop(Element& piece, const ProcessBox& hit, Lid lid) {
  engine::Transform& layer = FX::BoardLayer(piece);
  // Effect numbers above the limit are the roped ones and choose the rope sound. For a box 33 is
  // still plain and 34 is roped; for a button the border lies between 73 and 74.
  const bool rope = hit.effectType > (lid == Lid::Box ? 33 : 73);
  FX::Sound(rope ? "wood_match_rope " : "wood_match", kThrottle);
  FX::Show(hit.effectType, &layer, hit.position, kHitTime);
  // A color above 30 for a box, or 70 for a button, means a layer remains: color 31 shows picture
  // 31 and eases the box from its swollen scale back to one. At color 30 the box has no layer left
  // and is hidden.
  if (piece.color > (lid == Lid::Box ? 30 : 70)) {
    FX::ShowPicture(piece, piece.color);
    tween::DOScale(piece.transform(), Vector3::one(), kPopBackTime)->SetEase(tween::Ease::InCubic);
    return;
  }
  FX::Hide(piece);
  if (lid == Lid::Box) return;
  // Each rope flies apart from the button toward its side.
  const std::pair<engine::Handle<engine::GameObject>*, float> ropes[] = {
      {&piece.LeftXian, 180.0f}, {&piece.RightXian, 0.0f}, {&piece.UpXian, 90.0f},
      {&piece.DownXian, -90.0f}};
  for (const auto& [handle, angle] : ropes) {
    engine::GameObject* ropeObject = handle->get();
    // A button need not have a rope on each side; a side whose rope is absent or already destroyed
    // gets no effect.
    if (ropeObject == nullptr) continue;
    // Starts at the button's own centre, not at the hit position, because the four effects are
    // told apart by their rotation alone. The rope itself is then destroyed, not handed to a pool.
    engine::GameObject& effect = FX::Show(kRopeEffect, &layer, piece.transform().position(), kHitTime);
    effect.transform().SetLocalEulerAngles({0.0f, 0.0f, angle});
    engine::Object::Destroy(ropeObject);
  }
}

void PlayPop(const ProcessBox& hit, Lid lid, Kind kind) {
  Element& piece = FX::Alive(hit.element, "the box is gone");
  // Ends a tween still running on this piece, so that two hits in quick succession do not both
  // drive its scale.
  tween::TweenManager::KillTarget(&piece.transform());
  const engine::Handle<Element> handle = hit.element;
  // The callback runs about 0.08 s later, when the message may no longer exist, so the payload is
  // copied. The piece is held by handle for the same reason: if it is destroyed during the swell,
  // the landing is skipped without a log entry.
  const ProcessBox landed = hit;
  ExtendMethod::DOGameTweenScale(piece.transform(), kPopScale, kPopScale, kPopScale, kPopTime)
      ->SetEase(tween::Ease::InCubic)
      .OnComplete(Guarded(static_cast<int>(kind), [handle, landed, lid] {
        if (Element* alive = handle.get()) LandPop(*alive, landed, lid);
      }));
}

// The hit that breaks a chest; a hit on a closed chest opens it instead, and it stays open for
// the rest of the move.
// The chest effect a piece wears, or null.
StandByTreasureItem* ChestOf(const Element& piece) {
  engine::GameObject* worn = piece.StandByBomb.get();
  return worn != nullptr ? worn->GetComponent<StandByTreasureItem>() : nullptr;
}

void PlayChestHit(const ProcessTreasure& hit, int32_t breaksAtOrBelow) {
  Element& chest = FX::Alive(hit.element, "the chest is gone");
  // The limit is 51 for a treasure and 61 for a null treasure. With limit 51, effect 52 opens the
  // chest and returns, while effect 51 goes on to hide it and show the break.
  if (hit.effectType > breaksAtOrBelow) {
    // Set even when the piece wears no chest effect, so the state of the move does not depend on
    // what is being shown.
    chest.isCanClose = false;
    FX::Sound("JewelryBoxOpen ", kThrottle);
    if (StandByTreasureItem* look = ChestOf(chest)) {
      look->Play("open1", false);
      // The pearl belongs to the 51 and 52 chests; the 61 and 62 chests open and close without
      // one.
      if (breaksAtOrBelow == 51) look->ShowPearl();
    }
    return;
  }
  engine::Transform& layer = FX::BoardLayer(chest);
  FX::Sound("JewelryBoxBroken", kThrottle);
  FX::Hide(chest);
  FX::Show(hit.effectType, &layer, hit.position, kHitTime);
}

// A chest closing at the end of a move; one that is not closed by now plays nothing.
void PlayChestClose(const engine::Handle<Element>& handle, int32_t closedCode, const char* line) {
  const Element* chest = handle.get();
  // A chest that is gone is no error here, unlike in the hit handlers: it returns quietly. The
  // color must equal the closed code, 52 for a treasure or 62 for a null one.
  if (chest == nullptr || chest->color != closedCode) return;
  FX::Sound("JewelryBoxClose", kThrottle);
  DebugUtils::Log(DebugType::Other, line);
  if (StandByTreasureItem* look = ChestOf(*chest)) {
    look->Play("close1", false);
    if (closedCode == 52) look->HidePearl();
  }
}

// The stand-by effect of each special kind, and whether the piece keeps its picture under it.
struct StandbyLook {
  int32_t effect;
  bool keepsPicture;
};

// The four chest types share one effect, and PlayStandby then sets its animation and pearl by
// type. Type 22 alone leaves the piece's picture visible. An empty result means the type has no
// stand-by effect.
std::optional<StandbyLook> StandbyLookOf(int type) {
  switch (type) {
    case 10: return StandbyLook{50000028, false};
    case 11: return StandbyLook{50000005, false};
    case 12: return StandbyLook{50000006, false};
    case 13: return StandbyLook{50000003, false};
    case 14: return StandbyLook{50000034, false};
    case 21: return StandbyLook{50000035, false};
    case 22: return StandbyLook{50000027, true};
    case 24: return StandbyLook{50000080, false};
    case 25: return StandbyLook{50000081, false};
    case 51:
    case 52:
    case 61:
    case 62: return StandbyLook{50000007, false};
    default: return std::nullopt;
  }
}

void PlayStandby(const ShowStandbyEffect& show) {
  engine::Transform* parent = show.parent.get();
  // Types 1 to 7 leave before anything is touched, so an effect already worn stays. A type
  // StandbyLookOf does not know gets further: its old effect is removed first and no new one is
  // put on.
  if (parent == nullptr || (show.type >= 1 && show.type <= 7)) return;
  tween::TweenManager::KillTarget(parent);
  Element* piece = show.elem.get();
  if (piece != nullptr) {
    // The old effect goes back and the handle is cleared before a new one is taken. Otherwise the
    // piece could go on pointing at a pooled object that another piece is using.
    if (engine::GameObject* worn = piece->StandByBomb.get()) PoolManager::Ins().DeSpawnEffect(worn, 0.0f, {});
    piece->StandByBomb = nullptr;
  }
  auto* picture = parent->gameObject().GetComponent<engine::SpriteRenderer>();
  const std::optional<StandbyLook> look = StandbyLookOf(show.type);
  if (!look) return;
  engine::GameObject* effect = PoolManager::Ins().SpawnEffect(look->effect, parent, true);
  // Without an effect the picture's enabled state is left as it was, so the piece does not vanish
  // with nothing in its place.
  if (effect == nullptr) return;
  effect->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  if (picture != nullptr) picture->SetEnabled(look->keepsPicture);
  if (look->effect == 50000007) {
    StandByTreasureItem& chest = StandByTreasureItem::On(*effect);
    // A pooled chest may still show the pearl from its last use, so it is switched off before the
    // type is looked at. Type 51 then shows an open chest with the pearl, 61 an open one without,
    // and 52 and 62 a closed one.
    chest.PeralActive(false);
    if (show.type == 51 || show.type == 61) chest.Play("open2", false);
    if (show.type == 51) chest.PeralActive(true);
    if (show.type == 52 || show.type == 62) chest.Play("close2", false);
  }
  if (show.isShowAnim) {
    const engine::Handle<engine::GameObject> shown(effect);
    // The punch can be cut short, for instance when the effect is replaced, so the scale is put
    // back to one on kill as well as on completion. Without this a reused effect could keep a
    // distorted scale. The handle covers an effect destroyed in the meantime.
    const auto unit = [shown] {
      if (engine::GameObject* e = shown.get()) e->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    };
    ExtendMethod::DOGameLocalPunchScale(effect->transform(), 0.5f, 0.5f, 0.5f, 0.5f, 4)->OnComplete(unit).OnKill(unit);
  }
  // This record is what lets the next PlayStandby return the effect, and what ChestOf searches for
  // the chest component.
  if (piece != nullptr) piece->StandByBomb = effect;
}

void PlayWhiteCloud(const ProcessWhiteCloud& hit) {
  PlayBurst(hit, "the cloud is gone", "cloud_match", 41);
}

void PlayBlackCloud(const ProcessBlackCloud& hit) {
  Element& cloud = FX::Alive(hit.element, "the cloud is gone");
  engine::Transform& layer = FX::BoardLayer(cloud);
  // Color 42 or more keeps the cloud with that picture; below 42 it is hidden. The puff is effect
  // 42 in both cases.
  ShowLayerOrClear(cloud, 42, Cleared::Hide);
  FX::Sound("cloud_match", kThrottle);
  FX::Show(42, &layer, hit.position, kHitTime);
}

// --- blasts and pieces -----------------------------------------------------------------------

struct Blast {
  int32_t effect;
  const char* sound;
  // True for the two rockets and the area bomb, which limits repeats when several go off close
  // together; the combined blasts pass false and sound without that limit.
  bool throttled;
};

void PlayBlast(const BombExplode& blast, const Blast& look) {
  // The parent comes with the message, so the blast does not need the bomb's own piece to exist
  // still.
  engine::Transform& parent = FX::Alive(blast.parent, "the blast has no parent");
  if (look.throttled) {
    FX::Sound(look.sound, kThrottle);
  } else {
    FX::Sound(look.sound);
  }
  FX::Show(look.effect, &parent, blast.position, kBlastTime);
}

void PlayRemove(const RemoveElement& removal) {
  Element& piece = FX::Alive(removal.element, "the piece is gone");
  const int32_t type = piece.type();
  // A type without an effect pool is left exactly as it is: no shrink and no burst.
  if (!FX::HasPool(type)) return;
  // The piece may have been switched off already; it has to be active for the shrink to be seen.
  piece.gameObject().SetActive(true);
  engine::Transform& layer = FX::BoardLayer(piece);
  auto shrink = tween::DOScale(piece.transform(), Vector3::zero(), kShrinkTime);
  shrink->SetEase(tween::Ease::Linear);
  FX::NewSequence()->Append(shrink);
  // The burst comes later, when the piece, the message or the board may be gone, so the type and
  // position are captured as values and the layer as a handle. If the layer is dead by then,
  // Guarded logs the failure.
  const engine::Handle<engine::Transform> layerHandle(&layer);
  const Vector3 at = removal.position;
  FX::NewSequence()->SetDelay(kBurstDelay).OnComplete(
      Guarded(static_cast<int>(Kind::RemoveElement), [layerHandle, type, at] {
        FX::Show(type, &FX::Alive(layerHandle, "the board is gone"), at, kHitTime);
      }));
}

void PlayMix(const MixElement& mix) {
  engine::Transform& parent = FX::Alive(mix.parent, "the merge has no parent");
  FX::Sound("boosters_build");
  engine::GameObject& effect = FX::Take(50000004, &parent, true);
  // Zero in the parent's space, so the merge effect sits on whatever parent the message names.
  effect.transform().SetLocalPosition(Vector3::zero());
  FX::HandBack(effect, kMixTime);
}

// Shared by the creation of clouds and grass and by the black cloud's level-up, which differ in
// effect number, time and sound.
void PlayAppear(const engine::Handle<engine::Transform>& parentHandle, Vector3 position,
                int32_t effect, float seconds) {
  engine::Transform& parent = FX::Alive(parentHandle, "the effect has no parent");
  FX::Show(effect, &parent, position, seconds);
}

void PlayShowOrHide(const ShowOrHideSprite& change) {
  FX::Alive(change.renderer, "the sprite renderer is gone").SetEnabled(change.flag);
}

void PlayChangeSprite(const ChangeSprite& change) {
  FX::SetPicture(FX::Alive(change.renderer, "the picture is gone"), change.sprite);
}

void PlayStopTip(const std::vector<engine::Handle<Cell>>& cells) {
  for (const engine::Handle<Cell>& handle : cells) {
    Cell* cell = handle.get();
    // A dead cell is skipped instead of failing, so the remaining cells still get their tips
    // stopped.
    if (cell == nullptr) continue;
    if (cell->seq != nullptr) {
      cell->seq->Kill();
      // Cleared after the kill so that a second StopTip for the same cell does not kill the
      // sequence again.
      cell->seq = nullptr;
    }
    for (const auto* tip : {&cell->UpTipShow, &cell->DownTipShow, &cell->LeftTipShow, &cell->RightTipShow}) {
      if (engine::GameObject* marker = tip->get()) FX::HandBack(*marker, 0.0f);
    }
  }
}

void PlaySwitch(const SwitchElement& swap) {
  engine::Transform& parent = FX::Alive(swap.parent, "the swap has no parent");
  engine::GameObject& effect = FX::Take(50000001, &parent, true);
  // Centred between the two cells and turned along the line from two to one. For one (1, 0) and
  // two (2, 0) the centre is x = 1.5, the direction is (-1, 0), and the effect's up axis points
  // left.
  effect.transform().SetLocalPosition((swap.one + swap.two) * 0.5f);
  effect.transform().SetLocalRotation(UpAlong((swap.one - swap.two).normalized()));
  FX::Sound("elements_moving");
  for (engine::ParticleSystem* system :
       effect.GetComponentsInChildren<engine::ParticleSystem>(engine::Inactive::Include)) {
    // At four times normal speed, the one second before the effect is handed back covers four
    // seconds of particle time. Inactive children are included so that systems switched on later
    // run at the same speed.
    system->main().simulationSpeed = 4.0f;
  }
  FX::HandBack(effect, kShortTime);
}

void PlayBeeHit(const BeeHitOne& hit) {
  engine::Transform& parent = FX::Alive(hit.parent, "the bee has no parent");
  // The hit effect depends on what the bee carries: types 11 and 12 share one, 13 has its own, and
  // any other type gets the plain hit.
  const int32_t effect = (hit.type == 11 || hit.type == 12) ? 50000036
                         : hit.type == 13                   ? 50000039
                                                            : 50000033;
  FX::Show(effect, &parent, hit.startPos, kShortTime);
  FX::Sound("booster_bee_hit");
}

// The pieces a reshuffle gathers: plain pieces of the window that are free to move.
std::vector<Element*> ReshuffledPieces(const Board& board) {
  std::vector<Element*> pieces;
  // Both ends of the window are included: rows 0 to 8 give nine rows.
  for (int row = board.levelRowStart; row <= board.levelRowEnd; ++row) {
    for (int col = board.levelColStart; col <= board.levelColEnd; ++col) {
      const Cell* cell = board.CellAt(row, col);
      if (cell == nullptr || cell->empty || cell->Blocked() || cell->HaveJewel() ||
          cell->HaveTreasure() || cell->HaveShell()) {
        continue;
      }
      Element* piece = cell->element();
      // The picture is checked here so that both reshuffle halves can use piece->img without
      // testing it again.
      if (piece != nullptr && piece->img) pieces.push_back(piece);
    }
  }
  return pieces;
}

void PlayReshuffleIn(const Board& board) {
  engine::GameObject& banner = FX::Take(50000031, &FX::BoardLayer(board), true);
  FX::Sound("reshuffle_in");
  // The banner rises from y = -4 to 0 in 0.4 s, waits 0.5 s, then leaves to y = 5 in 0.4 s, about
  // 1.3 s in all. It goes back to its pool from the last callback, not on a timer.
  banner.transform().SetPosition({0.0f, -4.0f, 0.0f});
  const engine::Handle<engine::GameObject> bannerHandle(&banner);
  const int kind = static_cast<int>(Kind::RefreshElement);
  ExtendMethod::DOGameTweenMove(banner.transform(), 0.0f, 0.0f, 0.0f, kReshuffleInTime)
      ->OnComplete(Guarded(kind, [bannerHandle, kind] {
        engine::GameObject* shown = bannerHandle.get();
        if (shown == nullptr) return;
        // Leaves without pausing, as the banner always did.
        tween::DOMove(shown->transform(), {0.0f, 5.0f, 0.0f}, kReshuffleOutTime)
            ->SetDelay(kReshuffleOutDelay)
            .OnComplete(Guarded(kind, [bannerHandle] {
              if (engine::GameObject* left = bannerHandle.get()) FX::HandBack(*left, 0.0f);
            }));
      }));
  for (Element* piece : ReshuffledPieces(board)) {
    // The picture is moved and not the piece, so the piece keeps its place on the board while its
    // picture gathers at the centre. The handle lets the picture be destroyed during the flight.
    const engine::Handle<engine::GameObject> img = piece->img;
    ExtendMethod::DOGameTweenMove(img->transform(), 0.0f, 0.0f, 0.0f, kGatherSpeed)
        ->SetSpeedBased()
        .SetEase(tween::Ease::InCubic)
        .OnComplete([img] {
          // Switched off on arrival so the pictures do not lie in a heap; PlayReshuffleOut
          // switches them on again.
          if (engine::GameObject* picture = img.get()) picture->SetActive(false);
        });
  }
}

void PlayReshuffleOut(const Board& board) {
  FX::Sound("reshuffle_out");
  // The pieces are collected afresh, so this follows the board as it stands after the reshuffle,
  // not the list the gathering used.
  for (Element* piece : ReshuffledPieces(board)) {
    engine::GameObject& img = *piece->img;
    img.SetActive(true);
    // A local target of zero brings each picture home to its own piece, wherever that piece now
    // is, and so undoes the gathering move.
    ExtendMethod::DOGameTweenLocalMove(img.transform(), 0.0f, 0.0f, 0.0f, kSpreadSpeed)
        ->SetSpeedBased()
        .SetEase(tween::Ease::InCubic);
  }
}

void PlayActiveShell(const ActiveShellInfo& shell) {
  const Element* piece = shell.element.get();
  if (piece == nullptr) return;
  const engine::GameObject* img = piece->img.get();
  if (img == nullptr) return;
  // Inactive children are searched too, so the collider can be switched while its object is
  // hidden. A missing piece, picture or collider ends this quietly.
  if (auto* collider = img->GetComponentInChildren<engine::BoxCollider2D>(engine::Inactive::Include)) {
    collider->SetEnabled(shell.isActive);
  }
}

void PlayBooster(Vector3 position, const char* sound, int32_t effect, bool inFront) {
  FX::Sound(sound);
  // Replaces the depth and keeps x and y: (2, 3, 0) becomes (2, 3, -7). The hammer and spoon ask
  // for this; the drop keeps the depth it was posted with.
  if (inFront) position.z = kBoosterDepth;
  FX::Show(effect, nullptr, position, kBlastTime);
}

void PlayBook(bool open) {
  const LevelDisplay* display = LevelDisplay::Instance();
  // A scene without the level display or its book is not an error, so nothing is logged.
  if (display == nullptr) return;
  engine::Animator* book = display->AnimBook.get();
  if (book == nullptr) return;
  // Only "shu" and "shu 2" play on the book, so its speed is theirs.
  book->SetSpeed(0.5f);
  book->Play(open ? "shu" : "shu 2");
}

}  // namespace

void RenderManager::Awake() {
  ClaimInstance();
  // The board posts through BoardMessages and the frame loop's board steps; the game scene's
  // render manager, whichever is alive, plays the posts.
  BoardLogicSteps::Register();
}

void RenderManager::RegisterStandbyTemplates() {
  for (const char* path : {"Effect/Eff/DX/DX_StandbyBee", "Effect/Eff/DX/StandbyHBomb", "Effect/Eff/DX/StandbyVBomb",
                           "Effect/Eff/DX/StandbyBomb", "Effect/Eff/DX/StandbyCBomb", "Effect/Eff/DX/StandbyShell",
                           "Effect/Eff/DX/StandbyRing", "Effect/Eff/DX/StandbyCat", "Effect/Eff/DX/StandbyFish",
                           "Effect/Eff/DX/StandbyTreasure"}) {
    const std::string_view full(path);
    // Copied into a string because the builder below keeps it: "Effect/Eff/DX/StandbyCat" gives
    // "StandbyCat", used both as the object's name and as the sprite to load.
    const std::string name(full.substr(full.find_last_of('/') + 1));
    // Over the pools' stand-in: the level-start dialog loads the pools at start-up, before any
    // game scene registers these.
    EffectPools::RegisterLook(path, [name](engine::Transform& parent) -> engine::GameObject& {
      engine::GameObject& go = engine::GameObject::Create(name, &parent);
      auto& picture = go.AddComponent<engine::SpriteRenderer>();
      // The sprite is loaded when the builder runs, not at registration, so registering costs no
      // loading.
      picture.SetSprite(engine::Resources::LoadSprite(name));
      picture.SetSortingOrder(kStandbyOrder);
      return go;
    });
  }
}

void RenderManager::RenderUpdate() {
  if (renderMessageList.empty()) {
    currentRenderMessageList.clear();
    return;
  }
  currentRenderMessageList.insert(currentRenderMessageList.end(),
                                  std::make_move_iterator(renderMessageList.begin()),
                                  std::make_move_iterator(renderMessageList.end()));
  // Must happen before playback: the moved-from entries have to go, and messages posted while
  // playing then land in an empty list that waits for the next step.
  renderMessageList.clear();
  // By index over a copy of each message: playback may post (to the pending list) or clear the
  // lists altogether.
  for (std::size_t i = 0; i < currentRenderMessageList.size(); ++i) {
    // The copy holds its own share of the payload, so the references the handlers take stay good
    // even if ClearData empties the list during playback. The loop reads the size again each time
    // and then simply ends.
    const RenderMessageEvent message = currentRenderMessageList[i];
    try {
      Play(message);
    } catch (const std::exception& e) {
      // The catch is inside the loop, so one failed message does not stop those after it. Effects
      // the message had already started are not undone.
      LogNotShown(static_cast<int>(message.type), e.what());
    }
  }
  currentRenderMessageList.clear();
}

// Leaves the list being played alone: called during playback, it drops what waits for the next
// step, and the current step runs on.
void RenderManager::ClearRenderList() { renderMessageList.clear(); }

// Called during playback, it also ends the current step once the message in hand has finished.
void RenderManager::ClearData() {
  renderMessageList.clear();
  currentRenderMessageList.clear();
}

void RenderManager::AddMessageToRenderList(RenderMessageEvent message) {
  renderMessageList.push_back(std::move(message));
}

void RenderManager::Play(const RenderMessageEvent& m) {
  // The kind alone decides which payload type is read, so a poster must store exactly the type
  // named here; a mismatch fails in Payload or Value and is logged by RenderUpdate. Some kinds
  // share a type, such as fish with shell and button with box.
  switch (m.type) {
    case Kind::ProcessBramble: PlayBramble(Payload<ProcessBramble>(m)); break;
    case Kind::ProcessHoney: PlayHoney(Payload<ProcessHoney>(m)); break;
    case Kind::ProcessIce: PlayIce(Payload<ProcessIce>(m)); break;
    case Kind::ProcessGrass: PlayGrass(Payload<ProcessGrass>(m)); break;
    case Kind::ProcessShell: PlayShell(Payload<ProcessShell>(m)); break;
    case Kind::ProcessFish: PlayFish(Payload<ProcessShell>(m)); break;
    case Kind::ProcessBox: PlayPop(Payload<ProcessBox>(m), Lid::Box, m.type); break;
    case Kind::ProcessButton: PlayPop(Payload<ProcessBox>(m), Lid::Button, m.type); break;
    // The second argument is the highest effect number that breaks the chest, and it also tells
    // PlayChestHit which of the two chest families it is handling.
    case Kind::ProcessTreasure: PlayChestHit(Payload<ProcessTreasure>(m), 51); break;
    case Kind::ProcessNullTreasure: PlayChestHit(Payload<ProcessTreasure>(m), 61); break;
    case Kind::ProcessWhiteCloud: PlayWhiteCloud(Payload<ProcessWhiteCloud>(m)); break;
    case Kind::ProcessBlackCloud: PlayBlackCloud(Payload<ProcessBlackCloud>(m)); break;
    case Kind::HBombExplode: PlayBlast(Payload<BombExplode>(m), {50000014, "booster_rocket", true}); break;
    case Kind::VBombExplode: PlayBlast(Payload<BombExplode>(m), {50000015, "booster_rocket", true}); break;
    case Kind::AreaBombExplode: PlayBlast(Payload<BombExplode>(m), {50000012, "booster_bomb", true}); break;
    case Kind::CombineAreaBombExplode:
      PlayBlast(Payload<BombExplode>(m), {50000016, "boosters_bomb_double", false});
      break;
    case Kind::CombineColorBombExplode:
      PlayBlast(Payload<BombExplode>(m), {50000017, "boosters_crown_double", false});
      break;
    case Kind::CombinBeesExplode:
      PlayBlast(Payload<BombExplode>(m), {50000018, "boosters_bee_double", false});
      break;
    case Kind::CombinAreaAndVHExplode:
      PlayBlast(Payload<BombExplode>(m), {50000019, "boosters_bomb_double", false});
      break;
    case Kind::RemoveElement: PlayRemove(Payload<RemoveElement>(m)); break;
    case Kind::MixElement: PlayMix(Payload<MixElement>(m)); break;
    case Kind::WhiteCloudCreate: {
      const auto& cloud = Payload<CloudCreate>(m);
      PlayAppear(cloud.parent, cloud.position, 40000001, kHitTime);
      break;
    }
    case Kind::BlackCloudCreate: {
      const auto& cloud = Payload<CloudCreate>(m);
      PlayAppear(cloud.parent, cloud.position, 40000002, kHitTime);
      break;
    }
    case Kind::BlackCloudLevelUp: {
      const auto& cloud = Payload<CloudCreate>(m);
      FX::Sound("cloud_up", kThrottle);
      PlayAppear(cloud.parent, cloud.position, 40000003, kHitTime);
      break;
    }
    case Kind::ShowOrHideSprite: PlayShowOrHide(Payload<ShowOrHideSprite>(m)); break;
    case Kind::ChangeSprite: PlayChangeSprite(Payload<ChangeSprite>(m)); break;
    case Kind::GrassCreate: {
      const auto& grass = Payload<GrassCreate>(m);
      PlayAppear(grass.parent, grass.position, 600, kGrassTime);
      break;
    }
    case Kind::StopTip: PlayStopTip(Value<std::vector<engine::Handle<Cell>>>(m)); break;
    case Kind::SwitchElement: PlaySwitch(Payload<SwitchElement>(m)); break;
    case Kind::BeeHitOne: PlayBeeHit(Payload<BeeHitOne>(m)); break;
    case Kind::RefreshElement:
      PlayReshuffleIn(FX::Alive(Value<engine::Handle<Board>>(m), "the board is gone"));
      break;
    case Kind::FinishRefreshElement:
      PlayReshuffleOut(FX::Alive(Value<engine::Handle<Board>>(m), "the board is gone"));
      break;
    case Kind::ActiveShell: PlayActiveShell(Payload<ActiveShellInfo>(m)); break;
    case Kind::CreateOneElementByDrop:
      PlayBooster(Value<Vector3>(m), "to_boosters", 50000042, false);
      break;
    case Kind::HammerHit: PlayBooster(Value<Vector3>(m), "booster5_hammer", 50000043, true); break;
    case Kind::SpoonHit: PlayBooster(Value<Vector3>(m), "booster4_spoon", 50000044, true); break;
    case Kind::ControllBook: PlayBook(Value<bool>(m)); break;
    case Kind::UpgradeTreasure:
      PlayChestClose(Value<engine::Handle<Element>>(m), 52, "Upgrade Treasure!");
      break;
    case Kind::UpgradeNullTreasure:
      PlayChestClose(Value<engine::Handle<Element>>(m), 62, "Upgrade Null Treasure!");
      break;

    case Kind::ColorBombExplode: RenderFlights::ColorBomb(Payload<ColorBombExplode>(m)); break;
    case Kind::CollectStandardElement:
      // The curves are passed from the members at the time of playing, so values set on the scene
      // apply to the next collected piece.
      RenderFlights::CollectStandard(Payload<CollectStandardElement>(m), curve, curveScale);
      break;
    case Kind::CollectVaseElement: RenderFlights::CollectVase(Payload<CollectVaseElement>(m)); break;
    case Kind::CollectPearl: RenderFlights::CollectPearl(Payload<CollectVaseElement>(m)); break;
    case Kind::StepToBomb: RenderFlights::MoveToBomb(Payload<StepToBomb>(m)); break;
    case Kind::SingleBeeExplod: RenderFlights::Bee(Payload<SingleBeeExplod>(m)); break;
    case Kind::CreateOneMoveToBomb: RenderFlights::PieceIntoBomb(Payload<CreateOneMoveToBomb>(m)); break;
    case Kind::CollectSkillPower:
      RenderFlights::SkillCharge(Payload<CollectSkillPower>(m), skillCollect);
      break;
    case Kind::ActiveSkill: RenderFlights::SkillToCell(Payload<CollectSkillPower>(m)); break;
    case Kind::GloveMove: RenderFlights::Glove(Payload<GloveMove>(m)); break;

    case Kind::ShowStandbyEffect: PlayStandby(Payload<ShowStandbyEffect>(m)); break;

    // Shows nothing, or reserved.
    case Kind::ButterFly:
    case Kind::ProcessCat:
    case Kind::DeActiveTipEffect:
    case Kind::ShakeOneElement:
    case Kind::VHExploed:
    case Kind::PingYu:
    default:
      break;
  }
}

}  // namespace game
