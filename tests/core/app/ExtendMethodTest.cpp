// Board tween shortcuts: each moves what it names, is registered once with the frame loop and so
// stops while the game is paused, also when it was started during the pause.
#include "core/app/ExtendMethod.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "core/app/UpdateManager.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/objects/Transform.h"
#include "support/EngineFixture.h"
#include "tween/TweenManager.h"

namespace game {
namespace {

using engine::Vector3;

// One eighth is exact in binary, so frame times add up without rounding: 8 frames are exactly 1 s.
constexpr float kDt = 0.125f;

// A frame loop plus one object that carries a transform, a sprite and a material for the shortcuts
// to drive. The shortcuts find the loop through UpdateManager::Instance(), so it must exist before
// a tween is started if that tween is to pause with the game.
class ExtendMethodTest : public testing_support::EngineFixture {
 protected:
  ExtendMethodTest() {
    tween::TweenManager::Reset();
    loop = &engine::GameObject::Create("InitGame").AddComponent<UpdateManager>();
  }
  ~ExtendMethodTest() override { tween::TweenManager::Reset(); }

  UpdateManager* loop = nullptr;
  // These members are initialised in the order they are declared, and the later ones are built
  // from the earlier: transform and sprite from the object, material from the sprite. Reordering
  // them would use a reference before it is bound.
  engine::GameObject& object = engine::GameObject::Create("piece");
  engine::Transform& t = object.transform();
  engine::SpriteRenderer& sprite = object.AddComponent<engine::SpriteRenderer>();
  engine::Material& material = sprite.AddMaterial("belt");
};

// One shortcut over 1 s and how to read the value it drives (one number of it).
struct ShortcutCase {
  const char* name;
  // Both functions take the base fixture, because Shortcut is declared further down and itself
  // needs this struct as its parameter type.
  std::function<tween::TweenerPtr(ExtendMethodTest&)> start;
  std::function<float(ExtendMethodTest&)> read;
  float halfway;  // after 0.5 s, linear
  float end;
};

// GoogleTest prints a failing parameter with this operator; without it the struct would appear as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const ShortcutCase& c) { return out << c.name; }

// The using declarations make the fixture's protected members public, so the lambdas in the table,
// which belong to no class, can reach them.
class Shortcut : public ExtendMethodTest, public testing::WithParamInterface<ShortcutCase> {
 public:
  using ExtendMethodTest::material;
  using ExtendMethodTest::sprite;
  using ExtendMethodTest::t;
};

// The downcast holds only because the table is run by Shortcut tests alone, where the fixture
// passed in really is a Shortcut. Calling a table entry from a plain ExtendMethodTest would be
// undefined behaviour.
Shortcut& S(ExtendMethodTest& f) { return static_cast<Shortcut&>(f); }

// Most rows drive a value upwards, while Fade takes alpha from 1 down to 0. Each reader picks a
// component that its tween changes, so a shortcut that moved the wrong property would leave the
// reading at its start.
const ShortcutCase kShortcuts[] = {
    {"Move", [](auto& f) { return ExtendMethod::DOGameTweenMove(S(f).t, 4.0f, 0.0f, 0.0f, 1.0f); },
     [](auto& f) { return S(f).t.position().x; }, 2.0f, 4.0f},
    {"LocalMove",
     [](auto& f) { return ExtendMethod::DOGameTweenLocalMove(S(f).t, 0.0f, 2.0f, 0.0f, 1.0f); },
     [](auto& f) { return S(f).t.localPosition().y; }, 1.0f, 2.0f},
    {"Scale", [](auto& f) { return ExtendMethod::DOGameTweenScale(S(f).t, 3.0f, 3.0f, 3.0f, 1.0f); },
     [](auto& f) { return S(f).t.localScale().z; }, 2.0f, 3.0f},
    {"Fade", [](auto& f) { return ExtendMethod::DOGameTweenFade(S(f).sprite, 0.0f, 1.0f); },
     [](auto& f) { return S(f).sprite.color().a; }, 0.5f, 0.0f},
    {"Offset",
     [](auto& f) { return ExtendMethod::DOGameTweenOffset(S(f).material, 2.0f, 0.0f, 1.0f); },
     [](auto& f) { return S(f).material.GetTextureOffset("_MainTex").x; }, 1.0f, 2.0f},
    {"Path",
     [](auto& f) {
       // Both waypoints lie on the x axis, so the curve stays on it and x alone tells how far the
       // object has come.
       return ExtendMethod::DOGameLocalPath(S(f).t, {{2.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}}, 1.0f,
                                            tween::PathType::CatmullRom);
     },
     [](auto& f) { return S(f).t.position().x; }, 2.0f, 4.0f},
};

TEST_P(Shortcut, RegistersOnceAndStopsWhilePaused) {
  const ShortcutCase& c = GetParam();
  tween::TweenerPtr tween = c.start(*this);
  tween->SetEase(tween::Ease::Linear);
  // Exactly one entry: a tween registered twice would also show up here, not only one that was
  // never registered.
  ASSERT_EQ(loop->logicTween.size(), 1u);
  EXPECT_EQ(loop->logicTween.front(), tween);

  Step(5, kDt);  // the first frame starts it
  // Five frames are 0.625 s of a 1 s tween, so it is caught part way and still has some distance
  // to go after the pause.
  const float partway = c.read(*this);
  loop->PauseGame();
  // 16 frames are 2 s, twice the tween's length; a tween that ignored the pause would reach its
  // end here.
  Step(16, kDt);
  EXPECT_FLOAT_EQ(c.read(*this), partway) << "paused with the game";
  loop->PlayGame();
  Step(16, kDt);
  EXPECT_NEAR(c.read(*this), c.end, 1e-4f);
  EXPECT_TRUE(loop->logicTween.empty()) << "dropped once complete";
}

// The generator gives readable names such as Each/Shortcut.RegistersOnceAndStopsWhilePaused/Move.
// GoogleTest needs them unique and without spaces, which the name column has to respect.
INSTANTIATE_TEST_SUITE_P(Each, Shortcut, testing::ValuesIn(kShortcuts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExtendMethodTest, TweenStartedDuringThePauseWaitsForTheGameToResume) {
  loop->PauseGame();
  ExtendMethod::DOGameTweenLocalMove(t, 1.0f, 0.0f, 0.0f, 0.5f);
  // 2 s pass, four times the tween's 0.5 s, and the object must not have moved at all. The 8
  // frames after PlayGame give it 1 s to finish.
  Step(16, kDt);
  EXPECT_FLOAT_EQ(t.localPosition().x, 0.0f);
  loop->PlayGame();
  Step(8, kDt);
  EXPECT_NEAR(t.localPosition().x, 1.0f, 1e-4f);
}

// The counterpart of the shortcuts: this tween is made directly with the library and never handed
// to the frame loop, so PauseGame has no hold on it. Use this form for motion that must go on
// during the pause.
TEST_F(ExtendMethodTest, TweenMadeWithTheLibraryKeepsRunningDuringThePause) {
  tween::DOLocalMove(t, {1.0f, 0.0f, 0.0f}, 0.5f);
  loop->PauseGame();
  Step(8, kDt);
  EXPECT_NEAR(t.localPosition().x, 1.0f, 1e-4f);
}

TEST_F(ExtendMethodTest, PunchesEndWhereTheyBegan) {
  // A start scale other than 1 shows that the punch returns to the object's own scale and not to a
  // fixed default.
  t.SetLocalScale({2.0f, 2.0f, 2.0f});
  auto scale = ExtendMethod::DOGameLocalPunchScale(t, 0.5f, 0.5f, 0.5f, 0.5f, 4);
  auto turn = ExtendMethod::DOGameLocalPunchRotation(t, 0.0f, 0.0f, 20.0f, 0.5f, 4);
  EXPECT_EQ(loop->logicTween.size(), 2u);
  float furthest = 0.0f;
  for (int frame = 0; frame < 10; ++frame) {
    // Quarter steps of 0.03125 s sample the swing finely. Ten of them cover 0.3125 s of the 0.5 s
    // punch, so the largest distance from 2 is taken while it is still swinging.
    Step(1, kDt / 4.0f);
    furthest = std::max(furthest, std::abs(t.localScale().x - 2.0f));
  }
  EXPECT_GT(furthest, 0.05f) << "it swung";
  Step(8, kDt);
  EXPECT_NEAR(t.localScale().x, 2.0f, 1e-4f);
  EXPECT_NEAR(t.localEulerAngles().z, 0.0f, 1e-3f);
  // A finished tween may report itself complete or may already have been released, so either state
  // is accepted.
  EXPECT_TRUE(scale->IsComplete() || !scale->IsActive());
  EXPECT_TRUE(turn->IsComplete() || !turn->IsActive());
}

TEST_F(ExtendMethodTest, WithoutAFrameLoopTheTweenStillRuns) {
  // Destroying the loop's object clears UpdateManager::Instance() at once. The shortcut then has
  // nowhere to register and must still start its tween, which then runs outside the game's pause.
  engine::Object::DestroyImmediate(&loop->gameObject());
  ASSERT_EQ(UpdateManager::Instance(), nullptr);
  ExtendMethod::DOGameTweenScale(t, 2.0f, 2.0f, 2.0f, 0.25f);
  Step(4, kDt);
  EXPECT_NEAR(t.localScale().x, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace game
