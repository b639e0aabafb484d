#include "script/ScriptSettings.h"

#include <lauxlib.h>
#include <lua.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace zavuv {

namespace {

bool IsKey(std::string_view key) {
  if (key.empty() || !(std::isalpha(static_cast<unsigned char>(key[0])) || key[0] == '_')) return false;
  for (char c : key)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

// A whole number field of the table on top; false when it is there but not whole.
bool WholeField(lua_State* L, const char* name, std::optional<std::int64_t>& out) {
  lua_pushstring(L, name);
  lua_rawget(L, -2);
  bool ok = true;
  if (lua_isinteger(L, -1)) {
    out = lua_tointeger(L, -1);
  } else if (lua_type(L, -1) == LUA_TNUMBER) {
    double d = lua_tonumber(L, -1);
    ok = std::floor(d) == d && std::fabs(d) < 9.0e15;
    if (ok) out = static_cast<std::int64_t>(d);
  } else if (lua_isboolean(L, -1)) {
    out = lua_toboolean(L, -1) ? 1 : 0;
  } else {
    ok = lua_isnil(L, -1);
  }
  lua_pop(L, 1);
  return ok;
}

std::string TextField(lua_State* L, const char* name) {
  lua_pushstring(L, name);
  lua_rawget(L, -2);
  std::string text = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "";
  lua_pop(L, 1);
  return text;
}

std::string ReadOne(lua_State* L, ScriptSetting& s) {
  if (!lua_istable(L, -1)) return "each setting is a table { key = ..., type = ..., default = ... }";
  s.Key = TextField(L, "key");
  if (!IsKey(s.Key)) return "a setting's key is a name of letters, digits and _";
  std::string what = "setting " + s.Key + ": ";
  s.Caption = TextField(L, "caption");
  if (s.Caption.empty()) s.Caption = s.Key;
  std::string type = TextField(L, "type");
  if (type.empty() || type == "int") s.Kind = ScriptSetting::Type::Int;
  else if (type == "bool") s.Kind = ScriptSetting::Type::Bool;
  else return what + "the type is \"int\" or \"bool\", not \"" + type + "\"";
  std::optional<std::int64_t> def, min, max;
  if (!WholeField(L, "default", def) || !def) return what + "the default is a whole number (or true/false)";
  if (!WholeField(L, "min", min) || !WholeField(L, "max", max)) return what + "min and max are whole numbers";
  constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
  if (s.Kind == ScriptSetting::Type::Bool) {
    min = 0;
    max = 1;
  }
  s.Min = min.value_or(-kLimit);
  s.Max = max.value_or(kLimit);
  s.Default = *def;
  if (s.Min > s.Max) return what + "min is above max";
  if (s.Default < s.Min || s.Default > s.Max)
    return what + "the default " + std::to_string(s.Default) + " is outside " + std::to_string(s.Min) + ".." +
           std::to_string(s.Max);
  return {};
}

}  // namespace

std::optional<std::int64_t> ScriptSetting::Parse(std::string_view text) const {
  std::int64_t value = 0;
  if (Kind == Type::Bool && (text == "true" || text == "false")) {
    value = text == "true" ? 1 : 0;
  } else {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  }
  if (value < Min || value > Max) return std::nullopt;
  return value;
}

const ScriptSetting* FindSetting(const ScriptSettings& settings, std::string_view key) {
  for (const ScriptSetting& s : settings)
    if (s.Key == key) return &s;
  return nullptr;
}

std::string ReadScriptSettings(lua_State* L, int index, ScriptSettings& out) {
  out.clear();
  if (lua_isnil(L, index)) return {};
  if (!lua_istable(L, index)) return "settings is a list of tables";
  index = lua_absindex(L, index);
  lua_Integer count = static_cast<lua_Integer>(lua_rawlen(L, index));
  for (lua_Integer i = 1; i <= count; ++i) {
    lua_rawgeti(L, index, i);
    ScriptSetting s;
    std::string error = ReadOne(L, s);
    lua_pop(L, 1);
    if (!error.empty()) return error;
    if (FindSetting(out, s.Key)) return "setting " + s.Key + ": declared twice";
    out.push_back(std::move(s));
  }
  return {};
}

}  // namespace zavuv
