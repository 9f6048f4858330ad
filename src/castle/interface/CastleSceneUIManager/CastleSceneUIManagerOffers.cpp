// The castle display's offers: the piggy bank's counter and collection flight, the sale button
// and its countdown.
#include <cstdio>
#include <memory>

#include "analytics/AnalyticsEvents.h"
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "castle/interface/ComboActivite.h"
#include "core/app/ActionUpdate.h"
#include "core/types/DialogType.h"
#include "core/app/GlobalVariables.h"
#include "core/config/PlayGameData.h"
#include "core/text/LanguageConfig.h"
#include "core/ui/UiShapes.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "store/BankDlg.h"
#include "tween/Path.h"
#include "tween/TransformTweens.h"
#include "engine/system/Application.h"
#include "progression/LifeManager.h"
#include "store/Purchaser.h"

namespace game {

namespace {
// Coin count at which the counter switches from digits to the full label: 11999 is still written
// as a number, 12000 is not.
constexpr int32_t kBankFull = 12000;
// Seconds from the start of a flight before a coin may leave. The gap timer below starts at 1.0,
// already past kCoinGap, so the first coin waits for this limit alone.
constexpr float kCoinStart = 1.3f;
constexpr float kCoinGap = 0.1f;
constexpr float kCoinFlight = 0.25f;
constexpr float kBankDialogDelay = 0.1f;
}  // namespace

// Shared by the plain refresh and the landing coin, so both switch to the full label at the same
// count. Does nothing when the scene has no counter.
void CastleSceneUIManager::WriteBankCounter(int32_t coins) {
  if (!BankNum) return;
  BankNum->SetText(coins < kBankFull ? std::to_string(coins) : LanguageConfig::GetString("UI_Full"));
}

void CastleSceneUIManager::UpdateBank() {
  if (const BankDlg* bank = BankDlg::Instance()) WriteBankCounter(bank->CurrentBankNum);
}

// Compares the count the bank dialog last held with the saved one and animates an increase.
// Returns true only when a coin was sent for. It also sets isMoreThan7k, which CheckShowBank reads
// afterwards, so this has to run first.
bool CastleSceneUIManager::CheckBankCollectCoin() {
  // Both results are cleared up front, so every early return leaves no bank dialog due and no
  // delay to wait for.
  isMoreThan7k = false;
  BankCollectDelay = 0.0f;
  BankDlg* bank = BankDlg::Instance();
  const int32_t saved = UserDataManager::Instance().GetBankNum();
  if (bank == nullptr) {
    engine::Debug::LogError("CastleSceneUIManager: no bank dialog to count the banked coins from");
    return false;
  }
  if (bank->isInit) {
    // The first check after the dialog's initialisation only consumes the flag and writes the
    // saved count; coins already banked then are not animated.
    bank->isInit = false;
    WriteBankCounter(saved);
    return false;
  }
  if (bank->CurrentBankNum >= saved) return false;
  // Copied before RefreshCoin, which may change CurrentBankNum. The counter keeps this old value
  // until the coin lands.
  const int32_t shown = bank->CurrentBankNum;
  bank->RefreshCoin();
  WriteBankCounter(shown);
  // True only when this increase crosses 7000 or 12000. Going from 6500 to 7200 counts, as does
  // 11500 to 12000; going from 7200 to 7900 does not, because the first mark was already passed.
  isMoreThan7k = (saved > 6999 && shown <= 6999) || (saved > 11999 && shown <= 11999);
  // The bank holds at most 12000 coins: the whole increase flies as one coin.
  FlyBankCoin(shown, saved - shown);
  BankCollectDelay = kBankCollectSeconds;
  return true;
}

// Registers a per-frame action that launches the queued coins and then reports true. The counter
// starts from the old count and grows by each coin's amount on landing, so shown 6500 and amount
// 700 end at 7200.
void CastleSceneUIManager::FlyBankCoin(int32_t shown, int32_t amount) {
  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) return;
  struct Flight {
    float sinceStart = 0.0f;
    float sinceCoin = 1.0f;
    int32_t shown = 0;
    std::vector<int32_t> coins;
  };
  // Shared between the frame action and the tween callback, because the callback still needs the
  // running count after the action has finished.
  auto flight = std::make_shared<Flight>();
  flight->shown = shown;
  flight->coins = {amount};
  // The action and the tween can outlive the display, so they hold a handle and resolve it at each
  // use instead of capturing this.
  const engine::Handle<CastleSceneUIManager> self(this);
  loop->AddNormalUpdateToManager(std::make_shared<ActionUpdate>([self, flight](float dt) {
    flight->sinceStart += dt;
    flight->sinceCoin += dt;
    if (flight->coins.empty()) return true;
    if (flight->sinceStart <= kCoinStart || flight->sinceCoin <= kCoinGap) return false;
    flight->sinceCoin = 0.0f;
    const int32_t coin = flight->coins.front();
    flight->coins.erase(flight->coins.begin());
    CastleSceneUIManager* display = self.get();
    // With the display gone the coin is dropped unseen, and the queue still drains so the action
    // can end.
    if (display == nullptr) return flight->coins.empty();
    const engine::Vector3 from = display->EnterGamePos ? display->EnterGamePos->transform().position() : engine::Vector3{};
    // Without a bank marker the coin stays at its start point, yet the tween still completes and
    // the counter is still updated.
    const engine::Vector3 to = display->BankPos ? display->BankPos->transform().position() : from;
    // The middle point is pulled one unit to the left, which bends the path into an arc: from
    // (0,0,0) to (4,2,0) it passes (1,1,0).
    const engine::Vector3 mid = (from + to) * 0.5f + engine::Vector3{-1.0f, 0.0f, 0.0f};
    engine::RectTransform& icon = UiShapes::Place("BankObj", display->transform(), {70, 70}, {0, 0});
    UiShapes::Fill(icon, engine::Color{0.98f, 0.77f, 0.18f, 1.0f});
    icon.SetLocalScale({1.5f, 1.5f, 1.5f});
    icon.SetPosition(from);
    const engine::Handle<engine::GameObject> coinGo(&icon.gameObject());
    tween::DOPath(icon, {from, mid, to}, kCoinFlight, tween::PathType::CatmullRom)->OnComplete([self, flight, coin, coinGo] {
      if (CastleSceneUIManager* shownOn = self.get()) {
        if (shownOn->BankTipText) shownOn->BankTipText->SetText(std::to_string(coin));
        if (shownOn->BankTip) {
          // Switching the tip off and on again re-enables it even if it is still active from an
          // earlier coin.
          shownOn->BankTip->SetActive(false);
          shownOn->BankTip->SetActive(true);
        }
        shownOn->BankImageScale();
        flight->shown += coin;
        shownOn->WriteBankCounter(flight->shown);
      }
      if (coinGo) engine::Object::Destroy(coinGo.get());
    });
    return flight->coins.empty();
  }));
}

