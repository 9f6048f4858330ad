// The game binary's test driver, run as CI runs it: a level opened after the boot, an input
// script through the front end's input path, the dumps, and a reason with exit status 3 for
// every step that cannot be done.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "castle/scene/CastleLand.h"
#include "core/record/UserData.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogLook.h"
#include "engine/system/Application.h"
#include "engine/system/Settings.h"
#include "engine/system/Resources.h"
#include "support/ScopedTempDir.h"

namespace {

// Runs the built game as a child process and judges it by what it leaves behind: exit status,
// stderr, dumped JSON and PNG pictures. A test writes a script and record fields into its
// temporary folder, Game() passes them on the command line and blocks until the run ends, and the
// dumps are then parsed. Runs of one test share the same data folder, so a record saved by one is
// loaded by the next. Some tests prepare that record in this process through UserDataManager,
// which needs process-wide paths set first and put back afterwards. This password must match on
// both sides: the flag set here and the run's --set.
constexpr const char* kSavePassword = "round-trip-test";

// What is left of a finished run. Stdout is thrown away, so a message that a test looks for has to
// reach stderr.
struct GameRun {
  // -1 stands for a run that did not exit normally, a value no exit status can take. 0 is a run
  // whose steps were all done, 3 a step or script that the driver could not carry out.
  int status = -1;
  std::string err;
};

// GoogleTest builds a new fixture for each test, so no files pass from one test to another. Within
// a test the folder is shared: the scripts, dumps and pictures lie at its top, and the game's own
// files go in its data subfolder.
class GildmereDriver : public ::testing::Test {
 protected:
  static std::string Binary() { return std::string(GM_BINARY_DIR) + "/bin/gildmere"; }

