// Member names and resource paths of the dialog kinds.
#include "core/types/DialogType.h"

namespace game {

// Turns a dialog kind into its text name, and that name into the path of its resource. The names
// are written out by hand, one case per kind, and DialogResourcePath adds nothing but a fixed
// folder in front. A name is therefore also the last part of a path: changing a string here
// changes which resource is asked for. Neither function keeps state or reports an error; a value
// without a case still gives a text.
std::string DialogTypeName(DialogType type) {
  // There is no default case, so compilers that check switches over enums can warn when a new kind
  // has no name here. A default would silence that warning.
  switch (type) {
    // None is treated like the other kinds and DialogResourcePath does not single it out: it gives
    // "Prefabs/Dialogs/None". A caller for whom None means no dialog has to test for it first.
    case DialogType::None: return "None";
    case DialogType::GameWinDlg: return "GameWinDlg";
    case DialogType::GameLoseDlg: return "GameLoseDlg";
    case DialogType::EnterGameDlg: return "EnterGameDlg";
    case DialogType::GetLifeDlg: return "GetLifeDlg";
    case DialogType::SettingDlg: return "SettingDlg";
    case DialogType::ShopDlg: return "ShopDlg";
    case DialogType::BlankScreenDlg: return "BlankScreenDlg";
    case DialogType::HelpDlg: return "HelpDlg";
    case DialogType::LackOfScrollDlg: return "LackOfScrollDlg";
    case DialogType::RenameDlg: return "RenameDlg";
    case DialogType::StageRewardDlg: return "StageRewardDlg";
    case DialogType::TaskAndRoleDlg: return "TaskAndRoleDlg";
    case DialogType::PurchaseSuccessDlg: return "PurchaseSuccessDlg";
    case DialogType::BuyInGameDlg: return "BuyInGameDlg";
    case DialogType::FacebookConnectDlg: return "FacebookConnectDlg";
    case DialogType::InboxDlg: return "InboxDlg";
    case DialogType::TargetNoticeDlg: return "TargetNoticeDlg";
    case DialogType::CongratulationDlg: return "CongratulationDlg";
    case DialogType::QuitLevelDlg: return "QuitLevelDlg";
    case DialogType::HavingFunDlg: return "HavingFunDlg";
    case DialogType::RateDlg: return "RateDlg";
    case DialogType::FeedbackDlg: return "FeedbackDlg";
    case DialogType::GetRewardDlg: return "GetRewardDlg";
    case DialogType::MultiLanguageDlg: return "MultiLanguageDlg";
    case DialogType::QuitGameDlg: return "QuitGameDlg";
    case DialogType::UpdateDlg: return "UpdateDlg";
    case DialogType::ForceUpdateDlg: return "ForceUpdateDlg";
    case DialogType::FacebookConnectFailDlg: return "FacebookConnectFailDlg";
    case DialogType::LostNetworkDlg: return "LostNetworkDlg";
    case DialogType::CompareDataDlg: return "CompareDataDlg";
    case DialogType::ConfirmDataDlg: return "ConfirmDataDlg";
    case DialogType::LoadingDlg: return "LoadingDlg";
    case DialogType::AskForLifeDlg: return "AskForLifeDlg";
    case DialogType::NoticeDlg: return "NoticeDlg";
    case DialogType::EntranceRenovatedDlg: return "EntranceRenovatedDlg";
    case DialogType::DailyBonusDlg: return "DailyBonusDlg";
    case DialogType::SaleDlg: return "SaleDlg";
    case DialogType::BankHelpDlg: return "BankHelpDlg";
    case DialogType::BankDlg: return "BankDlg";
    case DialogType::ComboDlg: return "ComboDlg";
    case DialogType::ChatBotDlg: return "ChatBotDlg";
    case DialogType::QemraPhoneVerifyDlg: return "QemraPhoneVerifyDlg";
    case DialogType::GeneralPopUpDlg: return "GeneralPopUpDlg";
    case DialogType::ProfileDlg: return "ProfileDlg";
    case DialogType::GlobalChatDlg: return "GlobalChatDlg";
    case DialogType::PrivateChatDlg: return "PrivateChatDlg";
    case DialogType::BanAccountDlg: return "BanAccountDlg";
    case DialogType::TournamentDlg: return "TournamentDlg";
    case DialogType::TournamentBannerDlg: return "TournamentBannerDlg";
    case DialogType::LuckyDrawDlg: return "LuckyDrawDlg";
    case DialogType::GeneralAnnouncementDlg: return "GeneralAnnouncementDlg";
  }
  // Reached only by a value with no case above, such as a number cast to DialogType. It gives the
  // number in decimal: if no kind has the value 999, the name is "999" and the path
  // "Prefabs/Dialogs/999".
  return std::to_string(static_cast<int32_t>(type));
}

// ShopDlg gives "Prefabs/Dialogs/ShopDlg", with no file extension. The path is only put together,
// not looked up, so a result does not show that the resource exists.
std::string DialogResourcePath(DialogType type) { return "Prefabs/Dialogs/" + DialogTypeName(type); }

}  // namespace game
