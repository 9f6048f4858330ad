// Tests of resource lookup: extensions, folders, sprites and clips, and refused paths.
#include "engine/system/Resources.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "support/LogCapture.h"
#include "support/ScopedTempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::LogType;
using engine::Resources;
using testing_support::LogCapture;
using testing_support::ScopedTempDir;

// Exercises resource lookup against real files in a temporary directory. The fixture puts the
// resource root inside an outer folder that also holds a file beside it, so that paths climbing
// out have something to hit, and points the static Resources root there for the length of a test.
// Tests lay out files, call the loader and compare both the result and the number of log lines.
// The parameterised tables cover extension order, refused paths and picture densities.
void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the caller goes on to load it.
  std::ofstream(p, std::ios::binary) << text;
}

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = outer_.path() / "resources";
    fs::create_directories(root_);
    // A real file just above the root: if climbing out worked, "../secret" would find it with the
    // .txt extension.
    WriteFile(outer_.path() / "secret.txt", "outside");
    Resources::SetRoot(root_);
  }
  // The root is static and would go on naming this test's folder. An empty path puts the default
  // back.
  void TearDown() override { Resources::SetRoot({}); }

  ScopedTempDir outer_;
  fs::path root_;
};

struct TextCase {
  std::vector<std::string> files;  // created under the root
  const char* path;
  const char* expected;            // content of the file that should win
};

class ResourcesText : public ResourcesTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ResourcesText, TriesPathAsGivenThenEachExtension) {
  // The content of a file is its own relative path, so the loaded text tells which file won.
  for (const std::string& f : GetParam().files) WriteFile(root_ / f, f);
  LogCapture capture;
  EXPECT_EQ(Resources::LoadText(GetParam().path), std::string(GetParam().expected));
  EXPECT_TRUE(Resources::Exists(GetParam().path));
  // Success is silent: neither the load nor the existence check may log.
  EXPECT_EQ(capture.Count(), 0u);
}

// The rows fix the order of preference: with A.txt and A.json both present, Config/A gives the
// .txt, and .xml comes before .bytes. A path that already names a file, with an extension or
// without one, is taken as it stands.
INSTANTIATE_TEST_SUITE_P(
    Table, ResourcesText,
    ::testing::Values(TextCase{{"Config/A.json"}, "Config/A", "Config/A.json"},
                      TextCase{{"Config/A.txt", "Config/A.json"}, "Config/A", "Config/A.txt"},
                      TextCase{{"Config/A.xml", "Config/A.bytes"}, "Config/A", "Config/A.xml"},
                      TextCase{{"Data/b.bytes"}, "Data/b", "Data/b.bytes"},
                      TextCase{{"Levels/Level_1.txt"}, "Levels/Level_1.txt", "Levels/Level_1.txt"},
                      TextCase{{"Plain"}, "Plain", "Plain"}));

TEST_F(ResourcesTest, MissingResourceIsEmptyWithOneLine) {
  LogCapture capture;
  EXPECT_EQ(Resources::LoadText("Config/Nope"), std::nullopt);
  EXPECT_EQ(capture.Count(), 1u);
  EXPECT_TRUE(capture.Contains("Config/Nope"));
  EXPECT_FALSE(Resources::Exists("Config/Nope"));
  EXPECT_EQ(capture.Count(), 1u);  // asking whether it exists is not an error
}

TEST_F(ResourcesTest, AHugeFileIsRefusedWithItsReason) {
  WriteFile(root_ / "Config" / "Huge.json", "");
  // 17u << 20 is 17 * 1,048,576 = 17,825,792 bytes, one mebibyte over the limit that the message
  // names.
  fs::resize_file(root_ / "Config" / "Huge.json", 17u << 20);  // sparse: no disk used
  LogCapture capture;
  EXPECT_EQ(Resources::LoadText("Config/Huge"), std::nullopt);
  EXPECT_EQ(capture.Count(), 1u);
  EXPECT_TRUE(capture.Contains("is larger than 16 MiB"));
}

