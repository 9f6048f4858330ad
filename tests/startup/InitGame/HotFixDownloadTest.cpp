// The hot-fix download chain against a loopback service: the version check that ends it, the
// gate, the download totals and the one restart of the loading, the incremental runs, the
// unpacking of scripts and levels, and the mends: bundle names from the service are checked
// before anything is written, and a failed or truncated download keeps the old file, is not
// counted and ends the chain.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/BootSceneFixture.h"
#include "core/text/LocalizationText.h"
#include "core/events/MessageDispatcher.h"
#include "core/record/UserDataManager.h"
#include "engine/system/Application.h"
#include "engine/system/AssetBundle.h"
#include "engine/system/Settings.h"
#include "platform/net/NetTestSupport.h"
#include "startup/InitGame/InitGame.h"

namespace {

using namespace std::chrono_literals;
using game::InitGame;

constexpr const char* kAppVersion = "1.0.7";
constexpr const char* kPrefix = "/update/1.0.7/Android/AB/";

// How the service answers for one file: complete, with status 500, with fewer bytes than
// announced, or held back until the test releases it.
enum class Serve { Whole, ServerError, Truncated, Held };

struct Served {
  std::string body;
  Serve how = Serve::Whole;
};

std::string Read(const std::filesystem::path& path) {
  // A missing file reads as an empty string, so tests compare with non-empty content or ask for
  // existence separately.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string VersionBundle(const std::string& version) {
  engine::AssetBundle bundle;
  bundle.AddText("version", version);
  return bundle.Serialize();
}

// Builds a bundle that carries just a manifest. The same helper makes the service's list and the
// local copy on disk, so equal input gives lists the chain sees as identical.
std::string ListBundle(const std::vector<std::pair<std::string, std::string>>& namesAndHashes) {
  engine::AssetBundleManifest manifest;
  for (const auto& [name, hash] : namesAndHashes) manifest.Add(name, hash);
  engine::AssetBundle bundle;
  bundle.SetManifest(manifest);
  return bundle.Serialize();
}

// The fixture serves files from a map and records the requests in order, so a test can prove both
// what the chain fetched and what it left alone. A typical test offers an update, boots with the
// gate open, starts the chain and steps frames until a flag or counter changes.
class HotFixDownloadTest : public testing_support::BootSceneFixture {
 protected:
  HotFixDownloadTest() {
    engine::Application::SetVersion(kAppVersion);
    // The version is written out in this pattern, so a change to kAppVersion has to be made here
    // too. The group takes everything after AB/, slashes included, which gives names such as
    // "lua/lua.ab".
    server.Routes().Get(R"(/update/1\.0\.7/Android/AB/(.+))", [this](const httplib::Request& request,
                                                                      httplib::Response& response) {
      const std::string name = request.matches[1];
      Served served;
      {
        // The handler runs on the server's threads while the test calls Offer and Requested, so
        // the map and the list are shared under this lock. It is released before the switch; a
        // held answer would otherwise block Requested for as long as it waits.
        std::lock_guard lock(mutex);
        // Recorded before the lookup, so a request for a file that isn't offered shows up in the
        // list as well.
        requested.push_back(name);
        const auto it = files.find(name);
        if (it == files.end()) {
          response.status = 404;
          return;
        }
        served = it->second;
      }
      switch (served.how) {
        case Serve::Whole:
          response.set_content(served.body, "application/octet-stream");
          break;
        case Serve::ServerError:
          response.status = 500;
          response.set_content("broken", "text/plain");
          break;
        case Serve::Truncated:
          // Announces 100 bytes more than the body has. The first call sends the body at offset 0,
          // and the next one, at a later offset, returns false and breaks the transfer off, so the
          // client gets a short file under a success status.
          response.set_content_provider(served.body.size() + 100, "application/octet-stream",
                                        [body = served.body](size_t offset, size_t, httplib::DataSink& sink) {
                                          if (offset == 0) sink.write(body.data(), body.size());
                                          return offset == 0;
                                        });
          break;
        case Serve::Held:
          server.HoldUntilReleased();
          response.set_content(served.body, "application/octet-stream");
          break;
      }
    });
    server.Start();
    engine::Settings::SetFlag(std::string(InitGame::kUpdateServiceSetting), server.Url(""));
  }
  ~HotFixDownloadTest() override {
    // Stopping comes first because the handler uses the mutex, the map and the list, which are
    // destroyed before the server member.
    server.Stop();
    engine::Settings::Reset();
  }

