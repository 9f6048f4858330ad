// The received-booster dialog.
#include "dialogs/GetRewardDlg.h"

#include <array>
#include <string>

#include "core/types/DialogType.h"
#include "core/types/DropType.h"
#include "core/config/GeneralConfig.h"
#include "core/text/LocalizationText.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/system/Debug.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"

namespace game {

namespace {

// Introduces one unlocked booster and sets its stock. Build lays out the template, then Show takes
// the DropType in its argument and turns it into a zero-based index. That index picks both a row
// here, with picture name, text key and UserDataManager setter, and the amount in
// GeneralConfig::ItemUnlockSendNumber, so the two tables must keep the same order. The OK button,
// the close button and the back key all end in Close(bool), which leaves the closing to the dialog
// manager.
struct BoosterRow {
  const char* name;
  const char* key;
  void (UserDataManager::*setStock)(int32_t);
};

// By DropType - 1.
constexpr std::array<BoosterRow, 6> kBoosters = {{
    {"AreaBomb", "GetRewardDlg_BombDetails", &UserDataManager::SetBombNumber},
    {"ColorBomb", "GetRewardDlg_CrownDetails", &UserDataManager::SetRainBowBallNumber},
    {"DoubleBee", "GetRewardDlg_DoubleBeesDetails", &UserDataManager::SetDoubleBeesNumber},
    {"Spoon", "GetRewardDlg_SpoonDetails", &UserDataManager::SetMalletNumber},
    {"Hammer", "GetRewardDlg_MagicMalletDetails", &UserDataManager::SetMagicMalletNumber},
    {"Glove", "GetRewardDlg_GloveDetails", &UserDataManager::SetGloveNumber},
}};

}  // namespace

void GetRewardDlg::RegisterPrefab() {
  engine::Prefabs::Register(DialogResourcePath(DialogType::GetRewardDlg), &GetRewardDlg::Build);
}

engine::GameObject& GetRewardDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::GetRewardDlg);
  GetRewardDlg& dialog = look.AddDialog<GetRewardDlg>();
  DialogLook::Localize(look.title(), "GetRewardDlg_Title");
  dialog.Drop = &look.AddIcon({200, 200});
  // Only a starting key; Show replaces it with the key of the booster's row.
  dialog.info = &DialogLook::Localize(look.AddText(""), "GetRewardDlg_BombDetails");
  const engine::Handle<GetRewardDlg> handle(dialog);
  engine::Button& ok = look.AddButton("", ButtonStyle::Primary);
  DialogLook::Localize(*DialogLook::LabelOf(ok), "GetRewardDlg_Ok");
  ok.onClick.AddListener([handle] {
    if (handle) handle->Close(true);
  });
  look.AddCloseButton().onClick.AddListener([handle] {
    if (handle) handle->Close(true);
  });
  return look.root();
}

void GetRewardDlg::Awake() {
  BaseDialog::Awake();
  instance = this;
}

void GetRewardDlg::Show(const std::any& obj) {
  BaseDialog::Show(obj);
  // The pointer form of any_cast gives null instead of throwing when obj is empty or holds another
  // type, even a plain int.
  const DropType* type = std::any_cast<DropType>(&obj);
  // DropType 1 gives index 0 (AreaBomb) and 6 gives 5 (Glove); 0 gives -1 and 7 gives 6, and both
  // are refused below.
  const int index = type != nullptr ? static_cast<int>(*type) - 1 : -1;
  if (index < 0 || index >= static_cast<int>(kBoosters.size())) {
    engine::Debug::LogError("GetRewardDlg: not a booster; no stock changed");
    return;
  }
  // The columns word the same booster differently: index 3 loads "Spoon" but calls
  // SetMalletNumber, so match rows by position.
  const BoosterRow& row = kBoosters[static_cast<std::size_t>(index)];
  if (Drop) Drop->SetSprite(engine::Resources::LoadSprite(std::string("Textures/Elements2/") + row.name));
  if (info) info->SetKeyString(row.key);
  (UserDataManager::Instance().*row.setStock)(GeneralConfig::ItemUnlockSendNumber[static_cast<std::size_t>(index)]);
}

void GetRewardDlg::PressEsc(MessageDispatcherType, const std::any&) { Close(true); }

void GetRewardDlg::Close(bool) {
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
    dialogs->CloseDialog(DialogType::GetRewardDlg, true, true);
  }
}

}  // namespace game