  // The temporary stream closes at the end of its statement, so the file is complete before the
  // path is handed to a child. A second call with the same name replaces the first text.
  std::filesystem::path Write(const std::string& name, const std::string& text) const {
    const std::filesystem::path path = dir.path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // A file that cannot be opened reads as an empty string. Callers lean on this: parsing "" as
  // JSON throws, and so does substr(1, 3) on "", so a dump or picture that was not written fails
  // its test.
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Headless on 1/64 s frames, run back to back, with its own data folder and the shipped
  // resources.
  GameRun Game(const std::string& args, int frames = 1200) const {
    // Reused and truncated by each run, so err holds the messages of that run alone. A test with
    // two runs has to keep both GameRun values to compare them.
    const std::filesystem::path err = dir.path() / "err.txt";
    const std::filesystem::path data = dir.path() / "data";
    std::filesystem::create_directories(data);
    // The step 0.015625 is exactly 1/64, which a binary float holds without rounding. The frame
    // count is the run's length: the default 1200 frames are 18.75 s of game time, 6000 are 93.75
    // s. args goes into the shell command as it stands, so callers wrap the paths in it with Q.
    const std::string command = "'" + Binary() + "' --headless --dt 0.015625 --frames " + std::to_string(frames) +
                                " --data-dir '" + data.string() + "' --resources '" + GM_SOURCE_DIR + "/resources' " + args + " >/dev/null 2>'" + err.string() + "'";
    GameRun run;
    // Blocks until the game has ended, with no time limit of its own; the frame count is what
    // bounds the run. The result is a wait status and not the exit code, hence the two macros
    // below.
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.err = Read(err);
    return run;
  }
  // Quotes a path as one shell word. It escapes nothing, so the path must not contain a single
  // quote itself.
  std::string Q(const std::filesystem::path& p) const { return "'" + p.string() + "'"; }
  // One script line, with its newline, to be joined with others. The path is left unquoted because
  // the driver reads it from the script and the shell does not see it.
  std::string Shot(const char* name) const { return "shot " + (dir.path() / name).string() + "\n"; }
  // From the start menu through the castle (castle.png) and the level-start dialog (start.png)
  // into a level whose target notice has closed.
  std::string IntoALevel() const {
    // The script must already have waited for the start menu, and the record must be past the
    // first tutorials, or the castle button is not there to tap. The 1.4 s before the tap on
    // GameSceneUI outlast the notice's 0.7 s slide and 0.58 s growth, 1.28 s together. The steps
    // end one second after the level has started.
    return "tap PlayBtn\n"
           "wait 4\n" +
           Shot("castle.png") +
           "tap enterGameBtn\n"
           "wait 1\n" +
           Shot("start.png") +
           "tap startGameBtn\n"
           "until GameLogic: Init 30\n"
           "wait 1.4\n"
           "tap GameSceneUI\n"
           "until GameLogic: GameStart 2\n"
           "wait 1\n";
  }

  // A fatal failure in SetUp keeps the test body from running, so an unbuilt binary is reported as
  // such and not as a row of odd exit statuses.
  void SetUp() override { ASSERT_TRUE(std::filesystem::exists(Binary())) << "build gildmere first"; }

  testing_support::ScopedTempDir dir;
};

TEST_F(GildmereDriver, ATapOnceTheNoticeHasGrownStartsTheLevelBeforeItsThreeSeconds) {
  // The limits carry the proof: the tap comes 1.4 s after Init and the start must be logged within
  // another 1.5 s, 2.9 s in total. A notice that ignored the tap and closed by itself at three
  // seconds would let the last step time out, and the run would end with status 3.
  const auto script = Write("tap.txt",
                            "# the notice slides in 0.7 s and grows 0.58 s\n"
                            "until GameLogic: Init 30\n"
                            "wait 1.4\n"
                            "tap GameSceneUI\n"
                            "until GameLogic: GameStart 1.5\n");
  const auto level = dir.path() / "level.json";
  const auto record = dir.path() / "record.json";
  const GameRun run = Game("--level 3 --input " + Q(script) + " --dump-level " + Q(level) + " --dump-record " + Q(record));
  ASSERT_EQ(run.status, 0) << run.err;
  const auto state = nlohmann::json::parse(Read(level));
  // The shipped level is JSON despite its .txt name. The move count is compared with this file, so
  // it may be changed there freely, while the board width and the target of 70 below are fixed
  // numbers that have to follow an edit of level 3.
  const auto shipped = nlohmann::json::parse(Read(std::filesystem::path(GM_SOURCE_DIR) / "resources/Levels/Level_3.txt"));
  EXPECT_EQ(state["move"], shipped["move"]) << "the shipped level's moves, none used";
  EXPECT_EQ(state["movesUsed"], 0);
  ASSERT_EQ(state["boards"].size(), 1u);
  EXPECT_EQ(state["boards"][0]["width"], 8);
  EXPECT_EQ(state["targetList"][8], 70);
  // targetListByCollect is what is still to be collected. Before any move it equals the full
  // target list.
  EXPECT_EQ(state["targetListByCollect"], state["targetList"]);
  const auto saved = nlohmann::json::parse(Read(record));
  EXPECT_EQ(saved["level"], 3);
  EXPECT_TRUE(saved.contains("coin"));
  EXPECT_TRUE(saved.contains("lifeConsumeTime"));
}


// A plain piece's colour at (row, col) of a dumped board, row 0 at the bottom; -1 for anything
// else or off the board.
struct DumpedBoard {
  int width = 0;
  int height = 0;
  // Row after row, starting with the bottom one. On a board 8 wide the cell at row 2, column 3 is
  // entry 3 + 2 * 8 = 19.
  std::vector<int> map;
  // Off the board answers -1 instead of reading past the map, so Lines and FindSwap can step over
  // an edge without a bounds check of their own.
  int At(int row, int col) const {
    if (row < 0 || col < 0 || row >= height || col >= width) return -1;
    const int code = map[static_cast<std::size_t>(col + row * width)];
    // Codes 1 to 7 are the plain colours and are returned as they are. An empty cell or any other
    // code becomes -1, so it can neither be swapped nor count towards a line.
    return code >= 1 && code <= 7 ? code : -1;
  }
  // Whether the piece at (row, col) stands in a line of three.
  bool Lines(int row, int col) const {
    const int v = At(row, col);
    // Needed for the loops below to end: with v at -1, each cell beyond the edge would compare
    // equal and the count would run on for ever.
    if (v < 0) return false;
    // Counts the piece itself, then equal neighbours one way and the other. For colour 2 in
    // columns 3 to 5 of a row, asking at column 4 gives 1 + 1 + 1 = 3, and asking at column 3
    // gives 1 + 2 = 3.
    const auto run = [&](int dr, int dc) {
      int n = 1;
      for (int k = 1; At(row + dr * k, col + dc * k) == v; ++k) ++n;
      for (int k = 1; At(row - dr * k, col - dc * k) == v; ++k) ++n;
      return n;
    };
    return run(0, 1) >= 3 || run(1, 0) >= 3;
  }
  // The first swap of two plain neighbours that lines up (or, with `matches` false, does not
  // line up) anything, as "R1,C1 R2,C2"; a matching one must line up a colour of `wanted`.
  std::string FindSwap(bool matches, int wanted1, int wanted2) const {
    // Goes from the bottom row up, left to right, and looks only at the right and upper neighbour,
    // which meets each pair once. The fixed order makes the answer depend on the board alone, so
    // the same seed leads to the same swap.
    for (int r = 0; r < height; ++r)
      for (int c = 0; c < width; ++c)
        for (const auto& [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
          // Two pieces of one colour are skipped because swapping them changes nothing, and a cell
          // without a plain piece cannot be an end of the swap.
          if (At(r, c) < 0 || At(r + dr, c + dc) < 0 || At(r, c) == At(r + dr, c + dc)) continue;
          // The swap is tried on a copy, so the board stays as dumped for the next candidate.
          DumpedBoard swapped = *this;
          std::swap(swapped.map[static_cast<std::size_t>(c + r * width)],
                    swapped.map[static_cast<std::size_t>(c + dc + (r + dr) * width)]);
          // A new line has to pass through one of the two cells that changed, so testing these two
          // is enough.
          const bool a = swapped.Lines(r, c);
          const bool b = swapped.Lines(r + dr, c + dc);
          // At on the swapped board gives the piece that has just arrived in the cell. The line
          // must be of that piece's colour, and passing the same colour twice asks for a single
          // one.
          const bool wanted = (a && (swapped.At(r, c) == wanted1 || swapped.At(r, c) == wanted2)) ||
                              (b && (swapped.At(r + dr, c + dc) == wanted1 || swapped.At(r + dr, c + dc) == wanted2));
          // With matches false the wanted colours play no part, which is why callers pass 0 for
          // them. Neither end may line up then, not even in another colour.
          if (matches ? wanted : (!a && !b)) {
            // The form the swipe step reads, for example "4,2 5,2", so callers can paste it
            // straight into a script.
            return std::to_string(r) + "," + std::to_string(c) + " " + std::to_string(r + dr) + "," + std::to_string(c + dc);
          }
        }
    // Empty when the board has no such swap. Callers assert on it first, since an empty swap would
    // otherwise show up as a malformed swipe step.
    return {};
  }
};

// The swipe tests play a level twice: once without a swipe to read the opening board, and once
// more with a swap picked from it. This holds only while the seed, the level file and the opening
// steps are the same in both runs.
class GildmereSwipe : public GildmereDriver {
 protected:
  // The driver opens the level itself through --level, so these steps begin at Init and need no
  // menu or castle. The last wait puts half a second between the start and the first swipe.
  static constexpr const char* kStart =
      "until GameLogic: Init 30\n"
      "wait 1.4\n"
      "tap GameSceneUI\n"
      "until GameLogic: GameStart 1.5\n"
      "wait 0.5\n";
  // The level-10 board as the game opens it with seed 7 (a level without the guide's mask).
  nlohmann::json Play(const std::string& steps, const std::string& name, int number = 10, int frames = 1200) const {
    // The name makes both the script and the dump, so two plays in one test need different names
    // to keep both results.
    const auto script = Write(name + ".txt", std::string(kStart) + steps);
    const auto level = dir.path() / (name + ".json");
    const GameRun run = Game("--seed 7 --level " + std::to_string(number) + " --input " + Q(script) +
                                 " --dump-level " + Q(level),
                             frames);
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void. If the
    // run failed before its dump, the parse below throws and ends the test.
    EXPECT_EQ(run.status, 0) << run.err;
    return nlohmann::json::parse(Read(level));
  }
  // Fills DumpedBoard by position, so the order here must follow its fields: width, height, map.
  // Only the first board of the level is taken.
  static DumpedBoard BoardOf(const nlohmann::json& state) {
    const auto& b = state["boards"][0];
    return {b["width"].get<int>(), b["height"].get<int>(), b["map"].get<std::vector<int>>()};
  }
  // The pieces still to be collected, summed over all targets. It falls when a match collects a
  // target piece and is unchanged by one that collects none.
  static int Left(const nlohmann::json& state) {
    int sum = 0;
    for (int n : state["targetListByCollect"].get<std::vector<int>>()) sum += n;
    return sum;
  }
};

TEST_F(GildmereSwipe, ASwipeThatMatchesMakesOneCountedMoveAndLowersTheTargets) {
  const nlohmann::json before = Play("", "before");
  // Colour 1 is asked for because it is a target of this level. A match in another colour would
  // use a move without lowering the sum compared below.
  const std::string swap = BoardOf(before).FindSwap(true, 1, 1);
  ASSERT_FALSE(swap.empty()) << "level 10 opens with a move on its target colour";
  // The wait lets the match and the falling pieces play out before the dump is compared.
  const nlohmann::json after = Play("swipe " + swap + "\nwait 4\n", "match");
  EXPECT_EQ(after["movesUsed"], 1) << swap;
  EXPECT_LT(Left(after), Left(before)) << swap;
}

TEST_F(GildmereSwipe, ASwipeThatMatchesNothingSwapsBackAndCountsNothing) {
  const nlohmann::json before = Play("", "before");
  const std::string swap = BoardOf(before).FindSwap(false, 0, 0);
  ASSERT_FALSE(swap.empty());
  // The two seconds cover the swap and its way back. A dump taken between the two could show the
  // pieces in each other's cells.
  const nlohmann::json after = Play("swipe " + swap + "\nwait 2\n", "nothing");
  EXPECT_EQ(after["movesUsed"], 0) << swap;
  // Compares the whole board data and not just the swapped cells, so a refill or a match elsewhere
  // would be noticed too.
  EXPECT_EQ(after["boards"], before["boards"]) << "the pieces went back";
  EXPECT_EQ(Left(after), Left(before));
}

// Level 1's guide in the real game: while its first step is shown a swipe away from the two
// highlighted cells reaches nothing; the swipes the hand shows are taken, and a tap closes each
// pointer that follows.
TEST_F(GildmereSwipe, OnLevelOneOnlyTheSwipesTheGuideShowsReachTheBoard) {
  DumpedBoard away = BoardOf(Play("", "before", 1));
  // Blanks the two highlighted cells, (4,2) and (5,2), in the local copy alone. At reads 0 as -1,
  // so the swap found below neither moves them nor counts them in a line.
  for (const auto& [row, col] : {std::pair{4, 2}, std::pair{5, 2}}) away.map[static_cast<std::size_t>(col + row * away.width)] = 0;
  const std::string outside = away.FindSwap(true, 1, 2);
  ASSERT_FALSE(outside.empty()) << "the board has a matching swap away from the guided cells";
  // Three swipes in turn: the outside one, which should be ignored, then the two the guide shows.
  // Waiting for each guide step before the next swipe makes sure it is judged under the step it
  // belongs to.
  const auto script = Write("guided.txt", std::string(kStart) +
                                              "until Guide: level 1 step 1 5\n"
                                              "swipe " + outside + "\n"
                                              "wait 2\n"
                                              "swipe 5,2 4,2\n"
                                              "until Guide: level 1 step 2 15\n"
                                              "swipe 1,4 1,3\n"
                                              "until Guide: level 1 step 3 15\n"
                                              "wait 1\n"
                                              "tap GameSceneUI\n"
                                              "wait 0.5\n"
                                              "tap GameSceneUI\n"
                                              "wait 1\n");
  const auto level = dir.path() / "guided.json";
  const GameRun run = Game("--seed 7 --level 1 --input " + Q(script) + " --dump-level " + Q(level), 2400);
  ASSERT_EQ(run.status, 0) << run.err;
  // Three swipes were sent and two may count. The outside one was chosen to be a real match, so if
  // it had reached the board it would have used a move of its own.
  EXPECT_EQ(nlohmann::json::parse(Read(level))["movesUsed"], 2) << outside << " was not taken; both guided swaps were";
}

// Shipped level 12 with five moves and three of colour 2 to collect, as the hot-fix copy in the
// run's data folder.
TEST_F(GildmereSwipe, AWonLevelPlaysItsBonusAndOpensTheWinScreen) {
  // Starts from the shipped file and changes three fields, so the copy keeps everything else a
  // level needs.
  auto level = nlohmann::json::parse(Read(std::filesystem::path(GM_SOURCE_DIR) / "resources/Levels/Level_12.txt"));
  level["move"] = 5;
  // An entry's index is the colour minus one: targets[1] = 3 asks for three pieces of colour 2,
  // and the other 13 entries ask for nothing.
  std::vector<int> targets(14, 0);
  targets[1] = 3;
  level["targetList"] = targets;
  // Both lists get the same numbers, since what is left to collect has to begin at the full
  // target.
  level["targetListByCollect"] = targets;
  std::filesystem::create_directories(dir.path() / "data/Level");
  // Written before the first run below, because that run must open the same level as the second
  // one. Game() would create the data folder but not its Level subfolder.
  std::ofstream(dir.path() / "data/Level/level_12.txt", std::ios::binary) << level.dump();

  // One line of colour 2 has at least three pieces, so this single swap meets the target of three.
  // Four of the five moves are then left over for the bonus.
  const std::string swap = BoardOf(Play("", "before", 12)).FindSwap(true, 2, 2);
  ASSERT_FALSE(swap.empty()) << "the seeded board has a move on colour 2";
  const auto script = Write("win.txt", std::string(kStart) + "swipe " + swap +
                                           "\n"
                                           "until GameLogic: GameEnd 60\n"
                                           "# the win screen opens 0.35 s later and takes a tap after 1 s\n"
                                           "wait 1.5\n"
                                           "tap GameWinDlg/TapArea\n"
                                           "# the pieces fly to their counters, then the castle loads\n"
                                           "until SceneTransManager: loading CastleScene 30\n"
                                           "wait 0.5\n");
  const auto record = dir.path() / "record.json";
  // 9000 frames are 140.6 s. The script's waits and time limits add up to 125.4 s, so a step that
  // takes too long is reported under its own name before the frames run out.
  const GameRun run = Game("--seed 7 --level 12 --input " + Q(script) + " --dump-record " + Q(record), 9000);
  ASSERT_EQ(run.status, 0) << run.err;
  // Starting at level 12, the win moves the record on by one.
  EXPECT_EQ(nlohmann::json::parse(Read(record))["level"], 13);
}

TEST_F(GildmereDriver, TheClockFlagSetsTheDayTheRecordIsLoadedOn) {
  const auto record = dir.path() / "record.json";
  // 2023-11-14 22:13:20 UTC; the 14th or 15th wherever the machine is.
  const GameRun run = Game("--clock 1700000000 --dump-record " + Q(record), 30);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto saved = nlohmann::json::parse(Read(record));
  EXPECT_EQ(saved["SaveYear"], 2023);
  EXPECT_EQ(saved["SaveMonth"], 11);
}

TEST_F(GildmereDriver, AShotStepWritesThePicture) {
  const auto script = Write("shot.txt", "until GameLogic: Init 30\nshot " + (dir.path() / "board.png").string() + "\n");
  const GameRun run = Game("--level 3 --input " + Q(script));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string png = Read(dir.path() / "board.png");
  // The PNG signature takes 8 bytes, so a real picture must be longer. The length also has to be
  // known before substr is called, which throws on an empty string.
  ASSERT_GT(png.size(), 8u);
  // The signature's first byte is not a letter, so the three letters start at offset 1. The same
  // comparison serves for the pictures of the other tests.
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

// A player past the first tutorials: the castle shows its buttons.
void SaveRecordOfAReturningPlayer(const std::filesystem::path& data) {
  // The password and the data path have to be in place before the manager saves. They are
  // process-wide, as is the manager, so the end of this function puts them back and a later test
  // does not inherit them.
  engine::Settings::SetFlag("save.password", kSavePassword);
  engine::Application::SetPersistentDataPath(data);
  game::UserDataManager::Reset();
  game::UserData record;
  // A level without the guide, whose mask would hold the settings button.
  record.level = 7;
  // A full set of lives. The round-trip test expects the same five after the level was entered and
  // left.
  record.life = 5;
  record.coin = 1000;
  record.tutorialProgress = 10;
  game::UserDataManager::Instance().SetUserData(record);
  // Goes before the first Save or Load after a Reset, here and in the other record helpers of this
  // file.
  game::UserDataManager::Instance().InitDesEncrypt({});
  game::UserDataManager::Instance().Save(false);
  // The caller starts the game on this folder next, so the save must be finished first, and the
  // path may be cleared only after that.
  game::UserDataManager::Instance().WaitForSaves();
  game::UserDataManager::Reset();
  engine::Application::SetPersistentDataPath({});
  engine::Settings::Reset();
}

TEST_F(GildmereDriver, FromTheCastleIntoALevelAndBackBeforeAnyMoveWithTheLifeBack) {
  // Has to be the folder Game() passes as --data-dir, otherwise the run would begin with a new
  // player, for whom the castle does not show these buttons.
  SaveRecordOfAReturningPlayer(dir.path() / "data");
  const auto script = Write("round.txt",
                            "until InitGame: start menu shown 60\n"
                            "wait 0.5\n" +
                                IntoALevel() +
                                "tap btnSetting\n"
                                "wait 0.3\n" +
                                Shot("settings.png") +
                                "tap exitBtn\n"
                                "wait 5\n"
                                // Only the castle has this button, and the dialog it opens this one.
                                "tap enterGameBtn\n"
                                "wait 1\n"
                                "tap EnterGameCloseBtn\n");
  const auto record = dir.path() / "record.json";
  // The record was saved under this password, so the run that loads it is given the same one.
  const GameRun run = Game("--set save.password=" + std::string(kSavePassword) + " --input " + Q(script) +
                               " --dump-record " + Q(record),
                           3000);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto saved = nlohmann::json::parse(Read(record));
  // The level was left before any move: its life came back.
  EXPECT_EQ(saved["life"], 5);
  EXPECT_EQ(saved["level"], 7);
  for (const char* picture : {"castle.png", "start.png", "settings.png"}) {
    // Each picture is taken right after its screen was opened, so its presence shows that the
    // script got that far.
    EXPECT_EQ(Read(dir.path() / picture).substr(1, 3), "PNG") << picture;
  }
}

// What a player sees of the start menu, the castle, the level-start dialog and a level with
// obstacles is drawn from picture files; a placeholder there is a picture the game lacks.
TEST_F(GildmereDriver, TheMenuTheCastleAndALevelDrawEveryPictureFromItsFile) {
  SaveRecordOfAReturningPlayer(dir.path() / "data");
  const auto script = Write("look.txt", "until InitGame: start menu shown 60\n" + Shot("menu.png") + IntoALevel() +
                                            Shot("level.png"));
  const GameRun run = Game("--set save.password=" + std::string(kSavePassword) + " --input " + Q(script), 3000);
  // The status comes first because a missing message proves something only if the run really went
  // through the menu, the castle and the level.
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("drawn as a placeholder"), std::string::npos) << run.err;
}

TEST_F(GildmereDriver, ANewPlayersFirstCastleVisitPlaysTheFirstStoryThroughToTheFirstLevel) {
  // No record is prepared and none is passed, so the empty data folder makes this a new player.
  // Waiting for each line by its name before the tap keeps the taps in step with the conversation;
  // a tap that did nothing would surface as a timeout on the next line.
  const auto script = Write("story.txt",
                            "until InitGame: start menu shown 30\n"
                            "tap PlayBtn\n"
                            "until PlotManager: story of task 0 step -1 starts 20\n"
                            "# the black screen, Brena's walk and knock, John's and Brena's lines\n"
                            "until DialogUIManager: line Plot_1_0_1 shown 30\n"
                            "wait 1\n"
                            "tap LeftDialog\n"
                            "until DialogUIManager: line Plot_1_0_2 shown 5\n"
                            "wait 1\n"
                            "tap RightDialog\n"
                            "until DialogUIManager: line Plot_1_0_3 shown 5\n"
                            "wait 1\n"
                            "tap LeftDialog\n"
                            "# the castle's name, then Brena's last line\n"
                            "wait 2\n"
                            "tap RenameDlg/Panel/Buttons/Button\n"
                            "until DialogUIManager: line Plot_1_0_4 shown 10\n"
                            "wait 1\n"
                            "tap RightDialog\n"
                            "until PlotManager: story of task 0 ended 20\n"
                            "until GameLogic: Init 30\n");
  const auto record = dir.path() / "record.json";
  const GameRun run = Game("--input " + Q(script) + " --dump-record " + Q(record), 6000);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto saved = nlohmann::json::parse(Read(record));
  EXPECT_EQ(saved["tutorialProgress"], 2) << "the first-start story leads into the first level";
  EXPECT_FALSE(saved["castleName"].get<std::string>().empty()) << "named during the story";
  // Each finished task is its number followed by a semicolon. "0;" is the opening story alone, and
  // with the first task done it reads "0;1;".
  EXPECT_EQ(saved["finishTaskString"], "0;");
  EXPECT_EQ(saved["firstEnterGame"], false);
}

// One script that must fail. Each is short and has one step that cannot be done, so the reason
// found can only be that step's.
struct Failure {
  // Becomes part of the test's name, so it must be unique in the table and made of letters, digits
  // or underscores.
  const char* name;
  const char* script;
  // Searched for as a part of stderr. For a failed step it holds the line number, counted from 1,
  // the step as written and the cause, so changing the script text means changing it here as well.
  const char* reason;
  // Long enough for the step to be reached and to fail by itself: 600 frames are 9.4 s. The 60
  // frames, about 0.94 s, serve steps refused for their wording and the wait that the end of the
  // run must cut short.
  int frames;
};

// GildmereDriver already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring a second Test base.
class GildmereDriverFailure : public GildmereDriver, public ::testing::WithParamInterface<Failure> {};

TEST_P(GildmereDriverFailure, StopsWithStatusThreeAndOneLineNamingTheStep) {
  const Failure& f = GetParam();
  const auto script = Write("script.txt", f.script);
  const GameRun run = Game("--level 3 --input " + Q(script), f.frames);
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_NE(run.err.find(f.reason), std::string::npos) << run.err;
}

// The cases with no board in play swipe or tap at once, before level 3 has opened. The
// off-the-board case waits for Init first and gets 1200 frames for it. A missing include is
// refused as unreadable input, so its reason carries no line number.
INSTANTIATE_TEST_SUITE_P(
    Steps, GildmereDriverFailure,
    ::testing::Values(
        Failure{"NoSuchObject", "wait 0.1\ntap nothingHere\n", "input line 2 (tap nothingHere): no active object named nothingHere", 600},
        Failure{"UntilTimesOut", "until NeverLogged 0.5\n", "input line 1 (until NeverLogged 0.5): no log line held", 600},
        Failure{"UnknownStep", "wait 1\nfly 1 2\n", "input line 2 (fly 1 2): unknown step", 600},
        Failure{"BadNumber", "press 10 ten\n", "input line 1 (press 10 ten): wants: press X Y", 600},
        Failure{"NotNeighbours", "swipe 0,0 2,2\n", "input line 1 (swipe 0,0 2,2): the cells are not neighbours", 600},
        Failure{"NoBoardYet", "swipe 0,0 0,1\n", "input line 1 (swipe 0,0 0,1): no board is in play", 600},
        Failure{"OffTheBoard", "until GameLogic: Init 30\nswipe 20,0 21,0\n", "input line 2 (swipe 20,0 21,0): cell 20,0 is not on the board", 1200},
        Failure{"UnknownKey", "key F1\n", "input line 1 (key F1): the keys are Escape", 600},
        Failure{"RunEndsFirst", "wait 100\n", "input line 1 (wait 100): the run ended before it was done", 60},
        Failure{"AutoplayWhat", "autoplay maybe\n", "input line 1 (autoplay maybe): wants: autoplay on|off", 60},
        Failure{"PauseWhat", "pause 5\n", "input line 1 (pause 5): wants: pause", 60},
        Failure{"TapCellBeforeABoard", "tapcell 0,0\n", "input line 1 (tapcell 0,0): no board is in play", 600},
        Failure{"IncludeMissing", "include no-such-script.txt\n", "--input: cannot read", 60}),
    [](const auto& info) { return std::string(info.param.name); });

// A quit step ends the run at once, well before its frames, and the game saves as it ends.
TEST_F(GildmereDriver, AQuitStepEndsTheRunThereAndTheRecordIsSaved) {
  // The field's value has to differ from what a new record would hold, since the second run
  // recognises the saved record by it.
  const auto fields = Write("record.json", R"({"scrollNum": 7})");
  // Without the quit the run's frames would see the wait through.
  const auto script = Write("quit.txt", "until InitGame: start menu shown 30\nquit\nwait 20\n");
  const GameRun first = Game("--record " + Q(fields) + " --input " + Q(script), 6000);
  EXPECT_EQ(first.status, 3) << "the step after the quit was never done";
  EXPECT_NE(first.err.find("input line 3 (wait 20): the run ended before it was done"), std::string::npos) << first.err;
  const auto dumped = dir.path() / "after.json";
  // This run gets neither --record nor a script, so a 7 in its dump can only come from the save
  // the first run made when it quit.
  const GameRun second = Game("--dump-record " + Q(dumped), 30);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(nlohmann::json::parse(Read(dumped))["scrollNum"], 7);
}

TEST_F(GildmereDriver, AScriptThatCannotBeReadIsRefused) {
  const GameRun run = Game("--input " + Q(dir.path() / "missing.txt"), 10);
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.err.find("--input: cannot read"), std::string::npos) << run.err;
}

// The opening story done and scrolls for the first task (task 1, one step, cost 1).
constexpr const char* kFirstTaskRecord = R"({"finishTaskString": "0;", "scrollNum": 5, "tutorialProgress": 10})";
// Task 1's story once Brena's first line shows, as the first-hour walk plays it.
const std::string kTaskOneAfterItsFirstLine =
    "include " + std::string(GM_SOURCE_DIR) + "/tests/fixtures/firsthour/task-1-after-its-first-line.txt\n";
// Into the castle and its task panel.
constexpr const char* kOpenTaskPanel =
    "until InitGame: start menu shown 30\n"
    "wait 0.5\n"
    "tap PlayBtn\n"
    "wait 3\n"
    "tap taskBtn\n"
    "wait 1\n";

TEST_F(GildmereDriver, TheCastleTaskButtonOpensTheTasksAndTheFirstTaskAsksForItsStory) {
  const auto fields = Write("record.json", kFirstTaskRecord);
  const auto shot = dir.path() / "tasks.png";
  // The last step waits for the exact log text, arguments included: the 1 is the task whose story
  // is asked for. The run ends there, and the story itself is left to a later test.
  const auto script = Write("tasks.txt", std::string(kOpenTaskPanel) +
                            "shot " + shot.string() + "\n"
                            "tap doTaskBtn\n"
                            "until TaskAndRoleDlg: DelayStartPlot(1, -1, 0.2, false) 3\n");
  const GameRun run = Game("--record " + Q(fields) + " --input " + Q(script), 900);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(shot));
}

// The characters tab: Brena, John and the cat unlocked, Arthur and Dezu still to come. John's
// card slides on to the cat's, whose right neighbour is locked, and the return button leads back.
TEST_F(GildmereDriver, TheCharactersTabListsTheCastlesCharactersAndACardSlidesToItsNeighbour) {
  const auto fields = Write("record.json", R"({"finishTaskString": "0;1;2;3;4;", "scrollNum": 5,
                                              "tutorialProgress": 10, "UnlockRoleIDList": [1, 3, 4]})");
  // Goes from card 3 to card 4 and back, returns to the list, then opens card 4 directly. The step
  // that must fail stands last, because the driver stops at the first one it cannot do.
  const auto script = Write("roles.txt", std::string(kOpenTaskPanel) +
                            "tap Tab1\n"
                            "wait 0.5\n" + Shot("roles.png") +
                            "tap roleSonPanel3\n"
                            "wait 0.5\n" + Shot("card.png") +
                            "tap rightArrow\n"
                            "wait 0.5\n" + Shot("next.png") +
                            "tap leftArrow\n"
                            "wait 0.5\n"
                            "tap returnBtn\n"
                            "wait 0.5\n" + Shot("back.png") +
                            "tap roleSonPanel4\n"
                            "wait 0.5\n"
                            "tap rightArrow\n");
  const GameRun run = Game("--record " + Q(fields) + " --input " + Q(script), 1200);
  // Every step up to the last one could be done: the cat's right neighbour, Arthur, is locked.
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.err.find("(tap rightArrow): no active object named rightArrow"), std::string::npos) << run.err;
  // The script taps rightArrow twice, and either failure would read the same. next.png and
  // back.png are taken between the two taps, so finding them shows that it was the second one that
  // failed.
  for (const char* name : {"roles.png", "card.png", "next.png", "back.png"}) {
    EXPECT_EQ(Read(dir.path() / name).substr(1, 3), "PNG") << name;
  }
}

