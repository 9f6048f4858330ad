// Avatars by id: exact matches, the first of equal ids, warnings for empty ids and misses, and
// the asset's form.
#include "core/config/AvatarDataCollection.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/system/Resources.h"
#include "support/LogCapture.h"
#include "support/ScopedTempDir.h"

namespace {

using game::AvatarDataCollection;

// The two "cat" entries differ only in their sprite, so the sprite's name tells which one a lookup
// returned. "Cat" differs only in case, and "blank" is an entry that exists without a sprite,
// which is not the same as a missing entry.
AvatarDataCollection Sample() {
  AvatarDataCollection c;
  c.avatars = {{"cat", engine::SpriteRef{"cat_a"}}, {"Cat", engine::SpriteRef{"cat_b"}},
               {"cat", engine::SpriteRef{"cat_c"}}, {"blank", std::nullopt}};
  return c;
}

TEST(AvatarDataCollection, FindsTheFirstExactMatch) {
  testing_support::LogCapture log;
  const AvatarDataCollection c = Sample();
  ASSERT_NE(c.GetAvatarById("cat"), nullptr);
  EXPECT_EQ(c.GetAvatarById("cat")->sprite->name, "cat_a");
  EXPECT_EQ(c.GetAvatarSpriteById("Cat")->name, "cat_b");
  // A found entry without a sprite and a miss both give nullopt here. The empty log at the end
  // tells them apart, since a miss would have warned.
  EXPECT_EQ(c.GetAvatarSpriteById("blank"), std::nullopt);
  EXPECT_TRUE(c.HasAvatar("Cat"));
  EXPECT_EQ(log.Count(), 0u);
}

TEST(AvatarDataCollection, AnEmptyIdWarnsWhenLookedUpButNotWhenAsked) {
  testing_support::LogCapture log;
  const AvatarDataCollection c = Sample();
  // HasAvatar has to be asked first: the capture keeps its lines, so the zero count would fail
  // once GetAvatarById has warned.
  EXPECT_FALSE(c.HasAvatar(""));
  EXPECT_EQ(log.Count(), 0u);
  EXPECT_EQ(c.GetAvatarById(""), nullptr);
  EXPECT_TRUE(log.Contains("AvatarDataCollection: Attempted to get avatar with null or empty ID"));
}

TEST(AvatarDataCollection, AMissWarnsWithTheId) {
  testing_support::LogCapture log;
  const AvatarDataCollection c = Sample();
  EXPECT_EQ(c.GetAvatarSpriteById("dog"), std::nullopt);
  EXPECT_TRUE(log.Contains("AvatarDataCollection: Avatar with ID 'dog' not found"));
  EXPECT_FALSE(c.HasAvatar("CAT"));
}

TEST(AvatarDataCollection, TheShippedAssetLoads) {
  testing_support::LogCapture log;
  const auto c = AvatarDataCollection::Load();
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->avatars.empty());
  EXPECT_TRUE(c->HasAvatar("0"));
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

class AvatarAsset : public testing::Test {
 protected:
  // Members are built before this body runs, so the directory exists although it is declared
  // further down.
  AvatarAsset() { engine::Resources::SetRoot(dir.path()); }
  // The root is static and outlives the fixture. It is cleared while the directory still exists,
  // because members are destroyed after this body; otherwise later tests would read from a deleted
  // directory.
  ~AvatarAsset() override { engine::Resources::SetRoot({}); }

  // A second call overwrites the first text, which the malformed cases rely on. The stream is a
  // temporary, so it is closed and flushed by the end of its statement, before Load reads the
  // file.
  void Write(const std::string& text) {
    std::filesystem::create_directories(dir.path() / "Config/Avatars");
    std::ofstream(dir.path() / "Config/Avatars/AvatarDataCollection.json") << text;
  }

  testing_support::ScopedTempDir dir;
  testing_support::LogCapture log;
};

TEST_F(AvatarAsset, AMissingAssetGivesNone) { EXPECT_EQ(AvatarDataCollection::Load(), nullptr); }

TEST_F(AvatarAsset, AMalformedAssetGivesNoneWithAnError) {
  for (const char* text : {"{", "[]", "{\"avatars\": 3}"}) {
    Write(text);
    // Without this the errors would add up to 1, 2 and 3 over the loop, and the exact count of one
    // would fail.
    log.Clear();
    EXPECT_EQ(AvatarDataCollection::Load(), nullptr) << text;
    EXPECT_EQ(log.Count(engine::LogType::Error), 1u) << text;
  }
}

TEST_F(AvatarAsset, BadEntriesAreLeftOutAndTheRestLoads) {
  Write(R"({"avatars": [{"id": "a", "sprite": "Avatars/a"}, 5, {"sprite": "x"}, {"id": "b", "sprite": null},
                         {"id": "c", "sprite": 12}]})");
  const auto c = AvatarDataCollection::Load();
  ASSERT_NE(c, nullptr);
  // Five entries minus the number 5 and the one without an id leaves a, b and c. An unusable
  // sprite costs an entry only its picture. The three errors fit the two dropped entries and the
  // sprite 12, with null read as plainly having no picture.
  ASSERT_EQ(c->avatars.size(), 3u);
  EXPECT_EQ(c->avatars[0].sprite->name, "a");
  EXPECT_EQ(c->avatars[1].sprite, std::nullopt);
  EXPECT_EQ(c->avatars[2].sprite, std::nullopt);
  EXPECT_EQ(log.Count(engine::LogType::Error), 3u);
}

// A missing list is accepted as empty, while a list of the wrong type, such as 3 above, refuses
// the whole asset.
TEST_F(AvatarAsset, AnAssetWithoutTheListIsEmpty) {
  Write("{}");
  const auto c = AvatarDataCollection::Load();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->avatars.empty());
}

}  // namespace
