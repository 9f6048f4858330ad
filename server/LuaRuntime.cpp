// The states run the modules under lua_pcall with the host's time budget and a memory cap, so a
// broken module answers an error and the server goes on. A call takes an idle state from the
// pool, or makes one while fewer than the most allowed exist, or waits for one to come back.
#include "LuaRuntime.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "ApiError.h"
#include "ChatHistory.h"
#include "Database.h"
#include "JsonLimits.h"
#include "HttpApi.h"
#include "engine/system/BoundedFile.h"
#include "net/CurlTransfer.h"
#include "script/LuaCompat.h"
#include "script/LuaHost.h"

namespace gmserver {
namespace {

using nlohmann::json;

// Data files are the server's own; anything past this is a wrong file.
constexpr std::size_t kMaxFileReadBytes = 16 * engine::BoundedFile::kMiB;
// Keys in each state's registry, a table that C code reaches by index and module code has no name
// for. NewState fills all three before a module runs: the first holds the LuaRuntime pointer, the
// other two map an id to its function.
constexpr char kRuntimeKey[] = "gildmere.runtime";
constexpr char kRpcTableKey[] = "gildmere.rpcs";
constexpr char kBeforeTableKey[] = "gildmere.before";
// What a client is told of a failure inside a module; the module's own text goes to the log.
constexpr char kGenericError[] = "Internal Server Error";

// The pointer is a light userdata that NewState stores, so Lua does not own it and the LuaRuntime
// must stay at one address for as long as its states live. There is no null test: the state has to
// be one that NewState set up.
LuaRuntime& RuntimeOf(lua_State* L) {
  lua_getfield(L, LUA_REGISTRYINDEX, kRuntimeKey);
  auto* rt = static_cast<LuaRuntime*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return *rt;
}

// Room for a few more values, or an error raised as a C++ exception (never a Lua jump through
// the C++ frames of a conversion).
void NeedStack(lua_State* L, int slots) {
  if (!lua_checkstack(L, slots)) throw std::runtime_error("value nested too deeply");
}

// Lua 5.1 numbers are doubles: whole ones within 2^53 are written as integers.
json NumberJson(double d) {
  if (!std::isfinite(d)) throw std::runtime_error("cannot encode a non-finite number");
  // 9007199254740992 is 2^53, below which every whole double is exact. So 3.0 is written as 3,
  // while 1e300, also whole, stays a double because an int64_t could not hold it.
  if (std::floor(d) == d && std::fabs(d) < 9007199254740992.0) return static_cast<int64_t>(d);
  return d;
}

// Fills *value for a number that is no index too, so callers use it just when the result is true.
// 1 and 7 pass; 0, -1, 2.5 and the string "1" do not.
bool IsWholeIndex(lua_State* L, int idx, double* value) {
  if (lua_type(L, idx) != LUA_TNUMBER) return false;
  const double d = lua_tonumber(L, idx);
  *value = d;
  return d >= 1 && std::floor(d) == d && d < 9007199254740992.0;
}

// idx may be relative, so it is made absolute before anything is pushed. `open` holds the tables
// between the root and this value, which finds cycles yet lets one table appear twice side by
// side. Scalars count for the depth too: a value inside 64 nested tables is at depth 64 and is
// refused.
json ToJson(lua_State* L, int idx, int depth, std::vector<const void*>& open) {
  if (depth >= kMaxJsonDepth) throw std::runtime_error("value nested too deeply");
  NeedStack(L, 4);
  idx = lua_absindex(L, idx);
  switch (lua_type(L, idx)) {
    case LUA_TNIL:
      return nullptr;
    case LUA_TBOOLEAN:
      return static_cast<bool>(lua_toboolean(L, idx));
    case LUA_TNUMBER:
      return NumberJson(lua_tonumber(L, idx));
    case LUA_TSTRING: {
      size_t len = 0;
      const char* s = lua_tolstring(L, idx, &len);
      return std::string(s, len);
    }
    case LUA_TTABLE: {
      const void* self = lua_topointer(L, idx);
      if (std::find(open.begin(), open.end(), self) != open.end()) {
        throw std::runtime_error("cannot encode a table that holds itself");
      }
      // The Close guard pops this table on each way out, exceptions included, so the list is again
      // the path to the parent when the caller goes on to its next member.
      open.push_back(self);
      struct Close {
        std::vector<const void*>& open;
        ~Close() { open.pop_back(); }
      } close{open};
      // A table whose keys are all positive whole numbers is an array (holes become null, as a
      // decoded array with nulls reads back); an empty table is an object.
      double n = 0;
      double count = 0;
      bool allIndices = true;
      // The first pass counts the entries and finds the highest index without converting anything.
      // lua_next needs the key left on the stack, so just the value is popped each round.
      lua_pushnil(L);
      while (lua_next(L, idx) != 0) {
        ++count;
        double key = 0;
        if (IsWholeIndex(L, -2, &key)) {
          n = std::max(n, key);
        } else {
          allIndices = false;
        }
        lua_pop(L, 1);
      }
      // The bound keeps a sparse table from becoming a huge array of nulls. Indices 1 and 3 give
      // count 2 and n 3, within 2 * 2 + 16 = 20, so the array has three elements with null in the
      // middle. Indices 1 and 1000 go past 20 and become an object with the keys "1" and "1000".
      if (count > 0 && allIndices && n <= 2 * count + 16) {
        json arr = json::array();
        for (int i = 1; i <= static_cast<int>(n); ++i) {
          lua_rawgeti(L, idx, i);
          arr.push_back(ToJson(L, -1, depth + 1, open));
          lua_pop(L, 1);
        }
        return arr;
      }
      json obj = json::object();
      lua_pushnil(L);
      while (lua_next(L, idx) != 0) {
        std::string key;
        // The type is tested before lua_tolstring, which would turn a number key into a string in
        // place and confuse the lua_next that follows. Numbers go through NumberJson instead, so
        // the key 2 becomes "2" and 2.5 becomes "2.5"; a boolean or table key is an error.
        if (lua_type(L, -2) == LUA_TSTRING) {
          size_t len = 0;
          const char* s = lua_tolstring(L, -2, &len);
          key.assign(s, len);
        } else if (lua_type(L, -2) == LUA_TNUMBER) {
          key = NumberJson(lua_tonumber(L, -2)).dump();
        } else {
          throw std::runtime_error(std::string("cannot encode a table key of type ") +
                                   luaL_typename(L, -2));
        }
        obj[key] = ToJson(L, -1, depth + 1, open);
        lua_pop(L, 1);
      }
      return obj;
    }
    default:
      throw std::runtime_error(std::string("cannot encode a value of type ") +
                               luaL_typename(L, idx));
  }
}

json ToJson(lua_State* L, int idx) {
  std::vector<const void*> open;
  return ToJson(L, idx, 0, open);
}

// Leaves one value on the stack when it returns. An exception may leave part-built tables there;
// they go when Safe raises the Lua error or when the guard in Call clears the stack.
void PushJson(lua_State* L, const json& v, int depth = 0) {
  if (depth >= kMaxJsonDepth) throw std::runtime_error("value nested too deeply");
  NeedStack(L, 4);
  switch (v.type()) {
    case json::value_t::null:
      lua_pushnil(L);
      break;
    case json::value_t::boolean:
      lua_pushboolean(L, v.get<bool>());
      break;
    case json::value_t::number_integer:
      lua_pushnumber(L, static_cast<lua_Number>(v.get<int64_t>()));
      break;
    // Kept apart from the signed case because values above the int64_t range would come out wrong
    // through get<int64_t>(). Lua holds both as doubles, so whole numbers past 2^53 can be
    // rounded: 9007199254740993 arrives as 9007199254740992.
    case json::value_t::number_unsigned:
      lua_pushnumber(L, static_cast<lua_Number>(v.get<uint64_t>()));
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
      int i = 1;
      for (const auto& e : v) {
        PushJson(L, e, depth + 1);
        // i moves on for a null as well, so [1,null,3] puts 3 at index 3 and leaves a hole at 2.
        // In an object, a null member is simply absent from the table.
        lua_rawseti(L, -2, i++);
      }
      break;
    }
    case json::value_t::object: {
      lua_createtable(L, 0, static_cast<int>(v.size()));
      for (const auto& [k, e] : v.items()) {
        lua_pushlstring(L, k.data(), k.size());
        PushJson(L, e, depth + 1);
        lua_rawset(L, -3);
      }
      break;
    }
    default:
      lua_pushnil(L);
  }
}

// Nil gives an empty string when the member is optional; a number is refused, though Lua could
// convert it. The text is copied before the pop, since the pointer from lua_tostring holds just
// while its value is on the stack.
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
  // lua_isnumber accepts text that reads as a number too, so "2" gives 2. A member that is absent
  // or of another kind gives the fallback and raises nothing; the caller checks the range.
  if (lua_isnumber(L, -1)) out = static_cast<int>(lua_tointeger(L, -1));
  lua_pop(L, 1);
  return out;
}

