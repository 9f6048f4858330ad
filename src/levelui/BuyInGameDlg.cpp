// The booster purchase dialog.
#include "levelui/BuyInGameDlg.h"

#include <string>

#include "analytics/AnalyticsEvents.h"
#include "core/record/BoosterStock.h"
#include "core/text/LocalizationText.h"
#include "core/text/TextLabel.h"
#include "core/app/Timer.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "engine/objects/SceneManager.h"
#include "levelui/GameSceneUIManager.h"

namespace game {

namespace {

void OpenLevelStart() {
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) dialogs->ShowDialog(DialogType::EnterGameDlg, {}, DialogType::None);
}

}  // namespace

void BuyInGameDlg::RegisterPrefab() { engine::Prefabs::Register(DialogResourcePath(DialogType::BuyInGameDlg), &Build); }

engine::GameObject& BuyInGameDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::BuyInGameDlg);
  BuyInGameDlg& dialog = look.AddDialog<BuyInGameDlg>();
  // The spoon texts are starting values; Show replaces the title and description keys with those
  // of the booster being sold.
  dialog.titleText = &DialogLook::Localize(look.title(), "BuyInGameDlg_Spoon");
  dialog.itemImage = &look.AddIcon({200, 200});
  dialog.itemDescriptionText = &DialogLook::Localize(look.AddText(""), "BuyInGameDlg_SpoonDetails");
  DialogLook::Localize(look.AddText("", TextRole::Note), "BuyInGameDlg_Pack");
  engine::GameObject& glow1 = engine::GameObject::Create("effect1", &look.panel());
  engine::GameObject& glow2 = engine::GameObject::Create("effect2", &look.panel());
  dialog.effect1 = &glow1;
  dialog.effect2 = &glow2;
  // The listeners hold a handle instead of a pointer, so a press that arrives after the dialog is
  // destroyed does nothing.
  const engine::Handle<BuyInGameDlg> handle(dialog);
  engine::Button& buy = look.AddButton("", ButtonStyle::Primary);
  dialog.coinCost = DialogLook::LabelOf(buy);
  buy.onClick.AddListener([handle] {
    if (handle) handle->BuyBtnCLick();
  });
  look.AddCloseButton().onClick.AddListener([handle] {
    if (handle) handle->BtnCloseClicked();
  });
  return look.root();
}

void BuyInGameDlg::Awake() {
  BaseDialog::Awake();
  instance = this;
}

void BuyInGameDlg::Show(const std::any& obj) {
  BaseDialog::Show(obj);
  gameObject().SetActive(true);
  buyItemNumber = 3;
  // any_cast matches the exact type, so the kind is tried as a DropType and then as a plain int.
  // An argument of another type leaves buyIndex as it was.
  if (const auto* kind = std::any_cast<DropType>(&obj)) {
    buyIndex = *kind;
  } else if (const auto* number = std::any_cast<int>(&obj)) {
    buyIndex = static_cast<DropType>(*number);
  }
  if (buyIndex != DropType::None && itemImage) {
    // Indexed by the DropType value, so the order must follow the enum: value 1 loads
    // "Textures/Elements2/AreaBomb". A negative kind turns into a huge size_t and fails the range
    // test below, so it keeps the old picture.
    static constexpr const char* kNames[] = {"None", "AreaBomb", "ColorBomb", "DoubleBee", "Spoon", "Hammer", "Glove"};
    const auto index = static_cast<std::size_t>(buyIndex);
    if (index < std::size(kNames)) itemImage->SetSprite(engine::Resources::LoadSprite(std::string("Textures/Elements2/") + kNames[index]));
  }
  if (const BoosterKind* kind = BoosterStock::Kind(buyIndex)) {
    if (titleText) titleText->SetKeyString(std::string(kind->titleKey));
    if (itemDescriptionText) itemDescriptionText->SetKeyString(std::string(kind->descriptionKey));
    coinCostNumber = kind->price;
  }
  if (coinCost) coinCost->SetText(std::to_string(coinCostNumber));
}

void BuyInGameDlg::AddItem() { BoosterStock::Add(buyIndex, buyItemNumber); }

// Charges, adds the pack and saves, then reports the sale and returns to where the booster is
// used: the level-start dialog for a pre-level kind, the slots of the level for the others.
void BuyInGameDlg::BuyBtnCLick() {
  UserDataManager& records = UserDataManager::Instance();
  DialogManagerTemp* dialogs = DialogManagerTemp::Instance();
  // Short of coins, the method leaves before anything is charged or added. The name handed to the
  // shop tells whether the player came from the castle or from a level.
  if (records.GetCoin() < coinCostNumber) {
    const bool inCastle = engine::SceneManager::GetActiveScene().name() == "CastleScene";
    if (dialogs != nullptr) dialogs->OpenShopDlg(inCastle ? "BuyInGameSceneBooster" : "BuyInEnterGamePlay", DialogType::None);
    return;
  }
  // The charge and the pack both come before Save, so one save holds the two together.
  records.SubtractCoin(coinCostNumber);
  AddItem();
  records.Save(true);
  if (const BoosterKind* kind = BoosterStock::Kind(buyIndex)) {
    // The price is for a single booster, by integer division of the pack price: 900 is sent as
    // 300, and 1000 as 333.
    AnalyticsEvents::SendEvent("butItem", {{"item", std::string(kind->itemName)},
                                           {"amount", "3"},
                                           {"price", std::to_string(coinCostNumber / 3)}});
  }
  AnalyticsEvents::SendNoGoldLevelOnce();
  if (BoosterStock::IsPreLevel(buyIndex)) {
    BtnCloseClicked();
    // The record has no entry for DropType::None, so the kind with value 1 counts in entry 0.
    records.userData().boosterPurchaseData[static_cast<std::size_t>(buyIndex) - 1] += 3;
    records.TrackChange("boosterPurchaseData");
    OpenLevelStart();
  } else {
    // The stock has just grown, so the level's display redraws its slots before this dialog goes.
    if (GameSceneUIManager* display = GameSceneUIManager::Instance()) display->ShowItem();
    Close(true);
  }
}

void BuyInGameDlg::BtnCloseClicked() {
  // The level-start dialog was covered by this one and comes back once it has closed (after a
  // purchase it is already open again and the manager refuses the second opening).
  if (BoosterStock::IsPreLevel(buyIndex)) {
    // The wait is as long as this dialog's hiding animation, or zero without one. The timer is
    // given the dialog manager as its owner, since this dialog is the one going away.
    const float hide = hidingAnimation ? hidingAnimation->length : 0.0f;
    if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
      Timer::Schedule(dialogs, hide, [] { OpenLevelStart(); });
    }
  }
  Close(true);
}

void BuyInGameDlg::PressEsc(MessageDispatcherType, const std::any&) { BtnCloseClicked(); }

void BuyInGameDlg::Close(bool isAnim) {
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) dialogs->CloseDialog(DialogType::BuyInGameDlg, isAnim, true);
}

}  // namespace game
