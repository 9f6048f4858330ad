// SpriteAtlas: sprites by name, and atlases from a resource folder.
#include "engine/render/SpriteAtlas.h"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/system/Resources.h"
#include "support/EngineFixture.h"
#include "support/ScopedTempDir.h"

namespace {

// Looks sprites up by name in atlases filled by hand or loaded from a temporary folder. Load
// searches under Sprites in the resource root, so the root must be set first. The destructor
// restores that shared root before the folder member is destroyed.
class SpriteAtlasTest : public testing_support::EngineFixture {
 protected:
  ~SpriteAtlasTest() override { engine::Resources::SetRoot({}); }
  testing_support::ScopedTempDir root;
};

TEST_F(SpriteAtlasTest, SpritesByName) {
  engine::SpriteAtlas atlas("wall");
  atlas.Add({"brick", std::nullopt});
  atlas.Add({"stone", std::nullopt});
  EXPECT_EQ(atlas.GetSprite("brick")->name, "brick");
  EXPECT_FALSE(atlas.GetSprite("wood"));
  EXPECT_EQ(atlas.spriteCount(), 2);
}

TEST_F(SpriteAtlasTest, LoadsTheFilesOfAFolder) {
  std::filesystem::create_directories(root.path() / "Sprites" / "Castle" / "BedRoom");
  for (const char* name : {"bed", "lamp"}) {
    // The content is no real image: loading an atlas needs only the file names and paths.
    std::ofstream(root.path() / "Sprites" / "Castle" / "BedRoom" / (std::string(name) + ".png")) << "x";
  }
  engine::Resources::SetRoot(root.path());
  const engine::SpriteAtlas atlas = engine::SpriteAtlas::Load("Castle/BedRoom");
  // The atlas is named after the last part of its path.
  EXPECT_EQ(atlas.name(), "BedRoom");
  ASSERT_EQ(atlas.spriteCount(), 2);
  const auto lamp = atlas.GetSprite("lamp");
  // Both the sprite and its file are optional, so both are checked before being dereferenced.
  ASSERT_TRUE(lamp && lamp->file);
  EXPECT_EQ(lamp->file->filename(), "lamp.png");

  const engine::SpriteAtlas missing = engine::SpriteAtlas::Load("Nowhere");
  EXPECT_EQ(missing.spriteCount(), 0);
  EXPECT_GE(log.Count(), 1u);
}

}  // namespace
