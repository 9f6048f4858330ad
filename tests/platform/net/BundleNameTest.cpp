// The bundle-name rule: what a remote bundle list may name, and where that may be written.
#include "net/BundleName.h"

#include <gtest/gtest.h>

#include <string>

#include "NetTestSupport.h"

namespace {

struct NameCase {
  // A std::string and not a char pointer, so that a name with a zero byte inside keeps its full
  // length.
  std::string name;
  bool safe;
};

class BundleNameRule : public ::testing::TestWithParam<NameCase> {};

TEST_P(BundleNameRule, DecidesAsTheRuleSays) {
  EXPECT_EQ(net::IsSafeBundleName(GetParam().name), GetParam().safe) << GetParam().name;
}

// Accepted names have one or two non-empty parts: "lua/lua.ab" passes, "a/b/c" and "a//b" do not.
// Two dots in a row are refused even inside a word, as in "a..b", and so is a part that is just
// ".", while ".hidden" passes. The length limit lies between 255 and 256. The zero-byte case
// passes its length of 3, or the string would end after "a".
INSTANTIATE_TEST_SUITE_P(
    Names, BundleNameRule,
    ::testing::Values(
        NameCase{"AssetBundles", true}, NameCase{"AssetBundles.manifest", true},
        NameCase{"lua/lua.ab", true}, NameCase{"levelinfo/levelinfo.ab.manifest", true},
        NameCase{"version.ab", true}, NameCase{"a-b_c.1", true}, NameCase{".hidden", true},
        NameCase{std::string(255, 'a'), true},
        NameCase{"", false}, NameCase{"/etc/passwd", false}, NameCase{"/a", false},
        NameCase{"a/", false}, NameCase{"a//b", false}, NameCase{"a/b/c", false},
        NameCase{"..", false}, NameCase{"../x", false}, NameCase{"a/../b", false},
        NameCase{"a..b", false}, NameCase{"...", false}, NameCase{".", false},
        NameCase{"a/.", false}, NameCase{"./a", false}, NameCase{"a\\b", false},
        NameCase{"..\\x", false}, NameCase{"a b", false}, NameCase{"c:x", false},
        NameCase{"~user", false}, NameCase{"نام", false}, NameCase{std::string("a\0b", 3), false},
        NameCase{"a\nb", false}, NameCase{std::string(256, 'a'), false}));

TEST(BundlePath, SafeNamesResolveUnderTheFolder) {
  nettest::ScratchFolder folder;
  const auto p = net::BundlePath(folder.Path(), "lua/lua.ab");
  ASSERT_TRUE(p);
  EXPECT_EQ(*p, folder.Path() / "lua" / "lua.ab");
  EXPECT_FALSE(net::BundlePath(folder.Path(), "../lua.ab"));
  // With an empty folder there is no path, even for a good name.
  EXPECT_FALSE(net::BundlePath({}, "lua.ab"));
}

TEST(BundlePath, LinkLeadingOutOfTheFolderIsRefused) {
  nettest::ScratchFolder folder;
  const auto root = folder.Path() / "AB";
  const auto outside = folder.Path() / "outside";
  std::filesystem::create_directories(root);
  std::filesystem::create_directories(outside);
  std::filesystem::create_directory_symlink(outside, root / "lua");
  // The name itself passes the rule, so the refusal has to come from following the link on disk.
  // The next check shows that a subfolder need not exist yet.
  EXPECT_FALSE(net::BundlePath(root, "lua/lua.ab"));
  EXPECT_TRUE(net::BundlePath(root, "room/room.ab"));
}

}  // namespace
