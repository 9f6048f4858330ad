// Lua raises errors with longjmp, so every C function here keeps its C++ objects in an inner
// scope that ends before any Lua call that can raise, and every entry from C++ runs under
// lua_pcall. Scripts get no file, process or native-library access: only base (without dofile,
// loadfile or binary load), package (with our one file searcher), table, string, math and the
// clock part of os; coroutine, utf8 and load() of text where the options allow them.
#include "script/LuaHost.h"

#include "script/LuaCompat.h"

#include <cstdlib>

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/system/BoundedFile.h"
#include "engine/system/Debug.h"

namespace script {
namespace {

// A module is a script of some pages; a larger file is refused as unreadable.
constexpr std::size_t kMaxModuleBytes = 4 * engine::BoundedFile::kMiB;

std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
  engine::FileReadResult read = engine::BoundedFile::Read(path, kMaxModuleBytes);
  if (!read.ok()) return std::nullopt;
  return std::move(read.bytes);
}

// A C++ failure inside a protected body, turned into a Lua error once the C++ scope is left.
constexpr const char* kInternalError = "internal error in the script host";

int AddTraceback(lua_State* L) {
  const char* message = lua_tostring(L, 1);
  if (!message) {
    message = luaL_tolstring(L, 1, nullptr);
  }
  luaL_traceback(L, L, message, 1);
  return 1;
}

#if LUA_VERSION_NUM >= 502
// load() with its mode forced to text, so no precompiled chunk is ever accepted.
int LoadTextOnly(lua_State* L) {
  const int given = lua_gettop(L);
  lua_settop(L, 4);
  lua_pushliteral(L, "t");
  lua_replace(L, 3);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  // An explicit nil environment differs from none, so pass the fourth argument only if given.
  lua_settop(L, given >= 4 ? 5 : 4);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}
#endif

// require() with the whole name checked first: Lua hands searchers the name only up to a NUL.
int RequireChecked(lua_State* L) {
  size_t length = 0;
  const char* name = luaL_checklstring(L, 1, &length);
  if (!LuaHost::IsAllowedModuleName(std::string_view(name, length))) {
    return luaL_error(L, "module name '%s' refused", name);
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

bool IsUnder(std::filesystem::path root, const std::filesystem::path& p) {
  if (!root.has_filename()) root = root.parent_path();
  auto [r, q] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
  return r == root.end() && q != p.end();
}

struct ChunkCall {
  std::string_view code;
  std::string chunkName;
  std::vector<std::string>* values = nullptr;
};

struct GlobalCall {
  std::string_view name;
  const std::vector<std::string>* args = nullptr;
  std::vector<std::string>* values = nullptr;
};

// Converts the stack from index first to the top into text results.
int CollectResults(lua_State* L, int first, std::vector<std::string>* values) {
  const int top = lua_gettop(L);
  bool failed = false;
  for (int i = first; i <= top; ++i) {
    size_t length = 0;
    const char* text = luaL_tolstring(L, i, &length);
    try {
      values->emplace_back(text, length);
    } catch (...) {
      failed = true;
    }
    lua_pop(L, 1);
    if (failed) break;
  }
  if (failed) return luaL_error(L, kInternalError);
  return 0;
}

int RunChunkBody(lua_State* L) {
  auto* call = static_cast<ChunkCall*>(lua_touserdata(L, 1));
  lua_settop(L, 0);
  const int status = luaL_loadbufferx(L, call->code.data(), call->code.size(),
                                      call->chunkName.c_str(), "t");
  if (status != LUA_OK) return lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return CollectResults(L, 1, call->values);
}

int CallGlobalBody(lua_State* L) {
  auto* call = static_cast<GlobalCall*>(lua_touserdata(L, 1));
  lua_settop(L, 0);
  lua_pushglobaltable(L);
  lua_pushlstring(L, call->name.data(), call->name.size());
  lua_gettable(L, 1);
  lua_remove(L, 1);
  if (!lua_isfunction(L, 1)) {
    lua_pushlstring(L, call->name.data(), call->name.size());
    return luaL_error(L, "global '%s' is not a function", lua_tostring(L, -1));
  }
  const int argc = static_cast<int>(call->args->size());
  luaL_checkstack(L, argc, "too many arguments");
  for (const auto& arg : *call->args) lua_pushlstring(L, arg.data(), arg.size());
  lua_call(L, argc, LUA_MULTRET);
  return CollectResults(L, 1, call->values);
}

}  // namespace

void LuaHost::StateCloser::operator()(lua_State* L) const { lua_close(L); }

LuaHost::LuaHost(std::filesystem::path moduleRoot, std::string moduleSuffix, PrintSink print)
    : LuaHost(Options{{std::move(moduleRoot)}, std::move(moduleSuffix), std::move(print)}) {}

LuaHost::LuaHost(Options options) : options_(std::move(options)), state_(lua_newstate(Allocate, this)) {
  if (!options_.print) options_.print = [](const std::string& line) { engine::Debug::Log(line); };
  if (!state_) return;
  OpenSafeLibraries();
  if (options_.callTimeLimit.count() > 0) lua_sethook(state_.get(), CountHook, LUA_MASKCOUNT, 1000);
}

void* LuaHost::Allocate(void* ud, void* ptr, std::size_t oldSize, std::size_t newSize) {
  auto* host = static_cast<LuaHost*>(ud);
  // Lua passes the type of a new block as oldSize when ptr is null.
  const std::size_t before = ptr ? oldSize : 0;
  if (newSize == 0) {
    std::free(ptr);
    host->allocated_ -= before;
    return nullptr;
  }
  // The cap holds inside a budgeted call only, where running out is a Lua error; outside one it
  // would stop the process.
  const std::size_t limit = host->budgetDepth_ > 0 ? host->options_.memoryLimitBytes : 0;
  if (limit > 0 && newSize > before && host->allocated_ - before + newSize > limit) return nullptr;
  void* block = std::realloc(ptr, newSize);
  if (block) host->allocated_ = host->allocated_ - before + newSize;
  return block;
}

void LuaHost::CountHook(lua_State* L, lua_Debug*) {
  lua_getfield(L, LUA_REGISTRYINDEX, "gildmere.host");
  auto* host = static_cast<LuaHost*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  if (host && std::chrono::steady_clock::now() > host->deadline_) {
    luaL_error(L, "execution time limit exceeded");
  }
}

LuaHost::Budget::Budget(LuaHost& host) : host_(host) {
  if (host_.budgetDepth_++ == 0 && host_.options_.callTimeLimit.count() > 0) {
    host_.deadline_ = std::chrono::steady_clock::now() + host_.options_.callTimeLimit;
  }
}

LuaHost::Budget::~Budget() {
  if (--host_.budgetDepth_ == 0) host_.deadline_ = std::chrono::steady_clock::time_point::max();
}

LuaHost::~LuaHost() = default;

bool LuaHost::IsAllowedModuleName(std::string_view name) {
  return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

std::optional<std::filesystem::path> LuaHost::ModulePath(std::string_view name) const {
  if (!IsAllowedModuleName(name)) return std::nullopt;
  std::optional<std::filesystem::path> first;
  for (const auto& root : options_.moduleRoots) {
    if (root.empty()) continue;
    const auto candidate = root / (std::string(name) + options_.moduleSuffix);
    std::error_code ec;
    const auto realRoot = std::filesystem::weakly_canonical(root, ec);
    if (ec) continue;
    const auto realFile = std::filesystem::weakly_canonical(candidate, ec);
    if (ec || !IsUnder(realRoot, realFile)) continue;
    // The first folder holding the file serves it; with none, the first allowed path stands.
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    if (!first) first = candidate;
  }
  return first;
}

std::optional<std::string> LuaHost::ReadModule(std::string_view name) const {
  const std::optional<std::filesystem::path> path = ModulePath(name);
  std::error_code ec;
  if (!path || !std::filesystem::is_regular_file(*path, ec)) return std::nullopt;
  return ReadWhole(*path);
}

void LuaHost::OpenSafeLibraries() {
  lua_State* L = state_.get();
  lua_pushlightuserdata(L, this);
  lua_setfield(L, LUA_REGISTRYINDEX, "gildmere.host");
  std::vector<luaL_Reg> libraries = {
      {LUA_GNAME, luaopen_base},        {LUA_LOADLIBNAME, luaopen_package},
      {LUA_TABLIBNAME, luaopen_table},  {LUA_STRLIBNAME, luaopen_string},
      {LUA_MATHLIBNAME, luaopen_math},
  };
#if LUA_VERSION_NUM >= 502
  // On 5.1 the base library opens coroutine itself.
  if (options_.coroutines) libraries.push_back({LUA_COLIBNAME, luaopen_coroutine});
#endif
#if LUA_VERSION_NUM >= 503
  if (options_.coroutines) libraries.push_back({LUA_UTF8LIBNAME, luaopen_utf8});
#endif
  for (const auto& lib : libraries) {
    luaL_requiref(L, lib.name, lib.func, 1);
    lua_pop(L, 1);
  }

  std::vector<const char*> removed = {"dofile", "loadfile"};
#if LUA_VERSION_NUM < 502
  // 5.1's leftovers that later Lua and the game server's Lua dropped, and loadstring, which
  // takes precompiled chunks.
  for (const char* name : {"gcinfo", "newproxy", "loadstring"}) removed.push_back(name);
  if (!options_.coroutines) removed.push_back(LUA_COLIBNAME);
  // 5.1's load() reads a chunk from a function, precompiled or not.
  removed.push_back("load");
#else
  if (!options_.loadChunks) removed.push_back("load");
#endif
  for (const char* name : removed) {
    lua_pushnil(L);
    lua_setglobal(L, name);
    luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    lua_pushnil(L);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
  }
#if LUA_VERSION_NUM >= 502
  if (options_.loadChunks) {
    lua_getglobal(L, "load");
    lua_pushcclosure(L, LoadTextOnly, 1);
    lua_setglobal(L, "load");
  }
#endif
  if (!options_.loadChunks) {
    lua_getglobal(L, LUA_STRLIBNAME);
    lua_pushnil(L);
    lua_setfield(L, -2, "dump");
    lua_pop(L, 1);
  }
  lua_pushlightuserdata(L, this);
  lua_pushcclosure(L, Print, 1);
  lua_setglobal(L, "print");
  lua_getglobal(L, "require");
  lua_pushcclosure(L, RequireChecked, 1);
  lua_setglobal(L, "require");

  // os: only the clock and date functions, also as require("os").
  lua_pushcfunction(L, luaopen_os);
  lua_call(L, 0, 1);
  lua_newtable(L);
  for (const char* keep : {"clock", "date", "difftime", "time"}) {
    lua_getfield(L, -2, keep);
    lua_setfield(L, -2, keep);
  }
  lua_remove(L, -2);
  lua_pushvalue(L, -1);
  lua_setglobal(L, LUA_OSLIBNAME);
  luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
  lua_insert(L, -2);
  lua_setfield(L, -2, LUA_OSLIBNAME);
  lua_pop(L, 1);

  // package: the preload searcher and ours; no C loaders, no search paths.
  lua_getglobal(L, LUA_LOADLIBNAME);
  lua_pushnil(L);
  lua_setfield(L, -2, "loadlib");
  lua_pushnil(L);
  lua_setfield(L, -2, "searchpath");
  lua_pushliteral(L, "");
  lua_setfield(L, -2, "path");
  lua_pushliteral(L, "");
  lua_setfield(L, -2, "cpath");
  lua_getfield(L, -1, GM_LUA_SEARCHERS);
  lua_rawgeti(L, -1, 1);
  lua_newtable(L);
  lua_insert(L, -2);
  lua_rawseti(L, -2, 1);
  lua_pushlightuserdata(L, this);
  lua_pushcclosure(L, SearchModule, 1);
  lua_rawseti(L, -2, 2);
  lua_setfield(L, -3, GM_LUA_SEARCHERS);
  lua_pop(L, 2);
}

int LuaHost::Print(lua_State* L) {
  auto* host = static_cast<LuaHost*>(lua_touserdata(L, lua_upvalueindex(1)));
  const int n = lua_gettop(L);
  luaL_Buffer line;
  luaL_buffinit(L, &line);
  for (int i = 1; i <= n; ++i) {
    if (i > 1) luaL_addchar(&line, '\t');
    luaL_tolstring(L, i, nullptr);
    luaL_addvalue(&line);
  }
  luaL_pushresult(&line);
  size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  bool failed = false;
  try {
    host->options_.print(std::string(text, length));
  } catch (...) {
    failed = true;
  }
  if (failed) return luaL_error(L, "print failed");
  return 0;
}

int LuaHost::SearchModule(lua_State* L) {
  size_t length = 0;
  const char* name = luaL_checklstring(L, 1, &length);
  auto* host = static_cast<LuaHost*>(lua_touserdata(L, lua_upvalueindex(1)));
  enum class Outcome { Loaded, Refused, Missing, Unreadable, Broken } outcome = Outcome::Missing;
  {
    const std::string_view moduleName(name, length);
    try {
      if (!IsAllowedModuleName(moduleName)) {
        outcome = Outcome::Refused;
      } else if (auto path = host->ModulePath(moduleName)) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(*path, ec)) {
          const std::optional<std::string> text = ReadWhole(*path);
          if (!text) {
            outcome = Outcome::Unreadable;
          } else {
            const std::string chunkName = "@" + std::string(moduleName) + host->options_.moduleSuffix;
            // luaL_loadbufferx reports errors by status, never by jumping.
            outcome = luaL_loadbufferx(L, text->data(), text->size(), chunkName.c_str(), "t") == LUA_OK
                          ? Outcome::Loaded
                          : Outcome::Broken;
          }
        }
      }
    } catch (...) {
      outcome = Outcome::Unreadable;
    }
  }
  switch (outcome) {
    case Outcome::Loaded:
      lua_pushvalue(L, 1);
      return 2;
    case Outcome::Refused:
      return luaL_error(L, "module name '%s' refused", name);
    case Outcome::Missing:
      lua_pushfstring(L, "no file '%s%s' in the script folder", name, host->options_.moduleSuffix.c_str());
      return 1;
    case Outcome::Unreadable:
      return luaL_error(L, "module '%s' could not be read", name);
    case Outcome::Broken:
      return lua_error(L);
  }
  return 0;
}

LuaResult LuaHost::Protected(int (*body)(lua_State*), void* data) {
  LuaResult result;
  lua_State* L = state_.get();
  if (!L) {
    result.error = "no Lua state";
    return result;
  }
  const int base = lua_gettop(L);
  lua_pushcfunction(L, AddTraceback);
  lua_pushcfunction(L, body);
  lua_pushlightuserdata(L, data);
  int status = LUA_OK;
  {
    const Budget budget(*this);
    status = lua_pcall(L, 1, 0, base + 1);
  }
  if (status != LUA_OK) {
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    result.error = text ? std::string(text, length) : std::string("error object is not a string");
  }
  lua_settop(L, base);
  return result;
}

LuaResult LuaHost::RunChunk(std::string_view code, std::string_view chunkName) {
  std::vector<std::string> values;
  ChunkCall call{code, "=" + std::string(chunkName), &values};
  LuaResult result = Protected(RunChunkBody, &call);
  if (result.Ok()) result.values = std::move(values);
  return result;
}

LuaResult LuaHost::CallGlobal(std::string_view name, const std::vector<std::string>& args) {
  std::vector<std::string> values;
  GlobalCall call{name, &args, &values};
  LuaResult result = Protected(CallGlobalBody, &call);
  if (result.Ok()) result.values = std::move(values);
  return result;
}

}  // namespace script
