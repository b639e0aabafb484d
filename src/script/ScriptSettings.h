// The settings a strategy script declares, read from its `settings` table:
//
//   settings = {
//     { key = "base", type = "int", default = 100, min = 1, max = 10000000, caption = "基本注碼" },
//     { key = "reverse", type = "bool", default = false, caption = "反跟" },
//   }
//
// Every value is a whole number ("bool" is 0 or 1); strategy files and the command-line
// tool set them as text through the plug-in settings path. The declarations are kept
// in this one type so that a settings form (or another description of settings) can be
// made from them without reading the script again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zavuv {

struct ScriptSetting {
  enum class Type { Int, Bool };
  std::string Key;       // ASCII: a letter or '_', then letters, digits, '_'
  std::string Caption;   // UTF-8; the key when the script gives none
  Type Kind = Type::Int;
  std::int64_t Default = 0;
  std::int64_t Min = 0;
  std::int64_t Max = 0;

  // The value that a setting's text stands for, or nothing when it is not a whole
  // number within the range ("0"/"1", "true"/"false" for a bool).
  std::optional<std::int64_t> Parse(std::string_view text) const;
};

using ScriptSettings = std::vector<ScriptSetting>;

// The declaration of the setting called `key`, or null.
const ScriptSetting* FindSetting(const ScriptSettings& settings, std::string_view key);

}  // namespace zavuv

struct lua_State;

namespace zavuv {

// Reads the declarations (with raw table access only, so no script code runs; call
// it in a protected call, as it allocates) of the table at `index` (a script's `settings`; nil is none)
// into `out`; answers "" or what is wrong ("setting base: the default 0 is outside
// 1..100").
std::string ReadScriptSettings(lua_State* L, int index, ScriptSettings& out);

}  // namespace zavuv
