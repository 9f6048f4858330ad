// HTTP GET, form and JSON POST and file downloads on a small pool of worker threads; every
// result comes back through the poster (the game's main-thread queue).
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <stop_token>
#include <string>
#include <utility>

#include "engine/loop/RealIo.h"
#include "net/DeliveryGate.h"
#include "net/HttpRequest.h"
#include "net/HttpResponse.h"
#include "net/Poster.h"
#include "net/WorkerPool.h"

namespace net {

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;
  // Runs on a worker; the function it returns is posted (and skipped once the client is gone).
  using BackgroundWork = std::function<std::function<void()>(std::stop_token)>;

  static constexpr std::size_t kDefaultWorkers = 4;

  explicit HttpClient(Poster poster = MainThreadPoster(), std::size_t workerCount = kDefaultWorkers);
  // Stops running transfers, drops queued ones and joins the workers; callbacks not yet run by
  // the poster's thread are skipped. Call on the thread that drains the poster's queue.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The body is raw bytes, so the same call serves text and binary answers.
  void Get(std::string url, RequestOptions options, Callback done);
  // The same, its answer as a future made ready on the poster's thread (a routine awaits it).
  std::shared_future<HttpResponse> GetAsync(std::string url, RequestOptions options);
  // application/x-www-form-urlencoded.
  void PostForm(std::string url, const FormFields& fields, RequestOptions options, Callback done);
  // The same, its answer as a future made ready on the poster's thread (a routine awaits it).
  std::shared_future<HttpResponse> PostFormAsync(std::string url, const FormFields& fields,
                                                 RequestOptions options);
  // application/json; the caller has already written the JSON text.
  void PostJson(std::string url, std::string json, RequestOptions options, Callback done);
  // Any method; the body goes with Post, Put and a Delete that has one.
  void Send(HttpRequest request, Callback done);

  // GET into target, which is replaced only on success (see FileDownload).
  void DownloadToFile(std::string url, std::filesystem::path target, RequestOptions options,
                      Callback done);
  std::shared_future<HttpResponse> DownloadToFileAsync(std::string url, std::filesystem::path target,
                                                       RequestOptions options);

  // For layers built on this client (the image cache) that need other blocking work done on the
  // same workers. Work that is a request names its options: a frame clock on virtual time waits
  // for its answer (see engine::RealIo).
  void RunInBackground(BackgroundWork work, const RequestOptions* request = nullptr);

 private:
  // A callback that makes the returned future ready with the answer.
  static std::pair<Callback, std::shared_future<HttpResponse>> Awaitable();
  // The ticket of one request: held for the request's time-out and a second more, so the
  // transfer's own time-out answers first.
  static std::shared_ptr<engine::RealIo::Ticket> InFlight(const RequestOptions& options);

  Poster poster_;
  DeliveryGate gate_;
  WorkerPool pool_;
};

}  // namespace net
