// The help page over the castle; any tap closes it, and the castle's buttons and characters
// make way for it while it shows.
#pragma once

#include "core/app/SingletonComponent.h"
#include "dialogs/TapToCloseDlg.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"

namespace game {

class HelpDlg : public TapToCloseDlg, public SingletonComponent<HelpDlg> {
 public:
  static HelpDlg* Instance() { return Current(); }
  static engine::GameObject& Build(engine::Transform& parent);

 protected:
  void Awake() override;
};

}  // namespace game
