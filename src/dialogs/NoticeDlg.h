// A short notice that a tap anywhere closes, once it has been up for 0.7 s.
#pragma once

#include <any>

#include "core/app/SingletonComponent.h"
#include "dialogs/BaseDialog.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"

namespace game {

class NoticeDlg : public BaseDialog, public SingletonComponent<NoticeDlg> {
 public:
  // Taps before this are ignored, so the tap that opened the notice does not close it.
  static constexpr float kTapDelaySeconds = 0.7f;

  static NoticeDlg* Instance() { return Current(); }
  static engine::GameObject& Build(engine::Transform& parent);

  // False until the notice may be closed by a tap.
  bool isCanCheck = false;

  using BaseDialog::Close;
  void Show(const std::any& obj) override;
  // Brought back after a cover: it waits its 0.7 s again.
  void Show() override;
  // With animation and return handling.
  void Close();

 protected:
  void Awake() override;
  void Update() override;

 private:
  // Taps count from 0.7 s on.
  void ArmTap();
};

}  // namespace game
