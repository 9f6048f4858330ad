// The timed activities by kind: starts the due ones once a second and tells them of dialogs
// opening and coming back.
#pragma once

#include <any>
#include <map>
#include <memory>

#include "castle/interface/ActivitesType.h"
#include "castle/interface/GameActivitesBase.h"
#include "core/events/MessageDispatcherType.h"
#include "core/app/Singleton.h"

namespace game {

class GameActivitesManager : public Singleton<GameActivitesManager> {
 public:
  std::map<ActivitesType, std::unique_ptr<GameActivitesBase>> AllGameActivies;

  // Listens for dialogs opening and recovering, then sets up every activity.
  void Init();
  void OpenDlg(MessageDispatcherType iMessageType, const std::any& arg);
  void RecoverDlg(MessageDispatcherType iMessageType, const std::any& arg);
  // Starts every activity that is not running and is due.
  void UpdateByOneSecond();
  // Stops listening and tears every activity down.
  void Destroy();
  // False, with a logged error, for a kind that has no activity.
  bool GetActivitesIsRunning(ActivitesType type);
};

}  // namespace game