// Sets a member of the table on top of the stack.
void SetField(lua_State* L, const char* name, const std::string& value) {
  // Pushing the value moves the table to -2, which is where lua_setfield looks for it.
  lua_pushlstring(L, value.data(), value.size());
  lua_setfield(L, -2, name);
}
void SetField(lua_State* L, const char* name, int64_t value) {
  lua_pushinteger(L, value);
  lua_setfield(L, -2, name);
}

void PushText(lua_State* L, const std::string& s) { lua_pushlstring(L, s.data(), s.size()); }

// Leaves the object's table on top. A stored value that ParseJson cannot read stops the whole call
// with an error, unlike user and tournament metadata, which fall back to an empty table.
void PushObject(lua_State* L, const StorageObject& o) {
  lua_createtable(L, 0, 9);
  SetField(L, "collection", o.collection);
  SetField(L, "key", o.key);
  SetField(L, "user_id", o.userId);
  const std::optional<json> value = ParseJson(o.value);
  if (!value) throw std::runtime_error("storage value of " + o.collection + "/" + o.key + " cannot be read");
  PushJson(L, *value);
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
    // each gets the absolute index of the entry and may leave values above it. The lua_settop
    // after it drops those and the entry, so the stack does not grow with the length of the list.
    const int top = lua_gettop(L);
    each(top);
    lua_settop(L, top - 1);
  }
}

// (function, id): the function is kept under the id in lower case, every byte of it, after
// `prefix`.
int Register(lua_State* L, const char* table, const char* prefix = "") {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  size_t len = 0;
  const char* text = luaL_checklstring(L, 2, &len);
  std::string id(text, len);
  std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::tolower(c); });
  if (id.empty()) throw std::runtime_error("expects an id");
  // The prefix goes on after the lowering, so "ChannelJoin" under "rt:" is kept as
  // "rt:channeljoin". Call looks ids up unchanged, so its callers must pass this stored form.
  // Registering an id again replaces the earlier function.
  id = prefix + id;
  lua_getfield(L, LUA_REGISTRYINDEX, table);
  lua_pushlstring(L, id.data(), id.size());
  lua_pushvalue(L, 1);
  lua_rawset(L, -3);
  lua_pop(L, 1);
  return 0;
}
int NkRegisterRpc(lua_State* L) { return Register(L, kRpcTableKey); }
int NkRegisterReqBefore(lua_State* L) { return Register(L, kBeforeTableKey); }
// Realtime messages' hooks sit beside the API's, under "rt:" + the message name.
int NkRegisterRtBefore(lua_State* L) { return Register(L, kBeforeTableKey, "rt:"); }

int Logger(lua_State* L, const char* level) {
  size_t len = 0;
  const char* text = luaL_checklstring(L, 1, &len);
  // Built from the length, so a line with a NUL byte inside is passed on whole.
  const std::string line(text, len);
  RuntimeOf(L).Log(level, line);
  return 0;
}
int NkLoggerDebug(lua_State* L) { return Logger(L, "debug"); }
int NkLoggerInfo(lua_State* L) { return Logger(L, "info"); }
int NkLoggerWarn(lua_State* L) { return Logger(L, "warn"); }
int NkLoggerError(lua_State* L) { return Logger(L, "error"); }

int NkJsonEncode(lua_State* L) {
  // Tells a missing argument from nil: json_encode() is an argument error, json_encode(nil) gives
  // "null".
  luaL_checkany(L, 1);
  // dump throws on text that is not valid UTF-8, and Safe turns that into a Lua error like the
  // ones ToJson causes.
  const std::string text = ToJson(L, 1).dump();
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

int NkJsonDecode(lua_State* L) {
  size_t len = 0;
  const char* s = luaL_checklstring(L, 1, &len);
  const std::optional<json> v = ParseJson(std::string_view(s, len));
  // An empty optional means failure, while the text null parses well and reaches the module as
  // nil.
  if (!v) throw std::runtime_error("json decode error: not valid JSON, or nested too deeply");
  PushJson(L, *v);
  return 1;
}

// All ids are read and checked before the database is asked, so one bad entry fails the call
// without a read. user_id may be absent and is then empty.
int NkStorageRead(lua_State* L) {
  std::vector<StorageObjectId> ids;
  ForEachListTable(L, "object ids", [&](int t) {
    ids.push_back({FieldText(L, t, "collection", true), FieldText(L, t, "key", true),
                   FieldText(L, t, "user_id", false)});
  });
  PushObjects(L, RuntimeOf(L).db().Read(Caller{}, ids));
  return 1;
}

// The whole list is converted and checked before Write is called, so a bad entry late in the list
// leaves nothing stored from the earlier ones. The answer has one table for each ack, with the
// version as a member that a later write accepts too.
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
    json value = ToJson(L, -1);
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
  // Nil, an empty string or a value of another kind leaves userId unset, so List receives an
  // absent owner rather than an empty one.
  if (lua_type(L, 1) == LUA_TSTRING && lua_rawlen(L, 1) > 0) userId = lua_tostring(L, 1);
  const std::string collection = luaL_checkstring(L, 2);
  const int limit = static_cast<int>(luaL_optinteger(L, 3, 100));
  const std::string cursor = luaL_optstring(L, 4, "");
  auto& rt = RuntimeOf(L);
  std::string next;
  // A limit out of range is pulled into 1 to 100 here, where the tournament and chat lists raise
  // an error: 0 becomes 1 and 500 becomes 100.
  const auto objects =
      rt.db().List(Caller{}, collection, userId, std::clamp(limit, 1, 100), cursor, &next);
  PushObjects(L, objects);
  // The end is nil and not an empty string, because an empty string counts as true in Lua and a
  // loop that runs while there is a cursor would not stop.
  if (next.empty()) {
    lua_pushnil(L);
  } else {
    lua_pushstring(L, next.c_str());
  }
  return 2;
}

