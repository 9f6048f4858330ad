// Header look-up of an HTTP answer.
#include "net/HttpResponse.h"

#include <algorithm>
#include <cctype>

namespace net {

// Finds a header by a linear scan. The four-iterator std::equal also compares lengths, so
// "Content" does not match "Content-Type", and the unsigned char casts keep std::tolower defined
// for bytes above 0x7F.
std::string HttpResponse::Header(std::string_view name) const {
  auto same = [name](const HttpHeader& h) {
    return std::equal(h.first.begin(), h.first.end(), name.begin(), name.end(), [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) ==
             std::tolower(static_cast<unsigned char>(b));
    });
  };
  auto it = std::find_if(headers.begin(), headers.end(), same);
  return it == headers.end() ? std::string() : it->second;
}

}  // namespace net
