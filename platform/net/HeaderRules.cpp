// Header checks shared by the HTTP and WebSocket clients, against header injection.
#include "net/HeaderRules.h"

namespace net {

bool HasLineBreak(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool IsSendableHeader(const HttpHeader& header) {
  const auto& [name, value] = header;
  return !name.empty() && name.find(':') == std::string::npos && !HasLineBreak(name) &&
         !HasLineBreak(value);
}

}  // namespace net
