// Fill clamping and the picture size read from the sprite's PNG header.
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

std::uint32_t BigEndian(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

// Width and height from the header chunk of a PNG file; nullopt for anything else.
std::optional<Vector2> ReadPngSize(const std::filesystem::path& file) {
  std::optional<Vector2> size;
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 24> header{};
  constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (in.read(reinterpret_cast<char*>(header.data()), header.size()) &&
      std::equal(kSignature.begin(), kSignature.end(), header.begin()) &&
      std::string_view(reinterpret_cast<const char*>(&header[12]), 4) == "IHDR") {
    const std::uint32_t w = BigEndian(&header[16]);
    const std::uint32_t h = BigEndian(&header[20]);
    if (w > 0 && h > 0) size = Vector2{static_cast<float>(w), static_cast<float>(h)};
  }
  return size;
}

}  // namespace

void Image::SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

void Image::SetSprite(std::optional<SpriteRef> sprite) {
  if (sprite != sprite_) nativeSize_.reset();
  sprite_ = std::move(sprite);
}

std::optional<Vector2> Image::nativeSize() const {
  if (!nativeSize_.has_value()) {
    nativeSize_ = sprite_.has_value() && sprite_->file.has_value() ? ReadPngSize(*sprite_->file)
                                                                   : std::nullopt;
  }
  return *nativeSize_;
}

void Image::SetNativeSize() {
  RectTransform* rect = rectTransform();
  const auto size = nativeSize();
  if (rect == nullptr || !size.has_value()) return;
  rect->SetAnchorMax(rect->anchorMin());
  rect->SetSizeDelta(*size);
}

float Image::preferredWidth() const {
  // A sliced or tiled picture fits any size; only its corners would ask for room.
  if (type_ == Type::Sliced || type_ == Type::Tiled) return 0.0f;
  const auto size = nativeSize();
  return size.has_value() ? size->x : 0.0f;
}

float Image::preferredHeight() const {
  if (type_ == Type::Sliced || type_ == Type::Tiled) return 0.0f;
  const auto size = nativeSize();
  return size.has_value() ? size->y : 0.0f;
}

}  // namespace engine