  void Offer(const std::string& name, std::string body, Serve how = Serve::Whole) {
    std::lock_guard lock(mutex);
    // A later offer for the same name replaces the earlier one. Tests rely on this to call
    // OfferUpdate first and then swap single files for real bundles or failing answers.
    files[name] = Served{std::move(body), how};
  }
  std::vector<std::string> Requested() {
    std::lock_guard lock(mutex);
    return requested;
  }
  static std::filesystem::path Data() { return engine::Application::persistentDataPath(); }
  static std::filesystem::path AB() { return InitGame::BundleFolder(); }

  // Boots to the start menu with the gate open, as after an answered version check.
  void BootWithGateOpen() {
    Boot();
    ASSERT_TRUE(StepUntilMenu());
    // Set after the boot, since a boot by itself leaves the gate closed, as the gate test asserts.
    boot().CanContinue = true;
  }
  void StartChain() { boot().StartCoroutine(boot().HotFixLoad()); }
  // Frames with a little real time between them for the network.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 20000) {
    return StepUntil([&] {
      // The frames would otherwise run through faster than the loopback server can answer. With a
      // millisecond each, the default limit allows at least 20 seconds.
      std::this_thread::sleep_for(1ms);
      return done();
    }, maxFrames);
  }
  void RunFrames(int frames) {
    // Used after a condition is met to show that nothing further happens, such as a late restart
    // or an extra request.
    for (int i = 0; i < frames; ++i) {
      std::this_thread::sleep_for(1ms);
      Step();
    }
  }

  // A service offering a newer version with these bundles (each with its manifest) and lists.
  void OfferUpdate(const std::vector<std::pair<std::string, std::string>>& bundles) {
    // 1.0.8 differs from the application's 1.0.7, which is what takes the chain past the version
    // check.
    Offer("version.ab", VersionBundle("1.0.8"));
    Offer("AssetBundles", ListBundle(bundles));
    Offer("AssetBundles.manifest", "list manifest");
    for (const auto& [name, hash] : bundles) {
      // The body repeats name and hash, so a file on disk tells which edition arrived. The leading
      // "bundle " is also the mark the unsafe-name test searches for in the data folder.
      Offer(name, "bundle " + name + " " + hash);
      Offer(InitGame::ManifestName(name), "manifest " + name);
    }
  }

  nettest::LoopbackServer server;
  std::mutex mutex;
  std::map<std::string, Served> files;
  std::vector<std::string> requested;
};

// The counters keep their starting values over 120 frames, and neither the loading steps nor the
// bar's text key moves, because no chain was started.
TEST_F(HotFixDownloadTest, WithNoDownloadTheFrameHooksChangeNothing) {
  Boot();
  ASSERT_TRUE(StepUntilMenu());
  const int steps = boot()._resCount;
  const std::string key = boot().slideText->KeyString;
  Step(120);
  EXPECT_FALSE(boot().isStartLoad);
  EXPECT_EQ(boot().hotFixResCount, 0);
  EXPECT_EQ(boot().hotFixResTotal, 7);
  EXPECT_EQ(boot()._resCount, steps);
  EXPECT_EQ(boot().slideText->KeyString, key);
  EXPECT_TRUE(Requested().empty());
}

TEST_F(HotFixDownloadTest, TheSameVersionEndsTheChainAndRestartsTheLoading) {
  Offer("version.ab", VersionBundle(kAppVersion));
  BootWithGateOpen();
  // _resCount grows when the loading runs again, so the value taken before the chain starts is the
  // baseline by which this and later tests detect a restart.
  const int steps = boot()._resCount;
  StartChain();
  ASSERT_TRUE(RunUntil([&] { return boot()._resCount > steps; }));
  EXPECT_TRUE(boot().isHotFixConnected);
  EXPECT_EQ(Requested(), std::vector<std::string>{"version.ab"});
  // Both folders exist even though nothing was unpacked, so the chain makes them before the
  // version decides whether it goes on.
  EXPECT_TRUE(std::filesystem::is_directory(Data() / "Lua"));
  EXPECT_TRUE(std::filesystem::is_directory(Data() / "Level"));
}