TEST_F(GildmereDriver, TheFirstTaskOfTheTaskPanelPlaysItsStoryToTheEndByTappingThroughItsConversation) {
  const auto fields = Write("record.json", kFirstTaskRecord);
  const auto shot = dir.path() / "conversation.png";
  const auto script = Write("story.txt", std::string(kOpenTaskPanel) +
                            "tap doTaskBtn\n"
                            "until PlotManager: story of task 1 step -1 starts 5\n"
                            "# the camera moves to the carpet while Brena speaks\n"
                            "until DialogUIManager: line Plot_1_1_1 shown 10\n"
                            "wait 1\n"
                            "shot " + shot.string() + "\n"
                            + kTaskOneAfterItsFirstLine +
                            "until PlotManager: story of task 1 ended 5\n");
  // A name of its own, so that the dump does not replace the record.json this run starts from.
  const auto record = dir.path() / "record-out.json";
  const GameRun run = Game("--record " + Q(fields) + " --input " + Q(script) + " --dump-record " + Q(record), 2400);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto saved = nlohmann::json::parse(Read(record));
  // Five scrolls less the task's cost of one.
  EXPECT_EQ(saved["scrollNum"], 4) << "the task's scroll is paid";
  EXPECT_EQ(saved["finishTaskString"], "0;1;");
  EXPECT_EQ(Read(shot).substr(1, 3), "PNG");
}

