/*
 * Forwards clock ticks and dialog messages to whatever activities sit in AllGameActivies, leaving
 * each activity to decide what they mean for it. The map has to be filled before Init, which
 * subscribes to the message bus and then sets up just the entries present. From there on the bus
 * calls OpenDlg and RecoverDlg, and UpdateByOneSecond polls for activities to start. Destroy ends
 * the subscriptions before the activities are torn down, so the bus does not bring a dialog
 * message to one afterwards.
 */
#include "castle/interface/GameActivitesManager.h"

#include <string>

#include "core/events/MessageDispatcher.h"
#include "engine/system/Debug.h"

namespace game {

namespace {

// The dialog kind a dialog message carries; None for anything else.
DialogType DialogOf(const std::any& arg) {
  // The pointer form of any_cast gives null on another type instead of throwing.
  if (const auto* type = std::any_cast<DialogType>(&arg)) return *type;
  return DialogType::None;
}

}  // namespace

void GameActivitesManager::Init() {
  MessageDispatcher& bus = MessageDispatcher::Instance();
  bus.RegisterMessageHandler(MessageDispatcherType::OpenDlg, MessageHandler(this, &GameActivitesManager::OpenDlg));
  bus.RegisterMessageHandler(MessageDispatcherType::RecoverDlg,
                             MessageHandler(this, &GameActivitesManager::RecoverDlg));
  for (auto& [type, activity] : AllGameActivies) activity->Init();
}

void GameActivitesManager::OpenDlg(MessageDispatcherType, const std::any& arg) {
  const DialogType dialog = DialogOf(arg);
  for (auto& [type, activity] : AllGameActivies) activity->WhenDlgOpen(dialog);
}

void GameActivitesManager::RecoverDlg(MessageDispatcherType, const std::any& arg) {
  const DialogType dialog = DialogOf(arg);
  for (auto& [type, activity] : AllGameActivies) activity->WhenDlgRecover(dialog);
}

void GameActivitesManager::UpdateByOneSecond() {
  for (auto& [type, activity] : AllGameActivies) {
    if (!activity->IsRunning() && activity->CheckIsTurnOn()) activity->TurnOn();
  }
}

void GameActivitesManager::Destroy() {
  MessageDispatcher& bus = MessageDispatcher::Instance();
  bus.UnRegisterMessageHandler(MessageDispatcherType::OpenDlg, MessageHandler(this, &GameActivitesManager::OpenDlg));
  bus.UnRegisterMessageHandler(MessageDispatcherType::RecoverDlg,
                               MessageHandler(this, &GameActivitesManager::RecoverDlg));
  for (auto& [type, activity] : AllGameActivies) activity->OnDestroy();
}

bool GameActivitesManager::GetActivitesIsRunning(ActivitesType type) {
  // Uses find, not operator[], which would insert a null activity that the loops above would then
  // dereference.
  const auto found = AllGameActivies.find(type);
  if (found == AllGameActivies.end()) {
    engine::Debug::LogError("GameActivitesManager: no activity of kind " + std::to_string(static_cast<int>(type)));
    return false;
  }
  return found->second->IsRunning();
}

}  // namespace game
