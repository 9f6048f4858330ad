// gildmere-server: the local game server. Speaks the part of the game server's HTTP API and
// realtime socket the game uses, keeps its state in SQLite and runs the game's server modules.
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ApiServer.h"
#include "DataFolder.h"
#include "Database.h"
#include "Faults.h"
#include "LuaRuntime.h"
#include "ServerSettings.h"
#include "engine/system/CommandLine.h"

namespace {

// An unset variable and an empty one both count as absent, so `GILDMERE_HTTP_KEY=` with nothing
// after it leaves the default in place.
std::optional<std::string> FromEnv(const char* name) {
  if (const char* v = std::getenv(name); v && *v) return std::string(v);
  return std::nullopt;
}

// KEY=VALUE lines into `out`; an error names the line, never its value.
std::optional<std::string> ReadRuntimeEnvFile(const std::string& path, std::map<std::string, std::string>& out) {
  // Entries read before a bad line stay in `out`, so a caller that gets an error should drop the
  // map, as main does by ending.
  std::ifstream in(path);
  if (!in) return "cannot read " + path;
  std::string line;
  // The count starts at 1 and includes blank and comment lines, so an error names the line as an
  // editor shows it.
  for (int n = 1; std::getline(in, line); ++n) {
    // getline removes only the line feed. Without this, a file with Windows line endings would
    // leave a carriage return at the end of each value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blanks before the key are skipped, and # starts a comment only as the first other character.
    // `A=b#c` keeps `b#c` as its value.
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    const size_t eq = line.find('=');
    // eq <= first means that the key is empty, as in `=x` or, after blanks, `  =x`.
    if (eq == std::string::npos || eq <= first) return path + ":" + std::to_string(n) + ": expects KEY=VALUE";
    // The line splits at its first equals sign, so `A=b=c` sets A to `b=c`. For `  KEY=v`, first
    // is 2 and eq is 5, which gives the three characters `KEY`. The value is kept as written, and
    // a repeated key takes its last value.
    out[line.substr(first, eq - first)] = line.substr(eq + 1);
  }
  return std::nullopt;
}

}  // namespace

