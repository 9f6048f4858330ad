// The boot object of the start scene; here only its static reference and the first-game mark.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace game {

class InitGame : public engine::Component {
 public:
  static InitGame* Instance() { return instance.get(); }

  void Awake() override;

  // Set when the record manager makes a fresh record.
  bool EnterGameFirstGame = false;

 private:
  static inline engine::Handle<InitGame> instance;
};

}  // namespace game
