// The analytics facade over the local event recorder.
#include "analytics/AnalyticsEvents.h"

#include "analytics/Recorder.h"
#include "core/config/GeneralConfig.h"
#include "core/record/UserDataManager.h"

#include <string>

namespace game {

bool AnalyticsEvents::WithinBalanceGates() {
  UserDataManager& record = UserDataManager::Instance();
  return record.GetCoin() <= 4'999'999 && record.GetScrollNum() < 1000;
}

void AnalyticsEvents::SendNoGoldLevelOnce() {
  UserDataManager& records = UserDataManager::Instance();
  UserData& record = records.userData();
  if (record.coin >= GeneralConfig::SendNoLifeLevelDataCoinNumber || record.NoGoldLevelSend || !WithinBalanceGates()) {
    return;
  }
  const Attributes level = {{"NoGoldLevel", std::to_string(record.level)}};
  SendEvent("NoGoldLevel", level);
  SendEvent("NoGoldLevelCalculate", level);
  record.NoGoldLevelSend = true;
  records.TrackChange("NoGoldLevelSend");
  records.Save(true);
}

void AnalyticsEvents::SendEvent(std::string_view eventId) { SendEvent(eventId, Attributes{}); }

void AnalyticsEvents::SendEvent(std::string_view eventId, const Attributes& attributes) {
  analytics::Event event;
  event.name = std::string(eventId);
  event.attributes = attributes;
  analytics::Recorder::Main().Record(std::move(event));
}

void AnalyticsEvents::SendEvent(std::string_view eventId, float value) {
  analytics::Event event;
  event.name = std::string(eventId);
  event.value = value;
  analytics::Recorder::Main().Record(std::move(event));
}

void AnalyticsEvents::SendEvent(std::string_view eventId, const Attributes& attributes, int32_t count) {
  Attributes withCount = attributes;
  withCount["count"] = std::to_string(count);
  SendEvent(eventId, withCount);
}

void AnalyticsEvents::SendResourceEvent(analytics::ResourceFlow flow, std::string_view currency, float amount,
                                        std::string_view itemType, std::string_view itemId) {
  analytics::Event event;
  event.kind = analytics::EventKind::Resource;
  event.name = std::string(currency);
  event.value = amount;
  event.attributes = {{"flow", analytics::ResourceFlowName(flow)},
                      {"itemType", std::string(itemType)},
                      {"itemId", std::string(itemId)}};
  analytics::Recorder::Main().Record(std::move(event));
}

void AnalyticsEvents::SendErrorEvent(analytics::Severity severity, std::string_view eventName,
                                     const Attributes& attributes) {
  analytics::Event event;
  event.kind = analytics::EventKind::Error;
  event.name = std::string(eventName);
  event.attributes = attributes;
  event.severity = severity;
  analytics::Recorder::Main().Record(std::move(event));
}

}  // namespace game
