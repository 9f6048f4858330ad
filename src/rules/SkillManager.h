// The skill book of the game scene: each full gauge opens the book, drops the skill's bombs onto
// random free pieces, and closes it again.
#pragma once

#include <any>
#include <cstdint>

#include "core/app/SingletonComponent.h"
#include "core/events/BusMessage.h"
#include "core/events/MessageDispatcherType.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"

namespace game {

// Main thread only; every wait is a game-scene update item, so it stops with the pause.
class SkillManager : public engine::Component, public SingletonComponent<SkillManager> {
 public:
  static constexpr float kBookTime = 1.0f;  // opening and closing
  static constexpr float kDropGap = 0.2f;
  static constexpr float kBombFlySpeed = 14.0f;

  static SkillManager* Instance() { return Current(); }

  // Bus handler of ActiveSkill: one more full gauge to spend.
  void ActiveSkill(MessageDispatcherType iMessageType, const BusMessage& arg);
  bool GetIsSkilling() const { return isSkilling; }

  void OpenBook();
  void CloseBook();
  // One drop of the skill's bombs on the current board.
  void Attack();

  int32_t requestNum = 0;
  bool isSkilling = false;
  bool isOpeningBook = false;
  bool isClosingBook = false;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void StartDropLoop();
};

}  // namespace game
