// The lose screen and its extra-moves offer.
#include "levelui/GameLoseDlg.h"

#include <memory>
#include <string>

#include "analytics/AnalyticsEvents.h"
#include "board/Board.h"
#include "core/app/ActionUpdate.h"
#include "core/assets/AudioManager.h"
#include "core/types/ElementType.h"
#include "core/types/GameMode.h"
#include "core/config/GeneralConfig.h"
#include "core/app/GlobalVariables.h"
#include "core/events/MessageDispatcher.h"
#include "core/text/TextLabel.h"
#include "core/app/Timer.h"
#include "core/ui/UiShapes.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/objects/Prefabs.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "level/GameLogic/GameLogic.h"
#include "levelui/AddMovesConfig.h"
#include "levelui/GameSceneUIManager.h"
#include "progression/LifeManager.h"
#include "rules/GetHaveElementAndCellTool.h"
#include "tween/Easing.h"
#include "tween/TransformTweens.h"

namespace game {

namespace {

// Runs the screen after a lost level: it shows the missing targets and the coins, then either
// sells extra moves or lets the player give up. Build makes the widgets once and Show refreshes
// them each time from the current offer, the saved record and the game scene's display. Confirming
// pays, saves, adds the moves and bonus bombs to the running level and only then hands input back
// by message. Giving up leads to the retry screen, or to the result screen in a tournament. The
// offer is looked up again on confirming, so nothing about it is stored in the dialog.
constexpr engine::Color kGold{0.98f, 0.76f, 0.18f, 1.0f};
constexpr engine::Color kBee{0.95f, 0.80f, 0.20f, 1.0f};
constexpr engine::Color kRocket{0.35f, 0.62f, 0.95f, 1.0f};
constexpr engine::Color kArea{0.85f, 0.30f, 0.25f, 1.0f};
constexpr engine::Color kCrown{0.70f, 0.40f, 0.90f, 1.0f};
// Index into the saved boosterPurchaseData tally. Another value would count the purchase under a
// different entry.
constexpr int kPurchaseTallyAddMoves = 6;
constexpr float kComboMaskSeconds = 0.3f;
constexpr float kMusicBackAfter = 2.612f;
constexpr float kCoinPanelDelay = 0.4f;


// Returns the marker's object so that Build can keep it and Show can switch it on or off for the
// offer at hand.
engine::GameObject& Marker(const std::string& name, engine::RectTransform& row, float x, engine::Color color,
                           const std::string& label) {
  engine::RectTransform& rect = UiShapes::Place(name, row, {96.0f, 96.0f}, {x, 0.0f});
  UiShapes::Fill(rect, color);
  UiShapes::Label(UiShapes::Place("Label", rect, {96.0f, 96.0f}, {0, 0}), 44, DialogLook::kButtonText).SetText(label);
  return rect.gameObject();
}

// One unfinished target: its picture and the count still missing, on the dialog's panel.
engine::GameObject& BuildLoseTarget(engine::Transform& parent) {
  engine::RectTransform& root = UiShapes::Rect("Target", parent);
  root.SetSizeDelta({150.0f, 190.0f});
  UiShapes::Fill(UiShapes::Place("Icon", root, {120.0f, 120.0f}, {0.0f, 30.0f}), engine::Color::white());
  TextLabel& count = UiShapes::Label(UiShapes::Place("Count", root, {150.0f, 60.0f}, {0.0f, -62.0f}), 48,
                                     DialogLook::kBodyText);
  count.SetFontStyle(engine::FontStyle::Bold);
  return root.gameObject();
}

}  // namespace

// Has to run before the dialog is opened by its path and before Show asks the display for target
// copies, since both are found by registered path.
void GameLoseDlg::RegisterPrefab() {
  engine::Prefabs::Register(DialogResourcePath(DialogType::GameLoseDlg), &Build);
  engine::Prefabs::Register(std::string(kTargetPrefabPath), &BuildLoseTarget);
}

// Creates every widget with neutral content and stores the handles that Show later fills. Prices,
// counts and visibility are not decided here, because they change from one loss to the next.
engine::GameObject& GameLoseDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::GameLoseDlg);
  GameLoseDlg& dialog = look.AddDialog<GameLoseDlg>();
  DialogLook::Localize(look.title(), "GameLoseDlg_Title");
  DialogLook::Localize(look.AddText(""), "GameLoseDlg_TargetsLeft");
  engine::RectTransform& grid = look.AddRow("Grid", 200.0f);
  dialog.Grid_ = &grid;

  engine::RectTransform& offer = look.AddRow("Offer", 120.0f);
  dialog.offerRow = &offer.gameObject();
  TextLabel& moves = UiShapes::Label(UiShapes::Place("MoveCount", offer, {220.0f, 110.0f}, {-300.0f, 0.0f}), 80,
                                     DialogLook::kBodyText);
  moves.SetFontStyle(engine::FontStyle::Bold);
  dialog.MoveCount = &moves;
  TextLabel& plus = UiShapes::Label(UiShapes::Place("Plus", offer, {80.0f, 110.0f}, {-150.0f, 0.0f}), 80,
                                    DialogLook::kBodyText);
  plus.SetText("+");
  dialog.Plus = &plus.gameObject();
  dialog.FlyBomb = &Marker("FlyBomb", offer, -50.0f, kBee, "B");
  dialog.HSBomb = &Marker("HSBomb", offer, 60.0f, kRocket, "R");
  dialog.ColorBomb = &Marker("ColorBomb", offer, 170.0f, kCrown, "C");
  dialog.AreaBomb = &Marker("AreaBomb", offer, 280.0f, kArea, "T");

  engine::RectTransform& coins = look.AddRow("CoinPanel", 90.0f);
  engine::RectTransform& coinPanel = UiShapes::Place("GoldPanel", coins, {320.0f, 84.0f}, {0.0f, 0.0f});
  UiShapes::Fill(coinPanel, DialogLook::kTitleBar);
  UiShapes::Fill(UiShapes::Place("Coin", coinPanel, {60.0f, 60.0f}, {-110.0f, 0.0f}), kGold);
  // The label must stay a direct child of GoldPanel: Show and HideCoinPanel reach the panel as
  // this label's parent and scale that. An extra layer between them would leave the panel's
  // background and coin at full size.
  dialog.totalGold = &UiShapes::Label(UiShapes::Place("totalGold", coinPanel, {200.0f, 70.0f}, {40.0f, 0.0f}), 44,
                                      DialogLook::kTitleText);

  engine::RectTransform& combo = UiShapes::Place("Combo", look.panel(), {120.0f, 120.0f}, {380.0f, 0.0f});
  engine::RectTransform& comboIcon = UiShapes::Place("Icon", combo, {110.0f, 110.0f}, {0, 0});
  comboIcon.gameObject().AddComponent<engine::Image>();
  combo.gameObject().SetActive(false);
  dialog.Combo_ = &combo.gameObject();
  dialog.tarPrefab = std::string(kTargetPrefabPath);

  // The click handlers hold a handle, not a reference, and test it, so a click that arrives after
  // the dialog is gone does nothing.
  const engine::Handle<GameLoseDlg> handle(dialog);
  engine::Button& confirm = look.AddButton("", ButtonStyle::Primary);
  dialog.confirmBtn = &confirm;
  // The button is made with an empty caption because its label carries the price, which Show
  // writes.
  dialog.GlodNum = DialogLook::LabelOf(confirm);
  confirm.onClick.AddListener([handle] {
    if (handle) handle->BtnConfirmClicked();
  });
  engine::Button& giveUp = look.AddButton("", ButtonStyle::Danger);
  DialogLook::Localize(*DialogLook::LabelOf(giveUp), "GameLoseDlg_GiveUp");
  giveUp.onClick.AddListener([handle] {
    if (handle) handle->BtnCloseClicked();
  });
  look.AddCloseButton().onClick.AddListener([handle] {
    if (handle) handle->BtnCloseClicked();
  });
  return look.root();
}

