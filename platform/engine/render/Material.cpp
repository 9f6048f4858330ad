// Material property values.
#include "engine/render/Material.h"

namespace engine {

// Keeps property values in maps by name, apart from the record of which names are declared.
// Setting a value does not declare it, so HasProperty can be false for a colour that reads back.
// Reading an absent name returns a fallback and adds no entry.
Material::Material(std::string name) : name_(std::move(name)) {}

void Material::DeclareColor(std::string property, Color initial) {
  colors_.insert_or_assign(property, initial);
  // The name is moved only here, after the line above has copied it.
  declared_.insert_or_assign(std::move(property), true);
}

void Material::DeclareTexture(std::string property) {
  // Declaring again keeps an offset already set, whereas DeclareColor overwrites the colour.
  offsets_.try_emplace(property, Vector2::zero());
  declared_.insert_or_assign(std::move(property), false);
}

bool Material::HasProperty(std::string_view property) const {
  return declared_.find(property) != declared_.end();
}

Color Material::GetColor(std::string_view property) const {
  const auto it = colors_.find(property);
  return it != colors_.end() ? it->second : Color::clear();
}

void Material::SetColor(std::string_view property, Color color) {
  colors_.insert_or_assign(std::string(property), color);
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
  const auto it = offsets_.find(property);
  return it != offsets_.end() ? it->second : Vector2::zero();
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
  offsets_.insert_or_assign(std::string(property), offset);
}

}  // namespace engine