TEST_F(HotFixDownloadTest, AnUnreachableServiceIsLoggedAndRestartsNothing) {
  BootWithGateOpen();
  const int steps = boot()._resCount;
  // Stopped after the boot, so that the chain is what meets the dead service and not the start-up.
  server.Stop();
  StartChain();
  ASSERT_TRUE(RunUntil([&] { return log.Contains("    HotFixGetData|    "); }));
  RunFrames(30);
  EXPECT_FALSE(boot().isHotFixConnected);
  EXPECT_EQ(boot()._resCount, steps);
}

TEST_F(HotFixDownloadTest, TheChainWaitsAtTheGateUntilStartLoadData) {
  OfferUpdate({{"one.ab", "h1"}});
  Boot();
  ASSERT_TRUE(StepUntilMenu());
  ASSERT_FALSE(boot().CanContinue);
  StartChain();
  ASSERT_TRUE(RunUntil([&] { return boot().isHotFixConnected; }));
  RunFrames(30);
  // The version is fetched before the gate and the bundle list after it. The extra frames would
  // have let the second request through if the chain had not been waiting.
  EXPECT_EQ(Requested(), std::vector<std::string>{"version.ab"});
  EXPECT_FALSE(boot().isHotFix);
  game::MessageDispatcher::Instance().SendMessage(game::MessageDispatcherType::StartLoadData);
  ASSERT_TRUE(RunUntil([&] { return boot().isStartLoad; }));
  // One bundle and its manifest make two, and the list and its manifest two more.
  EXPECT_EQ(boot().hotFixResCount, 4);
}

TEST_F(HotFixDownloadTest, ThreeBundlesCountEightAndTheLoadingRestartsAfterTheLastManifest) {
  engine::AssetBundle lua;
  lua.AddText("level.lua", "-- level");
  lua.AddText("levelDispose.lua", "-- dispose");
  lua.AddText("util.lua", "-- util");
  engine::AssetBundle levels;
  levels.AddText("Assets/levelinfo/level_7.txt", "{\"move\": 7}");
  OfferUpdate({{"lua/lua.ab", "h1"}, {"levelinfo/levelinfo.ab", "h2"}, {"extra.ab", "h3"}});
  // The two unpacked bundles need real content, because the plain text from OfferUpdate can't be
  // read as a bundle.
  Offer("lua/lua.ab", lua.Serialize());
  Offer("levelinfo/levelinfo.ab", levels.Serialize());
  // Holding the last file freezes the chain at 7 of 8, which makes it possible to check that the
  // loading doesn't restart one file early.
  Offer("AssetBundles.manifest", "list manifest", Serve::Held);
  BootWithGateOpen();
  const int steps = boot()._resCount;
  StartChain();

  // Three bundles with a manifest each give 6, and the list file makes 7; its manifest, still
  // held, is the eighth.
  ASSERT_TRUE(RunUntil([&] { return boot().hotFixResCount == 7; }));
  EXPECT_EQ(boot().hotFixResTotal, 8);
  RunFrames(30);
  EXPECT_FALSE(boot().isStartLoad);
  EXPECT_EQ(boot()._resCount, steps);
  EXPECT_TRUE(boot().slideText->KeyString.empty());  // the bar shows the download progress

  server.ReleaseWaiters();
  ASSERT_TRUE(RunUntil([&] { return boot().isStartLoad; }));
  EXPECT_EQ(boot().hotFixResCount, 8);
  RunFrames(10);
  EXPECT_GT(boot()._resCount, steps);
  // AssetBundles is requested twice: first to learn what to fetch, then, after the bundles, to be
  // stored. The local list thus changes only once the files it names are in place.
  EXPECT_EQ(Requested(), (std::vector<std::string>{"version.ab", "AssetBundles", "lua/lua.ab", "lua/lua.ab.manifest",
                                                   "levelinfo/levelinfo.ab", "levelinfo/levelinfo.ab.manifest",
                                                   "extra.ab", "extra.ab.manifest", "AssetBundles",
                                                   "AssetBundles.manifest"}));
  EXPECT_EQ(Read(AB() / "extra.ab"), "bundle extra.ab h3");
  EXPECT_EQ(Read(AB() / "AssetBundles.manifest"), "list manifest");
  // A script entry gains the ending .txt on disk, so "util.lua" becomes util.lua.txt, the form the
  // script loader looks for. A level entry loses its folders and keeps "level_7.txt".
  EXPECT_EQ(Read(Data() / "Lua/util.lua.txt"), "-- util");
  EXPECT_EQ(Read(Data() / "Level/level_7.txt"), "{\"move\": 7}");
  const game::UserData& record = game::UserDataManager::Instance().userData();
  EXPECT_TRUE(record.isDownloadAB);
  EXPECT_TRUE(record.isUnloadAB);
}

