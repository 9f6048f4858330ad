// Runs the game's server modules (Lua files written for the game server's Lua runtime) on Lua 5.4,
// with a "nakama" module of our own offering the subset of functions the modules use.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct lua_State;

namespace gmserver {

class Database;

struct RpcContext {
  std::string userId;  // empty for a server-to-server call
  std::string username;
  std::map<std::string, std::string> vars;
  std::map<std::string, std::string> queryParams;
};

class LuaRuntime {
 public:
  using LogSink = std::function<void(const std::string& level, const std::string& line)>;

  // Loads every "*.lua" file of the module folders (file names sorted); throws std::runtime_error
  // naming the file when one fails to load. nk.file_read reads below filesRoot only.
  LuaRuntime(Database& db, std::vector<std::filesystem::path> moduleDirs,
             std::filesystem::path filesRoot, LogSink log,
             std::chrono::milliseconds callLimit = std::chrono::seconds(10));
  ~LuaRuntime();
  LuaRuntime(const LuaRuntime&) = delete;
  LuaRuntime& operator=(const LuaRuntime&) = delete;

  bool HasRpc(const std::string& id);
  std::vector<std::string> RpcIds();
  // The function's payload; an error raised by the module comes out as ApiError (its code, or
  // Internal for a plain error), and the runtime stays usable.
  std::string CallRpc(const std::string& id, const RpcContext& context, const std::string& payload);

  // Used by the nakama module's functions.
  Database& db() { return db_; }
  const std::filesystem::path& filesRoot() const { return filesRoot_; }
  const std::vector<std::filesystem::path>& moduleDirs() const { return moduleDirs_; }
  void Log(const std::string& level, const std::string& line) { log_(level, line); }
  std::chrono::steady_clock::time_point deadline() const { return deadline_; }

 private:
  void LoadModules();

  Database& db_;
  std::vector<std::filesystem::path> moduleDirs_;
  std::filesystem::path filesRoot_;
  LogSink log_;
  std::chrono::milliseconds callLimit_;
  std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
  lua_State* L_ = nullptr;
  std::mutex mutex_;
};

}  // namespace gmserver
