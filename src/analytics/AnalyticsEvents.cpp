// The analytics facade: each event to the analytics adapter, and the mapped ones to the
// attribution client.
#include "analytics/AnalyticsEvents.h"

#include <charconv>
#include <exception>
#include <functional>
#include <string>

#include "analytics/Analytics.h"
#include "analytics/AttributionClient.h"
#include "core/config/GeneralConfig.h"
#include "core/config/JsonAsset.h"
#include "core/record/UserDataManager.h"
#include "engine/system/Debug.h"

namespace game {
namespace {

using TokenTable = std::map<std::string, std::string, std::less<>>;

constexpr std::size_t kTokenLength = 6;

// Accepts exactly six lower-case ASCII letters or digits: "abc123" passes, "ABC123" and "abc12" do
// not. Plain range comparisons keep the result independent of the locale.
bool IsToken(const std::string& token) {
  if (token.size() != kTokenLength) return false;
  for (const char c : token) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// Reads the table row by row and leaves out a bad row with a log entry, so the others still count.
// Without a table the map is empty: TokenOf then finds nothing and events reach the adapter alone.
TokenTable LoadTokens() {
  TokenTable table;
  const auto rows = JsonAsset::LoadTable(AnalyticsEvents::kAdTraceTokensTable);
  if (!rows) {
    engine::Debug::LogError("[AdTrace] No token table; events go to GameAnalytics only");
    return table;
  }
  for (const nlohmann::json& row : *rows) {
    const auto event = row.find("event");
    const auto token = row.find("token");
    const bool named = event != row.end() && event->is_string() && !event->get<std::string>().empty();
    if (!named || token == row.end() || !token->is_string() || !IsToken(token->get<std::string>())) {
      // By default dump throws on text that isn't valid UTF-8. The replace handler keeps a damaged
      // row from ending the load while it is being logged.
      engine::Debug::LogError("[AdTrace] Token table row left out (wants an event name and a six-character token): " +
                              row.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
      continue;
    }
    // emplace leaves an existing entry as it is, so of two rows for one event the earlier token
    // stays.
    if (!table.emplace(event->get<std::string>(), token->get<std::string>()).second) {
      engine::Debug::LogError("[AdTrace] Token table names " + event->get<std::string>() +
                              " twice; the first row holds");
    }
  }
  return table;
}

// Null means the event is not mapped. The pointer leads into the static table, which isn't changed
// after loading, so it stays valid. The table's std::less<> allows the lookup by string_view
// without building a string.
const std::string* TokenOf(std::string_view eventId) {
  const TokenTable& table = AnalyticsEvents::AdTraceTokens();
  const auto found = table.find(eventId);
  return found != table.end() ? &found->second : nullptr;
}

// Rethrows the stored exception, as its type can only be told apart in a catch. It needs a
// non-null pointer; the callers here pass the one they are just handling.
std::string ErrorText(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

// The attribution step of the design events: nothing for an unmapped name; a failure of the
// client is logged with the overload's suffix and never reaches the caller.
void TrackToAdTrace(std::string_view eventId, std::string_view suffix,
                    const std::function<void(analytics::AttributionEvent&)>& addParameters) {
  const std::string* token = TokenOf(eventId);
  if (token == nullptr) return;
  try {
    analytics::AttributionEvent event(*token);
    // The overload without attributes passes an empty function, and calling that would throw.
    if (addParameters) addParameters(event);
    analytics::AttributionClient::Current().TrackEvent(event);
  } catch (...) {
    engine::Debug::LogWarning("[AdTrace] Failed to track event " + std::string(eventId) + std::string(suffix) +
                              ErrorText(std::current_exception()));
  }
}

void AddAttributes(analytics::AttributionEvent& event, const AnalyticsEvents::Attributes& attributes) {
  for (const auto& [key, value] : attributes) event.AddValueParameter(key, value);
}

}  // namespace

// Loaded on first use and kept until the program ends, so a later change to the table asset is not
// picked up. The language makes the first call's initialization happen once, even with several
// threads.
const std::map<std::string, std::string, std::less<>>& AnalyticsEvents::AdTraceTokens() {
  static const TokenTable table = LoadTokens();
  return table;
}

// Without a format or precision, to_chars gives the shortest text that reads back as the same
// float, with a point whatever the locale: 0.1f gives "0.1" and 2.0f gives "2". It writes no
// terminating null, so the end comes from result.ptr.
std::string AnalyticsEvents::ValueText(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// Both limits must hold: 4,999,999 coins still pass and 5,000,000 do not; 999 scrolls pass and
// 1000 do not.
bool AnalyticsEvents::WithinBalanceGates() {
  UserDataManager& record = UserDataManager::Instance();
  return record.GetCoin() <= 4'999'999 && record.GetScrollNum() < 1000;
}

// Reports the level at which the player's coins first fall below the configured number; a balance
// equal to that number sends nothing. The flag is part of the user's record, so once it is saved,
// later calls return early.
void AnalyticsEvents::SendNoGoldLevelOnce() {
  UserDataManager& records = UserDataManager::Instance();
  UserData& record = records.userData();
  if (record.coin >= GeneralConfig::SendNoLifeLevelDataCoinNumber || record.NoGoldLevelSend || !WithinBalanceGates()) {
    return;
  }
  const Attributes level = {{"NoGoldLevel", std::to_string(record.level)}};
  SendEvent(NoGoldLevel, level);
  SendEvent(NoGoldLevelCalculate, level);
  // Set after both events have been handed over, then marked as changed and saved. A throw from
  // either send leaves the flag unset, so a later call tries again.
  record.NoGoldLevelSend = true;
  records.TrackChange("NoGoldLevelSend");
  records.Save(true);
}

// The overloads share one order: the adapter gets the event first, mapped or not, then the
// attribution client if the name has a token. The suffix tells in the log which overload failed.
void AnalyticsEvents::SendEvent(std::string_view eventId) {
  Analytics::Event(eventId);
  TrackToAdTrace(eventId, ": ", {});
}

void AnalyticsEvents::SendEvent(std::string_view eventId, const Attributes& attributes) {
  Analytics::Event(eventId, &attributes);
  TrackToAdTrace(eventId, " with attributes: ",
                 [&attributes](analytics::AttributionEvent& event) { AddAttributes(event, attributes); });
}

void AnalyticsEvents::SendEvent(std::string_view eventId, float value) {
  Analytics::Event(eventId, value);
  TrackToAdTrace(eventId, " with value: ",
                 [value](analytics::AttributionEvent& event) { event.AddValueParameter("value", ValueText(value)); });
}

void AnalyticsEvents::SendEvent(std::string_view eventId, const Attributes& attributes, int32_t count) {
  // The adapter adds its count field to the map and takes it out again; the caller's own map
  // stays untouched.
  Attributes fields = attributes;
  Analytics::Event(eventId, &fields, count);
  // The adapter has taken its own count field out of the map by now, so the attribution client
  // gets the count as "value".
  TrackToAdTrace(eventId, " with attributes and value: ", [&fields, count](analytics::AttributionEvent& event) {
    AddAttributes(event, fields);
    event.AddValueParameter("value", std::to_string(count));
  });
}

// The adapter writes the store into the map it is given, so it gets a copy. Shop events skip the
// token lookup and go to the adapter alone.
void AnalyticsEvents::SendShopEvent(std::string_view eventId, const Attributes& attributes) {
  Attributes fields = attributes;
  Analytics::ShopEvent(eventId, &fields);
}

// The adapter gets the name and attributes without the amount; revenue, currency and transaction
// id go to the attribution client. A missing token is therefore logged here, where the design
// events pass over it in silence.
void AnalyticsEvents::SendRevenueEvent(std::string_view eventId, double revenue, std::string_view currency,
                                       std::string_view transactionId, const Attributes& attributes) {
  Analytics::Event(eventId, &attributes);
  const std::string* token = TokenOf(eventId);
  if (token == nullptr) {
    engine::Debug::LogWarning("[AdTrace] No token mapping found for revenue event: " + std::string(eventId));
    return;
  }
  try {
    analytics::AttributionEvent event(*token);
    event.SetRevenue(revenue, std::string(currency));
    event.SetTransactionId(std::string(transactionId));
    AddAttributes(event, attributes);
    analytics::AttributionClient::Current().TrackEvent(event);
  } catch (...) {
    engine::Debug::LogError("[AdTrace] Failed to track revenue event " + std::string(eventId) + ": " +
                            ErrorText(std::current_exception()));
  }
}

void AnalyticsEvents::SendResourceEvent(analytics::ResourceFlow flowType, std::string_view currency, float amount,
                                        std::string_view itemType, std::string_view itemId) {
  Analytics::ResourceEvent(flowType, currency, amount, itemType, itemId);
}

void AnalyticsEvents::SendErrorEvent(analytics::Severity severity, std::string_view message) {
  Analytics::ErrorEvent(severity, message);
}

void AnalyticsEvents::SendErrorEvent(analytics::Severity severity, std::string_view message,
                                     const Attributes& attributes) {
  Analytics::ErrorEvent(severity, message, &attributes);
}

// Joins the two parts without a separator, so "level_" and "12" give "level_12". The result goes
// to the adapter only, even if that name has a token.
void AnalyticsEvents::SendPrefixedEvent(std::string_view prefix, std::string_view parameter) {
  Analytics::Event(std::string(prefix) + std::string(parameter));
}

}  // namespace game
