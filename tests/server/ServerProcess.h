// Starts gildmere-server as a child process on a free loopback port for a test, and talks to it.
#pragma once

#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Starts a server program as a child, learns its ports from what it prints, and gives tests small
// HTTP helpers to talk to it. The constructor builds the arguments, Spawn starts the child with
// its output on a pipe and its log in a file, and ReadPorts waits for the port lines. After that a
// test checks running() and then signs in; the token from SignIn goes into Rpc, and its user id
// into ServerRpc requests that concern that player. The destructor ends the child before its
// temporary folder is removed.
extern char** environ;

namespace servertest {

inline std::filesystem::path SourceDir() { return GM_SOURCE_DIR; }
inline std::filesystem::path FixtureModules() { return SourceDir() / "tests/fixtures/server/modules"; }

// A fresh folder under the temp folder, removed when the object goes.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "gmserver-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer; tmpl
    // then holds the real folder name.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code form reports a failed removal in ec instead of throwing, which matters in a
    // destructor.
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Tests fill this by position, as in {false, true, {}}, so the order of the fields is part of its
// use. Fields left out keep their defaults.
struct ServerOptions {
  bool testFaults = true;
  bool fixtureModules = true;
  std::vector<std::string> extraArgs;
  // A program the server is started through (its full path first), e.g. to drop root.
  std::vector<std::string> launcher;
};

class ServerProcess {
 public:
  static constexpr const char* kServerKey = "testkey";
  static constexpr const char* kHttpKey = "testhttpkey";

  // dataDir empty: a folder of the process's own.
  explicit ServerProcess(ServerOptions options = {}, std::filesystem::path dataDir = {})
      : dataDir_(dataDir.empty() ? own_.path() / "data" : dataDir) {
    // Port 0 asks the system for a free port, so several servers can run side by side. The number
    // is known only once the child prints it.
    std::vector<std::string> args = {GM_SERVER_BINARY, "--port", "0", "--data-dir", dataDir_.string(),
                                     "--server-key", kServerKey, "--http-key", kHttpKey,
                                     "--modules", (SourceDir() / "server/modules").string()};
    if (options.fixtureModules) {
      args.push_back("--modules");
      args.push_back(FixtureModules().string());
      args.push_back("--files-root");
      args.push_back((SourceDir() / "server").string());
    }
    if (options.testFaults) args.push_back("--test-faults");
    args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
    // Goes in front last, so the launcher becomes the program that is started and the server's
    // path and flags become its arguments.
    args.insert(args.begin(), options.launcher.begin(), options.launcher.end());
    Spawn(args);
    ReadPorts(options.testFaults);
  }

  // Another program that prints "listening port N" (gildmere-store), with its arguments.
  ServerProcess(const std::string& program, const std::vector<std::string>& args) : dataDir_(own_.path() / "data") {
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    Spawn(all);
    ReadPorts(false);
  }

  // The body runs before the members are destroyed, so the child has ended by the time own_
  // deletes the folder it writes to. A pid of -1 means there is nothing left to stop.
  ~ServerProcess() {
    if (pid_ > 0) Stop(SIGTERM);
    if (out_ >= 0) close(out_);
  }

  // Sends the signal and waits for the process to end; returns its wait status.
  int Stop(int sig) {
    ::kill(pid_, sig);
    int status = 0;
    waitpid(pid_, &status, 0);
    // Marks the child as collected: running() turns false and the destructor does not signal that
    // pid again.
    pid_ = -1;
    return status;
  }

  int port() const { return port_; }
  int adminPort() const { return adminPort_; }
  // What the server printed: its start-up lines and its log.
  std::string output() const {
    // The log is read afresh on each call, so the result grows while the server runs. The part
    // from the pipe stays as it was when ReadPorts returned.
    std::ifstream err(errFile_);
    std::stringstream all;
    all << output_ << err.rdbuf();
    return all.str();
  }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  httplib::Client Client(std::chrono::milliseconds readTimeout = std::chrono::seconds(10)) const {
    httplib::Client c("127.0.0.1", port_);
    // The timeout is split into whole seconds and the remaining microseconds: 2500 ms gives 2 and
    // 500000.
    c.set_read_timeout(std::chrono::duration_cast<std::chrono::seconds>(readTimeout).count(),
                       std::chrono::duration_cast<std::chrono::microseconds>(readTimeout).count() % 1000000);
    c.set_connection_timeout(5, 0);
    // Without it each request with a body waits out the server's delayed ack (~40 ms).
    c.set_tcp_nodelay(true);
    return c;
  }

  // Needs a server started with testFaults, since otherwise ReadPorts does not wait for the admin
  // port.
  void SetFaults(const nlohmann::json& faults) const {
    httplib::Client admin("127.0.0.1", adminPort_);
    const auto res = admin.Post("/faults", faults.dump(), "application/json");
    if (!res || res->status != 200) throw std::runtime_error("fault switch refused: " + (res ? res->body : "no answer"));
  }
  void CloseSockets() const {
    httplib::Client admin("127.0.0.1", adminPort_);
    const auto res = admin.Post("/faults/close-sockets", "", "application/json");
    if (!res || res->status != 200) throw std::runtime_error("close-sockets refused");
  }

  struct SignedIn {
    std::string token;
    std::string refreshToken;
    std::string userId;
  };

  static httplib::Headers ServerKeyAuth() {
    // Basic authentication with the key as user name and an empty password, hence the colon at the
    // end: "testkey:" is what gets encoded.
    return {{"Authorization", "Basic " + Base64(std::string(kServerKey) + ":")}};
  }
  static httplib::Headers Bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

