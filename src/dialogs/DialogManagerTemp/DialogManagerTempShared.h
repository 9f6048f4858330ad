// What the dialog manager's files share: its constants and log and analytics helpers.
#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <string_view>

#include "analytics/AnalyticsEvents.h"
#include "core/log/DebugUtils.h"
#include "core/types/DialogType.h"
#include "core/events/MessageDispatcher.h"
#include "engine/system/NetworkReachability.h"
#include "online/core/AsyncTask.h"

namespace game::dialog_manager {

constexpr float kImmediateDelay = 0.05f;
// The global chat opens from this level progress on.
constexpr int32_t kGlobalChatLevel = 10;

// One interface-log line: the dialog's member name and the outcome.
inline void LogUi(DialogType type, std::string_view text) {
  DebugUtils::Log(DebugType::UI, DialogTypeName(type) + std::string(text));
}

inline void LogUi(std::string_view text) { DebugUtils::Log(DebugType::UI, std::string(text)); }

inline void Send(MessageDispatcherType message, const std::any& arg = {}) {
  MessageDispatcher::Instance().SendMessage(message, arg);
}

inline void Report(std::string_view eventId, const AnalyticsEvents::Attributes& attributes) {
  AnalyticsEvents::SendEvent(eventId, attributes);
}

// As the analytics have always received flags.
inline std::string BoolText(bool value) { return value ? "True" : "False"; }

inline std::string ReachabilityName(engine::NetworkReachability reachability) {
  switch (reachability) {
    case engine::NetworkReachability::NotReachable: return "NotReachable";
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
  }
  return "NotReachable";
}

// The log line of a server task that did not complete: `faulted` when it failed, `unreadable`
// when it left no result to read.
template <class T>
inline std::string FailureLine(const AsyncTask::Outcome<T>& outcome, std::string_view faulted, std::string_view unreadable) {
  const bool failed = outcome.state == AsyncTask::Outcome<T>::State::Faulted;
  return std::string(failed ? faulted : unreadable) + outcome.error;
}

}  // namespace game::dialog_manager
