// One Lua state behind a lock. Calls run under lua_pcall with an instruction hook that stops a
// module running past its time limit, so a broken module answers an error and the server goes on.
#include "LuaRuntime.h"

#include <lua.hpp>
#include <openssl/evp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "ApiError.h"
#include "Database.h"
#include "engine/system/BoundedFile.h"

namespace gmserver {
namespace {

using nlohmann::json;

constexpr int kMaxDepth = 64;
// Data files and modules are the server's own; anything past these is a wrong file.
constexpr std::size_t kMaxFileReadBytes = 16 * engine::BoundedFile::kMiB;
constexpr std::size_t kMaxModuleBytes = 4 * engine::BoundedFile::kMiB;
constexpr char kRuntimeKey[] = "gildmere.runtime";
constexpr char kRpcTableKey[] = "gildmere.rpcs";

LuaRuntime& RuntimeOf(lua_State* L) {
  lua_getfield(L, LUA_REGISTRYINDEX, kRuntimeKey);
  auto* rt = static_cast<LuaRuntime*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return *rt;
}

json ToJson(lua_State* L, int idx, int depth) {
  if (depth > kMaxDepth) throw std::runtime_error("value nested too deeply");
  idx = lua_absindex(L, idx);
  switch (lua_type(L, idx)) {
    case LUA_TNIL:
      return nullptr;
    case LUA_TBOOLEAN:
      return static_cast<bool>(lua_toboolean(L, idx));
    case LUA_TNUMBER: {
      if (lua_isinteger(L, idx)) return static_cast<int64_t>(lua_tointeger(L, idx));
      const double d = lua_tonumber(L, idx);
      if (!std::isfinite(d)) throw std::runtime_error("cannot encode a non-finite number");
      if (std::floor(d) == d && std::fabs(d) < 9.0e15) return static_cast<int64_t>(d);
      return d;
    }
    case LUA_TSTRING: {
      size_t len = 0;
      const char* s = lua_tolstring(L, idx, &len);
      return std::string(s, len);
    }
    case LUA_TTABLE: {
      // A table whose keys are all positive whole numbers is an array (holes become null, as a
      // decoded array with nulls reads back); an empty table is an object.
      lua_Integer n = 0;
      lua_Integer count = 0;
      bool allIndices = true;
      lua_pushnil(L);
      while (lua_next(L, idx) != 0) {
        ++count;
        if (lua_isinteger(L, -2) && lua_tointeger(L, -2) > 0) {
          n = std::max(n, static_cast<lua_Integer>(lua_tointeger(L, -2)));
        } else {
          allIndices = false;
        }
        lua_pop(L, 1);
      }
      if (count > 0 && allIndices && n <= 2 * count + 16) {
        json arr = json::array();
        for (lua_Integer i = 1; i <= n; ++i) {
          lua_rawgeti(L, idx, i);
          arr.push_back(ToJson(L, -1, depth + 1));
          lua_pop(L, 1);
        }
        return arr;
      }
      json obj = json::object();
      lua_pushnil(L);
      while (lua_next(L, idx) != 0) {
        std::string key;
        if (lua_type(L, -2) == LUA_TSTRING) {
          size_t len = 0;
          const char* s = lua_tolstring(L, -2, &len);
          key.assign(s, len);
        } else if (lua_type(L, -2) == LUA_TNUMBER) {
          lua_pushvalue(L, -2);
          key = lua_tostring(L, -1);
          lua_pop(L, 1);
        } else {
          throw std::runtime_error(std::string("cannot encode a table key of type ") +
                                   luaL_typename(L, -2));
        }
        obj[key] = ToJson(L, -1, depth + 1);
        lua_pop(L, 1);
      }
      return obj;
    }
    default:
      throw std::runtime_error(std::string("cannot encode a value of type ") +
                               luaL_typename(L, idx));
  }
}

void PushJson(lua_State* L, const json& v, int depth = 0) {
  if (depth > kMaxDepth) throw std::runtime_error("value nested too deeply");
  luaL_checkstack(L, 4, "json");
  switch (v.type()) {
    case json::value_t::null:
      lua_pushnil(L);
      break;
    case json::value_t::boolean:
      lua_pushboolean(L, v.get<bool>());
      break;
    case json::value_t::number_integer:
      lua_pushinteger(L, v.get<int64_t>());
      break;
    case json::value_t::number_unsigned:
      lua_pushinteger(L, static_cast<lua_Integer>(v.get<uint64_t>()));
      break;
    case json::value_t::number_float:
      lua_pushnumber(L, v.get<double>());
      break;
    case json::value_t::string: {
      const auto& s = v.get_ref<const std::string&>();
      lua_pushlstring(L, s.data(), s.size());
      break;
    }
    case json::value_t::array: {
      lua_createtable(L, static_cast<int>(v.size()), 0);
      lua_Integer i = 1;
      for (const auto& e : v) {
        PushJson(L, e, depth + 1);
        lua_rawseti(L, -2, i++);
      }
      break;
    }
    case json::value_t::object: {
      lua_createtable(L, 0, static_cast<int>(v.size()));
      for (const auto& [k, e] : v.items()) {
        PushJson(L, e, depth + 1);
        lua_setfield(L, -2, k.c_str());
      }
      break;
    }
    default:
      lua_pushnil(L);
  }
}

std::string FieldText(lua_State* L, int idx, const char* name, bool required) {
  lua_getfield(L, idx, name);
  std::string out;
  if (lua_type(L, -1) == LUA_TSTRING) {
    out = lua_tostring(L, -1);
  } else if (!lua_isnil(L, -1) || required) {
    lua_pop(L, 1);
    throw std::runtime_error(std::string("expects '") + name + "' to be a string");
  }
  lua_pop(L, 1);
  if (required && out.empty()) throw std::runtime_error(std::string("expects '") + name + "' to be set");
  return out;
}

int FieldInt(lua_State* L, int idx, const char* name, int fallback) {
  lua_getfield(L, idx, name);
  int out = fallback;
  if (lua_isnumber(L, -1)) out = static_cast<int>(lua_tointeger(L, -1));
  lua_pop(L, 1);
  return out;
}

// Sets a member of the table on top of the stack.
void SetField(lua_State* L, const char* name, const std::string& value) {
  lua_pushlstring(L, value.data(), value.size());
  lua_setfield(L, -2, name);
}
void SetField(lua_State* L, const char* name, int64_t value) {
  lua_pushinteger(L, value);
  lua_setfield(L, -2, name);
}

void PushObject(lua_State* L, const StorageObject& o) {
  lua_createtable(L, 0, 9);
  SetField(L, "collection", o.collection);
  SetField(L, "key", o.key);
  SetField(L, "user_id", o.userId);
  PushJson(L, json::parse(o.value, nullptr, false));
  lua_setfield(L, -2, "value");
  SetField(L, "version", o.version);
  SetField(L, "permission_read", o.permissionRead);
  SetField(L, "permission_write", o.permissionWrite);
  SetField(L, "create_time", o.createTime);
  SetField(L, "update_time", o.updateTime);
}

void PushObjects(lua_State* L, const std::vector<StorageObject>& objects) {
  lua_createtable(L, static_cast<int>(objects.size()), 0);
  lua_Integer i = 1;
  for (const auto& o : objects) {
    PushObject(L, o);
    lua_rawseti(L, -2, i++);
  }
}

// Calls each(t) for the table at every index of the list argument 1.
template <typename Each>
void ForEachListTable(lua_State* L, const char* what, Each&& each) {
  luaL_checktype(L, 1, LUA_TTABLE);
  const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, 1));
  for (lua_Integer i = 1; i <= n; ++i) {
    lua_rawgeti(L, 1, i);
    if (!lua_istable(L, -1)) throw std::runtime_error(std::string("expects a list of ") + what);
    const int top = lua_gettop(L);
    each(top);
    lua_settop(L, top - 1);
  }
}

