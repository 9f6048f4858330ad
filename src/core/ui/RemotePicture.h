// Pictures from a web address shown in an image, through the image loader and its on-disk cache
// ("ImageCache" in the persistent data folder). The owner keeps it for as long as its pictures
// may still arrive; an answer after the image is gone is dropped.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Image.h"

namespace net {
class HttpClient;
class ImageLoader;
}  // namespace net

namespace game {

class RemotePicture {
 public:
  // Told once, on the main thread: an empty text when the picture is shown, else the error.
  using Done = std::function<void(const std::string& error)>;

  RemotePicture();
  ~RemotePicture();
  RemotePicture(const RemotePicture&) = delete;
  RemotePicture& operator=(const RemotePicture&) = delete;

  // The picture at `url` (cached) becomes the sprite `spriteName` of `target`.
  void Load(engine::Image& target, const std::string& url, const std::string& spriteName, Done done);

 private:
  std::unique_ptr<net::HttpClient> http_;
  std::unique_ptr<net::ImageLoader> images_;
};

}  // namespace game
