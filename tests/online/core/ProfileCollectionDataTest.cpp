// The owned avatars and frames as the server stores them.
#include "online/core/ProfileCollectionData.h"

#include <gtest/gtest.h>

// "a2" is listed as false and "a3" is not listed; both count as not owned. Avatars and frames are
// separate, so "a1" is no frame.
TEST(ProfileCollectionData, OnlyIdsMappedToTrueAreOwned) {
  auto owned = game::JsonRecord::Read<game::ProfileCollectionData>(
      R"({"avatars":{"a1":true,"a2":false},"frames":{"f1":true}})");
  ASSERT_TRUE(owned);
  EXPECT_TRUE(owned->HasAvatar("a1"));
  EXPECT_FALSE(owned->HasAvatar("a2"));
  EXPECT_FALSE(owned->HasAvatar("a3"));
  EXPECT_TRUE(owned->HasFrame("f1"));
  EXPECT_FALSE(owned->HasFrame("a1"));

  // A missing and a null collection both mean nothing is owned, and asking is still allowed.
  auto noAvatars = game::JsonRecord::Read<game::ProfileCollectionData>(R"({"frames":null})");
  ASSERT_TRUE(noAvatars);
  EXPECT_FALSE(noAvatars->HasAvatar("a1"));
  EXPECT_FALSE(noAvatars->frames.has_value());
  EXPECT_FALSE(noAvatars->HasFrame("f1"));
  // Broken text throws; it does not give a null record.
  EXPECT_THROW(game::JsonRecord::Read<game::ProfileCollectionData>("{nope"), game::JsonRecordError);
}
