// Renderer materials.
#include "engine/render/Renderer.h"

namespace engine {

// Owns a renderer's materials and hands out plain references and pointers to them, making a
// default material when the first one is asked for and there is none.
Renderer::~Renderer() = default;

Material& Renderer::material() {
  if (materials_.empty()) {
    Material& m = AddMaterial("Default-Material");
    m.DeclareColor("_Color");
    m.DeclareTexture("_MainTex");
  }
  return *materials_.front();
}

std::vector<Material*> Renderer::materials() const {
  std::vector<Material*> out;
  out.reserve(materials_.size());
  for (const auto& m : materials_) out.push_back(m.get());
  return out;
}

Material& Renderer::AddMaterial(std::string name) {
  // Each material has its own heap allocation, so earlier references stay valid when the vector
  // grows.
  materials_.push_back(std::make_unique<Material>(std::move(name)));
  return *materials_.back();
}

}  // namespace engine
