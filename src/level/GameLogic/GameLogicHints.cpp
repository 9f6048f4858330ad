// The level controller's help for the player: the hint after a rest, the test auto-play, and
// the colour weights raised after repeated failures of a level.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardMessages.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "core/app/ActionUpdate.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "core/app/GlobalVariables.h"
#include "core/config/TestConfig.h"
#include "core/app/UpdateManager.h"
#include "level/GameLogic/GameLogic.h"
#include "rules/ProcessTool.h"
#include "rules/RemoveCheckInfo.h"

namespace game {

namespace {

// Chooses a move to suggest or to play, and shifts the colour weights of a hard level.
// AutoMatchStep and TipStep read the same two records, tipTarget() and Bomb(), weigh them by the
// same rule and clear both once they have acted. A chosen hint passes through a one-shot update
// item into TipShow, which waits before it shows the hint; coroutin holds that wait so that
// StopTip can cancel it. AdjustHard shares none of this state and works on probabilityList and its
// global copy.
constexpr int32_t kColorBomb = 14;

}  // namespace

// Wraps a lone bomb in a one-piece list, so that it can be played or shown through the same calls
// as an ordinary match.
std::shared_ptr<RemoveCheckInfo> GameLogic::BombCandidate(Element* bombPiece, Element* owner) {
  RemoveCheckInfo::ElementList list;
  list.emplace_back(bombPiece);
  return std::make_shared<RemoveCheckInfo>(kColorBomb, std::move(list), currentBoard.get(), owner);
}

void GameLogic::AutoMatchStep() {
  if (!TestConfig::isAutoMatch || isGuiding || isFinish) return;
  const std::shared_ptr<RemoveCheckInfo> tip = tipTarget();
  Element* found = Bomb();
  // Tested first, so a tip of type -1 rules out the bomb as well. After that a bomb wins over no
  // tip or a tip of type 1, while a tip of another type, such as 2, is played ahead of it.
  if (tip && tip->type == -1) {
    // Nothing to play.
  } else if (found != nullptr && (!tip || tip->type == 1)) {
    AutoMatch(BombCandidate(found, found));
  } else if (tip) {
    AutoMatch(tip);
  }
  // Cleared on each pass that gets this far, so the same candidate is not played again on the next
  // frame.
  SettipTarget(nullptr);
  SetBomb(nullptr);
}

void GameLogic::AutoMatch(const std::shared_ptr<RemoveCheckInfo>& info) {
  if (info && !isFinish) info->AutoMatch();
}

void GameLogic::TipStep(float deltaTime) {
  if (!isTipEnable || isGuiding || isTiping || isFinish) return;
  // A wait left over from an earlier hint is ended before the rest is measured.
  StopRoutine(coroutin);
  currentTipWaitCD += deltaTime;
  if (currentTipWaitCD < maxRefreshTime) return;
  // Set even when no hint comes out below, so the search is not repeated each frame.
  // EnableOrDeEnablePlayerControll clears it when play is switched on again.
  isTiping = true;
  const std::shared_ptr<RemoveCheckInfo> tip = tipTarget();
  Element* found = Bomb();
  std::shared_ptr<RemoveCheckInfo> hint;
  if (tip && tip->type == -1) {
    // No move to show.
  } else if (found != nullptr && (!tip || tip->type == 1)) {
    // The owner is read when the routine starts, by when the bomb record is cleared.
    hint = BombCandidate(found, nullptr);
  } else {
    hint = tip;
  }
  if (hint) {
    if (UpdateManager* loop = UpdateManager::Instance()) {
      loop->AddUpdateToManager(std::make_shared<ActionUpdate>(
          [self = engine::Handle<GameLogic>(this), hint](float) {
            // coroutin is filled when this item runs, not during TipStep. Returning true ends the
            // item after that one call.
            if (GameLogic* logic = self.get()) logic->coroutin = logic->TipShow(hint);
            return true;
          }));
    }
  }
  SettipTarget(nullptr);
  SetBomb(nullptr);
}

std::shared_ptr<ActionUpdate> GameLogic::TipShow(std::shared_ptr<RemoveCheckInfo> info) {
  float clock = 0.0f;
  auto item = std::make_shared<ActionUpdate>(
      [clock, info = std::move(info), self = engine::Handle<GameLogic>(this)](float dt) mutable {
        GameLogic* logic = self.get();
        if (logic == nullptr) return true;
        if (clock <= logic->maxWaitTime) clock += dt;
        // With a wait of 1.0 and steps of 0.4 the clock reads 0.4, 0.8 and 1.2, so the hint shows
        // on the third call.
        if (clock <= logic->maxWaitTime) return false;
        if (!logic->isFinish && info) info->Tip();
        logic->coroutin = nullptr;
        return true;
      });
  if (UpdateManager* loop = UpdateManager::Instance()) loop->AddUpdateToManager(item);
  return item;
}

void GameLogic::StopTip(MessageDispatcherType, const std::any&) {
  StopRoutine(coroutin);
  std::vector<engine::Handle<Cell>> cells;
  const auto add = [&cells](const Element* piece) {
    if (piece == nullptr) return;
    if (Cell* cell = piece->OwnCell()) cells.emplace_back(cell);
  };
  // Either record may be empty. The message goes out regardless, with an empty cell list if
  // neither gives a cell.
  if (const RemoveCheckInfo* shown = EffectTipTarget.get()) {
    if (shown->list) {
      for (const auto& piece : *shown->list) add(piece.get());
    }
    for (const auto& piece : shown->otherList) add(piece.get());
  }
  add(EffectTipBomb.get());
  BoardMessages::Render(RenderMessageType::StopTip, std::move(cells));
}

void GameLogic::AdjustHard(int32_t ChallenageNum) {
  // Level 20 still uses hardDic1, level 21 starts hardDic2 and level 41 starts hardDic3.
  const auto& table = levelData.level <= 20 ? hardDic1 : levelData.level <= 40 ? hardDic2 : hardDic3;
  // Taken over before the early returns, so a level that gets no raise still uses the weights
  // carried from before.
  if (GlobalVariables::probabilityList) probabilityList = *GlobalVariables::probabilityList;
  const auto row = table.find(levelData.hard);
  if (row == table.end()) return;
  bool applies = false;
  for (int32_t value : row->second) applies = applies || value == ChallenageNum;
  if (!applies) return;

  std::vector<int32_t>& weights = probabilityList;
  int32_t count = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    // Weights count from 0 and colours from 1: index 2 is colour 3. Colours still to be collected
    // gain one each.
    if (!ProcessTool::isCollectFinish(static_cast<int>(i) + 1)) {
      weights[i] += 1;
      ++count;
    }
  }
  if (count <= AdjustNum) {
    std::vector<int> eligible;
    for (std::size_t i = 0; i < weights.size(); ++i) {
      if (weights[i] >= 1 && ProcessTool::isCollectFinish(static_cast<int>(i) + 1)) {
        eligible.push_back(static_cast<int>(i));
      }
    }
    ProcessTool::ListRandom(eligible);
    // The heavier colours come first; with no colour eligible there is nothing to top up.
    std::deque<int> order;
    for (int index : eligible) {
      if (!order.empty() && weights[static_cast<std::size_t>(index)] > weights[static_cast<std::size_t>(order.front())]) {
        order.push_front(index);
      } else {
        order.push_back(index);
      }
    }
    // The guard above keeps this from going negative. With AdjustNum 3 and count 1, two finished
    // colours gain one each, or fewer if fewer are eligible.
    const std::size_t give = static_cast<std::size_t>(AdjustNum - count);
    for (std::size_t k = 0; k < give && k < order.size(); ++k) weights[static_cast<std::size_t>(order[k])] += 1;
  }
  // The next call starts from this global copy, so raises add up.
  GlobalVariables::probabilityList = weights;
  levelData.probabilityList = weights;
  std::string line;
  for (int32_t w : weights) line += std::to_string(w) + "  |  ";
  DebugUtils::Log(DebugType::Other, line);
}

}  // namespace game
