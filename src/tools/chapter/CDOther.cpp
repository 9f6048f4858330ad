/*
 * Copies an action's otherConfig to the panel's widgets and writes changes back to the action
 * being edited. The four plain switches share SetFlag, while the room to unlock combines a toggle
 * and a text field into one number, where 0 means no room.
 */
#include "tools/chapter/CDOther.h"

#include "core/config/MathTool.h"
#include "engine/system/Debug.h"
#include "tools/chapter/CDActionManager.h"

namespace game {

namespace {

// The pointer to member picks which flag to write, so a new switch needs only a one-line handler.
void SetFlag(bool CDOtherConfig::*flag, bool on) {
  if (CDAction* action = CDActionManager::Edited()) action->otherConfig.*flag = on;
  CDActionManager::Changed();
}

}  // namespace

void CDOther::Load(CDAction& action) {
  const CDOtherConfig& other = action.otherConfig;
  if (engine::Toggle* t = stageFinalToggle.get()) t->SetIsOnWithoutNotify(other.isChapterEnd);
  if (engine::Toggle* t = blackScreenToggle.get()) t->SetIsOnWithoutNotify(other.isBlackScreen);
  if (engine::Toggle* t = catRenameToggle.get()) t->SetIsOnWithoutNotify(other.isCatRename);
  if (engine::Toggle* t = castleRenameToggle.get()) t->SetIsOnWithoutNotify(other.isCastleRename);
  // The toggle has no stored flag of its own; it is derived from the room number being other than
  // 0.
  if (engine::Toggle* t = unlockRoomToggle.get()) t->SetIsOnWithoutNotify(other.unlockRoomID != 0);
  if (other.unlockRoomID != 0) {
    if (engine::InputField* f = unlockRoomIDInput.get()) f->SetTextWithoutNotify(std::to_string(other.unlockRoomID));
  }
}

void CDOther::OnStageFinalChange(bool on) { SetFlag(&CDOtherConfig::isChapterEnd, on); }
void CDOther::OnBlackScreenChange(bool on) { SetFlag(&CDOtherConfig::isBlackScreen, on); }
void CDOther::OnCatRenameChange(bool on) { SetFlag(&CDOtherConfig::isCatRename, on); }
void CDOther::OnCastleRenameChange(bool on) { SetFlag(&CDOtherConfig::isCastleRename, on); }

// Both widgets decide the result: "12" with the toggle on stores 12, while the toggle off or an
// empty field stores 0. Text that is not a number returns early, keeping the earlier room and
// reporting no change.
void CDOther::OnUnlockRoomChange() {
  CDAction* action = CDActionManager::Edited();
  if (action == nullptr) return;
  const engine::InputField* field = unlockRoomIDInput.get();
  const engine::Toggle* toggle = unlockRoomToggle.get();
  int32_t room = 0;
  if (field != nullptr && !field->text().empty() && toggle != nullptr && toggle->isOn()) {
    if (const auto value = MathTool::ParseInt(field->text())) {
      room = *value;
    } else {
      engine::Debug::LogError("room '" + field->text() + "' is not a whole number");
      return;
    }
  }
  action->otherConfig.unlockRoomID = room;
  CDActionManager::Changed();
}

}  // namespace game