TEST_F(ResourcesTest, FolderIsNotATextResource) {
  // The folder matches the path exactly, so a mere test that something exists there would not be
  // enough to turn it down.
  fs::create_directories(root_ / "Config" / "Dir");
  LogCapture capture;
  EXPECT_EQ(Resources::LoadText("Config/Dir"), std::nullopt);
  EXPECT_EQ(capture.Count(), 1u);
}

struct RefusedCase {
  const char* name;
  std::string path;
};

class ResourcesRefused : public ResourcesTest, public ::testing::WithParamInterface<RefusedCase> {
 protected:
  void SetUp() override {
    // The base setup has to run first, since it fills in root_ and points Resources at it.
    ResourcesTest::SetUp();
    WriteFile(root_ / "a" / "b.txt", "inside");
    fs::create_directories(root_ / "Config");
    // By its name this link is an ordinary file inside the root; only resolving it shows that it
    // leads out. The folder link Out does the same one level higher, for Out/x.
    fs::create_symlink(outer_.path() / "secret.txt", root_ / "Config" / "Link.txt");
    fs::create_directories(outer_.path() / "elsewhere");
    WriteFile(outer_.path() / "elsewhere" / "x.txt", "outside");
    fs::create_directory_symlink(outer_.path() / "elsewhere", root_ / "Out");
  }
};

TEST_P(ResourcesRefused, GivesNothingAndOneErrorLine) {
  const std::string& path = GetParam().path;
  {
    // The two blocks have a capture each, so the line from LoadText does not enter the count for
    // the calls below.
    LogCapture capture;
    EXPECT_EQ(Resources::LoadText(path), std::nullopt);
    EXPECT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Count(LogType::Error), 1u);
  }
  {
    LogCapture capture;
    EXPECT_FALSE(Resources::Exists(path));
    const std::array<std::string_view, 1> txt{".txt"};
    EXPECT_FALSE(Resources::FindFile(path, txt).has_value());
    // Asking after a missing resource is quiet, but a refused path is an error even for Exists, so
    // the two calls give two lines.
    EXPECT_EQ(capture.Count(), 2u);
    EXPECT_EQ(capture.Count(LogType::Error), 2u);
  }
}