struct UnsafeName {
  const char* name;
};

// GoogleTest finds this overload through the argument's namespace and prints the file name in its
// output instead of the raw bytes of the struct.
void PrintTo(const UnsafeName& c, std::ostream* os) { *os << '"' << c.name << '"'; }

// Covers the two failing modes used as parameters; another value would be printed as "truncated".
void PrintTo(Serve how, std::ostream* os) { *os << (how == Serve::ServerError ? "server error" : "truncated"); }

class HotFixUnsafeNameTest : public HotFixDownloadTest, public testing::WithParamInterface<UnsafeName> {};

TEST_P(HotFixUnsafeNameTest, AListNamingAnUnsafeFileIsRefusedAndNothingIsWritten) {
  const std::string bad = GetParam().name;
  // The acceptable bundle stands first in the list. Since it isn't requested either, the names
  // have to be checked as a whole before the first download, not one at a time on the way.
  OfferUpdate({{"good.ab", "h1"}, {bad, "h2"}});
  BootWithGateOpen();
  const int steps = boot()._resCount;
  StartChain();
  // A refused list still lets the loading restart, so the player isn't left waiting at the bar.
  ASSERT_TRUE(RunUntil([&] { return boot()._resCount > steps; }));
  EXPECT_TRUE(log.Contains("Hot-fix bundle list refused"));
  EXPECT_EQ(Requested(), (std::vector<std::string>{"version.ab", "AssetBundles"}));
  EXPECT_EQ(boot().hotFixResCount, 0);
  // The walk covers the entire data folder, so a file that climbed out of the bundle folder but
  // stayed inside the data folder is found too. The two checks below look at places beyond it.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Data())) {
    if (!entry.is_regular_file()) continue;
    EXPECT_EQ(Read(entry.path()).find("bundle "), std::string::npos) << entry.path();
  }
  EXPECT_FALSE(std::filesystem::exists(Data().parent_path() / "evil.ab"));
  EXPECT_FALSE(std::filesystem::exists("/tmp/evil.ab"));
  EXPECT_FALSE(game::UserDataManager::Instance().userData().isDownloadAB);
}

// Besides climbing and absolute paths, the cases fix the permitted form: one folder level is
// accepted, as in "lua/lua.ab", while "a/b/evil.ab", a trailing slash, a backslash and a space are
// refused.
INSTANTIATE_TEST_SUITE_P(Names, HotFixUnsafeNameTest,
                         testing::Values(UnsafeName{"../evil.ab"}, UnsafeName{"a/../../evil.ab"},
                                         UnsafeName{"a/b/evil.ab"}, UnsafeName{"/tmp/evil.ab"},
                                         UnsafeName{"a\\..\\evil.ab"}, UnsafeName{".."}, UnsafeName{"sub/"},
                                         UnsafeName{"evil ab"}));

TEST_F(HotFixDownloadTest, ARefusedNameIsNeitherFetchedNorCounted) {
  BootWithGateOpen();
  for (const char* name : {"../outside.ab", "/outside.ab", "a/b/c.ab"}) {
    boot().finishDownload = false;
    // Calls the download directly, past the list check, to show that it tests the name on its own
    // as well.
    boot().StartCoroutine(boot().DownloadResourceCortine(server.Url("/update/1.0.7/Android"), name, AB().string()));
    // No frame has run since the coroutine started, so the refusal must set the flag before the
    // first wait. A caller that waits for finishDownload would hang if a refusal left it false.
    EXPECT_TRUE(boot().finishDownload) << name;
  }
  EXPECT_EQ(boot().hotFixResCount, 0);
  EXPECT_TRUE(Requested().empty());
  EXPECT_FALSE(std::filesystem::exists(Data() / "outside.ab"));
  EXPECT_FALSE(std::filesystem::exists("/outside.ab"));
}