void PushRecord(lua_State* L, const TournamentRecord& r) {
  NeedStack(L, 4);
  lua_createtable(L, 0, 12);
  SetField(L, "leaderboard_id", r.tournamentId);
  SetField(L, "owner_id", r.ownerId);
  SetField(L, "username", r.username);
  SetField(L, "score", r.score);
  SetField(L, "subscore", r.subscore);
  SetField(L, "num_score", int64_t{r.numScore});
  SetField(L, "max_num_score", r.maxNumScore);
  SetField(L, "create_time", r.createTime);
  SetField(L, "update_time", r.updateTime);
  SetField(L, "expiry_time", r.expiryTime);
  SetField(L, "rank", r.rank);
  const std::optional<json> metadata = ParseJson(r.metadata);
  // Metadata that is unreadable or not an object becomes an empty table, so a module can index the
  // member without a test for nil.
  PushJson(L, metadata && metadata->is_object() ? *metadata : json::object());
  lua_setfield(L, -2, "metadata");
}

void PushRecords(lua_State* L, const std::vector<TournamentRecord>& records) {
  NeedStack(L, 3);
  lua_createtable(L, static_cast<int>(records.size()), 0);
  for (size_t i = 0; i < records.size(); ++i) {
    PushRecord(L, records[i]);
    lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
}

void PushTournament(lua_State* L, const Tournament& t, int64_t now) {
  NeedStack(L, 4);
  lua_createtable(L, 0, 20);
  SetField(L, "id", t.id);
  SetField(L, "title", t.title);
  SetField(L, "description", t.description);
  SetField(L, "category", t.category);
  SetField(L, "sort_order", int64_t{t.sortOrder == "desc" ? 1 : 0});
  SetField(L, "operator", t.op);
  SetField(L, "size", t.size);
  SetField(L, "max_size", t.maxSize);
  SetField(L, "max_num_score", t.maxNumScore);
  SetField(L, "duration", t.duration);
  SetField(L, "start_time", t.startTime);
  SetField(L, "end_time", t.endTime);
  // start_active carries the same value as start_time, and both resets below are a fixed 0.
  SetField(L, "start_active", t.startTime);
  SetField(L, "end_active", t.EndActive());
  SetField(L, "next_reset", int64_t{0});
  SetField(L, "prev_reset", int64_t{0});
  SetField(L, "create_time", t.createTime);
  // A maxSize of 0 means no limit on entrants. With maxSize 100 an active tournament can be
  // entered at size 99 and not at 100.
  lua_pushboolean(L, t.ActiveAt(now) && (t.maxSize == 0 || t.size < t.maxSize));
  lua_setfield(L, -2, "can_enter");
  lua_pushboolean(L, t.authoritative);
  lua_setfield(L, -2, "authoritative");
  lua_pushboolean(L, t.joinRequired);
  lua_setfield(L, -2, "join_required");
  const std::optional<json> metadata = ParseJson(t.metadata);
  PushJson(L, metadata && metadata->is_object() ? *metadata : json::object());
  lua_setfield(L, -2, "metadata");
}

// Whole Unix seconds, the unit the tournament functions pass to the database; NkTime gives modules
// milliseconds instead.
int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// (id, authoritative, sort_order, operator, duration, reset_schedule, metadata, title,
// description, category, start_time, end_time, max_size, max_num_score, join_required,
// enable_ranks): creates the tournament unless it exists.
int NkTournamentCreate(lua_State* L) {
  const char* idText = luaL_checkstring(L, 1);
  const bool authoritative = lua_toboolean(L, 2) != 0;
  const char* sortText = luaL_optstring(L, 3, "desc");
  const char* opText = luaL_optstring(L, 4, "best");
  const int64_t duration = luaL_checkinteger(L, 5);
  const char* resetText = luaL_optstring(L, 6, "");
  const char* titleText = luaL_optstring(L, 8, "");
  const char* descriptionText = luaL_optstring(L, 9, "");
  const int64_t category = luaL_optinteger(L, 10, 0);
  const int64_t startTime = luaL_optinteger(L, 11, 0);
  const int64_t endTime = luaL_optinteger(L, 12, 0);
  const int64_t maxSize = luaL_optinteger(L, 13, 0);
  const int64_t maxNumScore = luaL_optinteger(L, 14, 0);
  const bool joinRequired = lua_toboolean(L, 15) != 0;
  // C++ objects exist from here on, so the argument checks that raise Lua errors are all above.
  // The char pointers they gave remain good because the arguments stay on the stack for the whole
  // call.
  Tournament t;
  t.id = idText;
  t.authoritative = authoritative;
  t.sortOrder = sortText;
  t.op = opText;
  t.duration = duration;
  if (lua_istable(L, 7)) {
    json value = ToJson(L, 7);
    if (!value.is_object()) value = json::object();
    t.metadata = value.dump();
  } else if (!lua_isnoneornil(L, 7)) {
    throw std::runtime_error("tournament_create expects the metadata to be a table");
  }
  t.title = titleText;
  t.description = descriptionText;
  t.category = category;
  // A start of 0, the default for an absent argument, or below becomes the present time. endTime
  // gets no such treatment and is passed on as given, 0 included.
  t.startTime = startTime > 0 ? startTime : NowSeconds();
  t.endTime = endTime;
  t.maxSize = maxSize;
  t.maxNumScore = maxNumScore;
  t.joinRequired = joinRequired;
  // The reset schedule is passed beside the tournament rather than in it; an absent one is an
  // empty string.
  RuntimeOf(L).db().CreateTournament(t, resetText);
  return 0;
}

// (id, user_id, username)
int NkTournamentJoin(lua_State* L) {
  const char* idText = luaL_checkstring(L, 1);
  const char* userText = luaL_checkstring(L, 2);
  const char* usernameText = luaL_optstring(L, 3, "");
  const std::string id = idText;
  const std::string user = userText;
  // luaL_checkstring lets an empty string through, so emptiness is tested here.
  if (id.empty() || user.empty()) throw std::runtime_error("tournament_join expects an id and a user id");
  RuntimeOf(L).db().JoinTournament(id, user, usernameText, NowSeconds());
  return 0;
}

// (category_start, category_end, start_time, end_time, limit, cursor): tournaments and the
// cursor of the next page (nil at the end).
int NkTournamentList(lua_State* L) {
  const int64_t categoryStart = luaL_optinteger(L, 1, 0);
  const int64_t categoryEnd = luaL_optinteger(L, 2, 127);
  // Absence is kept apart from the number 0: nil passes an empty optional to ListTournaments,
  // while an explicit 0 is passed as a time.
  const bool hasStart = !lua_isnoneornil(L, 3);
  const int64_t startTime = hasStart ? luaL_checkinteger(L, 3) : 0;
  const bool hasEnd = !lua_isnoneornil(L, 4);
  const int64_t endTime = hasEnd ? luaL_checkinteger(L, 4) : 0;
  const int64_t limit = luaL_optinteger(L, 5, 10);
  const char* cursorText = luaL_optstring(L, 6, "");
  if (limit < 1 || limit > 100) throw std::runtime_error("tournament_list expects a limit of 1 to 100");
  // One reading of the clock serves both the query and can_enter, so the two cannot disagree about
  // which tournaments are active.
  const int64_t now = NowSeconds();
  const TournamentPage page = RuntimeOf(L).db().ListTournaments(
      categoryStart, categoryEnd, hasStart ? std::optional<int64_t>(startTime) : std::nullopt,
      hasEnd ? std::optional<int64_t>(endTime) : std::nullopt, static_cast<int>(limit), cursorText, now);
  NeedStack(L, 3);
  lua_createtable(L, static_cast<int>(page.tournaments.size()), 0);
  for (size_t i = 0; i < page.tournaments.size(); ++i) {
    PushTournament(L, page.tournaments[i], now);
    lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
  if (page.nextCursor.empty()) {
    lua_pushnil(L);
  } else {
    PushText(L, page.nextCursor);
  }
  return 2;
}

// (ids): the tournaments that exist, in the order asked.
int NkTournamentsGetId(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  std::vector<std::string> ids;
  const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, 1));
  for (lua_Integer i = 1; i <= n; ++i) {
    lua_rawgeti(L, 1, i);
    const bool text = lua_type(L, -1) == LUA_TSTRING;
    if (text) ids.emplace_back(lua_tostring(L, -1));
    lua_pop(L, 1);
    // A bad entry fails the whole call before the first lookup, and the pop above has already
    // levelled the stack.
    if (!text) throw std::runtime_error("tournaments_get_id expects ids as texts");
  }
  const int64_t now = NowSeconds();
  std::vector<Tournament> found;
  for (const std::string& id : ids) {
    // An id with no tournament is skipped, so the result may be shorter than ids and its positions
    // need not match them. An id given twice is looked up twice.
    if (auto t = RuntimeOf(L).db().GetTournament(id)) found.push_back(std::move(*t));
  }
  NeedStack(L, 3);
  lua_createtable(L, static_cast<int>(found.size()), 0);
  for (size_t i = 0; i < found.size(); ++i) {
    PushTournament(L, found[i], now);
    lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
  return 1;
}

// (id, owner_ids, limit, cursor, override_expiry): records, owner_records, next_cursor, prev_cursor.
int NkTournamentRecordsList(lua_State* L) {
  const char* idText = luaL_checkstring(L, 1);
  const int64_t limit = luaL_optinteger(L, 3, 10);
  const char* cursorText = luaL_optstring(L, 4, "");
  const int64_t expiry = luaL_optinteger(L, 5, 0);
  if (limit < 1 || limit > 10000) throw std::runtime_error("tournament_records_list expects a limit of 1 to 10000");
  std::vector<std::string> owners;
  if (lua_istable(L, 2)) {
    lua_pushvalue(L, 2);
    const int top = lua_gettop(L);
    const size_t n = lua_rawlen(L, top);
    for (size_t i = 1; i <= n; ++i) {
      lua_rawgeti(L, top, static_cast<int>(i));
      // Owner ids that are not strings are passed over without an error, unlike in
      // tournaments_get_id. A second argument that is not a table counts as no owners.
      if (lua_type(L, -1) == LUA_TSTRING) owners.emplace_back(lua_tostring(L, -1));
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
  }
  // An expiry of 0 or less, as from an absent argument, is handed over as an empty optional and
  // not as an expiry of 0.
  const TournamentRecords found = RuntimeOf(L).db().ListTournamentRecords(
      idText, owners, static_cast<int>(limit), cursorText,
      expiry > 0 ? std::optional<int64_t>(expiry) : std::nullopt, NowSeconds());
  PushRecords(L, found.records);
  PushRecords(L, found.ownerRecords);
  // The cursors follow the two record lists in the order next, previous, which makes up the four
  // returned values. An empty one is pushed as nil so that its place is still filled.
  for (const std::string* cursor : {&found.nextCursor, &found.prevCursor}) {
    if (cursor->empty()) {
      lua_pushnil(L);
    } else {
      PushText(L, *cursor);
    }
  }
  return 4;
}

// (id, owner_id, username, score, subscore, metadata, operator): the owner's record as it now
// stands; `operator` ("best", "set", "incr", "decr") overrides the tournament's.
int NkTournamentRecordWrite(lua_State* L) {
  // Checked before any C++ object exists: a Lua argument error unwinds past destructors.
  const char* idText = luaL_checkstring(L, 1);
  const char* ownerText = luaL_checkstring(L, 2);
  const char* usernameText = luaL_optstring(L, 3, "");
  const int64_t score = luaL_checkinteger(L, 4);
  const int64_t subscore = luaL_optinteger(L, 5, 0);
  const char* opText = luaL_optstring(L, 7, "");
  const std::string id = idText;
  const std::string owner = ownerText;
  const std::string username = usernameText;
  if (id.empty() || owner.empty()) throw std::runtime_error("tournament_record_write expects an id and an owner id");
  // Nil leaves this empty, which WriteTournamentRecord can tell from an empty table, passed as the
  // text {}.
  std::optional<std::string> metadata;
  if (lua_istable(L, 6)) {
    json value = ToJson(L, 6);
    if (!value.is_object()) value = json::object();  // an empty table is an empty object
    metadata = value.dump();
  } else if (!lua_isnoneornil(L, 6)) {
    throw std::runtime_error("tournament_record_write expects the metadata to be a table");
  }
  std::optional<std::string> op;
  // An absent or empty operator leaves op unset, so the tournament's own applies.
  if (opText[0] != '\0') op = opText;
  const TournamentRecord r = RuntimeOf(L).db().WriteTournamentRecord(id, owner, username, score, subscore, metadata,
                                                                     ScoreWriter::Server, op, NowSeconds());
  PushRecord(L, r);
  return 1;
}

// (channel_id, limit, forward, cursor): the kept messages, the next and the previous cursor.
int NkChannelMessagesList(lua_State* L) {
  const char* idText = luaL_checkstring(L, 1);
  const lua_Integer limit = luaL_optinteger(L, 2, 100);
  // An absent or nil forward means true. lua_toboolean alone would give false for both, so that
  // case is tested first.
  const bool forward = lua_isnoneornil(L, 3) ? true : lua_toboolean(L, 3) != 0;
  const char* cursorText = luaL_optstring(L, 4, "");
  if (limit < 1 || limit > 100) throw std::runtime_error("limit must be 1-100");
  const ChatPage page = ChatHistory::List(RuntimeOf(L).db(), idText, static_cast<int>(limit), forward, cursorText);
  lua_createtable(L, static_cast<int>(page.messages.size()), 0);
  int i = 0;
  for (const ChannelMessage& m : page.messages) {
    lua_createtable(L, 0, 13);
    SetField(L, "channel_id", m.channelId);
    SetField(L, "message_id", m.messageId);
    SetField(L, "code", int64_t{m.code});
    SetField(L, "sender_id", m.senderId);
    SetField(L, "username", m.username);
    SetField(L, "content", m.content);
    SetField(L, "create_time", m.createTime);
    SetField(L, "update_time", m.updateTime);
    // Set to true for each message listed, since the page comes from the kept history.
    lua_pushboolean(L, 1);
    lua_setfield(L, -2, "persistent");
    SetField(L, "room_name", m.roomName);
    SetField(L, "group_id", m.groupId);
    SetField(L, "user_id_one", m.userIdOne);
    SetField(L, "user_id_two", m.userIdTwo);
    lua_rawseti(L, -2, ++i);
  }
  for (const std::string* c : {&page.nextCursor, &page.prevCursor}) {
    if (c->empty()) {
      lua_pushnil(L);
    } else {
      PushText(L, *c);
    }
  }
  return 3;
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
  // The buffer fits the largest OpenSSL digest; dlen says how much was filled, which is 32 bytes
  // for SHA-256 and so 64 characters of text.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int dlen = 0;
  EVP_Digest(s, len, digest, &dlen, EVP_sha256(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned i = 0; i < dlen; ++i) {
    // The high half comes first: the byte 0xAF gives 10 and then 15, written as "af".
    out.push_back(hex[digest[i] >> 4]);
    out.push_back(hex[digest[i] & 15]);
  }
  lua_pushstring(L, out.c_str());
  return 1;
}

// A user as the game server's Lua runtime gives one: times in Unix seconds, metadata a table.
void PushUser(lua_State* L, const Account& a) {
  lua_createtable(L, 0, 12);
  SetField(L, "user_id", a.id);
  SetField(L, "username", a.username);
  SetField(L, "display_name", a.displayName);
  SetField(L, "avatar_url", a.avatarUrl);
  SetField(L, "lang_tag", a.langTag);
  SetField(L, "location", a.location);
  SetField(L, "timezone", a.timezone);
  // online and edge_count are constants here, not looked up.
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "online");
  SetField(L, "edge_count", int64_t{0});
  SetField(L, "create_time", a.createTime);
  SetField(L, "update_time", a.updateTime);
  const std::optional<json> metadata = ParseJson(a.metadata);
  PushJson(L, metadata && metadata->is_object() ? *metadata : json::object());
  lua_setfield(L, -2, "metadata");
}

// The string check comes before the std::string is made, because luaL_checklstring leaves by a Lua
// jump. Taking the length lets IsUuid see all the bytes, so a NUL inside the text cannot hide what
// follows it.
std::string UserIdArg(lua_State* L, int idx) {
  size_t len = 0;
  const char* text = luaL_checklstring(L, idx, &len);
  std::string id(text, len);
  if (!IsUuid(id)) throw std::runtime_error("expects user ID to be a valid identifier");
  return id;
}

// (user_ids): the users of those ids that exist.
int NkUsersGetId(lua_State* L) {
  std::vector<std::string> ids;
  // Nil asks for nobody: GetUsers is then called with an empty list. Any bad id in a real list
  // stops the call before the query.
  if (!lua_isnoneornil(L, 1)) {
    luaL_checktype(L, 1, LUA_TTABLE);
    const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, 1));
    for (lua_Integer i = 1; i <= n; ++i) {
      lua_rawgeti(L, 1, i);
      if (lua_type(L, -1) != LUA_TSTRING) throw std::runtime_error("each user id must be a string");
      // Copied before the pop, after which Lua is free to collect the string.
      std::string id = lua_tostring(L, -1);
      lua_pop(L, 1);
      if (!IsUuid(id)) throw std::runtime_error("each user id must be a valid id string");
      ids.push_back(std::move(id));
    }
  }
  const std::vector<Account> users = RuntimeOf(L).db().GetUsers(ids);
  lua_createtable(L, static_cast<int>(users.size()), 0);
  lua_Integer i = 1;
  for (const Account& a : users) {
    PushUser(L, a);
    lua_rawseti(L, -2, i++);
  }
  return 1;
}

