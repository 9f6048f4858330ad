// The embedded Lua interpreter: safe standard libraries only, modules from the host's folders, an
// optional time and memory budget per call. The same host builds on Lua 5.4 (the game's hot-fix
// scripts) and on Lua 5.1 (the game server's modules); the options say what a host offers.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct lua_State;
struct lua_Debug;

namespace script {

struct LuaResult {
  std::optional<std::string> error;  // message and traceback when the call failed
  std::vector<std::string> values;   // results, converted as tostring would

  bool Ok() const { return !error.has_value(); }
};

class LuaHost {
 public:
  using PrintSink = std::function<void(const std::string& line)>;

  struct Options {
    // require("name") reads root / (name + moduleSuffix) of the first root holding it, and
    // nothing else.
    std::vector<std::filesystem::path> moduleRoots;
    std::string moduleSuffix = ".lua";
    // Without a sink, print writes to the engine log.
    PrintSink print;
    // The coroutine (and, where the Lua has it, utf8) library.
    bool coroutines = true;
    // load() of source text, and string.dump. Without it no code is made at run time.
    bool loadChunks = true;
    // A call running longer than this fails with "execution time limit exceeded"; zero: no limit.
    std::chrono::milliseconds callTimeLimit{0};
    // An allocation past this many bytes of the state fails as out of memory; zero: no limit.
    std::size_t memoryLimitBytes = 0;
  };

  explicit LuaHost(std::filesystem::path moduleRoot, std::string moduleSuffix = ".lua",
                   PrintSink print = {});
  explicit LuaHost(Options options);
  ~LuaHost();
  LuaHost(const LuaHost&) = delete;
  LuaHost& operator=(const LuaHost&) = delete;

  // Runs Lua source text (never a precompiled chunk); chunkName shows in its error messages.
  LuaResult RunChunk(std::string_view code, std::string_view chunkName);

  // Calls the global function name with text arguments.
  LuaResult CallGlobal(std::string_view name, const std::vector<std::string>& args = {});

  // The state, for a host that adds libraries of its own and calls into it.
  lua_State* state() const { return state_.get(); }
  const std::vector<std::filesystem::path>& moduleRoots() const { return options_.moduleRoots; }

  // The call budget, started for one call from C++ into the state and stopped when it ends;
  // RunChunk and CallGlobal start it themselves.
  class Budget {
   public:
    explicit Budget(LuaHost& host);
    ~Budget();
    Budget(const Budget&) = delete;
    Budget& operator=(const Budget&) = delete;

   private:
    LuaHost& host_;
  };

  // Empty names and names holding "/", "\\", ".." or a NUL byte are refused.
  static bool IsAllowedModuleName(std::string_view name);

  // The file of a module, when the name is allowed and the file lies inside a module folder.
  std::optional<std::filesystem::path> ModulePath(std::string_view name) const;

  // The whole text of a module's file, read the way require reads it; nothing when the name is
  // refused or the file is missing or unreadable.
  std::optional<std::string> ReadModule(std::string_view name) const;

 private:
  static int Print(lua_State* L);
  static int SearchModule(lua_State* L);
  static void* Allocate(void* ud, void* ptr, std::size_t oldSize, std::size_t newSize);
  static void CountHook(lua_State* L, lua_Debug* ar);
  void OpenSafeLibraries();
  LuaResult Protected(int (*body)(lua_State*), void* data);

  struct StateCloser {
    void operator()(lua_State* L) const;
  };

  Options options_;
  std::size_t allocated_ = 0;
  std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
  int budgetDepth_ = 0;
  std::unique_ptr<lua_State, StateCloser> state_;
};

}  // namespace script
