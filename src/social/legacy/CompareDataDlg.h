// The choice between the record on this device and the one the legacy save service holds, and
// its confirmation, which runs only once the player has typed "OK".
#pragma once

#include <any>
#include <functional>
#include <optional>
#include <string>

#include "core/record/UserData.h"
#include "dialogs/BaseDialog.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/ui/InputField.h"

namespace game {

class TextLabel;

class CompareDataDlg : public BaseDialog {
 public:
  static engine::GameObject& Build(engine::Transform& parent);

  // Level, coins and scrolls: this device's on the left, the downloaded ones on the right.
  engine::Handle<TextLabel> nativeLevel, nativeCoin, nativeScroll;
  engine::Handle<TextLabel> cloudLevel, cloudCoin, cloudScroll;
  std::optional<UserData> cloudData;

  // The argument is the downloaded record.
  void Show(const std::any& obj) override;
  // Open the confirmation with keeping this device's record / taking the downloaded one.
  void UserNativeData();
  void UserCloudData();
  // Clears the texts and closes.
  void CloseDlg();
  // The back key does nothing here.
  void PressEsc(MessageDispatcherType, const BusMessage&) override {}

  static void KeepNative(const UserData& cloud);
  static void TakeCloud(const UserData& cloud);
};

class ConfirmDataDlg : public BaseDialog {
 public:
  static engine::GameObject& Build(engine::Transform& parent);

  engine::Handle<engine::InputField> input;
  std::function<void()> action;

  // The argument is the action (std::function<void()>).
  void Show(const std::any& obj) override;
  // Runs the action when "OK" was typed; the input is cleared either way.
  void Confirm();
  // Upper-cases the input as it is typed.
  void OnInput(const std::string& text);
  void CloseDlg();
  void PressEsc(MessageDispatcherType, const BusMessage&) override { CloseDlg(); }
};

}  // namespace game