int NkRegisterRpc(lua_State* L) {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  std::string id = luaL_checkstring(L, 2);
  std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::tolower(c); });
  if (id.empty()) throw std::runtime_error("expects an rpc id");
  lua_getfield(L, LUA_REGISTRYINDEX, kRpcTableKey);
  lua_pushvalue(L, 1);
  lua_setfield(L, -2, id.c_str());
  return 0;
}

int Logger(lua_State* L, const char* level) {
  const std::string line = luaL_checkstring(L, 1);
  RuntimeOf(L).Log(level, line);
  return 0;
}
int NkLoggerDebug(lua_State* L) { return Logger(L, "debug"); }
int NkLoggerInfo(lua_State* L) { return Logger(L, "info"); }
int NkLoggerWarn(lua_State* L) { return Logger(L, "warn"); }
int NkLoggerError(lua_State* L) { return Logger(L, "error"); }

int NkJsonEncode(lua_State* L) {
  luaL_checkany(L, 1);
  const std::string text = ToJson(L, 1, 0).dump();
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

int NkJsonDecode(lua_State* L) {
  size_t len = 0;
  const char* s = luaL_checklstring(L, 1, &len);
  const json v = json::parse(std::string_view(s, len), nullptr, false);
  if (v.is_discarded()) throw std::runtime_error("json decode error: not valid JSON");
  PushJson(L, v);
  return 1;
}

int NkStorageRead(lua_State* L) {
  std::vector<StorageObjectId> ids;
  ForEachListTable(L, "object ids", [&](int t) {
    ids.push_back({FieldText(L, t, "collection", true), FieldText(L, t, "key", true),
                   FieldText(L, t, "user_id", false)});
  });
  PushObjects(L, RuntimeOf(L).db().Read(Caller{}, ids));
  return 1;
}

int NkStorageWrite(lua_State* L) {
  std::vector<StorageWrite> writes;
  ForEachListTable(L, "objects", [&](int t) {
    StorageWrite w;
    w.collection = FieldText(L, t, "collection", true);
    w.key = FieldText(L, t, "key", true);
    w.userId = FieldText(L, t, "user_id", false);
    w.version = FieldText(L, t, "version", false);
    w.permissionRead = FieldInt(L, t, "permission_read", 1);
    w.permissionWrite = FieldInt(L, t, "permission_write", 1);
    lua_getfield(L, t, "value");
    if (!lua_istable(L, -1)) throw std::runtime_error("expects 'value' to be a table");
    json value = ToJson(L, -1, 0);
    if (!value.is_object()) value = json::object();  // an empty table is an empty object
    w.value = value.dump();
    if (w.permissionRead < 0 || w.permissionRead > 2 || w.permissionWrite < 0 ||
        w.permissionWrite > 1) {
      throw std::runtime_error("expects permissions read 0..2 and write 0..1");
    }
    writes.push_back(std::move(w));
  });
  auto& rt = RuntimeOf(L);
  const auto acks = rt.db().Write(Caller{}, writes);
  lua_createtable(L, static_cast<int>(acks.size()), 0);
  lua_Integer i = 1;
  for (const auto& a : acks) {
    lua_createtable(L, 0, 4);
    lua_pushstring(L, a.collection.c_str());
    lua_setfield(L, -2, "collection");
    lua_pushstring(L, a.key.c_str());
    lua_setfield(L, -2, "key");
    lua_pushstring(L, a.userId.c_str());
    lua_setfield(L, -2, "user_id");
    lua_pushstring(L, a.version.c_str());
    lua_setfield(L, -2, "version");
    lua_rawseti(L, -2, i++);
  }
  return 1;
}

int NkStorageList(lua_State* L) {
  std::optional<std::string> userId;
  if (lua_type(L, 1) == LUA_TSTRING && lua_rawlen(L, 1) > 0) userId = lua_tostring(L, 1);
  const std::string collection = luaL_checkstring(L, 2);
  const int limit = static_cast<int>(luaL_optinteger(L, 3, 100));
  const std::string cursor = luaL_optstring(L, 4, "");
  auto& rt = RuntimeOf(L);
  std::string next;
  const auto objects =
      rt.db().List(Caller{}, collection, userId, std::clamp(limit, 1, 100), cursor, &next);
  PushObjects(L, objects);
  if (next.empty()) {
    lua_pushnil(L);
  } else {
    lua_pushstring(L, next.c_str());
  }
  return 2;
}

// (id, owner_id, username, score, subscore, metadata): the owner's record as it now stands.
int NkTournamentRecordWrite(lua_State* L) {
  // Checked before any C++ object exists: a Lua argument error unwinds past destructors.
  const char* idText = luaL_checkstring(L, 1);
  const char* ownerText = luaL_checkstring(L, 2);
  const char* usernameText = luaL_optstring(L, 3, "");
  const int64_t score = luaL_checkinteger(L, 4);
  const int64_t subscore = luaL_optinteger(L, 5, 0);
  const std::string id = idText;
  const std::string owner = ownerText;
  const std::string username = usernameText;
  if (id.empty() || owner.empty()) throw std::runtime_error("tournament_record_write expects an id and an owner id");
  std::optional<std::string> metadata;
  if (lua_istable(L, 6)) {
    json value = ToJson(L, 6, 0);
    if (!value.is_object()) value = json::object();  // an empty table is an empty object
    metadata = value.dump();
  } else if (!lua_isnoneornil(L, 6)) {
    throw std::runtime_error("tournament_record_write expects the metadata to be a table");
  }
  const TournamentRecord r = RuntimeOf(L).db().WriteTournamentRecord(id, owner, username, score, subscore, metadata);
  lua_createtable(L, 0, 8);
  SetField(L, "leaderboard_id", r.tournamentId);
  SetField(L, "owner_id", r.ownerId);
  SetField(L, "username", r.username);
  SetField(L, "score", r.score);
  SetField(L, "subscore", r.subscore);
  SetField(L, "num_score", r.numScore);
  SetField(L, "create_time", r.createTime);
  SetField(L, "update_time", r.updateTime);
  return 1;
}

int NkTime(lua_State* L) {
  lua_pushinteger(L, std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count());
  return 1;
}

int NkUuidV4(lua_State* L) {
  lua_pushstring(L, Database::NewUuid().c_str());
  return 1;
}

int NkSha256Hash(lua_State* L) {
  size_t len = 0;
  const char* s = luaL_checklstring(L, 1, &len);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int dlen = 0;
  EVP_Digest(s, len, digest, &dlen, EVP_sha256(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned i = 0; i < dlen; ++i) {
    out.push_back(hex[digest[i] >> 4]);
    out.push_back(hex[digest[i] & 15]);
  }
  lua_pushstring(L, out.c_str());
  return 1;
}

// Relative paths inside the runtime folder only: no absolute path, "..", or NUL byte.
int NkFileRead(lua_State* L) {
  size_t len = 0;
  const char* s = luaL_checklstring(L, 1, &len);
  const std::string rel(s, len);
  const std::filesystem::path p(rel);
  bool ok = !rel.empty() && rel.find('\0') == std::string::npos && p.is_relative() &&
            !p.has_root_name();
  for (const auto& part : p) {
    if (part == "..") ok = false;
  }
  if (!ok) throw std::runtime_error("file_read refuses the path '" + rel + "'");
  const engine::FileReadResult read = engine::BoundedFile::Read(RuntimeOf(L).filesRoot() / p, kMaxFileReadBytes);
  if (!read.ok()) throw std::runtime_error("file_read: '" + rel + "' " + read.reason);
  lua_pushlstring(L, read.bytes.data(), read.bytes.size());
  return 1;
}

// Lua errors unwind with longjmp, which would skip C++ destructors: the functions throw, and the
// error is raised here once every C++ object of the call is gone.
template <int (*F)(lua_State*)>
int Safe(lua_State* L) {
  char message[512] = {0};
  try {
    return F(L);
  } catch (const std::exception& e) {
    std::snprintf(message, sizeof message, "%s", e.what());
  }
  return luaL_error(L, "%s", message);
}

int OpenNakama(lua_State* L) {
  static const luaL_Reg fns[] = {
      {"register_rpc", Safe<NkRegisterRpc>},   {"logger_debug", Safe<NkLoggerDebug>},
      {"logger_info", Safe<NkLoggerInfo>},     {"logger_warn", Safe<NkLoggerWarn>},
      {"logger_error", Safe<NkLoggerError>},   {"json_encode", Safe<NkJsonEncode>},
      {"json_decode", Safe<NkJsonDecode>},     {"storage_read", Safe<NkStorageRead>},
      {"storage_write", Safe<NkStorageWrite>}, {"storage_list", Safe<NkStorageList>},
      {"time", Safe<NkTime>},                  {"uuid_v4", Safe<NkUuidV4>},
      {"sha256_hash", Safe<NkSha256Hash>},     {"file_read", Safe<NkFileRead>},
      {"tournament_record_write", Safe<NkTournamentRecordWrite>},
      {nullptr, nullptr}};
  luaL_newlib(L, fns);
  return 1;
}

// require("name") finds "<name>.lua" in the module folders and nowhere else.
int SearchModule(lua_State* L) {
  int status = -1;  // -1: not found
  {
    const std::string name = luaL_checkstring(L, 1);
    if (name.empty() || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos ||
        name.find("..") != std::string::npos) {
      lua_pushstring(L, "\n\tmodule name refused");
      return 1;
    }
    for (const auto& dir : RuntimeOf(L).moduleDirs()) {
      const auto path = dir / (name + ".lua");
      const engine::FileReadResult read = engine::BoundedFile::Read(path, kMaxModuleBytes);
      if (read.status == engine::FileReadStatus::Missing) continue;
      if (!read.ok()) {
        lua_pushstring(L, ("module " + path.filename().string() + " " + read.reason).c_str());
        status = LUA_ERRFILE;
        break;
      }
      status = luaL_loadbufferx(L, read.bytes.data(), read.bytes.size(),
                                ("@" + path.filename().string()).c_str(), "t");
      if (status == LUA_OK) lua_pushstring(L, path.string().c_str());
      break;
    }
    if (status == -1) lua_pushstring(L, ("\n\tno module '" + name + "' in the module folders").c_str());
  }
  // The C++ objects above are gone before a Lua error unwinds.
  if (status == -1) return 1;
  if (status != LUA_OK) return lua_error(L);
  return 2;
}

void Hook(lua_State* L, lua_Debug*) {
  if (std::chrono::steady_clock::now() > RuntimeOf(L).deadline()) {
    luaL_error(L, "execution time limit exceeded");
  }
}

}  // namespace

LuaRuntime::LuaRuntime(Database& db, std::vector<std::filesystem::path> moduleDirs,
                       std::filesystem::path filesRoot, LogSink log,
                       std::chrono::milliseconds callLimit)
    : db_(db),
      moduleDirs_(std::move(moduleDirs)),
      filesRoot_(std::move(filesRoot)),
      log_(std::move(log)),
      callLimit_(callLimit) {
  L_ = luaL_newstate();
  if (!L_) throw std::runtime_error("cannot create the Lua state");
  luaL_openlibs(L_);
  // The game server's Lua offers base, math, string, table and part of os; modules get no file,
  // process, debug or bytecode access beyond what the nakama module offers.
  for (const char* name : {"io", "debug", "dofile", "loadfile", "load", "coroutine", "utf8"}) {
    lua_pushnil(L_);
    lua_setglobal(L_, name);
  }
  lua_getglobal(L_, "os");
  for (const char* name : {"execute", "exit", "remove", "rename", "tmpname", "getenv", "setlocale"}) {
    lua_pushnil(L_);
    lua_setfield(L_, -2, name);
  }
  lua_pop(L_, 1);
  lua_getglobal(L_, "string");
  lua_pushnil(L_);
  lua_setfield(L_, -2, "dump");
  lua_pop(L_, 1);
  lua_pushlightuserdata(L_, this);
  lua_setfield(L_, LUA_REGISTRYINDEX, kRuntimeKey);
  lua_newtable(L_);
  lua_setfield(L_, LUA_REGISTRYINDEX, kRpcTableKey);
  lua_getglobal(L_, "package");
  lua_pushstring(L_, "");
  lua_setfield(L_, -2, "path");
  lua_pushstring(L_, "");
  lua_setfield(L_, -2, "cpath");
  lua_pushnil(L_);
  lua_setfield(L_, -2, "loadlib");
  lua_getfield(L_, -1, "preload");
  lua_pushcfunction(L_, OpenNakama);
  lua_setfield(L_, -2, "nakama");
  lua_pop(L_, 1);
  lua_createtable(L_, 2, 0);
  lua_getfield(L_, -2, "searchers");
  lua_rawgeti(L_, -1, 1);  // the preload searcher
  lua_rawseti(L_, -3, 1);
  lua_pop(L_, 1);
  lua_pushcfunction(L_, SearchModule);
  lua_rawseti(L_, -2, 2);
  lua_setfield(L_, -2, "searchers");
  lua_pop(L_, 1);
  lua_sethook(L_, Hook, LUA_MASKCOUNT, 10000);
  try {
    LoadModules();
  } catch (...) {
    lua_close(L_);
    throw;
  }
}

LuaRuntime::~LuaRuntime() { lua_close(L_); }

void LuaRuntime::LoadModules() {
  std::vector<std::filesystem::path> files;
  for (const auto& dir : moduleDirs_) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
      if (entry.is_regular_file() && entry.path().extension() == ".lua") files.push_back(entry.path());
    }
    if (ec) throw std::runtime_error("cannot list the module folder " + dir.string() + ": " + ec.message());
  }
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
  for (const auto& file : files) {
    deadline_ = std::chrono::steady_clock::now() + callLimit_;
    lua_getglobal(L_, "require");
    lua_pushstring(L_, file.stem().string().c_str());
    const int rc = lua_pcall(L_, 1, 0, 0);
    deadline_ = std::chrono::steady_clock::time_point::max();
    if (rc != LUA_OK) {
      std::string m = lua_tostring(L_, -1) ? lua_tostring(L_, -1) : "error object is not a string";
      lua_pop(L_, 1);
      throw std::runtime_error("module " + file.filename().string() + " failed to load: " + m);
    }
    log_("info", "loaded module " + file.filename().string());
  }
}