void GameLoseDlg::Awake() {
  BaseDialog::Awake();
  instance = this;
  MessageDispatcher::Instance().RegisterMessageHandler(MessageDispatcherType::ProcessPurchaseSuccess,
                                                       MessageHandler(this, &GameLoseDlg::PurchaseSuccess));
}

// Unregisters with the same object and method that Awake registered. The pair must stay matched,
// or the dispatcher would keep calling a destroyed dialog.
void GameLoseDlg::OnDestroy() {
  MessageDispatcher::Instance().UnRegisterMessageHandler(MessageDispatcherType::ProcessPurchaseSuccess,
                                                         MessageHandler(this, &GameLoseDlg::PurchaseSuccess));
}

// Looks the offer up by the level's continue count, or by 0 without a running level. Show and
// BtnConfirmClicked both ask here, so the price shown is the price charged as long as continueNum
// does not change while the dialog is open.
AddMovesConfigData GameLoseDlg::CurrentOffer() {
  const GameLogic* logic = GameLogic::Instance();
  return AddMovesConfig::GetAddMovesData(logic != nullptr ? logic->continueNum : 0);
}

void GameLoseDlg::Show(const std::any& obj) {
  BaseDialog::Show(obj);
  const bool tournament = GlobalVariables::CurrentGameMode == GameMode::Tournament;
  // Reset on each showing, so that every tournament loss can be reported once.
  isTournamentLoseSubmitted = false;
  if (tournamentOnlyObject) tournamentOnlyObject->SetActive(tournament);

  if (engine::GameObject* combo = Combo_.get()) {
    combo->SetActive(false);
    if (UserDataManager::Instance().GetIsComboing() && GlobalVariables::ComboNum() > 0) {
      combo->SetActive(true);
      if (engine::Transform* icon = combo->transform().Find("Icon")) {
        if (auto* image = icon->GetComponent<engine::Image>()) {
          image->SetSprite(GetHaveElementAndCellTool::GetComboPicture(GlobalVariables::ComboNum()));
        }
      }
      if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
        dialogs->MaskAllDlg();
        // The manager is looked up again when the timer fires, because it may have gone in the
        // meantime. The mask must be lifted here, as nothing else in this class does it.
        Timer::Schedule(nullptr, kComboMaskSeconds, [] {
          if (DialogManagerTemp* d = DialogManagerTemp::Instance()) d->CancelMaskAllDlg();
        });
      }
    }
  }

  if (AudioManager* audio = AudioManager::Instance()) {
    audio->PlayAudioEffect("level_fail", false, 1.0f);
    audio->ChangeMusicVolume(0.3f, 0.5f);
    // Brings the music back from 0.3 to full volume 2.612 seconds after the fail sound starts.
    Timer::Schedule(nullptr, kMusicBackAfter, [] {
      if (AudioManager* a = AudioManager::Instance()) a->ChangeMusicVolume(1.0f, 0.5f);
    });
  }
  if (engine::Text* gold = totalGold.get()) {
    engine::Transform& panel = *gold->transform().parent();
    panel.SetLocalScale({0, 0, 0});
    // The panel starts at scale zero and begins to grow after 0.4 seconds, reaching full size
    // about 0.7 seconds after Show. The handle covers a dialog destroyed during the wait.
    Timer::Schedule(nullptr, kCoinPanelDelay, [shown = engine::Handle<engine::Transform>(&panel)] {
      if (engine::Transform* p = shown.get()) tween::DOScale(*p, {1, 1, 1}, 0.3f)->SetEase(tween::Ease::OutBack);
    });
  }
  ShowCoins();

  // A continue without a row offers nothing: only giving up is left.
  const AddMovesConfigData offer = CurrentOffer();
  if (engine::GameObject* row = offerRow.get()) row->SetActive(offer.IsOffer());
  if (engine::Button* confirm = confirmBtn.get()) confirm->gameObject().SetActive(offer.IsOffer());
  if (MoveCount) MoveCount->SetText("+" + std::to_string(offer.Moves));
  if (Plus) Plus->SetActive(offer.Bee == 1 || offer.Crown == 1 || offer.Rocket == 1);
  if (FlyBomb) FlyBomb->SetActive(offer.Bee == 1);
  if (AreaBomb) AreaBomb->SetActive(offer.Bomb == 1);
  if (ColorBomb) ColorBomb->SetActive(offer.Crown == 1);
  if (HSBomb) HSBomb->SetActive(offer.Rocket == 1);
  if (GlodNum) GlodNum->SetText(std::to_string(offer.GoldNum));

  // The same dialog can be shown again, so the copies of the previous showing are destroyed first.
  // Otherwise old and new targets would lie on top of each other.
  for (const auto& copy : target) {
    if (engine::GameObject* old = copy.get()) engine::Object::Destroy(old);
  }
  target.clear();
  const GameSceneUIManager* display = GameSceneUIManager::Instance();
  if (display == nullptr || !Grid_) return;
  const std::vector<engine::GameObject*> copies = display->GetTargetGameObject(tarPrefab);
  const float width = 170.0f;
  // Centres the row around zero. Three copies start at -170 and land on -170, 0 and 170; two land
  // on -85 and 85. The empty case is split off because size() is unsigned and subtracting 1 from 0
  // would wrap to a huge number.
  float x = -width * static_cast<float>(copies.size() - (copies.empty() ? 0 : 1)) / 2.0f;
  for (engine::GameObject* copy : copies) {
    copy->transform().SetParent(Grid_.get(), engine::Reparent::KeepLocal);
    copy->transform().SetLocalPosition({x, 0.0f, 0.0f});
    x += width;
    // Remembered so that the next Show can destroy it.
    target.emplace_back(copy);
  }
}

