/*
 * Keeps purchases in memory, as a map from token to purchase beside a list of tokens in buying
 * order. Buy adds to both, the owned lists walk the order and look up each token, and Find and
 * Consume go straight to the map. Each of these takes the same mutex and returns copies, so
 * callers hold nothing that a later change could touch. Consuming only marks a purchase, which
 * stays in the book.
 */
#include "StoreBook.h"

#include <chrono>
#include <cstdio>
#include <random>

namespace gmstore {

nlohmann::json Purchase::ToJson() const {
  return {{"token", token},
          {"product_id", productId},
          {"developer_payload", developerPayload},
          {"account", account},
          {"purchase_state", purchaseState},
          {"consumed", consumed},
          {"purchase_time", purchaseTime}};
}

namespace {

// Joins four 32-bit draws as eight hex digits each, giving 32 characters. `part` has a ninth place
// for the closing zero.
std::string NewToken() {
  static thread_local std::random_device device;
  std::string out;
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
    out += part;
  }
  return out;
}

}  // namespace

Purchase StoreBook::Buy(const std::string& productId, const std::string& developerPayload,
                        const std::string& account) {
  Purchase p;
  p.productId = productId;
  p.developerPayload = developerPayload;
  p.account = account;
  p.purchaseTime =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::lock_guard lock(mutex_);
  // Drawn again if the token is taken. The lock is already held, so no other purchase can claim it
  // between this test and the insertion.
  do {
    p.token = NewToken();
  } while (byToken_.count(p.token) > 0);
  byToken_.emplace(p.token, p);
  order_.push_back(p.token);
  return p;
}

// `match` runs with the mutex held, so it must not call back into the book.
std::vector<Purchase> StoreBook::OwnedWhere(const std::function<bool(const Purchase&)>& match) const {
  std::lock_guard lock(mutex_);
  std::vector<Purchase> out;
  for (const std::string& token : order_) {
    const Purchase& p = byToken_.at(token);
    if (match(p) && !p.consumed) out.push_back(p);
  }
  return out;
}

std::vector<Purchase> StoreBook::Owned(const std::string& developerPayload) const {
  return OwnedWhere([&](const Purchase& p) { return p.developerPayload == developerPayload; });
}

std::vector<Purchase> StoreBook::OwnedByAccount(const std::string& account) const {
  return OwnedWhere([&](const Purchase& p) { return p.account == account; });
}

// A known token with the wrong product is answered just like an unknown token.
std::optional<Purchase> StoreBook::Find(const std::string& productId, const std::string& token) const {
  std::lock_guard lock(mutex_);
  const auto it = byToken_.find(token);
  if (it == byToken_.end() || it->second.productId != productId) return std::nullopt;
  return it->second;
}

// The test and the mark happen under one lock, so of two simultaneous calls for a purchase only
// one gets Consumed and the other gets AlreadyConsumed.
StoreBook::ConsumeResult StoreBook::Consume(const std::string& productId, const std::string& token) {
  std::lock_guard lock(mutex_);
  const auto it = byToken_.find(token);
  if (it == byToken_.end() || it->second.productId != productId) return ConsumeResult::Unknown;
  if (it->second.consumed) return ConsumeResult::AlreadyConsumed;
  it->second.consumed = true;
  return ConsumeResult::Consumed;
}

}  // namespace gmstore