// (user_id): the account, or an error when there is none.
int NkAccountGetId(lua_State* L) {
  const std::string id = UserIdArg(L, 1);
  const std::optional<Account> a = RuntimeOf(L).db().GetAccount(id);
  if (!a) throw std::runtime_error("failed to get account for user_id: user account not found");
  lua_createtable(L, 0, 7);
  PushUser(L, *a);
  lua_setfield(L, -2, "user");
  // The wallet is an empty table and the email an empty string whatever the account, so modules
  // can read both members without a test for nil.
  lua_createtable(L, 0, 0);
  lua_setfield(L, -2, "wallet");
  SetField(L, "email", std::string());
  lua_createtable(L, static_cast<int>(a->deviceIds.size()), 0);
  lua_Integer i = 1;
  for (const std::string& d : a->deviceIds) {
    lua_createtable(L, 0, 1);
    SetField(L, "id", d);
    lua_rawseti(L, -2, i++);
  }
  lua_setfield(L, -2, "devices");
  SetField(L, "custom_id", a->customId);
  return 1;
}

// (user_id, metadata, username, display_name, timezone, location, lang_tag, avatar_url): nil
// leaves a value as it is; so does an empty username.
int NkAccountUpdateId(lua_State* L) {
  const std::string id = UserIdArg(L, 1);
  AccountUpdate u;
  if (!lua_isnoneornil(L, 2)) {
    if (!lua_istable(L, 2)) throw std::runtime_error("expects metadata to be a table");
    const json metadata = ToJson(L, 2);
    u.metadata = metadata.is_object() ? metadata.dump() : std::string("{}");
  }
  // Nil leaves the optional empty and so the stored value alone, a string fills it, and anything
  // else stops the update before the database is touched.
  auto text = [&](int idx, std::optional<std::string>& into) {
    if (lua_isnoneornil(L, idx)) return;
    if (lua_type(L, idx) != LUA_TSTRING) throw std::runtime_error("expects account fields to be strings");
    into = lua_tostring(L, idx);
  };
  text(3, u.username);
  // The username is the one field that treats empty as absent; an empty display name, for example,
  // is passed on as a value.
  if (u.username && u.username->empty()) u.username.reset();
  text(4, u.displayName);
  text(5, u.timezone);
  text(6, u.location);
  text(7, u.langTag);
  text(8, u.avatarUrl);
  Database& db = RuntimeOf(L).db();
  // Comes before UpdateAccount, so an unknown id is an error the module sees and no update is
  // tried.
  if (!db.UserExists(id)) throw std::runtime_error("failed to update account: user account not found");
  db.UpdateAccount(id, u);
  return 0;
}

