// Canvas groups: alpha multiplied down the tree, stopped by a group that ignores its parents.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "platform/engine/UiTestScene.h"

namespace engine_test {
namespace {

using engine::CanvasGroup;

// Nests an image inside two rects and puts canvas groups on them to see how settings pass down the
// tree. Alpha is multiplied along the way up, while interaction and hits need the consent of each
// group that counts. A group that ignores its parents ends that walk at itself.
class CanvasGroupTest : public UiTest {
 protected:
  engine::Canvas& canvas = MakeCanvas("Canvas");
  engine::RectTransform& outer = MakeRect("Outer", canvas.transform(), {0, 0}, {400, 400});
  engine::RectTransform& inner = MakeRect("Inner", outer, {0, 0}, {200, 200});
  engine::Image& image = MakeImage("Image", inner, {0, 0}, {100, 100});
};

TEST_F(CanvasGroupTest, AlphaMultipliesDownTheTree) {
  outer.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
  auto& group = inner.gameObject().AddComponent<CanvasGroup>();
  group.SetAlpha(0.5f);
  image.SetColor({1, 1, 1, 0.8f});
  // Both groups count here: 0.8 x 0.5 x 0.5 = 0.2. Once the inner one ignores its parents, only
  // 0.8 x 0.5 = 0.4 remains.
  EXPECT_FLOAT_EQ(image.visibleColor().a, 0.2f);
  group.SetIgnoreParentGroups(true);
  EXPECT_FLOAT_EQ(image.visibleColor().a, 0.4f);
  group.SetEnabled(false);
  EXPECT_FLOAT_EQ(image.visibleColor().a, 0.4f);
}

TEST_F(CanvasGroupTest, AlphaIsClamped) {
  auto& group = outer.gameObject().AddComponent<CanvasGroup>();
  // Values outside 0 to 1 are pulled to the nearest end when set, and the getter returns the
  // clamped value.
  group.SetAlpha(1.5f);
  EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
  group.SetAlpha(-1.0f);
  EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
}

TEST_F(CanvasGroupTest, InteractionAndHitsAreRefusedByAnyGroupAbove) {
  auto& top = outer.gameObject().AddComponent<CanvasGroup>();
  inner.gameObject().AddComponent<CanvasGroup>();
  top.SetInteractable(false);
  top.SetBlocksRaycasts(false);
  EXPECT_FALSE(CanvasGroup::InteractableAt(image.gameObject()));
  EXPECT_FALSE(CanvasGroup::BlocksRaycastsAt(image.gameObject()));
  EXPECT_FALSE(image.Raycast({500, 400}));
  // The inner group still has its default settings, which allow both, so cutting off the outer one
  // is enough. The same point then hits, which shows that the earlier miss came from the group and
  // not from the position.
  inner.gameObject().GetComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
  EXPECT_TRUE(CanvasGroup::InteractableAt(image.gameObject()));
  EXPECT_TRUE(image.Raycast({500, 400}));
}

}  // namespace
}  // namespace engine_test
