// Pictures from a web address shown in an image, through the image loader and its on-disk cache
// ("ImageCache" in the persistent data folder). The owner keeps it for as long as its pictures
// may still arrive; an answer after the image is gone is dropped.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/render/SpriteRenderer.h"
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
  // The same for a scene picture, drawn as tall in the world as the one it replaces (a PNG or
  // JPEG whose size cannot be read keeps the default density).
  void Load(engine::SpriteRenderer& target, const std::string& url, const std::string& spriteName, Done done);

  // Width and height of a PNG or JPEG from its first bytes; nothing for other or broken data.
  static std::optional<std::pair<int, int>> PictureSize(std::string_view bytes);

 private:
  // The loader's answer on the main thread: the cached file, or the error.
  using Arrived = std::function<void(const std::filesystem::path& cached, const std::string& bytes,
                                     const std::string& error)>;
  void Fetch(const std::string& url, Arrived arrived);

  std::unique_ptr<net::HttpClient> http_;
  std::unique_ptr<net::ImageLoader> images_;
};

}  // namespace game
