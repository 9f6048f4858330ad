// The purchases the store stand-in has made: each a product bought for a developer payload
// (the game passes the player's user name), known by its token, purchased until consumed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace gmstore {

struct Purchase {
  std::string token;
  std::string productId;
  std::string developerPayload;
  // The store account of the device that bought it.
  std::string account;
  int purchaseState = 0;  // 0 purchased, as the store reports it
  bool consumed = false;
  int64_t purchaseTime = 0;  // Unix seconds

  nlohmann::json ToJson() const;
};

class StoreBook {
 public:
  // A new purchase with a fresh token.
  Purchase Buy(const std::string& productId, const std::string& developerPayload,
               const std::string& account = "");
  // The payload's purchases that are not consumed, oldest first.
  std::vector<Purchase> Owned(const std::string& developerPayload) const;
  // The same for a store account.
  std::vector<Purchase> OwnedByAccount(const std::string& account) const;
  // The purchase of that product with that token; none when there is no such purchase.
  std::optional<Purchase> Find(const std::string& productId, const std::string& token) const;
  enum class ConsumeResult { Consumed, Unknown, AlreadyConsumed };
  ConsumeResult Consume(const std::string& productId, const std::string& token);

 private:
  std::vector<Purchase> OwnedWhere(const std::function<bool(const Purchase&)>& match) const;

  mutable std::mutex mutex_;
  std::map<std::string, Purchase> byToken_;
  std::vector<std::string> order_;
};

}  // namespace gmstore
