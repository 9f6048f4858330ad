// Runs the game's server modules (Lua files written for the game server's Lua runtime) on Lua 5.1,
// with a "nakama" module of our own offering the subset of its functions the modules use
// (server/NakamaLuaFunctions.txt lists them as the game server documents them). As the game
// server does, it keeps a pool of Lua states, each with every module loaded, so one slow call
// holds no other; each call has a time and a memory budget.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "NotificationHub.h"

struct lua_State;

namespace gmserver {

class Database;

struct RpcContext {
  std::string userId;  // empty for a server-to-server call
  std::string username;
  std::map<std::string, std::string> vars;
  std::map<std::string, std::string> queryParams;
};

struct LuaLimits {
  std::chrono::milliseconds callLimit{std::chrono::seconds(10)};
  int minStates = 4;   // made at start-up
  int maxStates = 32;  // made as calls need them; a call past them waits for a free one
  std::size_t memoryBytesPerState = 128u << 20;
};

class LuaRuntime {
 public:
  using LogSink = std::function<void(const std::string& level, const std::string& line)>;

  using Limits = LuaLimits;

  // Loads every "*.lua" file of the module folders (file names sorted) into each state; throws
  // std::runtime_error naming the file when one fails to load. nk.file_read reads below
  // filesRoot only.
  LuaRuntime(Database& db, std::vector<std::filesystem::path> moduleDirs,
             std::filesystem::path filesRoot, LogSink log, Limits limits = {});
  ~LuaRuntime();
  LuaRuntime(const LuaRuntime&) = delete;
  LuaRuntime& operator=(const LuaRuntime&) = delete;

  // Exact ids (kept in lower case, as registered).
  bool HasRpc(const std::string& id) const { return rpcIds_.count(id) > 0; }
  std::vector<std::string> RpcIds() const { return {rpcIds_.begin(), rpcIds_.end()}; }
  // The function's payload. An error the module raises with a code (error({ message, code }))
  // comes out as ApiError with that code and message; any other failure as Internal with a
  // generic message, its text only in the log. The runtime stays usable.
  std::string CallRpc(const std::string& id, const RpcContext& context, const std::string& payload);

  // A hook a module registered with nk.register_req_before for an API message (lower case,
  // e.g. "writestorageobjects"): the request as the hook left it, or nothing when it refused
  // the request by returning nil. Errors as CallRpc.
  bool HasBefore(const std::string& id) const { return beforeIds_.count(id) > 0; }
  std::optional<nlohmann::json> CallBefore(const std::string& id, const RpcContext& context,
                                           const nlohmann::json& request);

  // The states made so far (for the tests and the start-up line).
  int StateCount();

  // The runtime settings every call sees as context.env; set before the server serves.
  void SetEnv(std::map<std::string, std::string> env) { env_ = std::move(env); }
  const std::map<std::string, std::string>& env() const { return env_; }

  // Where the modules' notifications go: kept, and sent to the users' sockets.
  NotificationHub& notifications() { return hub_; }

  // Used by the nakama module's functions.
  Database& db() { return db_; }
  const std::filesystem::path& filesRoot() const { return filesRoot_; }
  void Log(const std::string& level, const std::string& line);

  struct State;

 private:
  std::unique_ptr<State> NewState(bool first);
  std::unique_ptr<State> Acquire();
  void Release(std::unique_ptr<State> state);
  template <typename PushArgs, typename TakeResult>
  void Call(const char* table, const std::string& id, const char* mode, const RpcContext& context,
            PushArgs&& pushArgs, TakeResult&& takeResult);

  Database& db_;
  NotificationHub hub_{db_};
  std::map<std::string, std::string> env_;
  std::vector<std::filesystem::path> moduleDirs_;
  std::filesystem::path filesRoot_;
  LogSink log_;
  Limits limits_;
  std::mutex logMutex_;
  std::set<std::string> rpcIds_;
  std::set<std::string> beforeIds_;

  std::mutex poolMutex_;
  std::condition_variable stateFree_;
  std::vector<std::unique_ptr<State>> idle_;
  int made_ = 0;
};

}  // namespace gmserver
