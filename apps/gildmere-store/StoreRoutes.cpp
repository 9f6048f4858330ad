/*
 * Answers one request of the store's JSON API out of the purchase book and a product list read by
 * the caller. Handle splits the target, tries pairs of path and method in turn, and parses the
 * body only in the branch that needs it. Buying puts a purchase in the book under a new token, and
 * verify and consume find it again by product and token together. Exceptions from any branch
 * become error answers at the end, and no state stays here between requests.
 */
#include "StoreRoutes.h"

#include <exception>
#include <string>

namespace gmstore {

using gmserver::http::status;
using gmserver::http::verb;
using nlohmann::json;

namespace {

gmserver::Response Error(const gmserver::Request& req, status code, const std::string& text) {
  return gmserver::JsonResponse(req, code, json{{"error", text}});
}

// The purchase a body names; both members must be set.
bool Names(const json& body, std::string& productId, std::string& token) {
  productId = gmserver::TextMember(body, "product_id");
  token = gmserver::TextMember(body, "token");
  return !productId.empty() && !token.empty();
}

}  // namespace

gmserver::Response Handle(StoreBook& book, const json& products, const gmserver::Request& req) {
  const gmserver::Target t = gmserver::ParseTarget(std::string_view(req.target().data(), req.target().size()));
  try {
    if (t.path == "/healthcheck" && req.method() == verb::get) return gmserver::JsonResponse(req, status::ok, json::object());
    if (t.path == "/v1/products" && req.method() == verb::get) return gmserver::JsonResponse(req, status::ok, products);
    if (t.path == "/v1/purchases" && req.method() == verb::post) {
      const json body = gmserver::ParseBody(req);
      const std::string productId = gmserver::TextMember(body, "product_id");
      const std::string payload = gmserver::TextMember(body, "developer_payload");
      const std::string answer = gmserver::TextMember(body, "answer");
      // The product is checked before the answer, so a cancel without product_id is 400 and not
      // 409. Nothing enters the book until all the checks have passed.
      if (productId.empty()) return Error(req, status::bad_request, "product_id must be set");
      if (answer == "cancel") return Error(req, status::conflict, "the player cancelled the purchase");
      if (answer == "fail") return Error(req, status::payment_required, "the payment failed");
      if (!answer.empty() && answer != "approve") {
        return Error(req, status::bad_request, "answer must be approve, cancel or fail");
      }
      return gmserver::JsonResponse(req, status::ok,
                                    book.Buy(productId, payload, gmserver::TextMember(body, "account")).ToJson());
    }
    if (t.path == "/v1/purchases" && req.method() == verb::get) {
      const auto payload = gmserver::Query(t, {"developer_payload"});
      const auto account = gmserver::Query(t, {"account"});
      if (!payload && !account) return Error(req, status::bad_request, "developer_payload or account must be given");
      // Starting from an array makes an owner without purchases answer an empty list; a default
      // json value would be written as null.
      json list = json::array();
      // The payload wins when both parameters are given, and the account is then ignored.
      for (const Purchase& p : payload ? book.Owned(*payload) : book.OwnedByAccount(*account)) list.push_back(p.ToJson());
      return gmserver::JsonResponse(req, status::ok, json{{"purchases", list}});
    }
    if ((t.path == "/v1/verify" || t.path == "/v1/consume") && req.method() == verb::post) {
      std::string productId, token;
      if (!Names(gmserver::ParseBody(req), productId, token)) {
        return Error(req, status::bad_request, "product_id and token must be set");
      }
      // A successful consume leaves the switch and joins verify at the lookup below, so the record
      // it answers is read after the change.
      if (t.path == "/v1/consume") {
        switch (book.Consume(productId, token)) {
          case StoreBook::ConsumeResult::Unknown:
            return Error(req, status::not_found, "no such purchase");
          case StoreBook::ConsumeResult::AlreadyConsumed:
            return Error(req, status::conflict, "the purchase was consumed already");
          case StoreBook::ConsumeResult::Consumed:
            break;
        }
      }
      const auto found = book.Find(productId, token);
      if (!found) return Error(req, status::not_found, "no such purchase");
      return gmserver::JsonResponse(req, status::ok, found->ToJson());
    }
    // A known path with another method ends here too: a DELETE of /v1/products is 404, not 405.
    return Error(req, status::not_found, "Not Found");
  } catch (const gmserver::ApiError& e) {
    // An ApiError counts as the caller's mistake and becomes 400; other standard exceptions,
    // caught after it, become 500.
    return Error(req, status::bad_request, e.what());
  } catch (const std::exception& e) {
    return Error(req, status::internal_server_error, e.what());
  }
}

}  // namespace gmstore
