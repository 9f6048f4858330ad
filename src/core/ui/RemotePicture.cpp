#include "core/ui/RemotePicture.h"

#include <filesystem>
#include <utility>

#include "engine/system/Application.h"
#include "engine/objects/Handle.h"
#include "net/HttpClient.h"
#include "net/ImageLoader.h"
#include "net/Poster.h"

namespace game {

namespace {

constexpr int kHttpWorkers = 1;

}  // namespace

RemotePicture::RemotePicture() = default;
RemotePicture::~RemotePicture() = default;

void RemotePicture::Load(engine::Image& target, const std::string& url, const std::string& spriteName, Done done) {
  if (!images_) {
    http_ = std::make_unique<net::HttpClient>(net::MainThreadPoster(), kHttpWorkers);
    images_ = std::make_unique<net::ImageLoader>(
        *http_, std::filesystem::path(engine::Application::persistentDataPath()) / "ImageCache");
  }
  const std::filesystem::path cached = images_->CachePathFor(url);
  images_->Load(url, net::CacheMode::UseCache, {},
                [image = engine::Handle<engine::Image>(&target), cached, spriteName,
                 done = std::move(done)](const net::ImageResult& result) {
                  if (!result.Ok()) {
                    if (done) done(result.error.empty() ? std::string("download failed") : result.error);
                    return;
                  }
                  engine::Image* picture = image.get();
                  if (picture == nullptr) return;
                  picture->SetSprite(engine::SpriteRef{spriteName, cached});
                  if (done) done({});
                });
}

}  // namespace game
