// The store stand-in's JSON API (ours; the game server's purchase module speaks it):
//   GET  /v1/products                                       {"products": [{"product_id", "title",
//                                                            "price"}]}, the price a text to show
//   POST /v1/purchases {"product_id", "developer_payload", "account", "answer"}
//                                                            the purchase sheet: "approve" (or no
//                                                            answer) makes a purchase and answers
//                                                            its record; "cancel" is 409, "fail"
//                                                            402, each with its error
//   GET  /v1/purchases?developer_payload=NAME               {"purchases": [the payload's owned ones]}
//   GET  /v1/purchases?account=NAME                         the same for a store account
//   POST /v1/verify    {"product_id", "token"}              the record, or 404 for no such purchase
//   POST /v1/consume   {"product_id", "token"}              the consumed record; 404, or 409 when
//                                                            it was consumed already
//   GET  /healthcheck
// A record: {"token", "product_id", "developer_payload", "account", "purchase_state" (0 purchased),
// "consumed", "purchase_time"}. Errors are {"error": text}.
#pragma once

#include "HttpApi.h"
#include "StoreBook.h"

namespace gmstore {

// The products the store lists, {"products": [...]} as GET /v1/products answers it.
gmserver::Response Handle(StoreBook& book, const nlohmann::json& products, const gmserver::Request& req);

}  // namespace gmstore
