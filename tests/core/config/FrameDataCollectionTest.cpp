// Frames by id, with the frame collection's own warnings.
#include "core/config/FrameDataCollection.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"

namespace {

using game::FrameDataCollection;

TEST(FrameDataCollection, FindsTheFirstOfEqualIdsAndWarnsOnEmptyIdsAndMisses) {
  testing_support::LogCapture log;
  FrameDataCollection c;
  c.frames = {{"gold", engine::SpriteRef{"gold_1"}}, {"gold", engine::SpriteRef{"gold_2"}}};
  // Both entries share an id and differ in sprite, so the name proves that the first one wins.
  EXPECT_EQ(c.GetFrameSpriteById("gold")->name, "gold_1");
  EXPECT_TRUE(c.HasFrame("gold"));
  EXPECT_FALSE(c.HasFrame(""));
  // This count has to come before the failing lookups below, as it shows that neither the hits nor
  // HasFrame with an empty id logged anything.
  EXPECT_EQ(log.Count(), 0u);

  EXPECT_EQ(c.GetFrameById(""), nullptr);
  EXPECT_TRUE(log.Contains("FrameDataCollection: Attempted to get frame with null or empty ID"));
  EXPECT_EQ(c.GetFrameById("silver"), nullptr);
  EXPECT_TRUE(log.Contains("FrameDataCollection: Frame with ID 'silver' not found"));
}

// Id "0" must exist in the shipped frames, as it must in the shipped avatars.
TEST(FrameDataCollection, TheShippedAssetLoads) {
  const auto c = FrameDataCollection::Load();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->HasFrame("0"));
}

}  // namespace
