// What may go into a request line or header: nothing that could start a new line.
#pragma once

#include <string_view>

#include "net/HttpRequest.h"

namespace net {

// CR, LF or NUL anywhere.
bool HasLineBreak(std::string_view text);

// A non-empty name without ":" or a line break, and a value without a line break.
bool IsSendableHeader(const HttpHeader& header);

}  // namespace net