TEST_F(GildmereDriver, ARecordFileThatIsNotAJsonObjectStopsTheRun) {
  // Valid JSON, but an array, so it is the kind of value that is refused and not its syntax.
  const auto fields = Write("record.json", "[1, 2]");
  const GameRun run = Game("--record " + Q(fields), 30);
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("is not a readable JSON object"), std::string::npos) << run.err;
}

TEST_F(GildmereDriver, TheHelpListsTheDriverFlags) {
  // Bypasses Game(), which sends stdout to /dev/null, while the help text is read from stdout
  // here.
  const std::filesystem::path out = dir.path() / "help.txt";
  ASSERT_EQ(std::system(("'" + Binary() + "' --help >'" + out.string() + "'").c_str()), 0);
  const std::string help = Read(out);
  for (const char* flag : {"--level", "--input", "--clock", "--dump-record", "--dump-level", "--record"}) {
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
  }
}

// The player's record as the game would have left it, in the run's data folder.
void WriteRecord(const std::filesystem::path& data, const game::UserData& record) {
  // Saves a record of the caller's making without setting a password, so the run that reads it
  // needs no --set. The folder is created here because no run has made it yet, and the
  // process-wide paths are cleared again once the save is finished.
  std::filesystem::create_directories(data);
  engine::Application::SetPersistentDataPath(data);
  engine::Resources::SetRoot(std::string(GM_SOURCE_DIR) + "/resources");
  game::UserDataManager::Reset();
  game::UserDataManager::Instance().SetUserData(record);
  game::UserDataManager::Instance().InitDesEncrypt({});
  game::UserDataManager::Instance().Save(false);
  game::UserDataManager::Instance().WaitForSaves();
  game::UserDataManager::Reset();
  engine::Resources::SetRoot({});
  engine::Application::SetPersistentDataPath({});
}

