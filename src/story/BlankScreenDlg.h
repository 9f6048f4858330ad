// The story's black screen: fades the screen to black, shows a short line, fades back, then
// tells the black-screen step it is over.
#pragma once

#include <any>

#include "core/app/SingletonComponent.h"
#include "dialogs/BaseDialog.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Image.h"

namespace game {

class TextLabel;

class BlankScreenDlg : public BaseDialog, public SingletonComponent<BlankScreenDlg> {
 public:
  static constexpr float kFadeInTime = 1.1f;
  static constexpr float kTextFadeTime = 1.0f;
  static constexpr float kTextShowTime = 2.0f;
  static constexpr float kFadeOutTime = 2.5f;
  static constexpr float kExitFadeTime = 0.1f;

  static BlankScreenDlg* Instance() { return Current(); }

  // The dialog's template, registered under its dialog path.
  static engine::GameObject& Build(engine::Transform& parent);
  static void RegisterPrefab();

  engine::Handle<engine::Image> blankImage;
  engine::Handle<TextLabel> contentText;

  using BaseDialog::Close;
  using BaseDialog::Show;
  // The argument is the seconds the screen stays black after the line, as text.
  void Show(const std::any& obj) override;
  // Closes through the dialog manager with animation.
  void Close(bool isAnim);
  // Aborts: back to clear at once, no report.
  void Exit();

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine Sequence(float holdTime);
};

}  // namespace game
