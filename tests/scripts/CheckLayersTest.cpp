// scripts/check-layers on a small tree of its own (an include that climbs, in either form, fails it),
// and on this build's own compile flags (an include that climbs is not found).
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/ScopedTempDir.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;
using testing_support::ChildRun;
using testing_support::RunChild;
using testing_support::ScopedTempDir;

const fs::path kScript = fs::path(GM_SOURCE_DIR) / "scripts" / "check-layers";

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// Two layers, low under high; the higher one includes the lower one both ways. Low.cpp's second
// line is `lowInclude`.
ChildRun CheckTree(const fs::path& root, const std::string& lowInclude) {
  Write(root / "src" / "LAYERS", "# lowest first\nlow\nhigh\n");
  Write(root / "src" / "low" / "Low.h", "#pragma once\n");
  Write(root / "src" / "high" / "High.h", "#pragma once\n#include \"low/Low.h\"\n#include <low/Low.h>\n");
  Write(root / "src" / "low" / "Low.cpp", "#include \"low/Low.h\"\n" + lowInclude + "\n");
  return RunChild(kScript, {"--root", root.string()}, 60);
}

struct TreeCase {
  const char* name;
  const char* include;
  bool climbs;
};

const TreeCase kTreeCases[] = {
    {"Quoted", "#include \"high/High.h\"", true},
    {"Angled", "#include <high/High.h>", true},
    {"AngledWithSpaces", "  #  include   <high/High.h>", true},
    {"OwnLayerAngled", "#include <low/Low.h>", false},
    {"LibraryHeader", "#include <string>", false},
};

void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

class CheckLayersOnATree : public testing::TestWithParam<TreeCase> {};

TEST_P(CheckLayersOnATree, FailsOnAnIncludeThatClimbsAndOnNothingElse) {
  ScopedTempDir dir;
  const ChildRun run = CheckTree(dir.path(), GetParam().include);
  if (GetParam().climbs) {
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_THAT(run.output, HasSubstr("src/low/Low.cpp:2: low includes high/High.h (high is above low)"));
  } else {
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, Not(HasSubstr("Low.cpp")));
  }
}

INSTANTIATE_TEST_SUITE_P(Includes, CheckLayersOnATree, testing::ValuesIn(kTreeCases),
                         [](const testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

TEST(CheckLayers, AFolderMissingFromTheOrderFails) {
  ScopedTempDir dir;
  Write(dir.path() / "src" / "elsewhere" / "Stray.cpp", "\n");
  const ChildRun run = CheckTree(dir.path(), "");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_THAT(run.output, HasSubstr("src/elsewhere/Stray.cpp:1: folder not listed in src/LAYERS"));
}

// The game's own libraries: with each library's compile flags, a header of the layer just above
// is not found in either form, while one of its own is.
TEST(CheckLayers, AnIncludeThatClimbsIsNotFoundWithTheLayersOwnFlags) {
  const ChildRun run = RunChild(kScript, {"--build", GM_BINARY_DIR}, 600);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("core: own #include \"core/"));
  EXPECT_THAT(run.output, HasSubstr("core: climbing #include \"analytics/"));
  EXPECT_THAT(run.output, HasSubstr("core: climbing #include <analytics/"));
  EXPECT_THAT(run.output, HasSubstr("level: climbing #include <dialogs/"));
  EXPECT_THAT(run.output, Not(HasSubstr("with its flags")));
}

// The same probe on flags that put all of src/ on the path, as every library had them: the climb
// is found, and the check says so.
TEST(CheckLayers, TheBuildProbeFailsWhereALayerSeesAllOfSrc) {
  ScopedTempDir dir;
  const fs::path source = fs::path(GM_SOURCE_DIR);
  const std::string timer = (source / "src/core/app/Timer.cpp").string();
  const std::string command = "c++ -std=c++20 -I" + (source / "src").string() + " -I" +
                              (source / "platform").string() + " -o Timer.o -c " + timer;
  std::ofstream(dir.path() / "compile_commands.json")
      << "[{\"directory\": \"" << dir.path().string() << "\", \"command\": \"" << command
      << "\", \"file\": \"" << timer << "\"}]";
  const ChildRun run = RunChild(kScript, {"--build", dir.path().string()}, 300);
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_THAT(run.output, HasSubstr("core: own #include \"core/"));
  EXPECT_THAT(run.output, testing::ContainsRegex("core: climbing #include \"analytics/[A-Za-z]+\\.h\" is found with its flags"));
  EXPECT_THAT(run.output, testing::ContainsRegex("core: climbing #include <analytics/[A-Za-z]+\\.h> is found with its flags"));
  EXPECT_THAT(run.output, HasSubstr("1 layer(s) probed"));
}

}  // namespace
