// The castle's idle routines in the game itself, headless on a fixed seed: after task 4 of
// stage 1 John and the cat play idle actions, the garden gate's story stops them and they play
// again once it has ended; the characters speak in bubbles, and a story removes them
// (tests/fixtures/castle-idle).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/ScopedTempDir.h"

namespace {

// Plays the game through a shell command and judges it by its log alone. Play runs one input
// script, checks the exit status and the error lines, and returns the log as separate lines. Each
// test then walks those lines once from the top, using the story's start and end messages to tell
// which part of the run a line belongs to. The checks therefore depend on the order of the log and
// on the exact wording of its messages.
std::vector<std::string> Lines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool Has(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }

// Plays the script of tests/fixtures/castle-idle from the record there; the run's log lines.
std::vector<std::string> Play(const char* script) {
  testing_support::ScopedTempDir dir;
  const std::filesystem::path fixtures = std::filesystem::path(GM_SOURCE_DIR) / "tests/fixtures/castle-idle";
  const std::filesystem::path data = dir.path() / "data";
  const std::filesystem::path log = dir.path() / "run.log";
  std::filesystem::create_directories(data);
  // Paths are quoted so that a space does not split them. The error stream is redirected after the
  // output stream, which sends both into the same log.
  const std::string command = "'" + std::string(GM_BINARY_DIR) + "/bin/gildmere' --headless --dt 0.0166667 --seed 5 " +
                              "--clock 1700000000 --frames 20000 --data-dir '" + data.string() + "' --resources '" +
                              GM_SOURCE_DIR + "/resources' --record '" + (fixtures / "record.json").string() +
                              "' --input '" + (fixtures / script).string() + "' >'" + log.string() + "' 2>&1";
  const int raw = std::system(command.c_str());
  std::vector<std::string> lines = Lines(log);
  std::ostringstream tail;
  // Keeps the last 40 lines for the failure text: 100 lines start at index 60, and 40 or fewer
  // start at 0.
  for (std::size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i) tail << lines[i] << "\n";
  // std::system returns a wait status, not an exit code; the code is meaningful only if the
  // process exited normally, so that is tested first.
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << tail.str();
  // Only lines that begin with the error tag count, and those that also carry the Nakama tag are
  // let through.
  for (const std::string& line : lines) EXPECT_FALSE(line.rfind("[Error]", 0) == 0 && !Has(line, "[Nakama")) << line;
  return lines;
}

TEST(CastleIdle, CharactersPlayIdleActionsBetweenStoriesAndNoneDuringOne) {
  const std::vector<std::string> lines = Play("idle-around-a-story.txt");
  // Play reports with EXPECT, which does not stop the caller; without this line a broken run would
  // be searched for idle actions as well.
  ASSERT_FALSE(::testing::Test::HasFailure());

  enum class Phase { Before, Story, After } phase = Phase::Before;
  int before = 0;
  int after = 0;
  bool johnEnded = false;
  bool catEnded = false;
  for (const std::string& line : lines) {
    // The phase changes before the line is judged, so whatever follows the start message falls
    // under the story.
    if (Has(line, "PlotManager: story of task 5 step -1 starts")) phase = Phase::Story;
    if (Has(line, "PlotManager: story of task 5 ended")) phase = Phase::After;
    const bool starts = Has(line, "IdleManager: ") && Has(line, " starts idle action ");
    if (phase == Phase::Before) {
      // A bool adds 0 or 1, so this counts the starting lines.
      before += starts;
      johnEnded = johnEnded || Has(line, "IdleManager: John ends idle action ");
      catEnded = catEnded || Has(line, "IdleManager: Cat ends idle action ");
    } else if (phase == Phase::Story) {
      EXPECT_FALSE(starts) << "during the story: " << line;
    } else {
      after += starts;
    }
  }
  EXPECT_TRUE(johnEnded);
  EXPECT_TRUE(catEnded);
  EXPECT_GE(before, 3);
  // Without the story's end in the log, the checks on the later part would say nothing.
  ASSERT_EQ(phase, Phase::After);
  EXPECT_GE(after, 2) << "John and the cat play again after the story";
}

TEST(CastleIdle, CharactersSpeakBetweenStoriesAndAStoryRemovesEveryIdleBubble) {
  const std::vector<std::string> lines = Play("bubbles-until-a-story.txt");
  ASSERT_FALSE(::testing::Test::HasFailure());
  std::set<std::string> speakers;
  std::set<std::string> removed;
  bool story = false;
  for (const std::string& line : lines) {
    if (Has(line, "PlotManager: story of task 5 step -1 starts")) story = true;
    const auto over = line.find(" shown over ");
    if (Has(line, "IdleBubbleManager: bubble ") && over != std::string::npos) {
      EXPECT_FALSE(story) << "during the story: " << line;
      // The text " shown over " has 12 characters, so what remains of the line is the speaker's
      // name.
      speakers.insert(line.substr(over + 12));
    }
    const auto gone = line.find("IdleBubbleManager: bubble over ");
    if (gone != std::string::npos && Has(line, " removed")) {
      // Removals are expected in the log ahead of the story's start message, so the flag must
      // still be false here.
      EXPECT_FALSE(story) << "removed as the story starts: " << line;
      // The prefix has 31 characters and the name runs up to " removed". In "IdleBubbleManager:
      // bubble over Cat removed" the name starts at 31 and the suffix at 34, which leaves the
      // three letters of Cat.
      removed.insert(line.substr(gone + 31, line.find(" removed") - gone - 31));
    }
  }
  EXPECT_TRUE(story);
  // Sets drop repeats, so a character may speak several times, but another speaker or a silent one
  // fails the comparison.
  EXPECT_EQ(speakers, (std::set<std::string>{"Brena", "Cat"}));
  // The cat's bubble was still up when the story began.
  EXPECT_EQ(removed, std::set<std::string>{"Cat"});
}

}  // namespace
