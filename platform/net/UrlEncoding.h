// Percent-encoding of form bodies and query strings.
#pragma once

#include <string>
#include <string_view>

#include "net/HttpRequest.h"

namespace net {

// Forms write a blank as "+"; query strings keep it as "%20".
enum class SpaceEncoding { Plus, Percent };

// Letters, digits and "-_.~" stay; every other byte becomes %XX (upper-case hex).
std::string UrlEncode(std::string_view text, SpaceEncoding spaces);

// "name=value&name=value" as application/x-www-form-urlencoded.
std::string EncodeForm(const FormFields& fields);

// The url with the fields appended as its query ("?" or "&" as the url needs).
std::string AppendQuery(std::string_view url, const FormFields& fields);

}  // namespace net
