// The received-booster dialog: introduces a booster the player's progress has just unlocked
// and fills its stock with the unlock gift.
#pragma once

#include <any>

#include "core/app/SingletonComponent.h"
#include "core/events/BusMessage.h"
#include "dialogs/BaseDialog.h"
#include "engine/objects/Handle.h"
#include "engine/ui/Image.h"

namespace game {

class LocalizationText;

class GetRewardDlg : public BaseDialog, public SingletonComponent<GetRewardDlg> {
 public:
  static GetRewardDlg* Instance() { return Current(); }
  static void RegisterPrefab();

  engine::Handle<LocalizationText> info;
  engine::Handle<engine::Image> Drop;

  using BaseDialog::Show;
  // obj: the DropType unlocked.
  void Show(const std::any& obj) override;
  void PressEsc(MessageDispatcherType iMessageType, const BusMessage& arg) override;
  using BaseDialog::Close;
  void Close(bool isAnim);

 protected:
  void Awake() override;

 private:
  static engine::GameObject& Build(engine::Transform& parent);
};

}  // namespace game
