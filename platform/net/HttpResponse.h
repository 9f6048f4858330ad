// The outcome of one HTTP request: status, body, headers and the error text.
#pragma once

#include <string>
#include <string_view>

#include "net/HttpRequest.h"

namespace net {

enum class HttpResult {
  Success,          // a 2xx status with the whole body
  ConnectionError,  // no answer, or the answer broke off (text from the transfer layer)
  Timeout,          // the time limit ran out ("Request timeout")
  ProtocolError,    // the server answered with a status outside 200-299 (body kept)
  InvalidRequest,   // refused before sending (bad header or URL)
  FileError,        // a download could not be written to its file
  Cancelled,        // the client shut down while the request ran
};

struct HttpResponse {
  HttpResult result = HttpResult::ConnectionError;
  long status = 0;  // 0 when no answer arrived
  std::string body;  // raw bytes; text for text answers
  HttpHeaders headers;  // of the final answer, in arrival order
  std::string error;  // empty on success

  bool Ok() const { return result == HttpResult::Success; }
  // The first header of that name, compared without case; empty when absent.
  std::string Header(std::string_view name) const;
};

}  // namespace net
