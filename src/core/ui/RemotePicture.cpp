/*
 * Fetches a picture by its address, then shows the cached file as the sprite of an interface image
 * or a scene renderer. Both Load methods go through Fetch, which builds the HTTP client and the
 * image loader on first use and reports the cache path with either the bytes or an error text. An
 * empty error text means success all the way through. The targets are held by handles, since they
 * may be destroyed before the answer comes. The scene version also reads pixel sizes from the file
 * headers to keep the world height.
 */
#include "core/ui/RemotePicture.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/system/Application.h"
#include "engine/objects/Handle.h"
#include "net/HttpClient.h"
#include "net/ImageLoader.h"
#include "net/Poster.h"

namespace game {

namespace {

constexpr int kHttpWorkers = 1;
// Enough of a picture's start to hold its size.
constexpr std::size_t kHeaderBytes = 64 * 1024;

}  // namespace

RemotePicture::RemotePicture() = default;
// Defined here because the header only declares the client and loader types, and destroying them
// through unique_ptr needs their full definitions. The loader, declared last, goes first, while
// the client it was given still exists.
RemotePicture::~RemotePicture() = default;

void RemotePicture::Fetch(const std::string& url, Arrived arrived) {
  if (!images_) {
    http_ = std::make_unique<net::HttpClient>(net::MainThreadPoster(), kHttpWorkers);
    images_ = std::make_unique<net::ImageLoader>(
        *http_, std::filesystem::path(engine::Application::persistentDataPath()) / "ImageCache");
  }
  const std::filesystem::path cached = images_->CachePathFor(url);
  images_->Load(url, net::CacheMode::UseCache, {},
                [cached, arrived = std::move(arrived)](const net::ImageResult& result) {
                  if (!result.Ok()) {
                    // A failure always carries some text, because the Load methods take an empty
                    // error for success.
                    arrived(cached, {}, result.error.empty() ? std::string("download failed") : result.error);
                    return;
                  }
                  arrived(cached, result.bytes, {});
                });
}

void RemotePicture::Load(engine::Image& target, const std::string& url, const std::string& spriteName, Done done) {
  Fetch(url, [image = engine::Handle<engine::Image>(&target), spriteName, done = std::move(done)](
                 const std::filesystem::path& cached, const std::string&, const std::string& error) {
    if (!error.empty()) {
      if (done) done(error);
      return;
    }
    engine::Image* picture = image.get();
    // With the image gone there is nothing to show, and done is not called.
    if (picture == nullptr) return;
    picture->SetSprite(engine::SpriteRef{spriteName, cached});
    if (done) done({});
  });
}

void RemotePicture::Load(engine::SpriteRenderer& target, const std::string& url, const std::string& spriteName,
                         Done done) {
  Fetch(url, [renderer = engine::Handle<engine::SpriteRenderer>(&target), spriteName, done = std::move(done)](
                 const std::filesystem::path& cached, const std::string& bytes, const std::string& error) {
    if (!error.empty()) {
      if (done) done(error);
      return;
    }
    engine::SpriteRenderer* picture = renderer.get();
    if (picture == nullptr) return;
    engine::SpriteRef sprite{spriteName, cached};
    // As tall as the picture it replaces: the same world height at the new picture's pixels.
    const std::optional<engine::SpriteRef>& old = picture->sprite();
    std::optional<std::pair<int, int>> oldSize;
    // Only a sprite that came from a file can be measured; for others the new one keeps its
    // default density.
    if (old && old->file) {
      std::ifstream in(*old->file, std::ios::binary);
      std::string head(kHeaderBytes, '\0');
      in.read(head.data(), static_cast<std::streamsize>(head.size()));
      // Cut to what was really read, so a short file is not measured on padding zeros.
      head.resize(static_cast<std::size_t>(in.gcount()));
      oldSize = PictureSize(head);
    }
    const std::optional<std::pair<int, int>> newSize = PictureSize(bytes);
    if (old && oldSize && newSize && oldSize->second > 0) {
      // World height is pixels divided by density. An old picture 200 pixels tall at density 100
      // is 2 units; a new one of 400 pixels gets density 200 and is again 2 units.
      sprite.pixelsPerUnit = old->pixelsPerUnit * static_cast<float>(newSize->second) / static_cast<float>(oldSize->second);
    }
    picture->SetSprite(sprite);
    if (done) done({});
  });
}

std::optional<std::pair<int, int>> RemotePicture::PictureSize(std::string_view bytes) {
  // Goes through unsigned char so bytes from 0x80 up do not turn negative. It checks no bounds;
  // the callers test the size first.
  const auto u8 = [&bytes](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
  const auto be16 = [&u8](std::size_t i) { return static_cast<int>((u8(i) << 8) | u8(i + 1)); };
  const auto be32 = [&u8](std::size_t i) {
    return static_cast<int64_t>((u8(i) << 24) | (u8(i + 1) << 16) | (u8(i + 2) << 8) | u8(i + 3));
  };
  constexpr std::string_view kPng = "\x89PNG\r\n\x1a\n";
  if (bytes.starts_with(kPng)) {
    // The IHDR chunk comes first: its width and height follow the chunk's length and name.
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    // The signature takes 8 bytes, the chunk's length and name 4 each, so width starts at 16 and
    // height at 20, which is why 24 bytes are required.
    const int64_t w = be32(16);
    const int64_t h = be32(20);
    if (w <= 0 || h <= 0 || w > (1 << 24) || h > (1 << 24)) return std::nullopt;
    return std::pair<int, int>{static_cast<int>(w), static_cast<int>(h)};
  }
  if (bytes.size() >= 4 && u8(0) == 0xFF && u8(1) == 0xD8) {
    // Segments up to the first start-of-frame, which holds the height, then the width.
    std::size_t i = 2;
    // The furthest byte read below is i + 8, so this bound keeps every read inside the data.
    while (i + 9 < bytes.size()) {
      if (u8(i) != 0xFF) return std::nullopt;
      const unsigned marker = u8(i + 1);
      // Extra 0xFF bytes may fill the space before a marker; step over them one at a time.
      if (marker == 0xFF) {
        ++i;
        continue;
      }
      const int length = be16(i + 2);
      if (length < 2) return std::nullopt;
      // C4, C8 and CC lie in the start-of-frame range but are not frames, so they hold no size.
      const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (frame) {
        // Marker, length and one precision byte come before the height.
        const int h = be16(i + 5);
        const int w = be16(i + 7);
        if (w <= 0 || h <= 0) return std::nullopt;
        return std::pair<int, int>{w, h};
      }
      // The length counts its own two bytes but not the marker's: from 2, a length of 16 leads to
      // 20.
      i += 2 + static_cast<std::size_t>(length);
    }
  }
  return std::nullopt;
}

}  // namespace game
