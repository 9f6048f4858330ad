// libcurl easy handle per transfer: no signals (worker threads), http and https only, redirects
// followed within a limit, the final answer's status line kept for the error text.
#include "net/CurlTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <string>

#include "net/HeaderRules.h"

namespace net {
namespace {

// Runs one HTTP request to its end on the calling thread and folds whatever happens into an
// HttpResponse. Perform refuses an unsendable URL or header first, then hands libcurl a
// TransferState on its own stack. While curl_easy_perform blocks, libcurl calls back into that
// state: header lines fill the response, body pieces go to the sink or the response, and progress
// calls look at the stop token. Afterwards the curl code and the HTTP status together decide the
// result, so a 404 is a ProtocolError while a broken connection is a ConnectionError.
constexpr long kMaxRedirects = 8;

// Workers may start their first transfers at the same moment; call_once makes the late ones wait
// until the global setup has finished before they create a handle.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

struct TransferState {
  HttpResponse* response = nullptr;
  const CurlTransfer::BodySink* sink = nullptr;
  std::stop_token stop;
  std::string statusLine;
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The four-iterator std::equal also compares lengths, so "Content" does not match "Content-Type".
bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* state = static_cast<TransferState*>(user);
  const size_t n = size * count;
  std::string_view chunk(data, n);
  if (state->sink && *state->sink) {
    // libcurl takes a count other than n as a write error and ends the transfer. Perform then
    // reports a ConnectionError, which FileDownload changes to FileError when its own write
    // failed.
    return (*state->sink)(chunk) ? n : 0;
  }
  state->response->body.append(chunk);
  return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* state = static_cast<TransferState*>(user);
  const size_t n = size * count;
  std::string_view line = Trim(std::string_view(data, n));
  if (line.starts_with("HTTP/")) {
    // A new answer begins (after a redirect or a 100 Continue): forget the earlier one.
    state->statusLine = std::string(line);
    state->response->headers.clear();
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    // Splits at the first colon, so "X-Time: 10:20" gives "X-Time" and "10:20". The blank line
    // that ends the headers has no colon and is passed over.
    state->response->headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                          std::string(Trim(line.substr(colon + 1))));
  }
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* state = static_cast<TransferState*>(user);
  return state->stop.stop_requested() ? 1 : 0;
}

HttpResponse Refuse(std::string error) {
  HttpResponse r;
  r.result = HttpResult::InvalidRequest;
  r.error = std::move(error);
  return r;
}

}  // namespace

HttpResponse CurlTransfer::Perform(const HttpRequest& request, std::stop_token stop,
                                   const BodySink& sink) {
  InitCurlOnce();
  if (request.url.empty() || HasLineBreak(request.url)) return Refuse("Invalid URL");

  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy) return Refuse("Cannot create a transfer");
  CURL* c = easy.get();

  HttpResponse response;
  TransferState state{&response, &sink, stop, {}};
  char errorBuffer[CURL_ERROR_SIZE] = {};

  curl_slist* rawList = nullptr;
  bool hasContentType = false;
  for (const auto& header : request.options.headers) {
    const auto& [name, value] = header;
    if (!IsSendableHeader(header)) {
      // The list is still a raw pointer here, so this early return frees it by hand; headerList
      // takes ownership after the last append.
      curl_slist_free_all(rawList);
      return Refuse("Invalid header");
    }
    hasContentType = hasContentType || SameName(name, "Content-Type");
    // libcurl reads "Name:" with nothing after it as an order to drop that header; "Name;" is its
    // way to send one with an empty value.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    rawList = curl_slist_append(rawList, line.c_str());
  }
  if (!request.contentType.empty() && !hasContentType) {
    rawList = curl_slist_append(rawList, ("Content-Type: " + request.contentType).c_str());
  }
  // No 100-continue round trip for larger bodies.
  rawList = curl_slist_append(rawList, "Expect:");
  std::unique_ptr<curl_slist, ListDeleter> headerList(rawList);

  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headerList.get());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &state);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &state);
  // libcurl does not call OnProgress unless NOPROGRESS is switched off, and without those calls a
  // stop request would not end a running transfer.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &state);
  if (request.options.timeout.count() > 0) {
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.options.timeout.count()));
  }
  switch (request.method) {
    case HttpMethod::Get:
      curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
      break;
    case HttpMethod::Post:
      curl_easy_setopt(c, CURLOPT_POST, 1L);
      break;
    case HttpMethod::Put:
      curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "PUT");
      break;
    case HttpMethod::Delete:
      curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "DELETE");
      break;
  }
  // A GET never carries a body; a DELETE only when it has one.
  if (request.method == HttpMethod::Post || request.method == HttpMethod::Put ||
      (request.method == HttpMethod::Delete && !request.body.empty())) {
    // libcurl does not copy this buffer, so request.body must stay unchanged until
    // curl_easy_perform returns. The explicit size lets the body contain NUL bytes and makes an
    // empty Post send zero bytes.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }

  const CURLcode code = curl_easy_perform(c);
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);

  if (code == CURLE_OK) {
    if (response.status >= 200 && response.status < 300) {
      response.result = HttpResult::Success;
    } else {
      response.result = HttpResult::ProtocolError;
      response.error = state.statusLine.empty() ? "HTTP " + std::to_string(response.status)
                                                : state.statusLine;
    }
    return response;
  }

  // What arrived before the failure is incomplete and must not pass for an answer. Pieces already
  // given to a sink cannot be taken back; FileDownload removes its temporary file for that reason.
  response.body.clear();
  // Looked at after the CURLE_OK branch, so a stop that arrives once the transfer has completed
  // does not turn its answer into Cancelled.
  if (stop.stop_requested() && code == CURLE_ABORTED_BY_CALLBACK) {
    response.result = HttpResult::Cancelled;
    response.error = "Request aborted";
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    response.result = HttpResult::Timeout;
    response.error = std::string(kTimeoutError);
  } else {
    response.result = HttpResult::ConnectionError;
    response.error = errorBuffer[0] != '\0' ? std::string(Trim(errorBuffer)) : curl_easy_strerror(code);
  }
  return response;
}

}  // namespace net