TEST_F(GildmereDriver, AHeldCastleItemIsRestyledAndKeepsItsNewLookAfterARestart) {
  game::UserData record;
  record.level = 12;
  record.tutorialProgress = 8;
  record.UnlockSpoon = true;
  // The stories of the first two tasks have played, so no automatic story starts on arrival
  // and holds the castle's items. The hall's carpet is built in its first look; the camera was
  // left looking at it.
  record.finishTaskString = "0;1;";
  // Room 1, item 1, look 0. The script picks the look of Image2, and the test looks for the same
  // room and item with selectIndex 2.
  record.unlockItemInfo = {{1, 1, 0}};
  // The script presses the middle of the screen at 540, 960 and not a named object, so the saved
  // camera must put the carpet exactly there.
  const engine::Vector3 camera = game::CastleLand::CameraLookingAt({0.0f, -0.55f, 0.0f});
  record.cameraSavePositioin = game::PositionInfo{camera.x, camera.y, camera.z};
  WriteRecord(dir.path() / "data", record);
  const auto script = Write("restyle.txt",
                            "until InitGame: start menu shown 60\n"
                            "tap PlayBtn\n"
                            "wait 3\n"
                            "# hold the carpet in the screen's centre past the ring\n"
                            "press 540 960\n"
                            "wait 1\n"
                            "release 540 960\n"
                            "wait 0.5\n"
                            "tap SelectItemUI/Image2\n"
                            "wait 0.3\n"
                            "tap SelectItemUI/ConfirmBtn\n"
                            "wait 0.5\n");
  const GameRun first = Game("--input " + Q(script), 1400);
  ASSERT_EQ(first.status, 0) << first.err;
  const auto dumped = dir.path() / "record.json";
  // Loads the record and dumps it without touching anything, so the look read below has been
  // through the save file and was not just held in the first run's memory.
  const GameRun second = Game("--dump-record " + Q(dumped), 200);
  ASSERT_EQ(second.status, 0) << second.err;
  const auto saved = nlohmann::json::parse(Read(dumped));
  // The built items, each with the look chosen (the finished chapters list their items too).
  const auto& items = saved["unlockItemInfo"];
  ASSERT_TRUE(items.is_array()) << items.dump();
  // Stays -1 if the carpet is not in the list, which the comparison with 2 then reports along with
  // the whole list.
  int carpet = -1;
  for (const auto& entry : items) {
    if (entry["roomID"] == 1 && entry["itemID"] == 1) carpet = entry["selectIndex"].get<int>();
  }
  EXPECT_EQ(carpet, 2) << items.dump();
}

}  // namespace

