// The booster purchase: a pack of three of one booster for coins; the shop when the coins are
// short. A pre-level booster goes back to the level-start dialog, an in-level one to the slots.
#pragma once

#include <any>
#include <cstdint>

#include "core/app/SingletonComponent.h"
#include "core/events/BusMessage.h"
#include "core/types/DropType.h"
#include "core/events/MessageDispatcherType.h"
#include "dialogs/BaseDialog.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class LocalizationText;

class BuyInGameDlg : public BaseDialog, public SingletonComponent<BuyInGameDlg> {
 public:
  static BuyInGameDlg* Instance() { return Current(); }
  static engine::GameObject& Build(engine::Transform& parent);
  static void RegisterPrefab();

  engine::Handle<LocalizationText> titleText;
  engine::Handle<engine::Image> itemImage;
  engine::Handle<LocalizationText> itemDescriptionText;
  engine::Handle<engine::Text> coinCost;
  DropType buyIndex = DropType::None;
  engine::Handle<engine::GameObject> effect1;
  engine::Handle<engine::GameObject> effect2;
  int32_t coinCostNumber = 0;
  int32_t buyItemNumber = 3;

  using BaseDialog::Show;
  // The argument is the booster kind (a DropType).
  void Show(const std::any& obj) override;
  void BuyBtnCLick();
  void BtnCloseClicked();
  void PressEsc(MessageDispatcherType iMessageType, const BusMessage& arg) override;
  // Adds a pack to the stock of buyIndex.
  void AddItem();
  using BaseDialog::Close;
  void Close(bool isAnim);

 protected:
  void Awake() override;
};

}  // namespace game
