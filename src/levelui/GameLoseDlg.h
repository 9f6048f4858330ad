// The lose screen: the targets still open and the offer of extra moves (with bonus bombs) for
// coins by the number of times the level ran out of moves; giving up leads to the retry screen.
#pragma once

#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/SingletonComponent.h"
#include "core/events/BusMessage.h"
#include "core/events/MessageDispatcherType.h"
#include "dialogs/BaseDialog.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "levelui/AddMovesConfigData.h"

namespace game {

class GameLoseDlg : public BaseDialog, public SingletonComponent<GameLoseDlg> {
 public:
  static constexpr std::string_view kTargetPrefabPath = "Prefabs/GameScene/Image2";
  static constexpr float kBombInputDelay = 1.0f;

  static GameLoseDlg* Instance() { return Current(); }
  static engine::GameObject& Build(engine::Transform& parent);
  static void RegisterPrefab();

  engine::Handle<engine::Text> MoveCount;
  engine::Handle<engine::GameObject> Plus;
  engine::Handle<engine::GameObject> FlyBomb;
  engine::Handle<engine::GameObject> AreaBomb;
  engine::Handle<engine::GameObject> HSBomb;
  engine::Handle<engine::GameObject> ColorBomb;
  engine::Handle<engine::Text> GlodNum;
  engine::Handle<engine::Transform> Grid_;
  std::string tarPrefab;
  // The player's coins; its parent is the coin panel.
  engine::Handle<engine::Text> totalGold;
  engine::Handle<engine::GameObject> Combo_;
  engine::Handle<engine::GameObject> tournamentOnlyObject;
  std::vector<engine::Handle<engine::GameObject>> target;
  bool isTournamentLoseSubmitted = false;
  // The offer's row and its button; hidden when the continue has no offer.
  engine::Handle<engine::GameObject> offerRow;
  engine::Handle<engine::Button> confirmBtn;

  using BaseDialog::Show;
  void Show(const std::any& obj) override;
  // Continue: pay, add the moves and bombs, and play on; the shop when the coins are short.
  void BtnConfirmClicked();
  // Give up: the retry screen (in a tournament, the loss is submitted and the result shown).
  void BtnCloseClicked();
  void PressEsc(MessageDispatcherType iMessageType, const BusMessage& arg) override;
  void PurchaseSuccess(MessageDispatcherType iMessageType, const BusMessage& arg);
  using BaseDialog::Close;
  void Close(bool isAnim);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The offer of this continue.
  static AddMovesConfigData CurrentOffer();
  void ShowCoins();
  void HideCoinPanel();
  // Places the bonus bombs of the offer; true when any was placed.
  static bool PlaceBonusBombs(const AddMovesConfigData& offer);
};

}  // namespace game