// Runs in fixed stages: parse the flags, fill the settings, block the stop signals, open the data,
// start the server, then wait for a signal. Ends with 2 for bad arguments, 1 for an exception and
// 0 for help or an asked-for stop.
int main(int argc, char** argv) {
  gmserver::ServerSettings s;
  // Each stays empty unless its flag is given, so the defaults in ServerSettings and in the Lua
  // limits are overwritten only on request.
  std::optional<std::string> address, serverKey, httpKey, sessionKey, dataDir, filesRoot;
  std::optional<int64_t> port, sessionLifetime, refreshLifetime, maxRequest, readTimeout, idleTimeout,
      socketIdleTimeout, perAddress, luaMinStates, luaMaxStates, luaCallLimit, luaMemory;
  std::vector<std::filesystem::path> modules;
  bool testFaults = false;

  engine::CommandLine cl("gildmere-server",
                         "The local game server: the game server's HTTP API and realtime socket "
                         "for the game, storage in SQLite, the game's server modules in Lua.");
  cl.AddText("address", "IP", "listen address (default 127.0.0.1, loopback only)", &address);
  cl.AddInteger("port", "N", "listen port, 0 for a free one (default 7350)", &port, 0, 65535);
  cl.AddText("server-key", "KEY",
             "key clients sign in with (default \"defaultkey\"; or GILDMERE_SERVER_KEY)", &serverKey);
  cl.AddText("http-key", "KEY",
             "key for server-to-server function calls (default \"defaulthttpkey\"; or "
             "GILDMERE_HTTP_KEY)", &httpKey);
  cl.AddText("session-key", "KEY",
             "key signing the session tokens (or GILDMERE_SESSION_KEY; default: made once and kept "
             "in the data folder)", &sessionKey);
  cl.AddInteger("session-lifetime", "SECONDS", "how long a session token lasts (default 7200)",
                &sessionLifetime, 1, 31536000);
  cl.AddInteger("refresh-lifetime", "SECONDS", "how long a refresh token lasts (default 604800)",
                &refreshLifetime, 1, 315360000);
  cl.AddText("data-dir", "DIR", "folder of the database and keys (default ./gildmere-server-data)",
             &dataDir);
  cl.AddValue("modules", "DIR",
              "folder of server modules (*.lua); may be repeated (default the source tree's "
              "server/modules)",
              [&modules](std::string_view v) -> std::optional<std::string> {
                // Folders are kept in the order given, and the first one also decides the default
                // files root.
                modules.emplace_back(std::string(v));
                return std::nullopt;
              });
  std::map<std::string, std::string> runtimeEnv;
  cl.AddValue("runtime-env", "KEY=VALUE",
              "a runtime setting the modules read from context.env (as a Nakama deployment's "
              "runtime.env); may be repeated",
              [&runtimeEnv](std::string_view v) -> std::optional<std::string> {
                // Splits at the first equals sign, as the file reader does, so a value may itself
                // contain one. An empty key is refused, while an empty value is allowed.
                const size_t eq = v.find('=');
                if (eq == 0 || eq == std::string_view::npos) return std::string("expects KEY=VALUE");
                runtimeEnv[std::string(v.substr(0, eq))] = std::string(v.substr(eq + 1));
                return std::nullopt;
              });
  std::optional<std::string> runtimeEnvFile;
  cl.AddText("runtime-env-file", "FILE",
             "runtime settings as KEY=VALUE lines (blank lines and # comments skipped), so a secret "
             "stays off the command line; --runtime-env wins over the file", &runtimeEnvFile);
  cl.AddText("files-root", "DIR",
             "folder the modules read their data files from (default the parent of the first "
             "modules folder)", &filesRoot);
  // The upper bound, 64 << 20, is 67,108,864 bytes.
  cl.AddInteger("max-request-bytes", "N", "largest request body accepted (default 262144)",
                &maxRequest, 1024, 64 << 20);
  cl.AddInteger("read-timeout-ms", "MS",
                "time a client has to send a whole request (headers and body) and to take the answer "
                "(default 10000)", &readTimeout, 100, 600000);
  cl.AddInteger("idle-timeout-ms", "MS",
                "time a kept-alive connection may wait for its next request (default 60000)",
                &idleTimeout, 100, 3600000);
  cl.AddInteger("socket-idle-timeout-ms", "MS",
                "time a realtime socket may stay silent, or take over one message (default 300000)",
                &socketIdleTimeout, 100, 86400000);
  cl.AddInteger("max-connections-per-address", "N",
                "connections one client address may hold open at once (default 64)", &perAddress, 1, 512);
  cl.AddInteger("lua-min-states", "N", "Lua states made at start-up (default 4)", &luaMinStates, 1, 256);
  cl.AddInteger("lua-max-states", "N",
                "most Lua states, made as calls need them; a call past them waits (default 32)",
                &luaMaxStates, 1, 256);
  cl.AddInteger("lua-call-limit-ms", "MS",
                "time one server function call may run before it is stopped (default 10000)",
                &luaCallLimit, 10, 600000);
  cl.AddInteger("lua-memory-mib", "MIB", "memory one Lua state may use (default 128)", &luaMemory, 8, 4096);
  cl.AddSwitch("test-faults",
               "tests only: accept fault switches on an admin port of its own (printed at start)",
               &testFaults);

  std::vector<std::string> args(argv + 1, argv + argc);
  // The flags only fill local variables. Nothing is opened or started until the whole line has
  // parsed.
  const auto parsed = cl.Parse(args);
  if (parsed.outcome == engine::CommandLine::Outcome::Help) {
    std::cout << cl.Help();
    return 0;
  }
  if (parsed.outcome == engine::CommandLine::Outcome::Error) {
    std::cerr << "gildmere-server: " << parsed.message << "\n(--help lists the flags)\n";
    return 2;
  }

  if (address) s.address = *address;
  // The flag's range of 0 to 65535 makes the narrowing to 16 bits lossless.
  if (port) s.port = static_cast<uint16_t>(*port);
  // For each of the three keys the flag comes first, then the environment, then what the settings
  // already hold. The test is whether a value is present, so a flag given as empty text still wins
  // over the environment.
  if (auto v = serverKey ? serverKey : FromEnv("GILDMERE_SERVER_KEY")) s.serverKey = *v;
  if (auto v = httpKey ? httpKey : FromEnv("GILDMERE_HTTP_KEY")) s.httpKey = *v;
  if (auto v = sessionKey ? sessionKey : FromEnv("GILDMERE_SESSION_KEY")) s.sessionKey = *v;
  if (sessionLifetime) s.sessionLifetimeSeconds = *sessionLifetime;
  if (refreshLifetime) s.refreshLifetimeSeconds = *refreshLifetime;
  s.dataDir = dataDir ? std::filesystem::path(*dataDir) : std::filesystem::path("gildmere-server-data");
  // GM_SOURCE_DIR is fixed when the program is built, so the default folder does not depend on
  // where the server is started. Giving --modules replaces that default and does not add to it.
  s.moduleDirs = modules.empty()
                     ? std::vector<std::filesystem::path>{std::filesystem::path(GM_SOURCE_DIR) / "server" / "modules"}
                     : modules;
  // The list always has at least one folder here, so front() is valid. `--modules a/mods --modules
  // b/mods` gives `a` as the files root.
  s.filesRoot = filesRoot ? std::filesystem::path(*filesRoot) : s.moduleDirs.front().parent_path();
  if (maxRequest) s.maxRequestBytes = static_cast<size_t>(*maxRequest);
  if (readTimeout) s.readTimeoutMs = static_cast<int>(*readTimeout);
  if (idleTimeout) s.idleTimeoutMs = static_cast<int>(*idleTimeout);
  if (socketIdleTimeout) s.socketIdleTimeoutMs = static_cast<int>(*socketIdleTimeout);
  if (perAddress) s.maxConnectionsPerAddress = static_cast<int>(*perAddress);
  gmserver::LuaRuntime::Limits luaLimits;
  if (luaMinStates) luaLimits.minStates = static_cast<int>(*luaMinStates);
  if (luaMaxStates) luaLimits.maxStates = static_cast<int>(*luaMaxStates);
  if (luaCallLimit) luaLimits.callLimit = std::chrono::milliseconds(*luaCallLimit);
  // Shifting by 20 turns MiB into bytes: 64 becomes 67,108,864. The widening to size_t comes
  // before the shift.
  if (luaMemory) luaLimits.memoryBytesPerState = static_cast<size_t>(*luaMemory) << 20;
  s.testFaults = testFaults;
  // Read after parsing, so --runtime-env wins wherever it stands on the command line. The file's
  // entries go in first and the command line's are written over them.
  if (runtimeEnvFile) {
    std::map<std::string, std::string> fromFile;
    if (const std::optional<std::string> error = ReadRuntimeEnvFile(*runtimeEnvFile, fromFile)) {
      std::cerr << "gildmere-server: --runtime-env-file: " << *error << "\n";
      return 2;
    }
    // The command line's settings stand over the file's.
    for (auto& [key, value] : runtimeEnv) fromFile[key] = value;
    runtimeEnv = std::move(fromFile);
  }
  s.runtimeEnv = runtimeEnv;

  // The signal thread below is the only one that sees SIGINT and SIGTERM.
  sigset_t stopSignals;
  // Threads inherit the signal mask of the thread that creates them, so the block must be in place
  // before the runtime or the server can start any. Otherwise a stop signal could reach another
  // thread and end the process by its default action. sigwait also needs the signals blocked.
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection that the client has closed would otherwise raise SIGPIPE and end the
  // whole server. Ignored, it becomes an ordinary write error.
  signal(SIGPIPE, SIG_IGN);

  try {
    // The order of these objects matters: the folder supplies the key and the database path, the
    // runtime uses the database, and the server uses both. If a later step throws, they are
    // destroyed in reverse.
    gmserver::DataFolder folder(s.dataDir);
    // Settled before the server is built from the settings. The key is kept in the folder, so
    // session tokens can still be verified after a restart with the same folder.
    if (s.sessionKey.empty()) s.sessionKey = folder.SessionKey();
    gmserver::Database db(folder.DatabaseFile());
    gmserver::LuaRuntime runtime(db, s.moduleDirs, s.filesRoot,
                                 [](const std::string& level, const std::string& line) {
                                   // Module logs go to standard error, which leaves standard
                                   // output to the start-up and stop lines.
                                   std::cerr << "[" << level << "] " << line << "\n";
                                 },
                                 luaLimits);
    // Set before Start, so that no served call can run without its environment.
    runtime.SetEnv(s.runtimeEnv);
    gmserver::Faults faults;
    // The server gets a null pointer unless --test-faults was given. `faults` is declared first so
    // that it outlives the server using it.
    gmserver::ApiServer server(s, db, runtime, s.testFaults ? &faults : nullptr);
    server.Start();
    std::cout << "gildmere-server: " << runtime.RpcIds().size() << " server functions on Lua 5.1 ("
              << runtime.StateCount() << " states ready), data in " << s.dataDir.string() << "\n";
    // Printed after Start and taken from the server, because with --port 0 the real port is known
    // only then. endl flushes, so a script reading through a pipe sees the port at once.
    std::cout << "listening port " << server.port() << " on " << s.address << std::endl;
    if (s.testFaults) std::cout << "admin port " << server.adminPort() << std::endl;
    int sig = 0;
    // The main thread sleeps here while the server works. A stop signal that came during start-up
    // has stayed pending and is taken at once.
    sigwait(&stopSignals, &sig);
    // Must be flushed here, because _Exit does not flush the streams. It also runs no destructors,
    // so the database and runtime are not torn down under threads still using them.
    std::cout << "gildmere-server: stopping" << std::endl;
    server.Stop();
    // Connection threads may still be mid-request; every acknowledged write is committed already.
    std::_Exit(0);
  } catch (const std::exception& e) {
    // Reports failures during start-up, such as a database that cannot be opened.
    std::cerr << "gildmere-server: " << e.what() << "\n";
    return 1;
  }
}