// Relative paths inside the runtime folder only: no absolute path, "..", or NUL byte.
int NkFileRead(lua_State* L) {
  size_t len = 0;
  const char* s = luaL_checklstring(L, 1, &len);
  const std::string rel(s, len);
  const std::filesystem::path p(rel);
  // The path must be relative because joining an absolute one to filesRoot with / would drop
  // filesRoot altogether. has_root_name catches a form such as "C:x", which Windows counts as
  // relative though it names a drive.
  bool ok = !rel.empty() && rel.find('\0') == std::string::npos && p.is_relative() &&
            !p.has_root_name();
  // Compares whole components, so "a/../b" is refused while a file named "a..b" is allowed.
  for (const auto& part : p) {
    if (part == "..") ok = false;
  }
  if (!ok) throw std::runtime_error("file_read refuses the path '" + rel + "'");
  const engine::FileReadResult read = engine::BoundedFile::Read(RuntimeOf(L).filesRoot() / p, kMaxFileReadBytes);
  if (!read.ok()) throw std::runtime_error("file_read: '" + rel + "' " + read.reason);
  // Pushed with its length, so a binary file with NUL bytes arrives unchanged.
  lua_pushlstring(L, read.bytes.data(), read.bytes.size());
  return 1;
}

// A notification's members as the functions take them; throws naming the bad one. `field`
// reads a member by name (notifications_send) or an argument by position (notification_send).
struct NotificationArgs {
  std::string userId;
  Notification n;
};

std::string OptionalId(lua_State* L, int idx, const char* what) {
  if (lua_isnoneornil(L, idx)) return {};
  if (lua_type(L, idx) != LUA_TSTRING) throw std::runtime_error(std::string("expects ") + what + " to be a string");
  std::string id = lua_tostring(L, idx);
  // Empty is allowed and means the same as absent; any other text has to be a UUID.
  if (!id.empty() && !IsUuid(id)) throw std::runtime_error(std::string("expects ") + what + " to be a valid UUID");
  return id;
}

