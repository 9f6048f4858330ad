// The profile picture: the avatar kept when no record comes, and the frame with and without a
// frame image.
#include "core/record/ProfileHandler.h"

#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using game::AvatarData;
using game::FrameBorderData;

// A profile keeps the last avatar and frame records it was given and shows them through images
// that may or may not be assigned. The fixture creates the profile and two separate images but
// leaves them unconnected, so each test assigns just the image it needs. A null record changes
// nothing except the log.
class ProfilePicture : public testing_support::EngineFixture {
 protected:
  engine::GameObject& go = engine::GameObject::Create("Profile");
  game::ProfileHandler& profile = go.AddComponent<game::ProfileHandler>();
  engine::Image& avatar = engine::GameObject::Create("Avatar").AddComponent<engine::Image>();
  engine::Image& frame = engine::GameObject::Create("Frame").AddComponent<engine::Image>();
  const AvatarData first{"1", engine::SpriteRef{"avatar_1"}};
  const FrameBorderData gold{"2", engine::SpriteRef{"frame_2"}};
};

TEST_F(ProfilePicture, NoAvatarRecordLeavesThePreviousAvatar) {
  profile.avatarImage = &avatar;
  profile.Init(first);
  // Null stands for "no record": the sprite and the stored record both stay, and a message is
  // logged.
  profile.Init(nullptr);
  ASSERT_TRUE(avatar.sprite().has_value());
  EXPECT_EQ(avatar.sprite()->name, "avatar_1");
  EXPECT_EQ(profile.avatarData()->id, "1");
  EXPECT_TRUE(log.Contains("Profile: avatarData is not assigned!"));
}

TEST_F(ProfilePicture, AFrameIsShownAndClearedWithAFrameImage) {
  profile.frameImage = &frame;
  // Switched off first, so the later check shows that SetFrame turns the image on.
  frame.SetEnabled(false);
  profile.SetFrame(gold);
  ASSERT_TRUE(frame.sprite().has_value());
  EXPECT_EQ(frame.sprite()->name, "frame_2");
  EXPECT_TRUE(frame.enabled());
  profile.SetFrame(nullptr);
  EXPECT_EQ(frame.sprite()->name, "frame_2") << "no record changes nothing";
  EXPECT_TRUE(log.Contains("ProfileHandler: frameData is null!"));
  // Undoes all of SetFrame: sprite removed, image switched off, record forgotten.
  profile.ClearFrame();
  EXPECT_FALSE(frame.sprite().has_value());
  EXPECT_FALSE(frame.enabled());
  EXPECT_FALSE(profile.frameData().has_value());
}

TEST_F(ProfilePicture, WithoutAFrameImageTheFrameIsKeptButNotShownAndWarnsEachTime) {
  profile.SetFrame(gold);
  profile.SetFrame(gold);
  EXPECT_EQ(profile.frameData()->id, "2");
  // Two calls, two warnings: a repeated frame is not passed over silently.
  EXPECT_EQ(log.CountContaining("ProfileHandler: _frameImage is not assigned, cannot display frame"), 2u);
  profile.ClearFrame();
  EXPECT_FALSE(profile.frameData().has_value()) << "clearing only forgets the record";
}

}  // namespace
