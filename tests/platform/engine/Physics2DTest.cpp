// Physics2D and the 2D colliders: point queries, ray casts, front-most choice, run-time paths.
#include "engine/physics/Physics2D.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "support/EngineFixture.h"

namespace {

using engine::Physics2D;
using engine::Vector2;

class Physics2DTest : public testing_support::EngineFixture {
 protected:
  template <class C>
  static C& Make(const char* name, engine::Vector3 at) {
    auto& go = engine::GameObject::Create(name);
    go.transform().SetPosition(at);
    return go.AddComponent<C>();
  }
};

struct PointCase {
  Vector2 point;
  bool inBox;
  bool inCircle;
};

TEST_F(Physics2DTest, ShapesContainTheirPoints) {
  auto& box = Make<engine::BoxCollider2D>("box", {0, 0, 0});
  box.SetSize({2, 1});
  box.SetOffset({1, 0});
  auto& circle = Make<engine::CircleCollider2D>("circle", {10, 0, 0});
  circle.SetRadius(1);
  circle.transform().SetLocalScale({2, 0.5f, 1});  // radius grows with the larger scale
  const PointCase cases[] = {
      {{0.01f, 0}, true, false}, {{2, 0.5f}, true, false}, {{-0.1f, 0}, false, false},
      {{1, 0.6f}, false, false}, {{11.9f, 0}, false, true}, {{10, 1.9f}, false, true},
      {{12.1f, 0}, false, false},
  };
  for (const PointCase& c : cases) {
    EXPECT_EQ(box.OverlapPoint(c.point), c.inBox) << c.point.x << "," << c.point.y;
    EXPECT_EQ(circle.OverlapPoint(c.point), c.inCircle) << c.point.x << "," << c.point.y;
  }
}

TEST_F(Physics2DTest, RotatedBoxFollowsItsObject) {
  auto& box = Make<engine::BoxCollider2D>("box", {5, 5, 0});
  box.SetSize({4, 1});
  box.transform().SetEulerAngles({0, 0, 90});
  EXPECT_TRUE(box.OverlapPoint({5, 6.9f}));
  EXPECT_FALSE(box.OverlapPoint({6.9f, 5}));
}

TEST_F(Physics2DTest, FrontColliderWinsThenTheFirstMade) {
  auto& board = Make<engine::BoxCollider2D>("board", {0, 0, 0});
  board.SetSize({10, 10});
  auto& piece = Make<engine::BoxCollider2D>("piece", {0, 0, 0});
  auto& mask = Make<engine::BoxCollider2D>("mask", {0, 0, -1});
  mask.SetSize({10, 10});
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), &mask);
  mask.SetEnabled(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), &board);
  EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}), (std::vector<engine::Collider2D*>{&board, &piece}));
  board.gameObject().SetLayer(3);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, ~(1 << 3)), &piece);
  EXPECT_EQ(Physics2D::OverlapPoint({20, 0}), nullptr);
}

TEST_F(Physics2DTest, RayCastsHitTheNearestAndZeroDirectionIsAPointQuery) {
  auto& near = Make<engine::BoxCollider2D>("near", {3, 0, 0});
  auto& far = Make<engine::CircleCollider2D>("far", {6, 0, 0});
  engine::RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, &near);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  EXPECT_EQ(hit.point, Vector2(2.5f, 0));
  near.SetEnabled(false);
  hit = Physics2D::Raycast({0, 0}, {2, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, &far);
  EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 5.0f));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}));
  // Point query, and a start inside.
  hit = Physics2D::Raycast({6.2f, 0.1f}, {0, 0});
  EXPECT_EQ(hit.collider, &far);
  EXPECT_EQ(Physics2D::Raycast({6, 0}, {1, 0}).distance, 0.0f);
  EXPECT_FALSE(Physics2D::Raycast({20, 0}, {0, 0}));
}

TEST_F(Physics2DTest, ALineOfSightMeetsATurnedColliderWhereItIsSeen) {
  // A box on a plane turned toward a camera that looks down at it, as the castle's land is.
  const engine::Quaternion turn = engine::Quaternion::Euler(30, -45, 0);
  auto& box = Make<engine::BoxCollider2D>("turned", {10, 5, -3});
  box.transform().SetRotation(turn);
  box.SetSize({1, 1});
  const engine::Vector3 ahead = turn * engine::Vector3{0, 0, 1};
  const engine::Vector3 right = turn * engine::Vector3{1, 0, 0};
  // Straight at its centre from far off, then just inside and just outside its right edge.
  const engine::Vector3 from = box.transform().position() - ahead * 50.0f;
  const engine::RaycastHit2D hit = Physics2D::GetRayIntersection(engine::Ray(from, ahead));
  ASSERT_EQ(hit.collider, &box);
  EXPECT_NEAR(hit.distance, 50.0f, 1e-3f);
  EXPECT_EQ(Physics2D::GetRayIntersection(engine::Ray(from + right * 0.45f, ahead)).collider, &box);
  EXPECT_EQ(Physics2D::GetRayIntersection(engine::Ray(from + right * 0.55f, ahead)).collider, nullptr);
  // Its shadow on the xy plane is elsewhere: a point query there misses what the eye sees.
  const engine::Vector3 seen = from + right * 0.45f;
  EXPECT_EQ(Physics2D::OverlapPoint({seen.x, seen.y}), nullptr);
}

TEST_F(Physics2DTest, ALineOfSightAlongZPicksTheNearestLikeAPointQuery) {
  auto& back = Make<engine::BoxCollider2D>("back", {0, 0, 5});
  auto& front = Make<engine::BoxCollider2D>("front", {0, 0, 1});
  back.SetSize({2, 2});
  front.SetSize({2, 2});
  const engine::Ray sight({0.5f, 0.5f, -10}, {0, 0, 1});
  EXPECT_EQ(Physics2D::GetRayIntersection(sight).collider, &front);
  EXPECT_EQ(Physics2D::GetRayIntersection(sight).collider, Physics2D::OverlapPoint({0.5f, 0.5f}));
  // Past its reach it finds nothing.
  EXPECT_EQ(Physics2D::GetRayIntersection(sight, 5.0f).collider, nullptr);
}

TEST_F(Physics2DTest, PolygonPathsSetAtRunTimeCutHoles) {
  auto& poly = Make<engine::PolygonCollider2D>("mask", {0, 0, 0});
  EXPECT_TRUE(poly.OverlapPoint({0.4f, 0.4f}));  // the default square
  poly.SetPath(0, {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}});
  poly.SetPath(1, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
  EXPECT_EQ(poly.pathCount(), 2);
  EXPECT_TRUE(poly.OverlapPoint({5, 5}));
  EXPECT_FALSE(poly.OverlapPoint({0, 0}));  // in the hole
  EXPECT_FALSE(poly.OverlapPoint({11, 0}));
  // A ray from the hole hits the hole's edge.
  EXPECT_NEAR(*poly.Cast({0, 0}, {1, 0}, 100), 1.0f, 1e-4f);
  // One path made of hole points then the outline, as a mask is built.
  poly.SetPathCount(1);
  poly.SetPath(0, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}, {-10, -10}, {10, -10}, {10, 10},
                   {-10, 10}, {-10, -10}});
  EXPECT_FALSE(poly.OverlapPoint({0, 0.5f}));
  EXPECT_TRUE(poly.OverlapPoint({5, 0}));
  EXPECT_TRUE(poly.GetPath(3).empty());
  EXPECT_TRUE(log.Contains("no path 3"));
}

}  // namespace
