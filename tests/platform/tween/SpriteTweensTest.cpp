// Drawing-state shortcuts inside the engine's frame loop: colours, fades, material properties,
// offsets, kill by target and destroyed targets.
#include "tween/SpriteTweens.h"

#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineFixture.h"
#include "tween/TweenManager.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using tween::Ease;
using tween::TweenManager;

// Turns frame counts into exact times for these tests: 0.125 has an exact binary form, so four
// frames are 0.5 s with no rounding drift. Each test starts a tween on a real component or
// material, steps the engine loop and reads the value back from the object itself.
constexpr float kDt = 0.125f;

void ExpectNear(Color a, Color b) {
  EXPECT_NEAR(a.r, b.r, 1e-4f);
  EXPECT_NEAR(a.g, b.g, 1e-4f);
  EXPECT_NEAR(a.b, b.b, 1e-4f);
  EXPECT_NEAR(a.a, b.a, 1e-4f);
}

class SpriteTweens : public testing_support::EngineFixture {
 protected:
  // Tweens live in static manager state, so leftovers from an earlier test would be stepped here
  // and counted by the kill checks.
  SpriteTweens() { TweenManager::Reset(); }
  // Runs before the base fixture's destructor, so no tween remains registered while that one does
  // its work.
  ~SpriteTweens() override { TweenManager::Reset(); }
  static void Frames(int count) { Step(count, kDt); }
};

// The first tween lasts four frames, so two give half alpha. The colour tween then starts from the
// faded sprite, not from its first colour: halfway from (1, 0.5, 0, 0) to white is (1, 0.75, 0.5,
// 0.5), alpha included.
TEST_F(SpriteTweens, SpriteFadeTouchesAlphaOnlyAndColourAll) {
  auto& sprite = GameObject::Create("piece").AddComponent<engine::SpriteRenderer>();
  sprite.SetColor({1, 0.5f, 0, 1});
  tween::DOFade(sprite, 0, 0.5f)->SetEase(Ease::Linear);
  Frames(2);
  ExpectNear(sprite.color(), {1, 0.5f, 0, 0.5f});
  Frames(2);
  ExpectNear(sprite.color(), {1, 0.5f, 0, 0});
  tween::DOColor(sprite, Color::white(), 0.25f)->SetEase(Ease::Linear);
  Frames(1);
  ExpectNear(sprite.color(), {1, 0.75f, 0.5f, 0.5f});
}

TEST_F(SpriteTweens, TilemapColourAndFade) {
  auto& map = GameObject::Create("room").AddComponent<engine::Tilemap>();
  map.SetColor({0.2f, 0.2f, 0.2f, 1});
  tween::DOColor(map, Color::white(), 0.5f)->SetEase(Ease::Linear);
  Frames(4);
  ExpectNear(map.color(), Color::white());
  tween::DOFade(map, 0.5f, 0.25f)->SetEase(Ease::Linear);
  Frames(2);
  EXPECT_NEAR(map.color().a, 0.5f, 1e-4f);
}

TEST_F(SpriteTweens, MaterialColourPropertiesAndOffsets) {
  auto& r = GameObject::Create("fx").AddComponent<engine::MeshRenderer>();
  engine::Material& m = r.AddMaterial("Particles/Additive");
  m.DeclareColor("_TintColor", {0.5f, 0.5f, 0.5f, 0.4f});
  m.DeclareColor("_Color", Color::white());
  m.DeclareTexture("_MainTex");
  // Three tweens share one material without disturbing each other, since each writes a different
  // property. After one frame the tint alpha is halfway from 0.4 to 0, and the offset is a quarter
  // of the way to 1.
  tween::DOFade(m, 0, "_TintColor", 0.25f)->SetEase(Ease::Linear);
  tween::DOColor(m, Color::black(), 0.25f)->SetEase(Ease::Linear);
  tween::DOOffset(m, {1, 0}, 0.5f)->SetEase(Ease::Linear);
  Frames(1);
  ExpectNear(m.GetColor("_TintColor"), {0.5f, 0.5f, 0.5f, 0.2f});
  ExpectNear(m.color(), {0.5f, 0.5f, 0.5f, 1});
  EXPECT_NEAR(m.mainTextureOffset().x, 0.25f, 1e-4f);
  Frames(3);
  EXPECT_NEAR(m.GetColor("_TintColor").a, 0, 1e-4f);
  ExpectNear(m.color(), Color::black());
  // No property was named for this offset, and it lands on "_MainTex".
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(1, 0));
  tween::DOOffset(m, {0, 2}, "_Mask", 0.25f);
  Frames(2);
  EXPECT_EQ(m.GetTextureOffset("_Mask"), Vector2(0, 2));
}

TEST_F(SpriteTweens, KilledByTargetAndStoppedWhenTheTargetDies) {
  auto& sprite = GameObject::Create("a").AddComponent<engine::SpriteRenderer>();
  tween::DOFade(sprite, 0, 1);
  // The key is the component's address, not its game object's. The kill comes before the first
  // frame, so alpha is still 1 afterwards.
  EXPECT_EQ(TweenManager::KillTarget(&sprite), 1);
  Frames(2);
  EXPECT_EQ(sprite.color().a, 1.0f);

  auto& r = GameObject::Create("b").AddComponent<engine::MeshRenderer>();
  // The target here is a material, not a component, yet its tween must still notice that the
  // owning object is gone. Ten frames run past the full 1 s, so any late write would have had its
  // chance to log.
  tween::DOFade(r.material(), 0, 1);
  engine::Object::DestroyImmediate(&r.gameObject());
  Frames(10);  // the material's tween ends quietly with its renderer
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
  EXPECT_EQ(log.Count(engine::LogType::Exception), 0u);
}

}  // namespace
