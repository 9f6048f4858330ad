// The few C API calls the script host uses that Lua 5.1 lacks, written on 5.1's own calls, so one
// host source builds on Lua 5.4 (the game's hot-fix scripts) and on Lua 5.1 (the server modules,
// which must run unchanged on the game server's 5.1-compatible Lua).
#pragma once

#include <lua.hpp>

#include <cstring>

#if LUA_VERSION_NUM < 502

#define LUA_OK 0
#define LUA_LOADED_TABLE "_LOADED"
#define LUA_GNAME "_G"
#define GM_LUA_SEARCHERS "loaders"

inline int lua_absindex(lua_State* L, int idx) {
  return (idx > 0 || idx <= LUA_REGISTRYINDEX) ? idx : lua_gettop(L) + idx + 1;
}

inline size_t lua_rawlen(lua_State* L, int idx) { return lua_objlen(L, idx); }

inline void lua_pushglobaltable(lua_State* L) { lua_pushvalue(L, LUA_GLOBALSINDEX); }

// Mode "t" refuses a precompiled chunk; 5.1 has no mode, so the signature byte is checked here.
inline int luaL_loadbufferx(lua_State* L, const char* buff, size_t size, const char* name,
                            const char* mode) {
  if (mode && std::strchr(mode, 'b') == nullptr && size > 0 && buff[0] == LUA_SIGNATURE[0]) {
    lua_pushfstring(L, "attempt to load a binary chunk (mode is '%s')", mode);
    return LUA_ERRSYNTAX;
  }
  return luaL_loadbuffer(L, buff, size, name);
}

// Pushes the value at idx as tostring shows it and returns its text.
inline const char* luaL_tolstring(lua_State* L, int idx, size_t* len) {
  idx = lua_absindex(L, idx);
  if (luaL_callmeta(L, idx, "__tostring")) {
    if (!lua_isstring(L, -1)) luaL_error(L, "'__tostring' must return a string");
  } else {
    switch (lua_type(L, idx)) {
      case LUA_TNUMBER:
      case LUA_TSTRING:
        lua_pushvalue(L, idx);
        break;
      case LUA_TBOOLEAN:
        lua_pushstring(L, lua_toboolean(L, idx) ? "true" : "false");
        break;
      case LUA_TNIL:
        lua_pushliteral(L, "nil");
        break;
      default:
        lua_pushfstring(L, "%s: %p", luaL_typename(L, idx), lua_topointer(L, idx));
        break;
    }
  }
  return lua_tolstring(L, -1, len);
}

// The message with a short traceback of the calling levels below it.
inline void luaL_traceback(lua_State* L, lua_State* L1, const char* msg, int level) {
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  if (msg) {
    luaL_addstring(&b, msg);
    luaL_addchar(&b, '\n');
  }
  luaL_addstring(&b, "stack traceback:");
  lua_Debug ar;
  for (int shown = 0; lua_getstack(L1, level, &ar) && shown < 12; ++level, ++shown) {
    lua_getinfo(L1, "Sln", &ar);
    luaL_addstring(&b, "\n\t");
    luaL_addstring(&b, ar.short_src);
    if (ar.currentline > 0) {
      lua_pushfstring(L, ":%d", ar.currentline);
      luaL_addvalue(&b);
    }
    if (ar.name) {
      lua_pushfstring(L, ": in function '%s'", ar.name);
      luaL_addvalue(&b);
    }
  }
  luaL_pushresult(&b);
}

// t[name] of the table at idx, made when missing; returns whether it was there.
inline int luaL_getsubtable(lua_State* L, int idx, const char* name) {
  idx = lua_absindex(L, idx);
  lua_getfield(L, idx, name);
  if (lua_istable(L, -1)) return 1;
  lua_pop(L, 1);
  lua_newtable(L);
  lua_pushvalue(L, -1);
  lua_setfield(L, idx, name);
  return 0;
}

// Opens a library as package.loaded[name] (and the global, as 5.1's libraries always do).
inline void luaL_requiref(lua_State* L, const char* name, lua_CFunction open, int global) {
  lua_pushcfunction(L, open);
  lua_pushstring(L, name);
  lua_call(L, 1, 1);
  luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
  lua_pushvalue(L, -2);
  lua_setfield(L, -2, name);
  lua_pop(L, 1);
  if (global) {
    lua_pushvalue(L, -1);
    lua_setglobal(L, name);
  }
}

#define luaL_newlib(L, l) (lua_newtable(L), luaL_register(L, nullptr, l))

#else

#define GM_LUA_SEARCHERS "searchers"

#endif
