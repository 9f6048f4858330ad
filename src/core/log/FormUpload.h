// Form posts of the game's reports and records (crash reports, names, legacy analytics): one
// client for all of them, whose answers come back on the main thread.
#pragma once

#include <future>
#include <string>

#include "net/HttpRequest.h"
#include "net/HttpResponse.h"

namespace game {

class FormUpload {
 public:
  // Posts `fields` as an application/x-www-form-urlencoded body; a routine co_awaits the answer.
  static std::shared_future<net::HttpResponse> Post(std::string url, const net::FormFields& fields,
                                                    net::Timeout timeout);
  // A plain GET on the same client.
  static std::shared_future<net::HttpResponse> Get(std::string url, net::Timeout timeout);
};

}  // namespace game
