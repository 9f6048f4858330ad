// One event of the attribution service: the service's token for the event, its value
// parameters in the order added, and for a revenue event the amount, currency and transaction.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace analytics {

struct AttributionRevenue {
  double amount = 0.0;
  std::string currency;

  bool operator==(const AttributionRevenue&) const = default;
};

struct AttributionEvent {
  std::string token;
  std::vector<std::pair<std::string, std::string>> valueParameters;
  std::optional<AttributionRevenue> revenue;
  std::string transactionId;

  explicit AttributionEvent(std::string eventToken = {}) : token(std::move(eventToken)) {}

  void AddValueParameter(std::string key, std::string value) {
    valueParameters.emplace_back(std::move(key), std::move(value));
  }
  void SetRevenue(double amount, std::string currency) { revenue = AttributionRevenue{amount, std::move(currency)}; }
  void SetTransactionId(std::string id) { transactionId = std::move(id); }

  bool operator==(const AttributionEvent&) const = default;
};

}  // namespace analytics