bool LuaRuntime::HasRpc(const std::string& id) {
  std::lock_guard lock(mutex_);
  lua_getfield(L_, LUA_REGISTRYINDEX, kRpcTableKey);
  lua_getfield(L_, -1, id.c_str());
  const bool found = lua_isfunction(L_, -1);
  lua_pop(L_, 2);
  return found;
}

std::vector<std::string> LuaRuntime::RpcIds() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> ids;
  lua_getfield(L_, LUA_REGISTRYINDEX, kRpcTableKey);
  lua_pushnil(L_);
  while (lua_next(L_, -2) != 0) {
    lua_pop(L_, 1);
    if (lua_type(L_, -1) == LUA_TSTRING) ids.emplace_back(lua_tostring(L_, -1));
  }
  lua_pop(L_, 1);
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::string LuaRuntime::CallRpc(const std::string& id, const RpcContext& context,
                                const std::string& payload) {
  std::lock_guard lock(mutex_);
  const int base = lua_gettop(L_);
  lua_getfield(L_, LUA_REGISTRYINDEX, kRpcTableKey);
  lua_getfield(L_, -1, id.c_str());
  if (!lua_isfunction(L_, -1)) {
    lua_settop(L_, base);
    throw ApiError(GrpcCode::NotFound, "RPC function not found");
  }
  lua_createtable(L_, 0, 6);
  lua_pushstring(L_, context.userId.c_str());
  lua_setfield(L_, -2, "user_id");
  lua_pushstring(L_, context.username.c_str());
  lua_setfield(L_, -2, "username");
  lua_pushstring(L_, "rpc");
  lua_setfield(L_, -2, "execution_mode");
  lua_newtable(L_);
  for (const auto& [k, v] : context.vars) {
    lua_pushstring(L_, v.c_str());
    lua_setfield(L_, -2, k.c_str());
  }
  lua_setfield(L_, -2, "vars");
  lua_newtable(L_);
  for (const auto& [k, v] : context.queryParams) {
    lua_pushstring(L_, v.c_str());
    lua_setfield(L_, -2, k.c_str());
  }
  lua_setfield(L_, -2, "query_params");
  lua_newtable(L_);
  lua_setfield(L_, -2, "env");
  lua_pushlstring(L_, payload.data(), payload.size());
  deadline_ = std::chrono::steady_clock::now() + callLimit_;
  const int rc = lua_pcall(L_, 2, 1, 0);
  deadline_ = std::chrono::steady_clock::time_point::max();
  if (rc != LUA_OK) {
    // error({ "message", code }) carries a status code; anything else is an internal error.
    GrpcCode code = GrpcCode::Internal;
    std::string message = "error object is not a string";
    if (lua_istable(L_, -1)) {
      lua_rawgeti(L_, -1, 1);
      if (lua_isstring(L_, -1)) message = lua_tostring(L_, -1);
      lua_pop(L_, 1);
      lua_rawgeti(L_, -1, 2);
      if (lua_isinteger(L_, -1)) {
        const auto c = lua_tointeger(L_, -1);
        if (c > 0 && c <= 16) code = static_cast<GrpcCode>(c);
      }
      lua_pop(L_, 1);
    } else if (lua_isstring(L_, -1)) {
      message = lua_tostring(L_, -1);
    }
    lua_settop(L_, base);
    log_("error", "rpc " + id + " failed: " + message);
    throw ApiError(code, message);
  }
  std::string result;
  if (lua_type(L_, -1) == LUA_TSTRING) {
    size_t len = 0;
    const char* s = lua_tolstring(L_, -1, &len);
    result.assign(s, len);
  } else if (!lua_isnil(L_, -1)) {
    lua_settop(L_, base);
    log_("error", "rpc " + id + " returned a value that is not a string");
    throw ApiError(GrpcCode::Internal, "Runtime function returned invalid data - only allowed one return value of type string.");
  }
  lua_settop(L_, base);
  return result;
}

}  // namespace gmserver
