// The cache is keyed by a hash of the URL so any URL maps to one safe file name.
#include "net/ImageLoader.h"

#include <openssl/evp.h>

#include <optional>
#include <system_error>
#include <utility>

#include "engine/system/BoundedFile.h"
#include "net/CurlTransfer.h"
#include "net/FileDownload.h"

namespace net {
namespace {

// Loads pictures on the client's background workers and hands each result to a callback. Load
// derives the cache file from the URL and queues Fetch, which tries that file first and downloads
// into it on a miss. Load and Evict both go through CachePathFor, so they meet on one file only
// when the URL text is byte for byte the same.
std::string Sha256Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 0x0F];
  }
  return out;
}

// A picture for a profile or an offer; a larger cache file is not one of ours.
constexpr std::size_t kMaxImageBytes = 16 * engine::BoundedFile::kMiB;

std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
  engine::FileReadResult read = engine::BoundedFile::Read(path, kMaxImageBytes);
  if (!read.ok()) return std::nullopt;
  return std::move(read.bytes);
}

// Failures pass through here too, so bytes can hold the body of an error answer; check Ok() before
// decoding.
ImageResult FromResponse(HttpResponse&& response, ImageSource source) {
  ImageResult r;
  r.result = response.result;
  r.error = std::move(response.error);
  r.bytes = std::move(response.body);
  r.source = source;
  return r;
}

ImageResult Fetch(const HttpRequest& request, const std::filesystem::path& cacheFile,
                  CacheMode mode, std::stop_token stop) {
  if (mode == CacheMode::Bypass) {
    return FromResponse(CurlTransfer::Perform(request, stop), ImageSource::Network);
  }
  std::error_code ec;
  // The error_code overload reports a failed check as false instead of throwing. A file that
  // exists but cannot be read, or exceeds kMaxImageBytes, also falls through to the download.
  if (std::filesystem::is_regular_file(cacheFile, ec)) {
    if (auto bytes = ReadWhole(cacheFile)) {
      ImageResult r;
      r.result = HttpResult::Success;
      r.bytes = std::move(*bytes);
      r.source = ImageSource::Cache;
      return r;
    }
  }
  HttpResponse response = FileDownload::Run(request, cacheFile, stop);
  if (response.Ok()) {
    // The picture is read back from the file because FromResponse takes its bytes from the body. A
    // file over the limit turns a successful download into FileError.
    auto bytes = ReadWhole(cacheFile);
    if (!bytes) {
      response.result = HttpResult::FileError;
      response.error = "Cannot read cached image";
    } else {
      response.body = std::move(*bytes);
    }
  }
  return FromResponse(std::move(response), ImageSource::Network);
}

}  // namespace

ImageLoader::ImageLoader(HttpClient& client, std::filesystem::path cacheFolder)
    : client_(client), cacheFolder_(std::move(cacheFolder)) {}

std::filesystem::path ImageLoader::CachePathFor(std::string_view url) const {
  return cacheFolder_ / Sha256Hex(url);
}

void ImageLoader::Evict(std::string_view url) const {
  std::error_code ec;
  // A missing file is no error for remove, and other failures are dropped with ec.
  std::filesystem::remove(CachePathFor(url), ec);
}

void ImageLoader::Load(std::string url, CacheMode mode, RequestOptions options, Callback done) {
  HttpRequest request;
  request.url = std::move(url);
  request.options = std::move(options);
  auto cacheFile = CachePathFor(request.url);
  // Copied before request is moved into the closure below; the pointer to it is valid only until
  // Load returns.
  const RequestOptions held = request.options;
  client_.RunInBackground(
      [request = std::move(request), cacheFile = std::move(cacheFile), mode, done = std::move(done)](std::stop_token stop) {
        // Fetch runs here, on the worker; the returned closure only carries the finished result to
        // the callback.
        return [result = Fetch(request, cacheFile, mode, stop), done] {
          if (done) done(result);
        };
      },
      &held);
}

}  // namespace net
