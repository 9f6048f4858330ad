// Every request is one job of the pool; its callback is posted through the delivery gate.
#include "net/HttpClient.h"

#include <memory>

#include <exception>
#include <utility>

#include "engine/system/Debug.h"
#include "net/CurlTransfer.h"
#include "net/FileDownload.h"
#include "net/UrlEncoding.h"

namespace net {

// Turns each request into a job that blocks on a worker and a callback that runs on the poster's
// thread. The public calls build an HttpRequest and end in RunInBackground, where the job does its
// transfer and returns a function holding the finished response; the gate posts that function and
// skips it once the client is being destroyed. The future variants are the same calls with a
// callback that fulfils a promise. Jobs reach the poster and the gate through the client itself,
// so the workers must end before those members go.
HttpClient::HttpClient(Poster poster, std::size_t workerCount)
    : poster_(std::move(poster)), pool_(workerCount) {}

HttpClient::~HttpClient() {
  // Closing first turns callbacks already queued, and those a finishing worker still posts, into
  // no-ops; the pool is then shut down while poster_ and gate_ still exist.
  gate_.Close();
  pool_.Shutdown();
}

namespace {

// A request with no time-out of its own still lets a waiting frame clock go after this.
constexpr std::chrono::milliseconds kUnlimitedHold{30000};
constexpr std::chrono::milliseconds kHoldSlack{1000};

}  // namespace

std::shared_ptr<engine::RealIo::Ticket> HttpClient::InFlight(const RequestOptions& options) {
  // A time-out of 10 s gives a limit of 11 s; a time-out of zero gives 30 s.
  const std::chrono::milliseconds limit = options.timeout.count() > 0 ? options.timeout + kHoldSlack : kUnlimitedHold;
  return std::make_shared<engine::RealIo::Ticket>(engine::RealIo::Begin(limit));
}

void HttpClient::RunInBackground(BackgroundWork work, const RequestOptions* request) {
  // Taken on the caller's thread before the job is queued, so time spent waiting for a free worker
  // counts against the limit too.
  std::shared_ptr<engine::RealIo::Ticket> inFlight = request ? InFlight(*request) : nullptr;
  // A job dropped at shutdown lets its ticket go with it.
  pool_.Submit([this, work = std::move(work), inFlight](std::stop_token stop) {
    std::function<void()> then;
    try {
      then = work(stop);
    } catch (const std::exception& e) {
      // Only this one result is lost; the worker goes on with the next job.
      engine::Debug::LogException(e);
      return;
    }
    if (!stop.stop_requested()) gate_.Post(poster_, std::move(then));
    // The answer is on its way to its thread before a held frame clock goes on.
    if (inFlight) inFlight->End();
  });
}

void HttpClient::Send(HttpRequest request, Callback done) {
  const RequestOptions options = request.options;
  RunInBackground(
      [request = std::move(request), done = std::move(done)](std::stop_token stop) {
        // The capture initialiser runs the whole transfer here on the worker; the returned
        // function only carries the result to the poster's thread.
        return [response = CurlTransfer::Perform(request, stop), done] {
          if (done) done(response);
        };
      },
      &options);
}

void HttpClient::Get(std::string url, RequestOptions options, Callback done) {
  HttpRequest r;
  r.url = std::move(url);
  r.options = std::move(options);
  Send(std::move(r), std::move(done));
}

void HttpClient::PostForm(std::string url, const FormFields& fields, RequestOptions options,
                          Callback done) {
  HttpRequest r;
  r.method = HttpMethod::Post;
  r.url = std::move(url);
  r.options = std::move(options);
  // Encoded before the job is queued, so fields need not outlive this call.
  r.body = EncodeForm(fields);
  r.contentType = "application/x-www-form-urlencoded";
  Send(std::move(r), std::move(done));
}

// std::function needs a copyable callable and std::promise is move-only, hence the shared_ptr. The
// callback may run once; a second set_value would throw. If it is dropped unrun, after a shutdown
// or an exception in the job, the promise dies with its last copy and get() throws broken_promise.
std::pair<HttpClient::Callback, std::shared_future<HttpResponse>> HttpClient::Awaitable() {
  auto answer = std::make_shared<std::promise<HttpResponse>>();
  std::shared_future<HttpResponse> response = answer->get_future().share();
  return {[answer](const HttpResponse& result) { answer->set_value(result); }, std::move(response)};
}

std::shared_future<HttpResponse> HttpClient::GetAsync(std::string url, RequestOptions options) {
  auto [done, response] = Awaitable();
  Get(std::move(url), std::move(options), std::move(done));
  return response;
}

std::shared_future<HttpResponse> HttpClient::PostFormAsync(std::string url,
                                                           const FormFields& fields,
                                                           RequestOptions options) {
  auto [done, response] = Awaitable();
  PostForm(std::move(url), fields, std::move(options), std::move(done));
  return response;
}

std::shared_future<HttpResponse> HttpClient::DownloadToFileAsync(std::string url,
                                                                 std::filesystem::path target,
                                                                 RequestOptions options) {
  auto [done, response] = Awaitable();
  DownloadToFile(std::move(url), std::move(target), std::move(options), std::move(done));
  return response;
}

void HttpClient::PostJson(std::string url, std::string json, RequestOptions options,
                          Callback done) {
  HttpRequest r;
  r.method = HttpMethod::Post;
  r.url = std::move(url);
  r.options = std::move(options);
  r.body = std::move(json);
  r.contentType = "application/json";
  Send(std::move(r), std::move(done));
}

void HttpClient::DownloadToFile(std::string url, std::filesystem::path target,
                                RequestOptions options, Callback done) {
  HttpRequest r;
  r.url = std::move(url);
  r.options = std::move(options);
  // Copied because r is moved into the job below while the ticket still needs the time-out.
  const RequestOptions held = r.options;
  RunInBackground(
      [r = std::move(r), target = std::move(target), done = std::move(done)](std::stop_token stop) {
        return [response = FileDownload::Run(r, target, stop), done] {
          if (done) done(response);
        };
      },
      &held);
}

}  // namespace net
