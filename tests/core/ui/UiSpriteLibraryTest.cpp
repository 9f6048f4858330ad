// The interface-sprite library: its lookup skips none, empty and repeated entries.
#include "core/ui/UiSpriteLibrary.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"

namespace {

using game::UiSpriteLibrary;
using game::UiSpriteType;

// Fills the public fields directly and builds no lookup, so a test chooses whether RebuildLookup
// or its first query does that. The name "Icons" matters because the expected warnings quote it.
UiSpriteLibrary Library(std::vector<std::optional<UiSpriteLibrary::Entry>> entries) {
  UiSpriteLibrary library;
  library.name = "Icons";
  library.entries = std::move(entries);
  return library;
}

TEST(UiSpriteLibrary, KeepsTheFirstOfARepeatedTypeAndWarnsOnce) {
  testing_support::LogCapture log;
  // Both entries share a type but differ in sprite name, so the name read back tells which one the
  // lookup kept.
  UiSpriteLibrary library = Library({UiSpriteLibrary::Entry{UiSpriteType::NetWorkDisConnection, engine::SpriteRef{"a"}},
                                     UiSpriteLibrary::Entry{UiSpriteType::NetWorkDisConnection, engine::SpriteRef{"b"}}});
  library.RebuildLookup();
  EXPECT_EQ(library.GetSprite(UiSpriteType::NetWorkDisConnection)->name, "a");
  EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
  EXPECT_TRUE(log.Contains("UiSpriteLibrary 'Icons': duplicate type 'NetWorkDisConnection' — keeping the first assignment."));
}

TEST(UiSpriteLibrary, NoneAndNullEntriesAreSkippedSilently) {
  testing_support::LogCapture log;
  // The entry of type None has a picture, so its type is the reason it is skipped, not a missing
  // sprite.
  UiSpriteLibrary library = Library({std::nullopt, UiSpriteLibrary::Entry{UiSpriteType::None, engine::SpriteRef{"n"}}});
  library.RebuildLookup();
  EXPECT_EQ(log.Count(), 0u);
  EXPECT_FALSE(library.HasEntry(UiSpriteType::None));
  EXPECT_FALSE(library.HasEntry(UiSpriteType::NetWorkDisConnection));
}

TEST(UiSpriteLibrary, AnEntryWithoutAPictureIsSkippedWithAWarning) {
  testing_support::LogCapture log;
  // The empty slot in front puts the entry at index 1. The warning has to count positions in
  // entries; counting just the filled ones would report 0.
  UiSpriteLibrary library =
      Library({std::nullopt, UiSpriteLibrary::Entry{UiSpriteType::NetWorkDisConnection, std::nullopt}});
  EXPECT_FALSE(library.HasEntry(UiSpriteType::NetWorkDisConnection));  // builds the lookup on first use
  EXPECT_TRUE(log.Contains("UiSpriteLibrary 'Icons': entry at index 1 (NetWorkDisConnection) has no sprite assigned."));
  // Starts with a value to prove that a failed TryGetSprite clears its output instead of leaving
  // the old sprite there.
  std::optional<engine::SpriteRef> sprite = engine::SpriteRef{"stale"};
  EXPECT_FALSE(library.TryGetSprite(UiSpriteType::NetWorkDisConnection, sprite));
  EXPECT_EQ(sprite, std::nullopt);
}

TEST(UiSpriteLibrary, NoneIsNeverFound) {
  UiSpriteLibrary library = Library({UiSpriteLibrary::Entry{UiSpriteType::NetWorkDisConnection, engine::SpriteRef{"a"}}});
  std::optional<engine::SpriteRef> sprite;
  EXPECT_FALSE(library.TryGetSprite(UiSpriteType::None, sprite));
  EXPECT_EQ(library.GetSprite(UiSpriteType::None), std::nullopt);
  // This entry can be found, so the failures for None above do not come from an empty lookup.
  EXPECT_TRUE(library.TryGetSprite(UiSpriteType::NetWorkDisConnection, sprite));
  EXPECT_EQ(sprite->name, "a");
}

TEST(UiSpriteLibrary, ALookupFollowsEditsOnlyWhenRebuilt) {
  UiSpriteLibrary library = Library({});
  // The query builds the lookup from the empty list, so the entry pushed next comes too late for
  // it.
  EXPECT_FALSE(library.HasEntry(UiSpriteType::NetWorkDisConnection));
  library.entries.push_back(UiSpriteLibrary::Entry{UiSpriteType::NetWorkDisConnection, engine::SpriteRef{"a"}});
  // EnsureLookup keeps a lookup that is already built; after an edit to entries it takes
  // RebuildLookup to read them again.
  library.EnsureLookup();
  EXPECT_FALSE(library.HasEntry(UiSpriteType::NetWorkDisConnection));
  library.RebuildLookup();
  EXPECT_TRUE(library.HasEntry(UiSpriteType::NetWorkDisConnection));
}

TEST(UiSpriteLibrary, TheShippedAssetLoadsWithItsLookup) {
  testing_support::LogCapture log;
  const auto library = UiSpriteLibrary::Load();
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->name, "UiSpriteLibrary");
  EXPECT_TRUE(library->HasEntry(UiSpriteType::NetWorkDisConnection));
  // Checked last, because a repeated type or a missing picture in the asset would be logged while
  // the lookup is built.
  EXPECT_EQ(log.Count(), 0u);
}

}  // namespace
