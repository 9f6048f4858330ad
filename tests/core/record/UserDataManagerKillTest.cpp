// Saves survive a kill at any moment: a child process saves in a loop and is killed with
// SIGKILL at seeded points of its progress, many times over; the file must always read back as
// one whole save, never older than the last one read, and no temp files pile up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <string>

#include "core/record/FileIOHelper.h"
#include "core/record/UserDataManager.h"
#include "core/record/UserDataManagerFixture.h"
#include "engine/system/Application.h"

namespace {

using core_test::kPassword;
using core_test::MovedAside;
using core_test::ReadSave;
using core_test::UserDataManagerTest;
using game::UserDataManager;

constexpr int kKills = 200;
constexpr int kMostSavesBeforeAKill = 24;

// In the child: load what is there, then save ever higher coin counts, one byte to the pipe
// after each save, until killed.
[[noreturn]] void SaveUntilKilled(int progressFd) {
  UserDataManager::Reset();
  UserDataManager& manager = UserDataManager::Instance();
  manager.Load();
  for (int n = 0;; ++n) {
    manager.SetCoin(manager.GetCoin() + 1);
    manager.Save(false);
    if (n % 7 == 6) manager.WaitForSaves();
    const char tick = 's';
    if (::write(progressFd, &tick, 1) != 1) ::_exit(3);
  }
}

int TempFilesIn(const std::filesystem::path& folder) {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().find(".tmp-") != std::string::npos) ++n;
  return n;
}

// A kill is not a power cut: what matters is the rename, not the flush to the disk, so the
// folder is in memory (/dev/shm) where there is one, to keep 200 kills quick.
class UserDataManagerKill : public UserDataManagerTest {
 protected:
  UserDataManagerKill() {
    std::string pattern = "/dev/shm/gildmere-kill-XXXXXX";
    if (std::filesystem::is_directory("/dev/shm") && ::mkdtemp(pattern.data()) != nullptr) {
      memoryFolder = pattern;
      engine::Application::SetPersistentDataPath(memoryFolder);
    }
    UserDataManager::Reset();
    folder = engine::Application::persistentDataPath();
  }
  ~UserDataManagerKill() override {
    UserDataManager::Reset();
    engine::Application::SetPersistentDataPath(dataDir.path());
    std::error_code ec;
    if (!memoryFolder.empty()) std::filesystem::remove_all(memoryFolder, ec);
  }

  std::filesystem::path memoryFolder;
  std::filesystem::path folder;
};

TEST_F(UserDataManagerKill, EveryKillLeavesOneWholeSaveAndNothingIsLost) {
  const std::filesystem::path save = folder / "GameData.dat";
  game::FileIOHelper::Instance().InitDesEnc(kPassword);
  game::FileIOHelper::Instance().SaveFile(save.string(), SavedToday());
  int lastCoin = ReadSave(save, kPassword).coin;
  std::mt19937 seeded(31);
  std::uniform_int_distribution<int> savesBeforeKill(0, kMostSavesBeforeAKill);
  game::FileIOHelper::Instance().Flush();  // no writer thread crosses the fork

  for (int kill = 0; kill < kKills; ++kill) {
    int progress[2];
    ASSERT_EQ(::pipe(progress), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(progress[0]);
      SaveUntilKilled(progress[1]);
    }
    ::close(progress[1]);
    // Kill after a seeded number of saves; 0 kills it during its load and first save.
    const int wanted = savesBeforeKill(seeded);
    char ticks[kMostSavesBeforeAKill];
    int seen = 0;
    while (seen < wanted) {
      const ssize_t n = ::read(progress[0], ticks, static_cast<std::size_t>(wanted - seen));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // the child ended by itself: the status below says why
      seen += static_cast<int>(n);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(progress[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << kill << ": the child ended by itself";

    game::UserData onDisk;
    ASSERT_NO_THROW(onDisk = ReadSave(save, kPassword)) << "kill " << kill << " left a damaged save";
    ASSERT_GE(onDisk.coin, lastCoin) << "kill " << kill << " lost a save that was on disk";
    lastCoin = onDisk.coin;
    ASSERT_TRUE(MovedAside(save).empty()) << "kill " << kill << ": a load took the save for damaged";
    // The next load removes what this kill left: never more than the one write under way.
    ASSERT_LE(TempFilesIn(folder), 2) << "kill " << kill;
  }
  EXPECT_GT(lastCoin, SavedToday().coin) << "the children saved nothing";
}

}  // namespace
