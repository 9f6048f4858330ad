// Registering the legacy social screens' templates.
#include "social/legacy/LegacySocialScreens.h"

#include "core/config/GeneralConfig.h"
#include "dialogs/DialogPrefabs.h"
#include "engine/objects/Prefabs.h"
#include "social/legacy/AskForLifeDlg.h"
#include "social/legacy/CompareDataDlg.h"
#include "social/legacy/FacebookConnectFailDlg.h"
#include "social/legacy/FriendListPanelManager.h"
#include "social/legacy/InboxDlg.h"

namespace game {

namespace {

// Ties the legacy social screens to the paths they are created by: each dialog and row path is
// registered with its Build function, and the row paths also go into GeneralConfig::ItemCollect by
// template number. Code that needs a row looks up the number and instantiates the path, so
// RegisterPrefabs has to run before the first of these screens is made.
constexpr const char* kFriendItemPath = "Prefabs/GameScene/FriendItem";
constexpr const char* kRequestItemPath = "Prefabs/GameScene/InBoxItem";
constexpr const char* kFriendListItemPath = "Prefabs/GameScene/FriendListItem";

}  // namespace

void LegacySocialScreens::RegisterPrefabs() {
  engine::Prefabs::Register(DialogResourcePath(DialogType::InboxDlg), &InboxDlg::Build);
  engine::Prefabs::Register(DialogResourcePath(DialogType::FacebookConnectFailDlg), &FacebookConnectFailDlg::Build);
  engine::Prefabs::Register(DialogResourcePath(DialogType::FacebookConnectDlg), &FacebookConnectDlg::Build);
  engine::Prefabs::Register(DialogResourcePath(DialogType::AskForLifeDlg), &AskForLifeDlg::Build);
  engine::Prefabs::Register(DialogResourcePath(DialogType::CompareDataDlg), &CompareDataDlg::Build);
  engine::Prefabs::Register(DialogResourcePath(DialogType::ConfirmDataDlg), &ConfirmDataDlg::Build);
  // The same constants go into ItemCollect below; the two must match, or a number would lead to a
  // path with no Build function.
  engine::Prefabs::Register(kFriendItemPath, &FriendItem::Build);
  engine::Prefabs::Register(kRequestItemPath, &RequestItem::Build);
  engine::Prefabs::Register(kFriendListItemPath, &FriendListItem::Build);
  // The row templates exist now; the table of row templates may have been read before.
  GeneralConfig::ItemCollect[2] = kFriendItemPath;
  GeneralConfig::ItemCollect[3] = kRequestItemPath;
  // FriendListPanelManager looks up this number for its rows; without the entry the ranking would
  // stay without rows.
  GeneralConfig::ItemCollect[4] = kFriendListItemPath;
}

}  // namespace game