// The path a/../a/b would end at an existing file inside the root and is refused all the same, so
// the rule looks at the dots and not just at where the path lands. In the NulByte row the explicit
// length of 8 keeps the zero byte and the text after it; without it the string would stop at
// "a/b", which is a valid path.
INSTANTIATE_TEST_SUITE_P(
    Table, ResourcesRefused,
    ::testing::Values(RefusedCase{"ParentOfRoot", "../secret"},
                      RefusedCase{"Absolute", "/etc/passwd"},
                      RefusedCase{"ClimbsOutThroughFolder", "a/../../secret"},
                      RefusedCase{"ClimbsInsideToo", "a/../a/b"},
                      RefusedCase{"NulByte", std::string("a/b\0.txt", 8)},
                      RefusedCase{"Backslash", "a\\b"},
                      RefusedCase{"BackslashEscape", "..\\secret"},
                      RefusedCase{"FileSymlinkOutOfRoot", "Config/Link"},
                      RefusedCase{"FolderSymlinkOutOfRoot", "Out/x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResourcesTest, SymlinkInsideRootIsFollowed) {
  WriteFile(root_ / "Real" / "t.txt", "real");
  // A link is fine as long as its target lies under the root; compare the links out of it in
  // ResourcesRefused.
  fs::create_symlink(root_ / "Real" / "t.txt", root_ / "alias.txt");
  EXPECT_EQ(Resources::LoadText("alias"), std::string("real"));
}

TEST_F(ResourcesTest, ListsFileNamesOfOneFolderSortedAndUnique) {
  WriteFile(root_ / "Config" / "b.json", "");
  WriteFile(root_ / "Config" / "a.txt", "");
  WriteFile(root_ / "Config" / "a.xml", "");
  WriteFile(root_ / "Config" / ".hidden", "");
  WriteFile(root_ / "Config" / "Sub" / "c.txt", "");
  fs::create_symlink(outer_.path() / "secret.txt", root_ / "Config" / "leak.txt");
  LogCapture capture;
  // Extensions are cut off, so a.txt and a.xml merge into one "a". The dot file, the subfolder
  // with its content and the link out of the root are left out.
  EXPECT_EQ(Resources::LoadAllNames("Config"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(capture.Count(LogType::Error), 1u);  // the escaping link
}

TEST_F(ResourcesTest, ListingMissingOrRefusedFolderIsEmptyWithOneLine) {
  for (const char* folder : {"Nope", "../", "/etc"}) {
    // A new capture for every folder keeps the expected count at one.
    LogCapture capture;
    EXPECT_TRUE(Resources::LoadAllNames(folder).empty()) << folder;
    EXPECT_EQ(capture.Count(), 1u) << folder;
  }
}

TEST_F(ResourcesTest, SpritesCarryTheirFileWhenThereIsOne) {
  WriteFile(root_ / "Sprites" / "gem.png", "png");
  WriteFile(root_ / "Sprites" / "UI" / "button.png", "png");
  LogCapture capture;
  const auto gem = Resources::LoadSprite("gem");
  ASSERT_TRUE(gem.has_value());
  EXPECT_EQ(gem->name, "gem");
  // The loader gives resolved paths. The temporary folder may itself lie behind a link, so the
  // root is resolved here too before comparing.
  EXPECT_EQ(gem->file, fs::canonical(root_) / "Sprites" / "gem.png");
  EXPECT_EQ(Resources::LoadSprite("Elements/gem")->file, gem->file);  // by name when not by path
  EXPECT_EQ(Resources::LoadSprite("UI/button")->name, "button");
  EXPECT_TRUE(Resources::LoadSprite("UI/button")->file.has_value());
  // A sprite without a picture still comes back, with its name and no file, and logs nothing.
  // Callers must test file, not just the optional around the sprite.
  const auto shape = Resources::LoadSprite("Elements/unknown");
  ASSERT_TRUE(shape.has_value());
  EXPECT_EQ(shape->name, "unknown");
  EXPECT_FALSE(shape->file.has_value());
  EXPECT_EQ(capture.Count(), 0u);
  EXPECT_FALSE(Resources::LoadSprite("../gem").has_value());
  EXPECT_FALSE(Resources::LoadAudioClip("../boom").has_value());
  EXPECT_EQ(capture.Count(LogType::Error), 2u);
}

TEST_F(ResourcesTest, SpritesWithoutAPictureAreRecordedOncePerPath) {
  WriteFile(root_ / "Sprites" / "gem.png", "png");
  // The record is static and may hold paths asked for by earlier tests, so it is emptied before
  // counting.
  Resources::ForgetSpritesWithoutFile();
  (void)Resources::LoadSprite("gem");
  (void)Resources::LoadSprite("UI/missing");
  (void)Resources::LoadSprite("UI/missing");
  (void)Resources::LoadSprite("other");
  // Paths are kept as they were asked for, folder included. The second request for UI/missing adds
  // nothing, and gem is absent because it has a file.
  EXPECT_EQ(Resources::SpritesWithoutFile(), (std::vector<std::string>{"UI/missing", "other"}));
  Resources::ForgetSpritesWithoutFile();
  EXPECT_TRUE(Resources::SpritesWithoutFile().empty());
}

TEST_F(ResourcesTest, APictureAddedAfterAMissedLookUpIsFoundNextTime) {
  // This miss must not be remembered as final, or the file written next would stay unseen.
  EXPECT_FALSE(Resources::LoadSprite("gem")->file.has_value());
  WriteFile(root_ / "Sprites" / "gem.png", "png");
  EXPECT_EQ(Resources::LoadSprite("gem")->file, fs::canonical(root_) / "Sprites" / "gem.png");
}

TEST_F(ResourcesTest, PicturesFoundUnderOneRootAreLookedForAgainUnderANewOne) {
  WriteFile(root_ / "Sprites" / "gem.png", "png");
  ASSERT_TRUE(Resources::LoadSprite("gem")->file.has_value());
  const fs::path other = root_.parent_path() / "other";
  WriteFile(other / "Sprites" / "UI" / "gem.png", "png");
  Resources::SetRoot(other);
  EXPECT_EQ(Resources::LoadSprite("UI/gem")->file, fs::canonical(other) / "Sprites" / "UI" / "gem.png");
  // The fall back to the bare name works in one direction: Elements/gem may find gem, but gem is
  // not searched for in subfolders, so UI/gem.png does not answer here.
  EXPECT_EQ(Resources::LoadSprite("gem")->file, std::nullopt);  // not the first root's picture
  Resources::SetRoot(root_);
  EXPECT_EQ(Resources::LoadSprite("gem")->file, fs::canonical(root_) / "Sprites" / "gem.png");
}

struct DensityCase {
  const char* sprite;
  float pixelsPerUnit;
};

class ResourcesDensity : public ResourcesTest, public ::testing::WithParamInterface<DensityCase> {};

TEST_P(ResourcesDensity, APictureTakesItsOwnEntryElseItsNearestFolders) {
  for (const char* file : {"Board/gem.png", "Board/Big/rock.png", "Board/Big/huge.png", "Castle/tree.png", "plain.png"}) {
    WriteFile(root_ / "Sprites" / file, "png");
  }
  // Keys are folders or single pictures, relative to Sprites and without extension. Board/Big/huge
  // lies under Board, yet its own 50 wins over the folder's 200.
  WriteFile(root_ / "Sprites" / "PixelsPerUnit.json", R"({"Board": 200, "Board/Big/huge": 50, "Castle/tree": 300})");
  LogCapture capture;
  const auto sprite = Resources::LoadSprite(GetParam().sprite);
  ASSERT_TRUE(sprite && sprite->file);
  EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, GetParam().pixelsPerUnit);
  EXPECT_EQ(capture.Count(), 0u);
}

// Board/Big/rock has no entry and neither has Board/Big, so the search goes on outwards to Board
// and gives 200. Elsewhere/plain has no file of its own and finds plain.png by name; with no entry
// on the way it gets the default of 100.
INSTANTIATE_TEST_SUITE_P(Resources, ResourcesDensity,
                         ::testing::Values(DensityCase{"Board/gem", 200.0f}, DensityCase{"Board/Big/rock", 200.0f},
                                           DensityCase{"Board/Big/huge", 50.0f}, DensityCase{"Castle/tree", 300.0f},
                                           DensityCase{"plain", 100.0f}, DensityCase{"Elsewhere/plain", 100.0f}));

TEST_F(ResourcesTest, ABrokenDensityTableIsLoggedAndPicturesKeepTheDefault) {
  WriteFile(root_ / "Sprites" / "Board" / "gem.png", "png");
  // The array is cut off before its closing bracket, so parsing fails.
  WriteFile(root_ / "Sprites" / "PixelsPerUnit.json", "[1, 2");
  LogCapture capture;
  EXPECT_FLOAT_EQ(Resources::LoadSprite("Board/gem")->pixelsPerUnit, 100.0f);
  EXPECT_EQ(capture.Count(LogType::Error), 1u);
}

TEST_F(ResourcesTest, ADensityThatIsNoNumberIsSkippedWithAWarning) {
  WriteFile(root_ / "Sprites" / "Board" / "gem.png", "png");
  // A negative number and a string are both turned down, with a warning each. Board/gem then has
  // no usable entry, neither its own nor its folder's, and ends at 100.
  WriteFile(root_ / "Sprites" / "PixelsPerUnit.json", R"({"Board": -4, "Board/gem": "big"})");
  LogCapture capture;
  EXPECT_FLOAT_EQ(Resources::LoadSprite("Board/gem")->pixelsPerUnit, 100.0f);
  EXPECT_EQ(capture.Count(LogType::Warning), 2u);
}

// Lays out two audio files, a text file that must not be taken for a clip, and a length table. The
// table holds lengths for both files, one for a clip without a file, and one string in place of a
// number, which costs a log line when the table is read.
class ResourcesAudio : public ResourcesTest {
 protected:
  void SetUp() override {
    ResourcesTest::SetUp();
    WriteFile(root_ / "Audio" / "Sound" / "click.ogg", "ogg");
    WriteFile(root_ / "Audio" / "Sound" / "notes.txt", "");
    WriteFile(root_ / "Audio" / "boom.wav", "wav");
    WriteFile(root_ / "Audio" / "ClipLengths.json",
              R"({"Sound/click": 0.25, "boom": 1.5, "Music/music_main": 95, "Music/bad": "long"})");
  }
};

TEST_F(ResourcesAudio, ClipHasFileAndLengthByPathOrName) {
  LogCapture capture;
  const auto click = Resources::LoadAudioClip("Sound/click");
  ASSERT_TRUE(click.has_value());
  EXPECT_EQ(click->name, "click");
  EXPECT_TRUE(click->file.has_value());
  EXPECT_FLOAT_EQ(click->length, 0.25f);
  // There is no boom under Sound, so the bare name finds both the file one level up and the table
  // entry "boom".
  const auto boom = Resources::LoadAudioClip("Sound/boom");
  ASSERT_TRUE(boom.has_value());
  EXPECT_EQ(boom->file, fs::canonical(root_) / "Audio" / "boom.wav");
  EXPECT_FLOAT_EQ(boom->length, 1.5f);
  // A table entry alone is enough for a clip: it has a length but no file, so file must be checked
  // before use.
  const auto music = Resources::LoadAudioClip("Music/music_main");
  ASSERT_TRUE(music.has_value());
  EXPECT_FALSE(music->file.has_value());
  EXPECT_FLOAT_EQ(music->length, 95.0f);
  // The three loads share one reading of the table; reading it each time would repeat the line.
  EXPECT_EQ(capture.Count(), 1u);  // the table's one bad entry
}

TEST_F(ResourcesAudio, UnknownClipIsEmptyWithOneLine) {
  {
    LogCapture first;
    (void)Resources::LoadAudioClip("boom");  // table read (and its warning) out of the way
  }
  LogCapture capture;
  EXPECT_FALSE(Resources::LoadAudioClip("Sound/silence").has_value());
  EXPECT_EQ(capture.Count(), 1u);
}

TEST_F(ResourcesAudio, FolderOfClipsJoinsFilesAndTable) {
  LogCapture capture;
  const auto sound = Resources::LoadAllAudioClips("Sound");
  // Though click is both on disk and in the table it is listed once, and notes.txt is passed over.
  ASSERT_EQ(sound.size(), 1u);
  EXPECT_EQ(sound[0].name, "click");
  const auto music = Resources::LoadAllAudioClips("Music");
  // No Music folder exists on disk here, so music_main comes from the table alone. Its neighbour
  // "bad" is dropped for its unusable length.
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0].name, "music_main");
  EXPECT_TRUE(Resources::LoadAllAudioClips("PlotSound").empty());
}

TEST_F(ResourcesTest, CorruptClipTableIsLoggedAndClipsKeepTheirFiles) {
  WriteFile(root_ / "Audio" / "Sound" / "click.ogg", "ogg");
  WriteFile(root_ / "Audio" / "ClipLengths.json", "{not json");
  LogCapture capture;
  const auto clips = Resources::LoadAllAudioClips("Sound");
  ASSERT_EQ(clips.size(), 1u);
  // A length of 0 stands for unknown: the file was found, but there was no readable table to ask.
  EXPECT_EQ(clips[0].length, 0.0f);
  EXPECT_EQ(capture.Count(LogType::Error), 1u);
}

TEST(Resources, DefaultRootIsTheSourceResourcesFolder) {
  // No fixture is used here, since its setup would put a temporary root in place; the empty path
  // selects the default.
  Resources::SetRoot({});
  EXPECT_EQ(fs::canonical(Resources::Root()), fs::canonical(fs::path(GM_SOURCE_DIR) / "resources"));
}

}  // namespace
