/*
 * Turns billing calls into HTTP requests to the configured store and reports each outcome by
 * raising an event. The answer handlers check the status, parse the JSON body and raise either the
 * success or the failure event, so a caller adds its handlers before it calls; an event raised
 * with none is lost. Handlers, HTTP client and call counts sit in one shared state. The HTTP
 * client is made when first needed and dropped by Reset, after which the next call makes a new
 * one.
 */
#include "billing/BillingClient.h"

#include <chrono>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/objects/EngineHooks.h"
#include "engine/system/Debug.h"
#include "engine/system/Settings.h"
#include "net/HttpClient.h"
#include "net/UrlEncoding.h"

namespace billing {

namespace {

using nlohmann::json;

constexpr std::chrono::seconds kTimeout{10};

struct State {
  BillingEvents events;
  std::unique_ptr<net::HttpClient> http;
  int initCalls = 0;
  int inventoryQueries = 0;
  int purchaseCalls = 0;
};

// A local static, so the state exists from its first use on, whatever order other globals are
// built in.
State& S() {
  static State state;
  return state;
}

// The static's initialiser runs once per process, so the reset hook is added a single time however
// often Http() is called. Reset does not undo this.
void RegisterReset() {
  static const bool registered = [] {
    engine::EngineHooks::AddReset(&BillingClient::Reset);
    return true;
  }();
  (void)registered;
}

// The hook is registered before a client can exist, so an engine reset reaches every client made
// here.
net::HttpClient& Http() {
  RegisterReset();
  State& s = S();
  if (!s.http) s.http = std::make_unique<net::HttpClient>(net::MainThreadPoster(), 1);
  return *s.http;
}

// An unset setting and an empty one look the same to callers, which test for empty only.
std::string Setting(const char* key) { return engine::Settings::Get(key).value_or(""); }

// Callers append paths that begin with a slash, so trailing ones are cut: "store//" becomes
// "store" and then "store/products". An address made of slashes alone ends up empty, as if unset.
std::string StoreUrl() {
  std::string url = Setting(BillingClient::kStoreUrlSetting);
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

net::RequestOptions Options() {
  net::RequestOptions o;
  o.timeout = kTimeout;
  return o;
}

// The store's own reason, or what kept the answer away.
std::string Reason(const net::HttpResponse& r) {
  // Only an answer with an error status has a body worth reading. If that body is not JSON, or has
  // no text under "error", the status stands in: a 503 with an HTML page gives "the store answered
  // 503".
  if (r.result == net::HttpResult::ProtocolError) {
    try {
      const json body = json::parse(r.body);
      if (body.is_object() && body.contains("error") && body["error"].is_string()) return body["error"].get<std::string>();
    } catch (const json::exception&) {
    }
    return "the store answered " + std::to_string(r.status);
  }
  return r.error.empty() ? "the store did not answer" : r.error;
}

// A missing key and a value of another type both give an empty string, so one odd field does not
// throw; the callers decide which fields they cannot do without.
std::string Text(const json& j, const char* key) {
  const auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<PurchaseRecord> PurchaseOf(const json& j) {
  if (!j.is_object()) return std::nullopt;
  PurchaseRecord p;
  p.productId = Text(j, "product_id");
  p.purchaseToken = Text(j, "token");
  p.developerPayload = Text(j, "developer_payload");
  const auto state = j.find("purchase_state");
  // A missing or non-integer state becomes -1, because the record's default of 0 would mean
  // purchased.
  p.purchaseState = state != j.end() && state->is_number_integer() ? state->get<int>() : -1;
  // Without a product or a token the entry does not count as a purchase; an empty payload or title
  // is no reason to drop one.
  if (p.productId.empty() || p.purchaseToken.empty()) return std::nullopt;
  return p;
}

// The listed products the store knows, in the store's order.
std::vector<ProductRecord> ProductsOf(const json& body, const std::vector<std::string>& wanted) {
  std::vector<ProductRecord> out;
  const auto list = body.find("products");
  if (list == body.end() || !list->is_array()) return out;
  for (const json& item : *list) {
    if (!item.is_object()) continue;
    ProductRecord p{Text(item, "product_id"), Text(item, "title"), Text(item, "price")};
    if (p.productId.empty()) continue;
    for (const std::string& id : wanted) {
      if (id == p.productId) {
        out.push_back(std::move(p));
        // Stops at the first match: p has been moved from, and an id that was asked for twice must
        // not list its product twice.
        break;
      }
    }
  }
  return out;
}

// Broken JSON and valid JSON that is not an object both give nullopt, so callers can use find on
// the result without checking its type.
std::optional<json> Body(const net::HttpResponse& r) {
  try {
    json body = json::parse(r.body);
    if (body.is_object()) return body;
  } catch (const json::exception&) {
  }
  return std::nullopt;
}

}  // namespace

BillingEvents& BillingClient::Events() { return S().events; }

void BillingClient::Init(const std::string& publicKey) {
  ++S().initCalls;
  const std::string url = StoreUrl();
  if (url.empty() || publicKey.empty()) {
    // Told in the next frame, as a store app answers.
    Http().RunInBackground([](std::stop_token) -> std::function<void()> {
      return [] { S().events.billingNotSupported.Raise(kNotSupported); };
    });
    return;
  }
  // The product list serves as a probe here: any readable object counts as support, and its
  // products are not looked at.
  Http().Get(url + "/products", Options(), [](const net::HttpResponse& r) {
    if (r.Ok() && Body(r)) {
      S().events.billingSupported.Raise();
    } else {
      S().events.billingNotSupported.Raise(std::string(kNotSupported) + ": " + Reason(r));
    }
  });
}

// Two requests in a row, products and then purchases, end in one event. If either fails,
// queryInventoryFailed is raised and nothing partial is reported.
void BillingClient::QueryInventory(const std::vector<std::string>& productIds) {
  ++S().inventoryQueries;
  const std::string url = StoreUrl();
  const std::string account = Setting(kAccountSetting);
  // Captured by value, since the caller's list may be gone when the answer comes. Address and
  // account are read once, so both requests use the same ones even if the settings change in
  // between.
  Http().Get(url + "/products", Options(), [url, account, productIds](const net::HttpResponse& r) {
    const std::optional<json> products = r.Ok() ? Body(r) : std::nullopt;
    if (!products) {
      S().events.queryInventoryFailed.Raise(r.Ok() ? "the store's product list is unreadable" : Reason(r));
      return;
    }
    std::vector<ProductRecord> listed = ProductsOf(*products, productIds);
    Http().Get(net::AppendQuery(url + "/purchases", {{"account", account}}), Options(),
               [listed = std::move(listed)](const net::HttpResponse& owned) {
                 const std::optional<json> body = owned.Ok() ? Body(owned) : std::nullopt;
                 const auto list = body ? body->find("purchases") : json::const_iterator();
                 // The order of these tests matters: without a body the iterator is a default one
                 // and must not be compared or dereferenced. An empty array passes and means that
                 // nothing is owned, while a missing list is a failure.
                 if (!body || list == body->end() || !list->is_array()) {
                   S().events.queryInventoryFailed.Raise(owned.Ok() ? "the store's purchase list is unreadable"
                                                                    : Reason(owned));
                   return;
                 }
                 std::vector<PurchaseRecord> purchases;
                 for (const json& item : *list) {
                   // An unusable entry is skipped and the rest still reported. The purchase state
                   // is passed on unfiltered, for the handlers to judge.
                   if (auto p = PurchaseOf(item)) purchases.push_back(std::move(*p));
                 }
                 S().events.queryInventorySucceeded.Raise(purchases, listed);
               });
  });
}

void BillingClient::Purchase(const std::string& productId, const std::string& developerPayload) {
  ++S().purchaseCalls;
  const std::string url = StoreUrl();
  if (url.empty()) {
    Http().RunInBackground([](std::stop_token) -> std::function<void()> {
      return [] { S().events.purchaseFailed.Raise(kNotSupported); };
    });
    return;
  }
  std::string answer = Setting(kPurchaseAnswerSetting);
  if (answer.empty()) answer = "approve";
  const json request = {{"product_id", productId},
                        {"developer_payload", developerPayload},
                        {"account", Setting(kAccountSetting)},
                        {"answer", answer}};
  engine::Debug::Log("[BillingClient] purchase sheet for " + productId);
  Http().PostJson(url + "/purchases", request.dump(), Options(), [](const net::HttpResponse& r) {
    const std::optional<json> body = r.Ok() ? Body(r) : std::nullopt;
    // Read by the same rules as an owned purchase, so an answer without a product id or token
    // raises purchaseFailed even when the request itself succeeded.
    const std::optional<PurchaseRecord> purchase = body ? PurchaseOf(*body) : std::nullopt;
    if (!purchase) {
      S().events.purchaseFailed.Raise(r.Ok() ? "the store's answer is unreadable" : Reason(r));
      return;
    }
    S().events.purchaseSucceeded.Raise(*purchase);
  });
}

int BillingClient::InitCalls() { return S().initCalls; }
int BillingClient::InventoryQueries() { return S().inventoryQueries; }
int BillingClient::PurchaseCalls() { return S().purchaseCalls; }

void BillingClient::Reset() {
  State& s = S();
  s.http.reset();
  // Tokens start again at 1 with the new events, so one kept from before the reset must not be
  // passed to Remove: it could name a newer handler.
  s.events = BillingEvents();
  s.initCalls = 0;
  s.inventoryQueries = 0;
  s.purchaseCalls = 0;
}

}  // namespace billing