namespace {

// A device clock earlier than a stored start refuses the check; nothing is reset.
bool ClockWentBack(int64_t now, int64_t start) {
  // Equal times pass, so a check in the same second as the stored start is not refused.
  if (now >= start) return false;
  engine::Debug::LogError("User Changed System time !");
  return true;
}

}  // namespace

// Starts a piggy bank period when the level is reached and either none was ever started or the
// cooldown has run out. Otherwise it may open the dialog one last time for a period that has
// ended.
void CastleSceneUIManager::CheckBankActive() {
  UserDataManager& records = UserDataManager::Instance();
  UserData& record = records.userData();
  const DemoConfig& tuning = PlayGameData::Instance().gameConfig;
  const int64_t now = LifeManager::LocalSeconds();
  if (ClockWentBack(now, record.BankSaleStartTM)) return;
  const bool reached = records.GetProgress() >= tuning.BankSaleActiveLevel;
  const bool first = record.BankSaleShowNum == 0 && reached;
  // The comparison is strict and counts from the start of the last period, not its end: with a
  // start of 1000 and a cooldown of 100, the next one is due from 1101.
  const bool next = record.BankSaleShowNum >= 1 && reached && now - record.BankSaleStartTM > tuning.BankSaleCDTime;
  DialogManagerTemp* dialogs = DialogManagerTemp::Instance();
  if (!first && !next) {
    // Reached only between periods. The flag is set before the dialog is requested, so this
    // reminder is not repeated while the flag stays set.
    if (reached && !records.GetIsBanking() && !record.isShowBankLastTime) {
      record.isShowBankLastTime = true;
      records.TrackChange("isShowBankLastTime");
      if (dialogs != nullptr) dialogs->OpenBankDlg(1.0f, false, DialogType::None);
    }
    return;
  }
  if (first) {
    AnalyticsEvents::SendEvent("bank_activated");
    // Only the very first period empties the bank. This precedes RefreshCoin below, so the dialog
    // refreshes after the reset.
    records.SetBankNum(0);
  }
  if (BankBtn) BankBtn->gameObject().SetActive(true);
  if (BankDlg* bank = BankDlg::Instance()) bank->RefreshCoin();
  // These fields are assigned directly, so each one needs its own TrackChange call further down.
  record.BankSaleShowNum += 1;
  record.BankSaleStartTM = now;
  records.SetIsBanking(true);
  record.BankSaleTM = tuning.BankSaleTime;
  records.TrackChange("BankSaleShowNum");
  records.TrackChange("BankSaleStartTM");
  records.TrackChange("BankSaleTM");
  if (dialogs != nullptr) dialogs->OpenBankDlg(1.0f, false, DialogType::None);
}

