// A named set of sprites looked up by sprite name.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/SpriteRef.h"

namespace engine {

class SpriteAtlas {
 public:
  explicit SpriteAtlas(std::string name) : name_(std::move(name)) {}

  // The sprites of the resource folder "Sprites/<folder>", named after the folder's last part.
  // A missing folder gives an empty atlas and one log line.
  static SpriteAtlas Load(std::string_view folder);

  const std::string& name() const { return name_; }
  // A later sprite of the same name replaces the earlier one.
  void Add(SpriteRef sprite);
  std::optional<SpriteRef> GetSprite(std::string_view spriteName) const;
  int spriteCount() const { return static_cast<int>(sprites_.size()); }
  // By name.
  std::vector<SpriteRef> GetSprites() const;

 private:
  std::string name_;
  std::map<std::string, SpriteRef, std::less<>> sprites_;
};

}  // namespace engine
