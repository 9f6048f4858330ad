// The store stand-in's JSON API (ours; the game server's purchase module speaks it):
//   POST /v1/purchases {"product_id", "developer_payload"}  makes a purchase, answers its record
//   GET  /v1/purchases?developer_payload=NAME               {"purchases": [the payload's owned ones]}
//   POST /v1/verify    {"product_id", "token"}              the record, or 404 for no such purchase
//   POST /v1/consume   {"product_id", "token"}              the consumed record; 404, or 409 when
//                                                            it was consumed already
//   GET  /healthcheck
// A record: {"token", "product_id", "developer_payload", "purchase_state" (0 purchased),
// "consumed", "purchase_time"}. Errors are {"error": text}.
#pragma once

#include "HttpApi.h"
#include "StoreBook.h"

namespace gmstore {

gmserver::Response Handle(StoreBook& book, const gmserver::Request& req);

}  // namespace gmstore