class HotFixFailedDownloadTest : public HotFixDownloadTest, public testing::WithParamInterface<Serve> {};

TEST_P(HotFixFailedDownloadTest, KeepsTheOldFileCountsNothingAndLetsTheLoadingGoOn) {
  // Gives the failed download something to damage: the old content must survive both an error
  // status and a body that breaks off.
  Write(AB() / "first.ab", "old first");
  OfferUpdate({{"first.ab", "h1"}, {"second.ab", "h2"}});
  Offer("first.ab", "new first, cut short", GetParam());
  BootWithGateOpen();
  // Bundles were fetched before, but the list never arrived: a full download.
  game::UserDataManager::Instance().userData().isDownloadAB = true;
  const int steps = boot()._resCount;
  StartChain();
  // isStartLoad turns true after a failure too. The count of 0 below is what tells this end from a
  // completed download.
  ASSERT_TRUE(RunUntil([&] { return boot().isStartLoad; }));
  RunFrames(10);
  EXPECT_GT(boot()._resCount, steps);
  EXPECT_EQ(boot().hotFixResCount, 0);
  EXPECT_EQ(Read(AB() / "first.ab"), "old first");
  EXPECT_TRUE(log.Contains("Hot-fix download stopped: first.ab"));
  // The chain stopped: no later bundle, and the local list still names what is really there.
  EXPECT_EQ(Requested(), (std::vector<std::string>{"version.ab", "AssetBundles", "first.ab"}));
  EXPECT_FALSE(std::filesystem::exists(AB() / "AssetBundles"));
  for (const auto& entry : std::filesystem::directory_iterator(AB())) {
    // A leftover .part file would mean that an unfinished download was not cleared away.
    EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(Failures, HotFixFailedDownloadTest, testing::Values(Serve::ServerError, Serve::Truncated));

TEST_F(HotFixDownloadTest, IdenticalListsFetchOnlyTheMissingBundles) {
  const std::vector<std::pair<std::string, std::string>> bundles = {{"here.ab", "h1"}, {"gone.ab", "h2"}};
  OfferUpdate(bundles);
  // The local list equals the offered one, so the hashes call for nothing and the files on disk
  // decide. here.ab exists and stays; gone.ab is missing and is fetched.
  Write(AB() / "AssetBundles", ListBundle(bundles));
  Write(AB() / "here.ab", "kept");
  BootWithGateOpen();
  game::UserDataManager::Instance().userData().isDownloadAB = true;
  game::UserDataManager::Instance().userData().isUnloadAB = true;
  StartChain();
  ASSERT_TRUE(RunUntil([&] { return boot().isStartLoad; }));
  // The missing bundle and its manifest are the two units. The list files aren't counted, as the
  // local list is already current, and so AssetBundles is requested just once.
  EXPECT_EQ(boot().hotFixResTotal, 2);
  EXPECT_EQ(boot().hotFixResCount, 2);
  EXPECT_EQ(Requested(), (std::vector<std::string>{"version.ab", "AssetBundles", "gone.ab", "gone.ab.manifest"}));
  EXPECT_EQ(Read(AB() / "here.ab"), "kept");
  EXPECT_EQ(Read(AB() / "gone.ab"), "bundle gone.ab h2");
}

TEST_F(HotFixDownloadTest, AChangedListDeletesStaleBundlesAndFetchesNewOnes) {
  // The three entries cover the outcomes: same.ab has hash h0 in both lists and stays, changed.ab
  // goes from "old" to "new" and is deleted and fetched again, and dropped.ab is absent from the
  // new list and is deleted with its manifest.
  Write(AB() / "AssetBundles", ListBundle({{"same.ab", "h0"}, {"changed.ab", "old"}, {"dropped.ab", "h9"}}));
  Write(AB() / "changed.ab", "old changed");
  Write(AB() / "dropped.ab", "old dropped");
  Write(AB() / "dropped.ab.manifest", "old dropped manifest");
  Write(AB() / "same.ab", "same");
  OfferUpdate({{"same.ab", "h0"}, {"changed.ab", "new"}});
  BootWithGateOpen();
  game::UserDataManager::Instance().userData().isDownloadAB = true;
  StartChain();
  ASSERT_TRUE(RunUntil([&] { return boot().isStartLoad; }));
  // Two deletions and one download, each two units, and the two list files.
  EXPECT_EQ(boot().hotFixResTotal, 8);
  EXPECT_EQ(boot().hotFixResCount, 8);
  // The dropped bundle comes before the changed one, and the changed one is in both lists because
  // its old file goes before the new one is fetched.
  EXPECT_EQ(boot().deleteABName, (std::vector<std::string>{"dropped.ab", "changed.ab"}));
  EXPECT_EQ(boot().downloadABName, std::vector<std::string>{"changed.ab"});
  EXPECT_FALSE(std::filesystem::exists(AB() / "dropped.ab"));
  EXPECT_FALSE(std::filesystem::exists(AB() / "dropped.ab.manifest"));
  EXPECT_EQ(Read(AB() / "changed.ab"), "bundle changed.ab new");
  EXPECT_EQ(Read(AB() / "same.ab"), "same");
  EXPECT_EQ(Read(AB() / "AssetBundles"), ListBundle({{"same.ab", "h0"}, {"changed.ab", "new"}}));
}

TEST_F(HotFixDownloadTest, UnpackingLevelsClearsTheFolderButMetaFiles) {
  engine::AssetBundle levels;
  levels.AddText("levelinfo/level_1.txt", "one");
  // Entry names are cut down to their last path part, so this one lands in the Level folder as
  // level_2.txt. For ".." that leaves no usable file name, and the entry is skipped while the
  // others are still written.
  levels.AddText("../../level_2.txt", "two");
  levels.AddText("..", "refused");
  Write(AB() / "levelinfo/levelinfo.ab", levels.Serialize());
  Write(Data() / "Level/level_9.txt", "stale");
  // Clearing the folder removes level_9.txt, which the bundle doesn't hold, but spares files
  // ending in .meta.
  Write(Data() / "Level/level_9.txt.meta", "kept");
  BootWithGateOpen();
  boot().StartCoroutine(boot().UnloadLevelInfo());
  Step(2);
  EXPECT_FALSE(std::filesystem::exists(Data() / "Level/level_9.txt"));
  EXPECT_EQ(Read(Data() / "Level/level_9.txt.meta"), "kept");
  EXPECT_EQ(Read(Data() / "Level/level_1.txt"), "one");
  EXPECT_EQ(Read(Data() / "Level/level_2.txt"), "two");
  EXPECT_FALSE(std::filesystem::exists(Data() / "level_2.txt"));
  EXPECT_TRUE(log.Contains("entry \"..\" skipped"));
  EXPECT_TRUE(game::UserDataManager::Instance().userData().isUnloadAB);
}

TEST_F(HotFixDownloadTest, ABrokenLevelBundleLeavesTheLevelFilesAlone) {
  // The bundle has to be read successfully before the folder is cleared; in the other order this
  // text would cost the player the existing level files. isUnloadAB stays false, so the record
  // doesn't claim an unpacking that failed.
  Write(AB() / "levelinfo/levelinfo.ab", "{not a bundle");
  Write(Data() / "Level/level_9.txt", "kept");
  BootWithGateOpen();
  boot().StartCoroutine(boot().UnloadLevelInfo());
  Step(2);
  EXPECT_EQ(Read(Data() / "Level/level_9.txt"), "kept");
  EXPECT_TRUE(log.Contains("Level bundle not unpacked"));
  EXPECT_FALSE(game::UserDataManager::Instance().userData().isUnloadAB);
}

// The name is cut at its first dot and ".ab.manifest" is added. "a.b.ab" therefore gives
// "a.ab.manifest", not "a.b.ab.manifest", and a name without a dot, such as "luainfo", is kept
// whole before the ending.
TEST(HotFixManifestName, IsTheNameUpToItsFirstDotWithTheManifestEnding) {
  EXPECT_EQ(InitGame::ManifestName("lua/lua.ab"), "lua/lua.ab.manifest");
  EXPECT_EQ(InitGame::ManifestName("luainfo"), "luainfo.ab.manifest");
  EXPECT_EQ(InitGame::ManifestName("a.b.ab"), "a.ab.manifest");
}

}  // namespace