// Takes stack positions rather than names so that both calls can share it: notification_send
// passes its arguments 1 to 6, notifications_send the slots where it pushed the members. The first
// bad value throws, and nothing has been sent by then.
NotificationArgs ReadNotificationArgs(lua_State* L, int userIdx, int subjectIdx, int contentIdx, int codeIdx,
                                      int senderIdx, int persistentIdx) {
  NotificationArgs a;
  if (lua_type(L, userIdx) != LUA_TSTRING || !IsUuid(lua_tostring(L, userIdx))) {
    throw std::runtime_error("expects user_id to be a valid UUID");
  }
  a.userId = lua_tostring(L, userIdx);
  if (lua_type(L, subjectIdx) != LUA_TSTRING || lua_rawlen(L, subjectIdx) == 0) {
    throw std::runtime_error("expects subject to be a non-empty string");
  }
  a.n.subject = lua_tostring(L, subjectIdx);
  if (!lua_istable(L, contentIdx)) throw std::runtime_error("expects content to be a table");
  json content = ToJson(L, contentIdx);
  if (!content.is_object()) content = json::object();  // an empty table is an empty object
  a.n.content = content.dump();
  // The type test refuses text such as "5", which lua_tonumber would convert. The comparison with
  // floor refuses 2.5 and also NaN, which is equal to nothing. Whole numbers from 1 to 32767
  // remain, so the cast below is exact.
  if (lua_type(L, codeIdx) != LUA_TNUMBER || lua_tonumber(L, codeIdx) <= 0 ||
      lua_tonumber(L, codeIdx) != std::floor(lua_tonumber(L, codeIdx)) || lua_tonumber(L, codeIdx) > 32767) {
    throw std::runtime_error("expects code to be a whole number above 0");
  }
  a.n.code = static_cast<int>(lua_tonumber(L, codeIdx));
  a.n.senderId = OptionalId(L, senderIdx, "sender_id");
  // An absent flag leaves persistent at the default that Notification gives it.
  if (!lua_isnoneornil(L, persistentIdx)) {
    if (!lua_isboolean(L, persistentIdx)) throw std::runtime_error("expects persistent to be a boolean");
    a.n.persistent = lua_toboolean(L, persistentIdx) != 0;
  }
  return a;
}

void SendNotifications(lua_State* L, std::vector<NotificationArgs> all) {
  std::vector<NotificationHub::Outgoing> out;
  for (auto& a : all) out.emplace_back(std::move(a.userId), std::move(a.n));
  // A failure in the hub gets a prefix that tells it from an argument error, then goes on as an
  // exception for Safe to raise.
  try {
    RuntimeOf(L).notifications().Send(std::move(out));
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("failed to send notifications: ") + e.what());
  }
}

// (user_id, subject, content, code, sender_id, persistent)
int NkNotificationSend(lua_State* L) {
  std::vector<NotificationArgs> all;
  all.push_back(ReadNotificationArgs(L, 1, 2, 3, 4, 5, 6));
  SendNotifications(L, std::move(all));
  return 0;
}

// ({ { user_id, subject, content, code, sender_id, persistent }, ... })
int NkNotificationsSend(lua_State* L) {
  std::vector<NotificationArgs> all;
  ForEachListTable(L, "notifications", [&](int t) {
    // The six members land at base + 1 to base + 6 in the order of the name list, so that order
    // has to match the parameters of ReadNotificationArgs. An absent member takes its slot as nil,
    // which keeps the later ones in place.
    const int base = lua_gettop(L);
    for (const char* name : {"user_id", "subject", "content", "code", "sender_id", "persistent"}) lua_getfield(L, t, name);
    all.push_back(ReadNotificationArgs(L, base + 1, base + 2, base + 3, base + 4, base + 5, base + 6));
    lua_settop(L, base);
  });
  // Sent once, after the loop, so one bad entry means that none of the list goes out.
  SendNotifications(L, std::move(all));
  return 0;
}

// (url, method, headers, content, timeout, insecure): the status code, the answer's headers
// (one value a name) and its body; a request that gets no answer raises an error. TLS is always
// checked here.
int NkHttpRequest(lua_State* L) {
  if (lua_type(L, 1) != LUA_TSTRING || lua_rawlen(L, 1) == 0) throw std::runtime_error("expects URL string");
  if (lua_type(L, 2) != LUA_TSTRING) throw std::runtime_error("expects method string");
  std::string method = lua_tostring(L, 2);
  // Lower-cased before the comparison, so "GET" and "Get" are accepted as well.
  std::transform(method.begin(), method.end(), method.begin(), [](unsigned char c) { return std::tolower(c); });
  net::HttpRequest request;
  request.url = lua_tostring(L, 1);
  if (method == "get") {
    request.method = net::HttpMethod::Get;
  } else if (method == "post") {
    request.method = net::HttpMethod::Post;
  } else if (method == "put") {
    request.method = net::HttpMethod::Put;
  } else if (method == "delete") {
    request.method = net::HttpMethod::Delete;
  } else {
    throw std::runtime_error("expects method to be one of: 'get', 'post', 'put', 'delete'");
  }
  if (!lua_isnoneornil(L, 3)) {
    if (!lua_istable(L, 3)) throw std::runtime_error("expects headers to be a table");
    lua_pushnil(L);
    while (lua_next(L, 3) != 0) {
      // lua_tostring would convert a number key in place and upset lua_next, so both are tested by
      // type first.
      if (lua_type(L, -2) != LUA_TSTRING || lua_type(L, -1) != LUA_TSTRING) {
        lua_pop(L, 2);
        throw std::runtime_error("HTTP header names and values must be strings");
      }
      request.options.headers.emplace_back(lua_tostring(L, -2), lua_tostring(L, -1));
      lua_pop(L, 1);
    }
  }
  if (!lua_isnoneornil(L, 4)) {
    if (lua_type(L, 4) != LUA_TSTRING) throw std::runtime_error("expects content to be a string");
    size_t len = 0;
    const char* body = lua_tolstring(L, 4, &len);
    request.body.assign(body, len);
  }
  double timeoutMs = 5000;
  if (!lua_isnoneornil(L, 5)) {
    if (lua_type(L, 5) != LUA_TNUMBER) throw std::runtime_error("expects timeout to be a number");
    timeoutMs = lua_tonumber(L, 5);
    // In milliseconds: absent, 0 and negative values all give 5000, and the min below caps the
    // rest at 600000, which is ten minutes.
    if (timeoutMs <= 0) timeoutMs = 5000;
  }
  request.options.timeout = net::Timeout{static_cast<int64_t>(std::min(timeoutMs, 600000.0))};
  if (lua_toboolean(L, 6)) throw std::runtime_error("insecure requests are not made: TLS is always checked");
  const net::HttpResponse response = net::CurlTransfer::Perform(request, {});
  // ProtocolError is let through beside Success, so the module gets that answer's status and body
  // to judge for itself; any other result raises an error.
  if (response.result != net::HttpResult::Success && response.result != net::HttpResult::ProtocolError) {
    throw std::runtime_error("HTTP request error: " + response.error);
  }
  lua_pushinteger(L, static_cast<lua_Integer>(response.status));
  lua_createtable(L, 0, static_cast<int>(response.headers.size()));
  for (const auto& [name, value] : response.headers) {
    PushText(L, name);
    PushText(L, value);
    // A name seen again overwrites the value set before it.
    lua_rawset(L, -3);
  }
  PushText(L, response.body);
  return 3;
}