void GameLoseDlg::ShowCoins() {
  if (totalGold) totalGold->SetText(std::to_string(UserDataManager::Instance().GetCoin()));
}

// Scales to zero instead of deactivating, which matches the state from which Show lets the panel
// grow.
void GameLoseDlg::HideCoinPanel() {
  if (engine::Text* gold = totalGold.get()) gold->transform().parent()->SetLocalScale({0, 0, 0});
}

void GameLoseDlg::BtnConfirmClicked() {
  const AddMovesConfigData offer = CurrentOffer();
  // Taking "no moves" would leave the level without input and without a loss to end it.
  if (!offer.IsOffer()) return;
  UserDataManager& records = UserDataManager::Instance();
  // Having exactly the price is enough: at a price of 100, 100 coins buy and 99 open the shop. The
  // dialog stays open behind it, and PurchaseSuccess refreshes the coin count after a purchase.
  if (records.GetCoin() < offer.GoldNum) {
    if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
      dialogs->OpenShopDlg("BuyInGameSceneMoves", DialogType::None);
    }
    return;
  }
  Close(false);
  records.SubtractCoin(offer.GoldNum);
  ShowCoins();
  records.userData().boosterPurchaseData[kPurchaseTallyAddMoves] += 1;
  records.TrackChange("boosterPurchaseData");
  // One set of attributes serves both events, since the moves are bought and used in the same
  // step.
  const AnalyticsEvents::Attributes bought = {
      {"item", "Add5Move"}, {"amount", "1"}, {"price", std::to_string(offer.GoldNum)}};
  AnalyticsEvents::SendEvent("butItem", bought);
  AnalyticsEvents::SendEvent("useItem", bought);
  GlobalVariables::UseAddStep = true;
  // Saves after the coins and the tally have both changed, so the two are written together.
  records.Save(true);
  AnalyticsEvents::SendNoGoldLevelOnce();

  GameLogic* logic = GameLogic::Instance();
  if (logic == nullptr) return;
  logic->levelData.move += offer.Moves;
  // Receives the number of added moves, not the new total.
  if (GameSceneUIManager* display = GameSceneUIManager::Instance()) display->SetMoveText(offer.Moves);
  // With bombs placed, input comes back only after kBombInputDelay; without them it comes back at
  // once. One of the two messages must be sent, or the player could not go on with the moves just
  // bought.
  if (PlaceBonusBombs(offer)) {
    Timer::Schedule(logic, kBombInputDelay, [] {
      MessageDispatcher::Instance().SendMessage(MessageDispatcherType::PlayerCanPlay, true);
    });
  } else {
    MessageDispatcher::Instance().SendMessage(MessageDispatcherType::PlayerCanPlay, true);
  }
}

