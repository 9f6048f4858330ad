// MouseHandler: pointer events reach the components of the 2D collider under the pointer.
#include "engine/input/MouseHandler.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

namespace {

using engine::Input;
using engine::PointerState;

std::vector<std::string> events;

class Recorder : public engine::Component, public engine::MouseHandler {
 protected:
  void Update() override { events.push_back(name() + ":Update"); }
  void OnMouseEnter() override { events.push_back(name() + ":Enter"); }
  void OnMouseExit() override { events.push_back(name() + ":Exit"); }
  void OnMouseDown() override { events.push_back(name() + ":Down"); }
  void OnMouseDrag() override { events.push_back(name() + ":Drag"); }
  void OnMouseUp() override { events.push_back(name() + ":Up"); }
  void OnMouseUpAsButton() override { events.push_back(name() + ":Click"); }
};

class MouseHandlerTest : public testing_support::EngineFixture {
 protected:
  MouseHandlerTest() {
    events.clear();
    engine::Screen::SetResolution(1000, 1000);
    auto& cam = engine::GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(5);  // 100 pixels a unit, (0, 0) at the centre
  }
  ~MouseHandlerTest() override { engine::Screen::Reset(); }

  static Recorder& Piece(const char* name, float x) {
    auto& go = engine::GameObject::Create(name);
    go.transform().SetPosition({x, 0, 0});
    go.AddComponent<engine::BoxCollider2D>();
    return go.AddComponent<Recorder>();
  }
  static void Pointer(float worldX, PointerState state) {
    Input::InjectPointer({500 + worldX * 100, 500}, state);
    Step();
  }
};

TEST_F(MouseHandlerTest, PressDragAcrossAndReleaseElsewhere) {
  Piece("a", 0);
  Piece("b", 2);
  Step();
  events.clear();
  Pointer(0, PointerState::Down);
  EXPECT_EQ(events, (std::vector<std::string>{"a:Enter", "a:Down", "a:Update", "b:Update"}));
  events.clear();
  Pointer(2, PointerState::Held);
  EXPECT_EQ(events, (std::vector<std::string>{"a:Exit", "b:Enter", "a:Drag", "a:Update", "b:Update"}));
  events.clear();
  Pointer(2, PointerState::Up);
  // Released over another collider: an up for the pressed one, no click.
  EXPECT_EQ(events, (std::vector<std::string>{"a:Up", "a:Update", "b:Update"}));
}

TEST_F(MouseHandlerTest, TapOnTheSameColliderIsAClick) {
  Piece("a", 0);
  Input::InjectPointer({500, 500}, PointerState::Down);
  Input::InjectPointer({500, 500}, PointerState::Up);
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"a:Enter", "a:Down", "a:Up", "a:Click", "a:Update"}));
}

TEST_F(MouseHandlerTest, DisabledReceiversAndDestroyedTargetsAreSkipped) {
  Recorder& a = Piece("a", 0);
  Pointer(0, PointerState::Down);
  events.clear();
  a.SetEnabled(false);
  Pointer(0, PointerState::Held);
  EXPECT_TRUE(events.empty());
  engine::Object::DestroyImmediate(&a.gameObject());
  Pointer(0, PointerState::Up);  // the pressed object is gone: nothing to tell, no crash
  EXPECT_TRUE(events.empty());
}

// Looking up the collider under the pointer costs a ray cast over every collider, so it is
// done when the pointer moves or a button is down, not for a pointer at rest.
TEST_F(MouseHandlerTest, APointerAtRestLooksAgainOnlyWithAButton) {
  Recorder& a = Piece("a", 0);
  Recorder& b = Piece("b", 2);
  Pointer(0, PointerState::Down);
  Pointer(0, PointerState::Up);
  events.clear();
  a.transform().SetPosition({-3, 0, 0});  // away from under the resting pointer
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"a:Update", "b:Update"}));
  events.clear();
  Pointer(2, PointerState::Down);
  EXPECT_EQ(events, (std::vector<std::string>{"a:Exit", "b:Enter", "b:Down", "a:Update", "b:Update"}));
  events.clear();
  b.transform().SetPosition({5, 0, 0});
  Pointer(2, PointerState::Held);  // a held button looks every frame, moved or not
  EXPECT_EQ(events, (std::vector<std::string>{"b:Exit", "b:Drag", "a:Update", "b:Update"}));
}

TEST_F(MouseHandlerTest, NoMainCameraNoEvents) {
  Piece("a", 0);
  engine::Camera::main()->gameObject().SetActive(false);
  Pointer(0, PointerState::Down);
  EXPECT_EQ(events, (std::vector<std::string>{"a:Update"}));
}

}  // namespace