// Lua errors unwind with longjmp, which would skip C++ destructors: the functions throw, and the
// error is raised here once every C++ object of the call is gone.
template <int (*F)(lua_State*)>
int Safe(lua_State* L) {
  // A plain array has no destructor, so luaL_error may jump past it. The text is copied inside the
  // catch because e is gone after it, and is cut to 511 characters.
  char message[512] = {0};
  try {
    return F(L);
  } catch (const std::exception& e) {
    std::snprintf(message, sizeof message, "%s", e.what());
  }
  // The text goes in as an argument of "%s", so a percent sign in it is not read as a format.
  return luaL_error(L, "%s", message);
}

// Runs when a module in this state first requires "nakama", through the preload entry that
// NewState sets, and returns the table of functions. A new function has to be listed wrapped in
// Safe, or its C++ exceptions would leave through Lua's own frames.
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
      {"tournament_create", Safe<NkTournamentCreate>},
      {"tournament_join", Safe<NkTournamentJoin>},
      {"tournament_list", Safe<NkTournamentList>},
      {"tournaments_get_id", Safe<NkTournamentsGetId>},
      {"tournament_records_list", Safe<NkTournamentRecordsList>},
      {"register_req_before", Safe<NkRegisterReqBefore>},
      {"register_rt_before", Safe<NkRegisterRtBefore>},
      {"channel_messages_list", Safe<NkChannelMessagesList>},
      {"notification_send", Safe<NkNotificationSend>},
      {"notifications_send", Safe<NkNotificationsSend>},
      {"http_request", Safe<NkHttpRequest>},
      {"users_get_id", Safe<NkUsersGetId>},
      {"account_get_id", Safe<NkAccountGetId>},
      {"account_update_id", Safe<NkAccountUpdateId>},
      {nullptr, nullptr}};
  luaL_newlib(L, fns);
  return 1;
}

// Adds a traceback to a plain error for the log; an error table ({ message, code }) stays as it is.
int MessageHandler(lua_State* L) {
  if (lua_type(L, 1) == LUA_TSTRING) luaL_traceback(L, L, lua_tostring(L, 1), 1);
  return 1;
}

void PushTextTable(lua_State* L, const std::map<std::string, std::string>& values) {
  lua_createtable(L, 0, static_cast<int>(values.size()));
  for (const auto& [k, v] : values) {
    PushText(L, k);
    PushText(L, v);
    lua_rawset(L, -3);
  }
}

// The context is the first argument of each function that Call runs. Its tables are built anew
// every time, so what a module changes in them does not carry over to the next call.
void PushContext(lua_State* L, const RpcContext& context, const char* mode,
                 const std::map<std::string, std::string>& env) {
  lua_createtable(L, 0, 6);
  PushText(L, context.userId);
  lua_setfield(L, -2, "user_id");
  PushText(L, context.username);
  lua_setfield(L, -2, "username");
  lua_pushstring(L, mode);
  lua_setfield(L, -2, "execution_mode");
  PushTextTable(L, context.vars);
  lua_setfield(L, -2, "vars");
  PushTextTable(L, context.queryParams);
  lua_setfield(L, -2, "query_params");
  PushTextTable(L, env);
  lua_setfield(L, -2, "env");
}

}  // namespace

// Defined in this file so that the header need not know LuaHost. The destructor sits here too,
// because destroying a unique_ptr<State> needs the whole type.
struct LuaRuntime::State {
  std::unique_ptr<script::LuaHost> host;
};

LuaRuntime::LuaRuntime(Database& db, std::vector<std::filesystem::path> moduleDirs,
                       std::filesystem::path filesRoot, LogSink log, Limits limits)
    : db_(db),
      moduleDirs_(std::move(moduleDirs)),
      filesRoot_(std::move(filesRoot)),
      log_(std::move(log)),
      limits_(limits) {
  // At least one state is made, because the first also collects the function names, and the upper
  // limit is raised to the lower one if needed: 0 and 0 become 1 and 1, 4 and 2 become 4 and 4.
  limits_.minStates = std::max(1, limits_.minStates);
  limits_.maxStates = std::max(limits_.minStates, limits_.maxStates);
  for (int i = 0; i < limits_.minStates; ++i) {
    // A module that fails to load throws from here, so the constructor fails and the error shows
    // at start rather than at the first call.
    idle_.push_back(NewState(i == 0));
    ++made_;
  }
}

LuaRuntime::~LuaRuntime() = default;

void LuaRuntime::Log(const std::string& level, const std::string& line) {
  // States can run on several threads at once, and the lock hands their lines to the sink one at a
  // time. It is apart from poolMutex_, so a slow sink does not hold up Acquire or Release.
  std::lock_guard lock(logMutex_);
  log_(level, line);
}

int LuaRuntime::StateCount() {
  // Counts idle states, busy ones and those still being built, since Acquire raises made_ before
  // NewState runs.
  std::lock_guard lock(poolMutex_);
  return made_;
}

// The order matters: the registry entries and the nakama preload have to exist before the module
// files run, as those files register their functions while loading. Each state loads every module
// for itself and shares no Lua data with the others, so what a module keeps in a variable is seen
// just by later calls that get the same state.
std::unique_ptr<LuaRuntime::State> LuaRuntime::NewState(bool first) {
  auto state = std::make_unique<State>();
  script::LuaHost::Options options;
  options.moduleRoots = moduleDirs_;
  options.moduleSuffix = ".lua";
  options.print = [this](const std::string& line) { Log("info", line); };
  // The game server's Lua offers base, package, table, string, math, part of os (and bit32):
  // no coroutines, no code made at run time.
  options.coroutines = false;
  options.loadChunks = false;
  options.callTimeLimit = limits_.callLimit;
  options.memoryLimitBytes = limits_.memoryBytesPerState;
  state->host = std::make_unique<script::LuaHost>(std::move(options));
  lua_State* L = state->host->state();
  if (!L) throw std::runtime_error("cannot create a Lua state");
  lua_pushlightuserdata(L, this);
  lua_setfield(L, LUA_REGISTRYINDEX, kRuntimeKey);
  lua_newtable(L);
  lua_setfield(L, LUA_REGISTRYINDEX, kRpcTableKey);
  lua_newtable(L);
  lua_setfield(L, LUA_REGISTRYINDEX, kBeforeTableKey);
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "preload");
  lua_pushcfunction(L, OpenNakama);
  lua_setfield(L, -2, "nakama");
  lua_pop(L, 2);

  std::vector<std::filesystem::path> files;
  // Looks at the files directly in each folder, not in subfolders. For a folder that cannot be
  // opened the iterator equals the end at once, so the loop body is skipped and ec is tested after
  // it.
  for (const auto& dir : moduleDirs_) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
      if (entry.is_regular_file() && entry.path().extension() == ".lua") files.push_back(entry.path());
    }
    if (ec) throw std::runtime_error("cannot list the module folder " + dir.string() + ": " + ec.message());
  }
  // The order a directory is listed in is not fixed, so the files are sorted by name across all
  // folders: z.lua in the first loads after a.lua in the second. A steady order keeps the states
  // alike when two files register the same id.
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
  for (const auto& file : files) {
    // Made anew in each round, so the budget spans one file rather than the whole load.
    const script::LuaHost::Budget budget(*state->host);
    lua_pushcfunction(L, MessageHandler);
    lua_getglobal(L, "require");
    lua_pushstring(L, file.stem().string().c_str());
    // -3 is MessageHandler, which lies below require and the module name.
    const int rc = lua_pcall(L, 1, 0, -3);
    if (rc != LUA_OK) {
      size_t len = 0;
      const char* text = lua_tolstring(L, -1, &len);
      // Copied out before lua_settop(L, 0) drops the error value that owns the text.
      const std::string m = text ? std::string(text, len) : "error object is not a string";
      lua_settop(L, 0);
      throw std::runtime_error("module " + file.filename().string() + " failed to load: " + m);
    }
    lua_settop(L, 0);
    if (first) Log("info", "loaded module " + file.filename().string());
  }
  if (first) {
    // The first state names the functions every state has.
    for (const auto& [table, ids] : {std::pair{kRpcTableKey, &rpcIds_}, std::pair{kBeforeTableKey, &beforeIds_}}) {
      lua_getfield(L, LUA_REGISTRYINDEX, table);
      lua_pushnil(L);
      while (lua_next(L, -2) != 0) {
        // Drops the value and leaves the key on top, where the next lua_next needs it. Reading the
        // key with lua_tolstring changes nothing, because Register stores string keys alone.
        lua_pop(L, 1);
        size_t len = 0;
        const char* id = lua_tolstring(L, -1, &len);
        ids->emplace(id, len);
      }
      lua_pop(L, 1);
    }
  }
  return state;
}

