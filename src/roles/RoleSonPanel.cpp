// One entry of the characters list.
#include "roles/RoleSonPanel.h"

#include <algorithm>

#include "castle/interface/TaskAndRoleDlg.h"
#include "core/config/MathTool.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogLook.h"
#include "engine/system/Resources.h"
#include "progression/TaskManager.h"
#include "roles/RolePanelText.h"

namespace game {

// Fills one entry of the characters list from a role-table row and passes on its tap. Enter stores
// the row, works out its lock from the player's record and shows the picture and name to match.
// The lock state itself is not stored, so a new unlock appears at the next Enter.
void RoleSonPanel::Awake() {
  BaseUI::Awake();
  if (lockText) textStartPosition = lockText->transform().localPosition();
}

bool RoleSonPanel::JudgeSpecialRoleUnlock(const RoleConfigData& data) {
  if (data.ID != RoleConfigData::kSpecialUnlockRoleID) return false;
  const std::string& plot = data.UnlockPlotId;
  // The stage is the part before the first comma: "12,3" gives 12. Without a comma find returns
  // npos and the whole string is parsed; text that is no number leaves the row locked here.
  const std::optional<int32_t> stage = MathTool::ParseInt(std::string_view(plot).substr(0, plot.find(',')));
  if (!stage) return false;
  const int32_t current = UserDataManager::Instance().userData().stage;
  if (current > *stage) return true;
  const TaskManager* tasks = TaskManager::Instance();
  // For stage 12, a player at 13 has passed already and one at 11 fails; at 12 a task manager with
  // a finished task is needed.
  return current == *stage && tasks != nullptr && !tasks->finishTaskIDList.empty();
}

bool RoleSonPanel::InUnlockList(int32_t roleID) {
  const std::vector<int32_t>& unlocked = UserDataManager::Instance().userData().UnlockRoleIDList;
  return std::find(unlocked.begin(), unlocked.end(), roleID) != unlocked.end();
}

void RoleSonPanel::ShowHead(engine::Image* image, const std::string& name) {
  if (image == nullptr) return;
  // Without its picture the head keeps its place as a pale disc.
  DialogLook::ShowPicture(*image, engine::Resources::LoadSprite(std::string(kHeadFolder) + name),
                          engine::Color{0.85f, 0.78f, 0.66f, 0.6f});
}

bool RoleSonPanel::IsUnlocked() const { return JudgeSpecialRoleUnlock(roleData) || InUnlockList(roleData.ID); }

void RoleSonPanel::Enter(const RoleConfigData& data) {
  if (lockText) lockText->gameObject().SetActive(false);
  // Stored before the test below, as IsUnlocked reads roleData and not the argument.
  roleData = data;
  if (!IsUnlocked()) {
    ShowHead(roleImage.get(), roleData.HideImage);
    RolePanelText::ShowPlain(roleNameText.get(), std::string(kLockedName));
    return;
  }
  ShowHead(roleImage.get(), roleData.Image);
  RolePanelText::ShowName(roleNameText.get(), roleData);
}

void RoleSonPanel::RoleBtnClick() {
  if (TaskAndRoleDlg* dialog = TaskAndRoleDlg::Instance()) dialog->ShowRoleDetail(roleData.ID);
}

void RoleSonPanel::Exist() {
  // Stopped first, so that no running coroutine changes the hint after it is reset.
  StopAllCoroutines();
  if (lockText) {
    engine::Color color = lockText->color();
    color.a = 1.0f;
    lockText->SetColor(color);
    lockText->transform().SetLocalPosition(textStartPosition);
    lockText->gameObject().SetActive(false);
  }
  lockTextIsShow = false;
}

}  // namespace game
