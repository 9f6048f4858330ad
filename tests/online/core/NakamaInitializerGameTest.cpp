// The game itself (headless, fresh data folder) against gildmere-server: its start-up signs in
// and the server then holds the player's record; started while the server is down it plays
// offline and syncs once the server is up.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/ServerProcess.h"

namespace {

namespace fs = std::filesystem;

// Starts the real game program as a child process, with a scripted input and its error output sent
// to a file, and a real server beside it. The tests follow the game through that file, then ask
// the server for the player's record under the device id the game has stored. One test has the
// server up first; the other brings it up only after the game has reached its start menu offline.
// This helper reads a whole file and gives an empty string when it cannot be opened, which lets a
// test poll a log that does not exist yet.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A loopback port nobody listens on at this moment.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the system to choose a free port; getsockname then tells which one it was. The
  // socket is closed without ever listening, so the number can be given to the server later.
  address.sin_port = 0;
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

class OnlineGame : public ::testing::Test {
 protected:
  // The server gets its own copies of the data files through --files-root, so it does not run on
  // the source tree's folder.
  OnlineGame() {
    fs::create_directories(files.path() / "data");
    for (const char* name : {"game_data.json", "product_inventory.json", "app_versions.json"}) {
      fs::copy_file(servertest::SourceDir() / "server/data" / name, files.path() / "data" / name);
    }
    fs::create_directories(gameData());
  }
  // The game's data folder, also where ServerCopy finds the device id afterwards.
  fs::path gameData() const { return dir.path() / "game"; }
  fs::path errFile() const { return dir.path() / "err.txt"; }

  std::unique_ptr<servertest::ServerProcess> StartServer(int port) const {
    // Port 0 leaves the choice to the server, which then reports it through port(); a fixed number
    // is passed when the game must know the address beforehand.
    return std::make_unique<servertest::ServerProcess>(
        servertest::ServerOptions{false, false, {"--files-root", files.path().string(), "--port", std::to_string(port)}},
        dir.path() / "server");
  }
  // Runs the game to the end of its script; its exit status.
  int RunGame(int port, const std::string& script, int frames) const {
    const fs::path input = dir.path() / "input.txt";
    // The temporary stream closes here, so the script is complete before the game starts.
    std::ofstream(input) << script;
    // A frame is 1/64 s of game time, so 1800 frames come to 28.125 s and 12000 to 187.5 s. Paths
    // are in single quotes to survive spaces. Standard error goes to errFile, and debug logging is
    // on because the tests look for its messages.
    const std::string command = "'" + std::string(GM_BINARY_DIR) + "/bin/gildmere' --headless --dt 0.015625 --frames " + std::to_string(frames) +
                                " --data-dir '" + gameData().string() + "' --resources '" + GM_SOURCE_DIR +
                                "/resources' --input '" + input.string() + "' --set nakama.host=127.0.0.1 --set nakama.port=" +
                                std::to_string(port) + " --set nakama.serverKey=" + servertest::ServerProcess::kServerKey +
                                " --set nakama.debugLogging=true >/dev/null 2>'" + errFile().string() + "'";
    const int raw = std::system(command.c_str());
    // A game that did not exit normally, for instance one ended by a signal, gives -1 and so fails
    // the tests' check for 0.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  // The player's copy on the server, read as the game's device signs in.
  nlohmann::json ServerCopy(const servertest::ServerProcess& server) const {
    std::string device = ReadText(gameData() / "deviceid");
    // Cuts trailing blanks and line ends from the id. For "abc" plus a newline the last kept index
    // is 2, so erasing starts at 3. If nothing but blanks is found, npos + 1 wraps to 0 and the
    // text becomes empty.
    device.erase(device.find_last_not_of(" \r\n") + 1);
    const servertest::ServerProcess::SignedIn player = server.SignIn(device);
    return server.Rpc(player.token, "fetch_user_data_rpc");
  }

  // Holds the game's folder, its script, its error output and the server's working folder; the
  // copied data files live in the second one.
  servertest::TempDir dir;
  servertest::TempDir files;
};

TEST_F(OnlineGame, AFreshGameSignsInAfterItsFirstFramesAndTheServerHoldsItsRecord) {
  const std::unique_ptr<servertest::ServerProcess> server = StartServer(0);
  ASSERT_TRUE(server->running()) << server->output();
  // Returns only when the game has ended, so the log read below is complete. The last script line
  // waits for the first push of the record, without which the server would have nothing to show.
  const int status = RunGame(server->port(),
                             "until Starting Nakama initialization 1\n"
                             "until Step 1: Initializing ConnectionStateHandler 2.2\n"
                             "until Reason: Initial data push for new user 20\n",
                             1800);
  const std::string err = ReadText(errFile());
  ASSERT_EQ(status, 0) << err;
  // Each search starts where the previous step was found, so the steps must appear in this order
  // and not merely somewhere in the log.
  std::size_t at = 0;
  for (const char* step : {"========== Starting Nakama initialization", "Step 1: Initializing ConnectionStateHandler",
                           "Step 2: Initializing MainThreadDispatcher", "Step 3: Loading NakamaConfig",
                           "Step 4: Initializing NakamaManager", "NakamaManager initialized - :  Online: True",
                           "Step 5: Initializing StorageSyncManager", "Step 6: Initializing NakamaNotificationManager",
                           "========== Nakama initialization complete"}) {
    const std::size_t found = err.find(std::string("[NakamaInitializer] ") + step, at);
    ASSERT_NE(found, std::string::npos) << step << "\n" << err;
    at = found;
  }
  // The game is no longer running, so this is what the server itself has kept.
  const nlohmann::json copy = ServerCopy(*server);
  ASSERT_TRUE(copy.contains("data")) << copy.dump();
  EXPECT_EQ(copy["data"]["level"], 1);
  EXPECT_TRUE(copy["data"].contains("tutorialProgress"));
}

TEST_F(OnlineGame, WithTheServerDownTheGamePlaysOfflineAndSyncsWhenItComesBack) {
  // Chosen before anything starts, because the game needs its server address while no server
  // exists yet.
  const int port = FreePort();
  // The game runs on another thread, since RunGame blocks and this thread has to start the server
  // meanwhile. The captured port outlives the task, as the future's destructor waits for it to
  // finish.
  std::future<int> game = std::async(std::launch::async, [&] {
    return RunGame(port,
                   "until NakamaManager initialization failed 30\n"
                   "until InitGame: start menu shown 60\n"
                   "until Reason: Initial data push for new user 150\n",
                   12000);
  });
  // Once the game has found no server, the server starts on the port the game uses.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  // Polls the file the game is still writing. After the 120 s limit the loop just ends, and the
  // checks below decide the outcome.
  while (ReadText(errFile()).find("InitGame: start menu shown") == std::string::npos &&
         std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const std::unique_ptr<servertest::ServerProcess> server = StartServer(port);
  ASSERT_TRUE(server->running()) << server->output();
  // Waits for the game's end before the log is read again, so it includes everything after the
  // server came up.
  const int status = game.get();
  const std::string err = ReadText(errFile());
  ASSERT_EQ(status, 0) << err;
  EXPECT_LT(err.find("NakamaManager initialization failed"), err.find("Retrying sign-in"));
  EXPECT_NE(err.find("[NakamaInitializer] ========== Nakama initialization complete"), std::string::npos);
  const nlohmann::json copy = ServerCopy(*server);
  ASSERT_TRUE(copy.contains("data")) << copy.dump() << "\n" << err;
  EXPECT_EQ(copy["data"]["level"], 1);
}

}  // namespace
