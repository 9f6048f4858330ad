// The outcome records of a purchase: read from the server's purchase notifications (codes 1 and
// 2), and built by the store back-end for the purchases it validated itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "online/core/JsonRecord.h"

namespace game {

struct PurchaseSuccessContent {
  // The store's purchase token.
  std::string TransactionId;
  std::string ProductId;
  int32_t Store = 0;
  // The product's kind as the server names it.
  std::string Kind;
  // Whether the server saw the purchase consumed; absent when it did not say.
  std::optional<bool> Consumed;

  static constexpr auto JsonFields() {
    using T = PurchaseSuccessContent;
    return std::make_tuple(JsonField("transactionId", &T::TransactionId), JsonField("productId", &T::ProductId),
                           JsonField("store", &T::Store), JsonField("kind", &T::Kind),
                           JsonField("consumed", &T::Consumed));
  }
};

struct PurchaseFailureContent {
  int32_t ErrorCode = 0;
  std::string Error;
  std::string TransactionId;
  std::string ProductId;
  int32_t Store = 0;
  std::string Kind;

  static constexpr auto JsonFields() {
    using T = PurchaseFailureContent;
    return std::make_tuple(JsonField("errorCode", &T::ErrorCode), JsonField("error", &T::Error),
                           JsonField("transactionId", &T::TransactionId), JsonField("productId", &T::ProductId),
                           JsonField("store", &T::Store), JsonField("kind", &T::Kind));
  }
};

}  // namespace game