// Takes the state that was returned last. The caller owns it and has to hand it to Release, which
// Call does through its guard.
std::unique_ptr<LuaRuntime::State> LuaRuntime::Acquire() {
  std::unique_lock lock(poolMutex_);
  for (;;) {
    if (!idle_.empty()) {
      auto state = std::move(idle_.back());
      idle_.pop_back();
      return state;
    }
    if (made_ < limits_.maxStates) {
      // The place is counted before the lock is dropped, so two threads cannot both take the last
      // one. The lock is let go because NewState runs all the modules, and other calls should be
      // able to take and return states meanwhile.
      ++made_;
      lock.unlock();
      try {
        return NewState(false);
      } catch (...) {
        lock.lock();
        // Gives the reserved place back; without this each failed build would lower for good the
        // number of states that can be made.
        --made_;
        throw;
      }
    }
    // Waits inside the loop because a wake-up is no promise: another thread may have taken the
    // state first, and then the wait begins again.
    stateFree_.wait(lock);
  }
}

void LuaRuntime::Release(std::unique_ptr<State> state) {
  {
    std::lock_guard lock(poolMutex_);
    idle_.push_back(std::move(state));
  }
  // The lock has ended by now, so the woken thread does not at once block on the mutex.
  stateFree_.notify_one();
}

// Runs one function in a borrowed state. pushArgs puts its arguments after the context and returns
// how many there are. takeResult reads the single result at the top and has to copy what it needs,
// as the guard then clears the stack and another call may get the state.
template <typename PushArgs, typename TakeResult>
void LuaRuntime::Call(const char* table, const std::string& id, const char* mode,
                      const RpcContext& context, PushArgs&& pushArgs, TakeResult&& takeResult) {
  std::unique_ptr<State> state = Acquire();
  // Returns the state on each way out, the ApiErrors below included. The stack is cleared first,
  // while this thread still owns the state, so the next borrower finds it empty.
  struct Back {
    LuaRuntime& rt;
    std::unique_ptr<State>& state;
    ~Back() {
      lua_settop(state->host->state(), 0);
      rt.Release(std::move(state));
    }
  } back{*this, state};
  lua_State* L = state->host->state();
  lua_settop(L, 0);
  // The handler stays at index 1, which is the last argument of the lua_pcall below. After the
  // lookup and lua_remove the function is at 2, the context at 3 and the arguments from 4 on.
  lua_pushcfunction(L, MessageHandler);
  lua_getfield(L, LUA_REGISTRYINDEX, table);
  PushText(L, id);
  lua_rawget(L, -2);
  lua_remove(L, -2);
  if (!lua_isfunction(L, -1)) throw ApiError(GrpcCode::NotFound, "RPC function not found");
  PushContext(L, context, mode, env_);
  const int args = 1 + pushArgs(L);
  int rc = LUA_OK;
  {
    // The block ends the budget right after the call, so it does not cover the reading of the
    // result.
    const script::LuaHost::Budget budget(*state->host);
    rc = lua_pcall(L, args, 1, 1);
  }
  if (rc != LUA_OK) {
    // error({ "message", code }) is the module's own answer; anything else is a fault.
    GrpcCode code = GrpcCode::Internal;
    std::optional<std::string> message;
    std::string logged = "error object is not a string";
    // error({"no such item", 5}) gives the client code 5 and that text, and nothing is logged.
    // error({"bad", 42}) keeps Internal because 42 is outside 1 to 16: "bad" goes to the log and
    // the client gets kGenericError. A plain error string goes the second way too, with its
    // traceback in the log.
    if (lua_istable(L, -1)) {
      lua_rawgeti(L, -1, 1);
      if (lua_isstring(L, -1)) logged = lua_tostring(L, -1);
      lua_pop(L, 1);
      lua_rawgeti(L, -1, 2);
      if (lua_type(L, -1) == LUA_TNUMBER) {
        const double c = lua_tonumber(L, -1);
        if (c >= 1 && c <= 16 && std::floor(c) == c) {
          code = static_cast<GrpcCode>(static_cast<int>(c));
          message = logged;
        }
      }
      lua_pop(L, 1);
    } else if (lua_isstring(L, -1)) {
      logged = lua_tostring(L, -1);
    } else if (rc == LUA_ERRMEM) {
      logged = "out of memory";
    }
    if (!message) Log("error", std::string(mode) + " " + id + " failed: " + logged);
    throw ApiError(code, message.value_or(kGenericError));
  }
  takeResult(L);
}

// A nil result gives an empty string. A number is refused even though Lua could turn it into text,
// because the test is on the exact type. The text is copied into result while the state is still
// held.
std::string LuaRuntime::CallRpc(const std::string& id, const RpcContext& context,
                                const std::string& payload) {
  std::string result;
  Call(kRpcTableKey, id, "rpc", context,
       [&](lua_State* L) {
         PushText(L, payload);
         return 1;
       },
       [&](lua_State* L) {
         if (lua_type(L, -1) == LUA_TSTRING) {
           size_t len = 0;
           const char* s = lua_tolstring(L, -1, &len);
           result.assign(s, len);
         } else if (!lua_isnil(L, -1)) {
           Log("error", "rpc " + id + " returned a value that is not a string");
           throw ApiError(GrpcCode::Internal,
                          "Runtime function returned invalid data - only allowed one return value of type string.");
         }
       });
  return result;
}

std::optional<json> LuaRuntime::CallBefore(const std::string& id, const RpcContext& context,
                                           const json& request) {
  std::optional<json> result;
  Call(kBeforeTableKey, id, "before", context,
       [&](lua_State* L) {
         // When the request nests too deeply for PushJson, the exception leaves Call before the
         // hook runs, and the guard still returns the state.
         PushJson(L, request);
         return 1;
       },
       [&](lua_State* L) {
         // Nil leaves the optional empty, so the caller can tell it from a returned table, even an
         // empty one, which becomes an empty object.
         if (lua_isnil(L, -1)) return;
         if (!lua_istable(L, -1)) {
           Log("error", "before hook " + id + " returned a value that is not a table");
           throw ApiError(GrpcCode::Internal, kGenericError);
         }
         try {
           // ToJson refuses such things as a function, a NaN or a table that holds itself. The
           // reason goes to the log with the hook's id, and the client is told just the general
           // text.
           result = ToJson(L, -1);
         } catch (const std::exception& e) {
           Log("error", "before hook " + id + " returned a request that cannot be read: " + e.what());
           throw ApiError(GrpcCode::Internal, kGenericError);
         }
       });
  return result;
}

}  // namespace gmserver
