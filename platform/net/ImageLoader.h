// Pictures by URL with a file cache: the bytes of an image, from the cache folder when present.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "net/HttpClient.h"
#include "net/HttpResponse.h"

namespace net {

enum class CacheMode { UseCache, Bypass };
enum class ImageSource { Network, Cache };

struct ImageResult {
  HttpResult result = HttpResult::ConnectionError;
  std::string bytes;  // the encoded picture as received
  std::string error;
  ImageSource source = ImageSource::Network;

  bool Ok() const { return result == HttpResult::Success; }
};

class ImageLoader {
 public:
  using Callback = std::function<void(const ImageResult&)>;

  // Uses the client's workers and poster; the client must outlive the loader's requests.
  ImageLoader(HttpClient& client, std::filesystem::path cacheFolder);

  // UseCache answers from the cache file when it exists and otherwise downloads into it (only a
  // complete 2xx answer is kept); Bypass neither reads nor writes the cache.
  void Load(std::string url, CacheMode mode, RequestOptions options, Callback done);

  // The cache file of a URL: the folder plus the SHA-256 of the URL in hex.
  std::filesystem::path CachePathFor(std::string_view url) const;

  // Forgets a cached picture, e.g. one that would not decode.
  void Evict(std::string_view url) const;

 private:
  HttpClient& client_;
  std::filesystem::path cacheFolder_;
};

}  // namespace net