// Puts one bomb on the board for each flag of the offer that equals 1 and tells whether it asked
// for any. Without a board it returns false, so the caller does not wait for bombs that never
// appear.
bool GameLoseDlg::PlaceBonusBombs(const AddMovesConfigData& offer) {
  GameLogic* logic = GameLogic::Instance();
  Board* board = logic != nullptr ? logic->currentBoard.get() : nullptr;
  if (board == nullptr) return false;
  bool placed = false;
  auto place = [&](ElementType type) {
    board->RandomOneCellToCreateCustomElement(static_cast<int>(type));
    placed = true;
  };
  if (offer.Bee == 1) place(ElementType::FlyBomb);
  // A rocket is either vertical or horizontal, drawn anew each time: 0 gives vertical, anything
  // else horizontal.
  if (offer.Rocket == 1) place(engine::Random::Range(0, 2) == 0 ? ElementType::VerticalBomb : ElementType::HorizontalBomb);
  if (offer.Crown == 1) place(ElementType::ColorBomb);
  if (offer.Bomb == 1) place(ElementType::AreaBomb);
  return placed;
}

void GameLoseDlg::BtnCloseClicked() {
  DialogManagerTemp* dialogs = DialogManagerTemp::Instance();
  if (GlobalVariables::CurrentGameMode == GameMode::Tournament) {
    // The loss goes to the tournament service with the online layer; the result screen shows it.
    if (!isTournamentLoseSubmitted && GameLogic::Instance() != nullptr) {
      isTournamentLoseSubmitted = true;
      AnalyticsEvents::SendEvent("tournament_game_lose");
      GlobalVariables::TournamentIsLoseResult = true;
    }
    HideCoinPanel();
    Close(true);
    if (dialogs != nullptr) dialogs->ShowDialog(DialogType::GameWinDlg, {}, DialogType::None);
    return;
  }
  HideCoinPanel();
  // The 1 tells EnterGameDlg to open as the retry screen after giving up. It travels in a
  // std::any, so it has to stay an int; another number type would not match the int32_t expected
  // there.
  if (dialogs != nullptr) dialogs->ShowDialog(DialogType::EnterGameDlg, 1, DialogType::GameLoseDlg);
  UserDataManager& records = UserDataManager::Instance();
  // Restarts the life clock only at a full count or one below it. If LifeTotal were 5, 4 or 5
  // lives would set the time to now, while 3 would leave the stored time, and the waiting already
  // done, untouched.
  if (records.userData().life >= GeneralConfig::LifeTotal - 1) records.SetLifeConsumeTime(LifeManager::LocalSeconds());
}

// Escape counts as giving up, including the tournament report, and does not merely hide the
// dialog.
void GameLoseDlg::PressEsc(MessageDispatcherType, const std::any&) { BtnCloseClicked(); }

void GameLoseDlg::PurchaseSuccess(MessageDispatcherType, const std::any&) { ShowCoins(); }

void GameLoseDlg::Close(bool isAnim) {
  HideCoinPanel();
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) dialogs->CloseDialog(DialogType::GameLoseDlg, isAnim, true);
}

}  // namespace game
