// The combo's pop-up: what the combo gives and how long it still runs. The castle's buttons and
// characters make way for it; any tap closes it.
#pragma once

#include "dialogs/TapToCloseDlg.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/ui/Text.h"

namespace game {

class ComboDlg : public TapToCloseDlg {
 public:
  static ComboDlg* Instance() { return instance.get(); }
  static void RegisterPrefab();

  // The combo's remaining time.
  engine::Handle<engine::Text> timeText;

  using TapToCloseDlg::Show;
  void Show(const std::any& obj) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  static engine::GameObject& Build(engine::Transform& parent);
  void ShowRemainingTime();

  static inline engine::Handle<ComboDlg> instance;
};

}  // namespace game
