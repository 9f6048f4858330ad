// Renderer and Material: owned materials, declared shader properties, sorting layers.
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/render/MeshRenderer.h"
#include "engine/objects/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace {

using engine::Color;
using engine::Material;

// Builds renderers on fresh objects to see how materials are made, owned and destroyed with them,
// how a material tells declared shader properties from values merely set on it, and how the
// sorting layer list is filtered and looked up. The layer list is static and would leak from one
// test into the next, so the destructor resets it.
class RendererTest : public testing_support::EngineFixture {
 protected:
  ~RendererTest() override { engine::SortingLayer::Reset(); }
};

TEST_F(RendererTest, FirstMaterialIsMadeOnDemandWithAColour) {
  auto& r = engine::GameObject::Create("r").AddComponent<engine::SpriteRenderer>();
  EXPECT_TRUE(r.materials().empty());
  Material& m = r.material();
  EXPECT_TRUE(m.HasProperty("_Color"));
  EXPECT_EQ(m.color(), Color::white());
  EXPECT_EQ(&r.material(), &m);
  EXPECT_EQ(r.materials().size(), 1u);
}

TEST_F(RendererTest, OnlyDeclaredPropertiesCount) {
  auto& r = engine::GameObject::Create("fx").AddComponent<engine::MeshRenderer>();
  Material& additive = r.AddMaterial("Particles/Additive");
  additive.DeclareColor("_TintColor", {0.5f, 0.5f, 0.5f, 0.4f});
  additive.DeclareTexture("_MainTex");
  EXPECT_TRUE(additive.HasProperty("_TintColor"));
  EXPECT_FALSE(additive.HasProperty("_Color"));
  EXPECT_EQ(additive.GetColor("_TintColor").a, 0.4f);
  // Setting a colour the shader lacks keeps the value but does not add the property.
  additive.SetColor(Color::red());
  EXPECT_FALSE(additive.HasProperty("_Color"));
  EXPECT_EQ(additive.color(), Color::red());
  EXPECT_EQ(additive.GetColor("_Missing"), Color::clear());
  additive.SetMainTextureOffset({0.25f, 0});
  EXPECT_EQ(additive.GetTextureOffset("_MainTex"), engine::Vector2(0.25f, 0));
}

TEST_F(RendererTest, MaterialsDieWithTheirRenderer) {
  auto& r = engine::GameObject::Create("r").AddComponent<engine::MeshRenderer>();
  // The handle is taken while the renderer lives, because r must not be used once it has been
  // destroyed.
  const engine::Handle<Material> m(r.material());
  engine::Object::DestroyImmediate(&r);
  EXPECT_FALSE(m);
}

TEST_F(RendererTest, SortingLayerValuesFollowTheList) {
  engine::SortingLayer::SetLayers({"Background", "Default", "Default", "", "UI"});
  EXPECT_EQ(engine::SortingLayer::layers(), (std::vector<std::string>{"Background", "Default", "UI"}));
  EXPECT_EQ(engine::SortingLayer::GetLayerValueFromName("UI"), 2);
  // An unknown name gives 0 rather than an error, so Exists is the call that tells whether a layer
  // is there.
  EXPECT_EQ(engine::SortingLayer::GetLayerValueFromName("Nope"), 0);
  EXPECT_TRUE(engine::SortingLayer::Exists("Background"));
  // Five names go in and three stay: the second Default and the empty name cost one log line each.
  EXPECT_EQ(log.CountContaining("dropped"), 2u);
}

}  // namespace
