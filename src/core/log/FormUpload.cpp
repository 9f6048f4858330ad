// The shared upload client.
#include "core/log/FormUpload.h"

#include <memory>
#include <utility>

#include "engine/loop/MainThreadQueue.h"
#include "net/HttpClient.h"
#include "net/Poster.h"

namespace game {

namespace {

// Two, so one slow endpoint does not hold back the next report.
constexpr std::size_t kUploadWorkers = 2;

net::HttpClient& Client() {
  // The queue the answers go to is made first, so it outlives the client at exit.
  engine::MainThreadQueue::Main();
  static const auto client = std::make_unique<net::HttpClient>(net::MainThreadPoster(), kUploadWorkers);
  return *client;
}

}  // namespace

std::shared_future<net::HttpResponse> FormUpload::Post(std::string url, const net::FormFields& fields,
                                                       net::Timeout timeout) {
  net::RequestOptions options;
  options.timeout = timeout;
  return Client().PostFormAsync(std::move(url), fields, options);
}

std::shared_future<net::HttpResponse> FormUpload::Get(std::string url, net::Timeout timeout) {
  net::RequestOptions options;
  options.timeout = timeout;
  return Client().GetAsync(std::move(url), options);
}

}  // namespace game
