// Download straight into a file without ever leaving a half-written file in its place.
#pragma once

#include <filesystem>
#include <stop_token>

#include "net/HttpRequest.h"
#include "net/HttpResponse.h"

namespace net {

class FileDownload {
 public:
  // Writes the body to a temporary file beside target and renames it over target only after a
  // 2xx answer with the whole body; on any failure the old target is left as it was and the
  // temporary file is removed. Creates target's folder when missing. The response carries no
  // body. Blocking; called on worker threads.
  static HttpResponse Run(const HttpRequest& request, const std::filesystem::path& target,
                          std::stop_token stop);
};

}  // namespace net