// Returns true when a combo offer was started by this call. ComboActivite decides whether it is
// due and writes the start; this method adds the clock check and the button.
bool CastleSceneUIManager::CheckShowCombo() {
  UserDataManager& records = UserDataManager::Instance();
  UserData& record = records.userData();
  const DemoConfig& tuning = PlayGameData::Instance().gameConfig;
  const int64_t now = LifeManager::LocalSeconds();
  if (ClockWentBack(now, record.ComboStartTM)) return false;
  if (!ComboActivite::IsDue(record, records.GetProgress(), now, tuning)) return false;
  if (ComboBtn) ComboBtn->gameObject().SetActive(true);
  ComboActivite::Start(records, now, tuning);
  return true;
}

// Requests the sale dialog when a first or repeated sale is due. It writes neither SaleShowNum nor
// SaleShowTime_L, so the answer stays true on later calls until those records change.
bool CastleSceneUIManager::CheckShowSaleDlg() {
  UserDataManager& records = UserDataManager::Instance();
  UserData& record = records.userData();
  const DemoConfig& tuning = PlayGameData::Instance().gameConfig;
  const int64_t now = LifeManager::LocalSeconds();
  if (ClockWentBack(now, record.SaleShowTime_L)) return false;
  constexpr int32_t kHighSpender = 20;
  // Holds the offer back from someone who spent more than 20 and bought recently. A total of
  // exactly 20 does not count.
  const bool recentHighSpender = record.moneySpend > kHighSpender && now - record.LastBuyTime < tuning.HighUserCheckTime;
  const bool reached = records.GetProgress() >= tuning.SaleActiveLevel;
  const bool first = record.SaleShowNum == 0 && reached;
  const bool next = record.SaleShowNum >= 1 && reached && now - record.SaleShowTime_L > tuning.SaleCDTime;
  if ((!first && !next) || recentHighSpender) return false;
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) dialogs->OpenSaleDlg(1.0f, true, DialogType::None);
  if (first) {
    // Cleared only for the first sale; repeated ones leave it alone.
    record.isFreshMan = false;
    records.TrackChange("isFreshMan");
  }
  return true;
}

// Reports and acts on the mark crossing found by the last CheckBankCollectCoin. The flag is not
// cleared here, so a second call before the next collection check requests the dialog again.
bool CastleSceneUIManager::CheckShowBank() {
  if (isMoreThan7k) {
    if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) dialogs->OpenBankDlg(kBankDialogDelay, false, DialogType::None);
  }
  return isMoreThan7k;
}

// Keeps the sale button in step with the record: hidden without a running sale, a network or an
// initialised store, otherwise shown with the remaining time. It also ends the sale once the time
// is up.
void CastleSceneUIManager::UpdateSaleTimeText() {
  if (!saleBtn) return;
  UserDataManager& records = UserDataManager::Instance();
  UserData& record = records.userData();
  const Purchaser* store = Purchaser::Instance();
  const bool online = engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
  if (!record.isSaling || !online || store == nullptr || !store->IsInitialized()) {
    saleBtn->gameObject().SetActive(false);
    return;
  }
  // Once per sale: as written it went out on every frame the button showed.
  if (saleActivatedStart != record.SaleStartTM) {
    // The start time serves as the sale's identity: remembering it stops the event from repeating
    // until a sale with another start appears.
    saleActivatedStart = record.SaleStartTM;
    AnalyticsEvents::SendEvent("saleActivated");
  }
  saleBtn->gameObject().SetActive(true);
  engine::Transform& button = saleBtn->transform();
  // The child counts are tested first because the button's layout comes from the scene.
  if (button.childCount() > 0) button.GetChild(0)->gameObject().SetActive(false);
  if (button.childCount() > 1) button.GetChild(1)->gameObject().SetActive(true);
  const int64_t left = record.SaleTM + record.SaleStartTM - LifeManager::LocalSeconds();
  if (left <= 0) {
    // The sale is closed in the record as well, so the next call leaves at the first test. A
    // remainder of exactly zero already counts as over.
    record.isSaling = false;
    record.SaleTM = -1;
    record.SaleStartTM = -1;
    records.TrackChange("isSaling");
    records.TrackChange("SaleTM");
    records.TrackChange("SaleStartTM");
    saleBtn->gameObject().SetActive(false);
    return;
  }
  if (SaleTimeText) {
    char text[40];
    // Hours are not wrapped into days: 3725 seconds give 01:02:05 and 90000 seconds give 25:00:00.
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(left / 3600),
                  static_cast<long long>(left / 60 % 60), static_cast<long long>(left % 60));
    SaleTimeText->SetText(text);
  }
}

void CastleSceneUIManager::SaleBtnClick() {
  AnalyticsEvents::SendEvent("click_OfferSale");
  // A click passes no delay, unlike the automatic check, which asks for one second.
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) dialogs->OpenSaleDlg(0.0f, false, DialogType::None);
}

void CastleSceneUIManager::BankBtnClick() {
  AnalyticsEvents::SendEvent("click_Bank");
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) dialogs->OpenBankDlg(0.0f, true, DialogType::None);
}

void CastleSceneUIManager::ComboBtnClick() {
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) dialogs->OpenComboDlg(0.0f, true, DialogType::None);
}

}  // namespace game
