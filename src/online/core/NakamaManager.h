// The online manager; here only its single instance and the connection state that the dialog
// openers check.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace game {

class NakamaManager : public engine::Component {
 public:
  // The live manager; null when there is none.
  static NakamaManager* instance() { return instance_.get(); }

  // True while the device is signed in and connected to the game server.
  bool isOnline = false;
  bool IsOnline() const { return isOnline; }

 protected:
  // Keeps itself across scene loads; a second copy destroys itself.
  void Awake() override;

 private:
  static inline engine::Handle<NakamaManager> instance_;
};

}  // namespace game
