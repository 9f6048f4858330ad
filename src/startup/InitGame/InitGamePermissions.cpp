// The boot object: asking for the notification permission and keeping the answer.
#include "startup/InitGame/InitGame.h"

#include <utility>

#include "core/config/GeneralConfig.h"
#include "engine/system/Permission.h"
#include "startup/InitGame/InitGameShared.h"

namespace game {

using namespace boot;

// --- Notification permission ------------------------------------------------------------------

void InitGame::RequestNotificationPermission() {
  const std::string_view permission = engine::Permission::PostNotifications;
  // Android asks for this permission at run time from SDK level 33 on. The prompt therefore
  // appears only above level 32, and only if the permission has not been granted yet.
  if (!engine::Permission::HasUserAuthorizedPermission(permission) &&
      engine::Permission::SdkLevel() > kLastSdkLevelWithoutNotificationPrompt) {
    // The answer comes through a callback that may outlive this object. Each callback tests the
    // handle first and does nothing once the object is gone.
    const engine::Handle<InitGame> self(this);
    engine::PermissionCallbacks callbacks;
    callbacks.PermissionGranted = [self](const std::string& name) {
      if (self) self->OnPermissionGranted(name);
    };
    callbacks.PermissionDenied = [self](const std::string& name) {
      if (self) self->OnPermissionDenied(name);
    };
    callbacks.PermissionDeniedAndDontAskAgain = [self](const std::string& name) {
      if (self) self->OnPermissionDeniedAndDontAskAgain(name);
    };
    engine::Permission::RequestUserPermission(permission, std::move(callbacks));
  } else {
    // Covers both a permission already granted and a system too old to ask; no callback runs in
    // either case.
    GeneralConfig::HasNotificationPermission = true;
  }
}

void InitGame::OnPermissionGranted(const std::string&) { GeneralConfig::HasNotificationPermission = true; }

void InitGame::OnPermissionDenied(const std::string&) { GeneralConfig::HasNotificationPermission = false; }

// Stored exactly like a plain denial, so GeneralConfig does not show that the user refused further
// prompts.
void InitGame::OnPermissionDeniedAndDontAskAgain(const std::string&) {
  GeneralConfig::HasNotificationPermission = false;
}

}  // namespace game
