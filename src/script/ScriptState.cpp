#include "script/ScriptState.h"

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <cstdlib>
#include <cstring>

namespace zavuv {

namespace {

// "FILE:LINE" of the innermost script function on the stack, or "".
std::string Where(lua_State* L, int firstLevel) {
  lua_Debug ar;
  for (int level = firstLevel; lua_getstack(L, level, &ar); ++level) {
    if (!lua_getinfo(L, "Sl", &ar)) break;
    if (ar.currentline > 0) return std::string(ar.short_src) + ":" + std::to_string(ar.currentline);
  }
  return {};
}

void* Allocate(void* ud, void* ptr, std::size_t oldSize, std::size_t newSize) {
  auto* memory = static_cast<ScriptState::Memory*>(ud);
  std::size_t old = ptr ? oldSize : 0;
  if (newSize == 0) {
    std::free(ptr);
    memory->used -= old;
    return nullptr;
  }
  if (newSize > old && memory->used - old + newSize > memory->limit) {
    // Only reads the stack: no allocation, nothing raised.
    if (memory->calling && memory->L) memory->where = Where(memory->L, 0);
    return nullptr;
  }
  void* moved = std::realloc(ptr, newSize);
  if (moved) memory->used = memory->used - old + newSize;
  return moved;
}

// Runs out the budget of one call.
void OutOfBudget(lua_State* L, lua_Debug*) {
  lua_pushstring(L, "the script ran past its limit of instructions in one call (an endless loop?)");
  lua_error(L);
}

// Gives every error the place where it happened, even when a library function raised
// it (those carry no line of their own).
int AddWhere(lua_State* L) {
  const char* message = lua_tostring(L, 1);
  if (!message) {
    lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    message = lua_tostring(L, -1);
  }
  std::string where = Where(L, 1);
  // A message that already starts with that place (luaL_error adds it) keeps it.
  if (where.empty() || std::strncmp(message, (where + ":").c_str(), where.size() + 1) == 0) {
    lua_pushstring(L, message);
    return 1;
  }
  lua_pushfstring(L, "%s: %s", where.c_str(), message);
  return 1;
}

// load, text chunks only: the mode argument is always "t".
int LoadText(lua_State* L) {
  lua_settop(L, 4);
  lua_pushliteral(L, "t");
  lua_replace(L, 3);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, 4, LUA_MULTRET);
  return lua_gettop(L);
}

int OpenLibraries(lua_State* L) {
  luaL_requiref(L, LUA_GNAME, luaopen_base, 1);
  luaL_requiref(L, LUA_STRLIBNAME, luaopen_string, 1);
  luaL_requiref(L, LUA_TABLIBNAME, luaopen_table, 1);
  luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
  lua_pop(L, 4);
  for (const char* name : {"dofile", "loadfile", "print"}) {
    lua_pushnil(L);
    lua_setglobal(L, name);
  }
  lua_getglobal(L, "load");
  lua_pushcclosure(L, LoadText, 1);
  lua_setglobal(L, "load");
  // The same random numbers in every run and on every thread.
  lua_getglobal(L, LUA_MATHLIBNAME);
  lua_getfield(L, -1, "randomseed");
  lua_pushinteger(L, 1);
  lua_call(L, 1, 0);
  lua_pop(L, 1);
  return 0;
}

}  // namespace

ScriptState::ScriptState(std::string fileName) : fileName_(std::move(fileName)) {
  L_ = lua_newstate(Allocate, &memory_);
  if (!L_) return;
  memory_.L = L_;
  *static_cast<void**>(lua_getextraspace(L_)) = nullptr;
  lua_pushcfunction(L_, OpenLibraries);
  if (lua_pcall(L_, 0, 0, 0) != LUA_OK) {
    lua_close(L_);
    L_ = nullptr;
    return;
  }
  lua_pushcfunction(L_, AddWhere);   // stack index 1: the message handler
}

ScriptState::~ScriptState() {
  if (L_) lua_close(L_);
}

void ScriptState::Fail(int status) {
  if (status == LUA_ERRMEM) {
    std::string where = memory_.where.empty() ? fileName_ : memory_.where;
    error_ = where + ": the script ran out of memory (its limit is " + std::to_string(memory_.limit >> 20) + " MiB)";
    memory_.where.clear();
  } else {
    memory_.where.clear();
    const char* message = lua_tostring(L_, -1);
    error_ = message ? message : "error";
    // Errors of the loader (a precompiled chunk) carry no place: the file at least.
    if (error_.compare(0, fileName_.size() + 1, fileName_ + ":") != 0) error_ = fileName_ + ": " + error_;
  }
  lua_pop(L_, 1);
}

bool ScriptState::Run(std::string_view source) {
  if (!L_) {
    error_ = fileName_ + ": the script ran out of memory";
    return false;
  }
  memory_.calling = true;
  std::string chunkName = "@" + fileName_;
  int status = luaL_loadbufferx(L_, source.data(), source.size(), chunkName.c_str(), "t");
  memory_.calling = false;
  if (status != LUA_OK) {
    Fail(status);
    return false;
  }
  return Call(0, 0, kLoadBudget);
}

bool ScriptState::Call(int args, int results, int budget) {
  lua_sethook(L_, OutOfBudget, LUA_MASKCOUNT, budget);
  memory_.calling = true;
  int status = lua_pcall(L_, args, results, 1);
  memory_.calling = false;
  if (status == LUA_OK) return true;
  Fail(status);
  return false;
}

}  // namespace zavuv