  // Takes two requests: the first creates the account if needed and gives the tokens, the second
  // asks for the account with the new token to learn the user id. The same device id leads to the
  // same account.
  SignedIn SignIn(const std::string& deviceId) const {
    auto c = Client();
    const auto res = c.Post("/v2/account/authenticate/device?create=true", ServerKeyAuth(),
                            nlohmann::json{{"id", deviceId}}.dump(), "application/json");
    if (!res || res->status != 200) throw std::runtime_error("sign-in failed: " + (res ? res->body : "no answer"));
    const auto body = nlohmann::json::parse(res->body);
    SignedIn s{body["token"], body["refresh_token"], {}};
    const auto get = c.Get("/v2/account", Bearer(s.token));
    s.userId = nlohmann::json::parse(get->body)["user"]["id"];
    return s;
  }

  // A server function called as the game calls it; the answer's payload text, or nothing.
  std::optional<std::string> RpcText(const std::string& token, const std::string& id,
                                     const nlohmann::json& request, int* status = nullptr) const {
    auto c = Client();
    // The request is encoded twice, because the body must be a JSON string that holds JSON:
    // {"a":1} is sent as "{\"a\":1}". The answer's payload is text in the same way.
    const auto res = c.Post("/v2/rpc/" + id, Bearer(token), nlohmann::json(request.dump()).dump(), "application/json");
    // A status of -1 tells the caller that no HTTP answer came at all, as opposed to an error
    // status.
    if (status) *status = res ? res->status : -1;
    if (!res || res->status != 200) return std::nullopt;
    return nlohmann::json::parse(res->body)["payload"].get<std::string>();
  }
  nlohmann::json Rpc(const std::string& token, const std::string& id, const nlohmann::json& request = nlohmann::json::object()) const {
    const auto text = RpcText(token, id, request);
    if (!text) throw std::runtime_error(id + " answered an error");
    return nlohmann::json::parse(*text);
  }
  // Authorised by the HTTP key in the query and not by a player's token, so a request about a
  // player has to name the user id itself.
  nlohmann::json ServerRpc(const std::string& id, const nlohmann::json& request) const {
    auto c = Client();
    const auto res = c.Post("/v2/rpc/" + id + "?http_key=" + kHttpKey, nlohmann::json(request.dump()).dump(), "application/json");
    if (!res || res->status != 200) throw std::runtime_error(id + " failed: " + (res ? res->body : "no answer"));
    return nlohmann::json::parse(nlohmann::json::parse(res->body)["payload"].get<std::string>());
  }

  // Collects bits in val and emits a character for each 6. "M" (77) gives 77 >> 2 = 19, 'T'; the 2
  // bits left over are filled with zeros to 16, 'Q'; padding makes it "TQ==".
  static std::string Base64(const std::string& in) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    int val = 0, bits = -6;
    for (unsigned char c : in) {
      val = (val << 8) + c;
      bits += 8;
      while (bits >= 0) {
        out.push_back(t[(val >> bits) & 0x3F]);
        bits -= 6;
      }
    }
    if (bits > -6) out.push_back(t[((val << 8) >> (bits + 8)) & 0x3F]);
    while (out.size() % 4) out.push_back('=');
    return out;
  }

 private:
  void Spawn(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    // The log goes to a file: nobody drains the pipe after start-up.
    errFile_ = (own_.path() / "server.err").string();
    posix_spawn_file_actions_addopen(&actions, 2, errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child has no use for the read end, which belongs to this process.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    // The pointers refer to the strings in args, so args must stay unchanged until posix_spawn
    // returns. The cast is there because the call takes char* and not const char*.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // This form does not search PATH, so argv[0] has to be a path to the program.
    const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // As long as this process held the write end, read would not report the end of the output
    // after the child has gone.
    close(fds[1]);
    out_ = fds[0];
    if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
  }

  // Reads the start-up lines until the ports are known, or the process ends (output kept).
  void ReadPorts(bool wantAdmin) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
      if (port_ > 0 && (!wantAdmin || adminPort_ > 0)) return;
      pollfd p{out_, POLLIN, 0};
      // Waits at most 100 ms at a time, so the 20 second limit is checked even if the child prints
      // nothing.
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[4096];
      const ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0) break;
      output_.append(buf, static_cast<size_t>(n));
      // All output so far is scanned again, so a line that began in an earlier read is seen whole
      // once its rest arrives.
      std::istringstream lines(output_);
      std::string line;
      while (std::getline(lines, line)) {
        // 15 is the length of "listening port ", so the number starts right there; for "admin port
        // " it is 11.
        if (line.rfind("listening port ", 0) == 0) port_ = std::stoi(line.substr(15));
        if (line.rfind("admin port ", 0) == 0) adminPort_ = std::stoi(line.substr(11));
      }
    }
    // Without a port the start has failed: the child is waited for and its status kept for
    // exitStatus(). Clearing pid_ makes running() false and keeps the destructor from waiting
    // again.
    if (port_ <= 0) {
      int status = 0;
      waitpid(pid_, &status, 0);
      exitStatus_ = status;
      pid_ = -1;
    }
  }

 public:
  bool running() const { return pid_ > 0 && port_ > 0; }
  int exitStatus() const { return exitStatus_; }

 private:
  // Must stay the first member: dataDir_ is built from its path, and it is destroyed after the
  // others.
  TempDir own_;
  std::filesystem::path dataDir_;
  pid_t pid_ = -1;
  int out_ = -1;
  int port_ = 0;
  int adminPort_ = 0;
  int exitStatus_ = 0;
  std::string output_;
  std::string errFile_;
};

}  // namespace servertest
