// The Android runtime permissions and the device's Android SDK level, as a recorded stand-in:
// which permissions are granted, the answer the next requests get, and every request made.
//
//   Permission::SetAnswer(Permission::PostNotifications, PermissionAnswer::Denied);
//   Permission::RequestUserPermission(Permission::PostNotifications, callbacks);
//   Runtime::Step(dt);   // the answer arrives at the start of the next frame
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PermissionAnswer { Granted, Denied, DeniedAndDontAskAgain };

// Each gets the permission's name; an empty one is skipped.
struct PermissionCallbacks {
  std::function<void(const std::string&)> PermissionGranted;
  std::function<void(const std::string&)> PermissionDenied;
  std::function<void(const std::string&)> PermissionDeniedAndDontAskAgain;
};

class Permission {
 public:
  static constexpr std::string_view PostNotifications = "android.permission.POST_NOTIFICATIONS";
  // The level a device reports unless set (Android 14).
  static constexpr int kDefaultSdkLevel = 34;

  static bool HasUserAuthorizedPermission(std::string_view permission);
  // Recorded; answered through the main-thread queue, so the callback runs in a later frame.
  // A granted answer also marks the permission granted.
  static void RequestUserPermission(std::string_view permission, PermissionCallbacks callbacks);

  // What the player answers to later requests of the permission (Granted unless set).
  static void SetAnswer(std::string permission, PermissionAnswer answer);
  static void SetGranted(std::string permission, bool granted);
  static std::vector<std::string> Requests();

  // "SDK_INT" of the device's build version.
  static int SdkLevel();
  static void SetSdkLevel(int level);

  // Back to nothing granted, no requests, Granted answers and the default level (engine reset).
  static void Reset();
};

}  // namespace engine