namespace {

// The record a run left in the data folder, changed by `edit` and saved back.
template <class Edit>
void EditRecord(const std::filesystem::path& data, Edit edit) {
  // Meant for the time between two runs, when no game is using the folder. The paths are set
  // before the manager is used and cleared after its save is done, as in WriteRecord.
  engine::Application::SetPersistentDataPath(data);
  engine::Resources::SetRoot(std::string(GM_SOURCE_DIR) + "/resources");
  game::UserDataManager::Reset();
  game::UserDataManager::Instance().InitDesEncrypt({});
  // Loading first keeps what the run saved; the edit then changes just the fields it names. Saving
  // without it would replace the player's progress.
  game::UserDataManager::Instance().Load();
  edit(game::UserDataManager::Instance().userData());
  game::UserDataManager::Instance().Save(false);
  game::UserDataManager::Instance().WaitForSaves();
  game::UserDataManager::Reset();
  engine::Resources::SetRoot({});
  engine::Application::SetPersistentDataPath({});
}

TEST_F(GildmereDriver, ANewPlayerIsLedFromTheTaskButtonToTheFirstTaskAndLaterToRestyleAnItem) {
  // A new record just after the first won level: the castle's first tutorial is due.
  const auto fields = Write("won.json", R"({"level": 2, "tutorialProgress": 3, "finishTaskString": "0;", "scrollNum": 5})");
  // The buttons are given by their path under the tutorial because taskBtn and doTaskBtn are also
  // the names other scripts use for the castle's and the panel's own. Each tutorial is awaited by
  // its log line, then given half a second before the tap.
  const auto first = Write("first.txt",
                           "until InitGame: start menu shown 60\n"
                           "tap PlayBtn\n"
                           "until TutorialManager: tutorial 1 shown 20\n"
                           "wait 0.5\n"
                           "tap TutorialManager(Clone)/1/taskBtn\n"
                           "until TutorialManager: tutorial 2 shown 10\n"
                           "wait 0.5\n"
                           "tap TutorialManager(Clone)/2/doTaskBtn\n"
                           "until TutorialManager: tutorial 2 finished 2\n"
                           "until DialogUIManager: line Plot_1_1_1 shown 10\n"
                           "wait 1\n" +
                           std::string(kTaskOneAfterItsFirstLine) +
                           "until PlotManager: story of task 1 ended 60\n"
                           "wait 0.5\n");
  const auto afterFirst = dir.path() / "first.json";
  const GameRun a = Game("--record " + Q(fields) + " --input " + Q(first) + " --dump-record " + Q(afterFirst), 9000);
  ASSERT_EQ(a.status, 0) << a.err;
  // The record began at 3. Tutorials 1 and 2 and the first task's story bring it to 6, and the
  // second run below carries it on to 8.
  EXPECT_EQ(nlohmann::json::parse(Read(afterFirst))["tutorialProgress"], 6);

  // The stories of tasks 2 to 4 are taken as played; the camera was left on the garden's gate,
  // where the last task of the stage builds.
  EditRecord(dir.path() / "data", [](game::UserData& record) {
    // With tasks 0 to 4 marked as finished, the panel's next task is number 5, whose story the
    // second script waits for.
    record.finishTaskString = "0;1;2;3;4;";
    const engine::Vector3 camera = game::CastleLand::CameraLookingAt({-1.3f, -3.3f, 0.0f});
    record.cameraSavePositioin = game::PositionInfo{camera.x, camera.y, camera.z};
  });
  const auto second = Write("second.txt",
                            "until InitGame: start menu shown 60\n"
                            "tap PlayBtn\n"
                            "wait 3\n"
                            "tap taskBtn\n"
                            "wait 1.5\n"
                            "tap doTaskBtn\n"
                            "until PlotManager: story of task 5 step -1 starts 20\n"
                            "until DialogUIManager: line Plot_1_5_1 shown 10\n"
                            "wait 1\n"
                            "tap LeftDialog\n"
                            "# the garden opens and its gate is built in the look confirmed; Brena speaks\n"
                            "wait 12\n"
                            "tap ConfirmBtn\n"
                            "until DialogUIManager: line Plot_1_5_2 shown 20\n"
                            "tap RightDialog\n"
                            "wait 0.2\n"
                            "tap RightDialog\n"
                            "# the garden's notice takes a tap once its button is live\n"
                            "wait 8\n"
                            "tap EntranceRenovatedDlg/Panel/Buttons/Button\n"
                            "until TutorialManager: tutorial 3 shown 30\n"
                            "wait 1.5\n"
                            "# press and hold the garden's gate until its choice opens\n"
                            "hold Item_203 1.2\n"
                            "until TutorialManager: tutorial 3 finished 3\n"
                            "wait 0.5\n");
  const auto afterSecond = dir.path() / "second.json";
  // No --record here: this run continues from the data folder as the first run and the edit left
  // it.
  const GameRun b = Game("--input " + Q(second) + " --dump-record " + Q(afterSecond), 9000);
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(nlohmann::json::parse(Read(afterSecond))["tutorialProgress"], 8);
}

}  // namespace

