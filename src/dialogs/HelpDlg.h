// The help page over the castle; any tap closes it, and the castle's buttons and characters
// make way for it while it shows.
#pragma once

#include "dialogs/TapToCloseDlg.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"

namespace game {

class HelpDlg : public TapToCloseDlg {
 public:
  static HelpDlg* Instance() { return instance.get(); }
  static engine::GameObject& Build(engine::Transform& parent);

 protected:
  void Awake() override;

 private:
  static inline engine::Handle<HelpDlg> instance;
};

}  // namespace game
