// The embedded Lua 5.4 interpreter: safe standard libraries only, modules from one folder.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct lua_State;

namespace script {

struct LuaResult {
  std::optional<std::string> error;  // message and traceback when the call failed
  std::vector<std::string> values;   // results, converted as tostring would

  bool Ok() const { return !error.has_value(); }
};

class LuaHost {
 public:
  using PrintSink = std::function<void(const std::string& line)>;

  // require("name") reads moduleRoot / (name + moduleSuffix) and nothing else. Without a sink,
  // print writes to the engine log.
  explicit LuaHost(std::filesystem::path moduleRoot, std::string moduleSuffix = ".lua",
                   PrintSink print = {});
  ~LuaHost();
  LuaHost(const LuaHost&) = delete;
  LuaHost& operator=(const LuaHost&) = delete;

  // Runs Lua source text (never a precompiled chunk); chunkName shows in its error messages.
  LuaResult RunChunk(std::string_view code, std::string_view chunkName);

  // Calls the global function name with text arguments.
  LuaResult CallGlobal(std::string_view name, const std::vector<std::string>& args = {});

  // Empty names and names holding "/", "\\", ".." or a NUL byte are refused.
  static bool IsAllowedModuleName(std::string_view name);

  // The file of a module, when the name is allowed and the file lies inside the module folder.
  std::optional<std::filesystem::path> ModulePath(std::string_view name) const;

  // The whole text of a module's file, read the way require reads it; nothing when the name is
  // refused or the file is missing or unreadable.
  std::optional<std::string> ReadModule(std::string_view name) const;

 private:
  static int Print(lua_State* L);
  static int SearchModule(lua_State* L);
  void OpenSafeLibraries();
  LuaResult Protected(int (*body)(lua_State*), void* data);

  struct StateCloser {
    void operator()(lua_State* L) const;
  };

  std::filesystem::path moduleRoot_;
  std::string moduleSuffix_;
  PrintSink print_;
  std::unique_ptr<lua_State, StateCloser> state_;
};

}  // namespace script
