// The dry run's verdict on one piece, its hint and its auto-play.
#include "rules/RemoveCheckInfo.h"

#include <memory>
#include <string>
#include <utility>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Direction.h"
#include "board/Element.h"
#include "board/messages/ProcessDoubleClick.h"
#include "board/messages/SwitchMessage.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "core/app/UpdateManager.h"
#include "engine/system/Debug.h"
#include "engine/objects/Transform.h"
#include "rules/ProcessToolQueries.h"
#include "rules/RunningLevel.h"
#include "tween/Easing.h"
#include "tween/Sequence.h"
#include "tween/TransformTweens.h"

namespace game {

namespace {

// Holds the rated outcome for one piece, and can show it as a pulsing hint or carry it out as a
// move. The constructor fixes the list and its weight; partners belong in otherList before Tip or
// AutoMatch is called, since both read its first entry. Pieces are kept as handles, so both check
// AnyPieceMissing before they dereference the lists. Tip leaves its endless tweens in the cells'
// seq, while AutoMatch changes no piece itself and posts at most one message to the logic update.
void WarnOnce(bool& warned, const char* what) {
  if (warned) return;
  warned = true;
  engine::Debug::LogWarning(std::string("RemoveCheckInfo: no level controller for ") + what);
}

// The hint has ended. Without a running level a hint still stops at a missing piece (logged
// once).
void StopTiping() {
  static bool warned = false;
  if (RunningLevel* level = RunningLevel::Instance()) {
    level->isTiping = false;
  } else {
    WarnOnce(warned, "the hint");
  }
}

tween::TweenerPtr Linear(tween::TweenerPtr step) {
  step->SetEase(tween::Ease::Linear);
  return step;
}

tween::TweenerPtr OutQuad(tween::TweenerPtr step) {
  step->SetEase(tween::Ease::OutQuad);
  return step;
}

}  // namespace

RemoveCheckInfo::RemoveCheckInfo(int32_t type, std::optional<ElementList> list, Board* board,
                                 Element* owner)
    : type(type), board(board), owner(owner) {
  if (!list) return;
  // Repeats go before the sum so that a piece shared by two runs is weighed once; an empty handle
  // adds no weight but stays in the list.
  ProcessToolQueries::DelReapet(*list);
  for (const engine::Handle<Element>& piece : *list) {
    if (const Element* e = piece.get()) totalWeight += e->getWeight();
  }
  this->list = std::move(list);
}

// An absent list counts as nothing missing, so callers test list separately; the owner's own
// handle is not looked at.
bool RemoveCheckInfo::AnyPieceMissing() const {
  const auto missing = [](const ElementList& pieces) {
    for (const engine::Handle<Element>& piece : pieces) {
      if (!piece) return true;
    }
    return false;
  };
  return (list && missing(*list)) || missing(otherList);
}

void RemoveCheckInfo::Tip() {
  if (AnyPieceMissing()) {
    // The handle cannot say where a destroyed piece stood; the owner's place is the nearest.
    const Element* at = owner.get();
    DebugUtils::Log(DebugType::Other, std::to_string(at != nullptr ? at->row() : -1) + "   " +
                                          std::to_string(at != nullptr ? at->col() : -1) + "   is null!");
    StopTiping();
    return;
  }
  UpdateManager* loop = UpdateManager::Instance();
  if (!list || loop == nullptr) return;
  const Element* partner = otherList.empty() ? nullptr : otherList.front().get();
  for (const engine::Handle<Element>& handle : *list) {
    Element* piece = handle.get();
    engine::Transform& t = piece->transform();
    tween::SequencePtr pulse = loop->GetSequence();
    const engine::Handle<engine::Transform> target(t);
    if (piece == owner.get() && !piece->IsBomb()) {
      const engine::Vector3 start = t.localPosition();
      engine::Vector3 nudge{0, 0, 0};
      // A row difference wins over a column one, so the nudge stays on one axis: a partner one row
      // up gives y +0.12, one to the left in the same row gives x -0.12. With no partner the owner
      // scales in place.
      if (partner != nullptr) {
        if (partner->row() > piece->row()) {
          nudge.y = kTipNudge;
        } else if (partner->row() < piece->row()) {
          nudge.y = -kTipNudge;
        } else if (partner->col() > piece->col()) {
          nudge.x = kTipNudge;
        } else if (partner->col() < piece->col()) {
          nudge.x = -kTipNudge;
        }
      }
      pulse->Append(Linear(tween::DOScale(t, engine::Vector3{kTipScale, kTipScale, 0.0f}, kTipTime)));
      // Join runs the move alongside the scale appended before it, and the next Append waits for
      // both, so one cycle lasts 0.6 + 0.6 = 1.2 seconds.
      pulse->Join(tween::DOLocalMove(t, start + nudge, kTipTime));
      pulse->Append(Linear(tween::DOScale(t, engine::Vector3{1.0f, 1.0f, 1.0f}, kTipTime)));
      pulse->Join(tween::DOLocalMove(t, start, kTipTime));
      // A kill can land mid-pulse, so the saved scale and position are put back; the handle covers
      // a transform destroyed in the meantime.
      pulse->OnKill([target, start] {
        if (engine::Transform* back = target.get()) {
          back->SetLocalScale({1.0f, 1.0f, 1.0f});
          back->SetLocalPosition(start);
        }
      });
    } else {
      const bool bomb = piece->IsBomb();
      auto grow = tween::DOScale(t, engine::Vector3{kTipScale, kTipScale, 0.0f}, kTipTime);
      auto shrink = tween::DOScale(t, engine::Vector3{1.0f, 1.0f, 1.0f}, kTipTime);
      pulse->Append(bomb ? OutQuad(grow) : grow);
      pulse->Append(bomb ? OutQuad(shrink) : shrink);
      pulse->OnKill([target] {
        if (engine::Transform* back = target.get()) back->SetLocalScale({1.0f, 1.0f, 1.0f});
      });
    }
    pulse->SetLoops(-1);
    if (Cell* cell = piece->OwnCell()) cell->seq = pulse;
  }
  // Runs after the pulses are stored, so a partner's cell ends with an empty seq even if that
  // piece was in the list too.
  for (const engine::Handle<Element>& other : otherList) {
    if (Cell* cell = other->OwnCell()) cell->seq = nullptr;
  }
}

void RemoveCheckInfo::AutoMatch() {
  // Without a running level or its frame loop auto-play does nothing (logged once).
  static bool warned = false;
  const RunningLevel* level = RunningLevel::Instance();
  UpdateManager* loop = UpdateManager::Instance();
  if (level == nullptr || loop == nullptr) {
    WarnOnce(warned, "auto-play");
    return;
  }
  // Auto-play stops once the moves used reach the level's limit.
  if (level->TotleMoveCount() >= level->levelData.move || AnyPieceMissing() || !list) return;
  // List order decides: a bomb met before the owner is tapped, and an owner that is no bomb ends
  // the loop even without a partner to swap with.
  for (const engine::Handle<Element>& handle : *list) {
    Element* piece = handle.get();
    if (piece == owner.get() && !piece->IsBomb()) {
      // The player's swap, checked for a match like a dragged one.
      if (!otherList.empty()) {
        loop->AddMessageToLogicUpdate(
            LogicMessageEvent(LogicMessageType::SwitchElement,
                              SwitchMessage(board.get(), piece, otherList.front().get(), true, Direction::Down)));
      }
      return;
    }
    if (piece->IsBomb()) {
      loop->AddMessageToLogicUpdate(LogicMessageEvent(LogicMessageType::ProcessDoubleClick,
                                                      std::make_shared<ProcessDoubleClick>(board.get(), piece)));
      return;
    }
  }
}

}  // namespace game