namespace {

// Lets unique_ptr give surfaces back through SDL, so a test that stops at a failed assertion still
// frees its pictures.
struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Picture = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Null if the file cannot be loaded or converted, so callers test the result before using it. The
// conversion makes a new surface whose bytes lie in the order red, green, blue, alpha whatever the
// file held, which PixelNear counts on; the loaded one is freed on return.
Picture LoadShot(const std::filesystem::path& file) {
  Picture loaded(IMG_Load(file.string().c_str()));
  if (!loaded) return nullptr;
  return Picture(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// Whether the pixel (from the top-left corner) is within `tolerance` of the colour.
bool PixelNear(SDL_Surface* s, int x, int y, engine::Color c, int tolerance = 24) {
  // Rows are pitch bytes apart, which may be more than width * 4 because of padding. The surface
  // must be a non-null one from LoadShot and the point must lie inside it, as nothing here tests
  // for either.
  const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
  // The colour's 0 to 1 range is scaled to 0 to 255 and cut to a whole number: 0.5 becomes 127, so
  // with the default tolerance 103 to 151 pass. Alpha is not compared.
  const auto near = [&](Uint8 v, float f) { return std::abs(static_cast<int>(v) - static_cast<int>(f * 255.0f)) <= tolerance; };
  return near(p[0], c.r) && near(p[1], c.g) && near(p[2], c.b);
}

// Three levels won one after the other in one run, as a player plays a session: each time the
// win screen is there for the player 0.35 s after the level ends (not yet at 0.3 s, whole by
// 0.8 s), and only the tap on it sets the rewards flying. Levels 22 to 24 (no guide) are
// played as easy copies from the data folder.
TEST_F(GildmereDriver, ThreeLevelsWonInARowEachShowTheirWinScreenBeforeAnyTap) {
  SaveRecordOfAReturningPlayer(dir.path() / "data");
  auto level = nlohmann::json::parse(Read(std::filesystem::path(GM_SOURCE_DIR) / "resources/Levels/Level_12.txt"));
  // Fifteen moves for six pieces of colour 2 leave autoplay ample room to win.
  level["move"] = 15;
  std::vector<int> targets(14, 0);
  targets[1] = 6;
  level["targetList"] = targets;
  level["targetListByCollect"] = targets;
  std::filesystem::create_directories(dir.path() / "data/Level");
  for (int n : {22, 23, 24}) std::ofstream(dir.path() / ("data/Level/level_" + std::to_string(n) + ".txt")) << level.dump();
  // Takes the place of the saved record's level 7, so that the castle's play button opens the
  // first of the three copies.
  Write("record.json", R"({"level": 22})");

  std::string script = "until InitGame: start menu shown 60\ntap PlayBtn\nwait 4\n";
  for (int n = 1; n <= 3; ++n) {
    const std::string i = std::to_string(n);
    // Counted from GameEnd, the pictures fall at 0.3 s and 0.8 s and the tap at 1.5 s, past the
    // 1.35 s at which the screen, open since 0.35 s, takes one. Autoplay goes off at GameEnd, so
    // that tap is the script's own. The final wait lets the castle settle before the next round
    // taps its button.
    script += "tap enterGameBtn\nwait 1\ntap startGameBtn\n"
              "until GameLogic: Init 30\nwait 1.4\ntap GameSceneUI\nuntil GameLogic: GameStart 2\n"
              "autoplay on\nuntil GameLogic: GameEnd 200\nautoplay off\n"
              "wait 0.3\n" + Shot(("early" + i + ".png").c_str()) +
              "wait 0.5\n" + Shot(("shown" + i + ".png").c_str()) +
              "wait 0.7\ntap GameWinDlg/TapArea\nuntil GameWinDlg: collecting 0.2\n"
              "until SceneTransManager: loading CastleScene 30\nwait 4\n";
  }
  const auto file = Write("three.txt", script);
  const auto record = dir.path() / "after.json";
  // One run for all three levels, 24000 frames or 375 s, so anything a win screen leaves behind is
  // still there for the next level.
  const GameRun run = Game("--seed 7 --set save.password=" + std::string(kSavePassword) + " --record " +
                               Q(dir.path() / "record.json") + " --input " + Q(file) + " --dump-record " + Q(record),
                           24000);
  ASSERT_EQ(run.status, 0) << run.err;
  // Three wins starting from level 22.
  EXPECT_EQ(nlohmann::json::parse(Read(record))["level"], 25);
  std::size_t collected = 0;
  // Counts the log line over the whole run, searching on from one character past the last find. A
  // screen that collected twice would give more than three.
  for (std::size_t at = run.err.find("GameWinDlg: collecting"); at != std::string::npos;
       at = run.err.find("GameWinDlg: collecting", at + 1)) {
    ++collected;
  }
  EXPECT_EQ(collected, 3u) << "each screen counted its rewards once, at its tap";
  // A margin of the win screen's panel, beside its rows.
  constexpr int kX = 120;
  constexpr int kY = 960;
  for (int n = 1; n <= 3; ++n) {
    const Picture early = LoadShot(dir.path() / ("early" + std::to_string(n) + ".png"));
    const Picture shown = LoadShot(dir.path() / ("shown" + std::to_string(n) + ".png"));
    // PixelNear reads the surfaces directly, so a picture that could not be loaded has to stop the
    // test here.
    ASSERT_TRUE(early && shown) << n;
    // The same point is read in both pictures. It must not have the panel's colour at 0.3 s, which
    // rules out a match with the level's own background, and must have it at 0.8 s.
    EXPECT_FALSE(PixelNear(early.get(), kX, kY, game::DialogLook::kPanel)) << "level " << n << ": not open yet";
    EXPECT_TRUE(PixelNear(shown.get(), kX, kY, game::DialogLook::kPanel)) << "level " << n << ": the win screen is seen";
  }
}

}  // namespace
