// A material: the colour and texture properties its shader declares ("_Color", "_TintColor",
// "_MainTex"), each with its current value. Owned by its renderer; tweens refer to it by handle.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/objects/Object.h"
#include "engine/render/SpriteRef.h"
#include "engine/math/Vector2.h"

namespace engine {

class Material final : public Object {
 public:
  explicit Material(std::string name = "Default-Material");

  const std::string& name() const { return name_; }

  // The shader's properties: a colour with its starting value, or a texture (offset 0, 0).
  void DeclareColor(std::string property, Color initial = Color::white());
  void DeclareTexture(std::string property);
  bool HasProperty(std::string_view property) const;

  // A colour the shader lacks reads as clear and is kept but not declared by setting it.
  Color GetColor(std::string_view property) const;
  void SetColor(std::string_view property, Color color);
  Color color() const { return GetColor("_Color"); }
  void SetColor(Color color) { SetColor("_Color", color); }

  Vector2 GetTextureOffset(std::string_view property) const;
  void SetTextureOffset(std::string_view property, Vector2 offset);
  Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void SetMainTextureOffset(Vector2 offset) { SetTextureOffset("_MainTex", offset); }
  // The picture drawn by the main texture property; nothing until one is set.
  const std::optional<SpriteRef>& mainTexture() const { return mainTexture_; }
  void SetMainTexture(std::optional<SpriteRef> texture) { mainTexture_ = std::move(texture); }

 private:
  std::string name_;
  std::map<std::string, bool, std::less<>> declared_;  // property -> is a colour
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, Vector2, std::less<>> offsets_;
  std::optional<SpriteRef> mainTexture_;
};

}  // namespace engine
