// The dialog every social action ends in while nobody is signed in: one text (by key), closed
// by its button or the back key.
#pragma once

#include <any>
#include <string>

#include "dialogs/BaseDialog.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"

namespace game {

class LocalizationText;

class FacebookConnectFailDlg : public BaseDialog {
 public:
  static constexpr const char* kDefaultKey = "FacebookConnectFailDlg_FacebookConnectedFail";

  static engine::GameObject& Build(engine::Transform& parent);
  // Opens it over the open dialogs; `returnTo` (None for none) opens again when it closes,
  // `closeType` closes first.
  static void Open(DialogType returnTo = DialogType::None, DialogType closeType = DialogType::None,
                   const std::string& key = "");

  engine::Handle<LocalizationText> content;
  // The key of the text shown.
  std::string shownKey = kDefaultKey;

  // A text argument names the key shown; anything else shows the default text.
  void Show(const std::any& obj) override;
};

// The old sign-in dialog; closing it asks for the social data again (which there is none of).
class FacebookConnectDlg : public BaseDialog {
 public:
  static engine::GameObject& Build(engine::Transform& parent);
  void Hide() override;
};

}  // namespace game
