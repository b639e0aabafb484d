#include "script/ScriptComponent.h"

#include <lauxlib.h>
#include <lua.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "script/ScriptState.h"
#include "table/Big5.h"

namespace zavuv {

namespace fs = std::filesystem;

namespace {

// The functions a script may define, in the order of their stack slots.
enum Hook {
  kPrepare,
  kRestart,
  kFinish,
  kGetBet,
  kGetBetAmount,
  kAddGameResult,
  kNewShoe,
  kBeforeAnalysisGame,
  kAfterGetBet,
  kAfterGetBetAmount,
  kAfterCalProfit,
  kAfterMakeRecord,
  kHooks
};
constexpr const char* kHookNames[kHooks] = {"prepare",         "restart",
                                            "finish",          "get_bet",
                                            "get_bet_amount",  "add_game_result",
                                            "new_shoe",        "before_analysis_game",
                                            "after_get_bet",   "after_get_bet_amount",
                                            "after_cal_profit", "after_make_record"};

// The state's stack between calls: 1 the message handler, then the hooks (nil where
// the script has none), the `setting` table and the results as one-letter strings, so
// that a call pushes them without allocating.
constexpr int kFirstHook = 2;
constexpr int kSettingSlot = kFirstHook + kHooks;
constexpr int kLetterSlot = kSettingSlot + 1;
constexpr char kLetters[] = "BPTWL";

constexpr std::size_t kMaxSourceBytes = 1u << 20;

struct Kind {
  const char* names[2];   // UTF-8 and English
  std::string_view big5;
};
constexpr Kind kKinds[] = {{{"投注法", "bet method"}, ZAVUV_KIND_BET_METHOD},
                           {{"注碼法", "bet amount"}, ZAVUV_KIND_BET_AMOUNT},
                           {{"附加設定", "setup"}, ZAVUV_KIND_SETUP}};

// What the script's globals declare after its first run.
struct Declared {
  const ScriptSettings* settings = nullptr;   // to fill the `setting` table; null: read them
  std::string name, kind;
  ScriptSettings read;
  std::string settingsError;
  bool has[kHooks] = {};
  int line[kHooks] = {};
};

struct Component {
  Component(std::shared_ptr<const ScriptInfo> script, const ZavuvHost* h)
      : state(script->FileName), info(std::move(script)), host(h) {}

  ScriptState state;
  std::shared_ptr<const ScriptInfo> info;
  const ZavuvHost* host;
  ZavuvStrategy* strategy = nullptr;   // during a call about a game
  Declared declared;
  std::vector<std::int64_t> values;    // the settings, in declaration order
  std::string settingsText;
};

Component* Of(lua_State* L) { return *static_cast<Component**>(lua_getextraspace(L)); }

// ---- the host table ----

ZavuvStrategy* StrategyOf(lua_State* L, const char* what, Component*& c) {
  c = Of(L);
  if (!c || !c->strategy) luaL_error(L, "host.%s is only there in a call about a game", what);
  return c->strategy;
}

// A failed host call becomes the script's error, with its place.
void Check(lua_State* L, Component* c) {
  if (const char* pending = c->host->PendingError()) {
    lua_pushstring(L, pending);
    c->host->ClearError();
    lua_error(L);
  }
}

void PushChar(lua_State* L, char c) {
  if (c == ' ' || c == '\0') lua_pushnil(L);
  else lua_pushlstring(L, &c, 1);
}

// A side or result given by the script: one letter, or nil for a blank.
char CharArg(lua_State* L, int index) {
  if (lua_isnoneornil(L, index)) return ' ';
  std::size_t size = 0;
  const char* text = luaL_checklstring(L, index, &size);
  if (size != 1) luaL_argerror(L, index, "one letter (\"B\", \"P\", ...) or nil");
  return text[0];
}

template <const char* Name, const char* Var>
int GetChar(lua_State* L) {
  Component* c;
  ZavuvStrategy* s = StrategyOf(L, Name, c);
  char value = c->host->GetCharVar(s, Var);
  Check(L, c);
  PushChar(L, value);
  return 1;
}
constexpr char kGameResultName[] = "game_result", kGameResultVar[] = "GameResult";
constexpr char kLastWinName[] = "last_win", kLastWinVar[] = "LastWin";
constexpr char kBetName[] = "bet", kBetVar[] = "Bet";

int GameNo(lua_State* L) {
  Component* c;
  ZavuvStrategy* s = StrategyOf(L, "game_no", c);
  std::int32_t n = c->host->GetIntVar(s, "GameNo");
  Check(L, c);
  lua_pushinteger(L, n);
  return 1;
}

const char* RoadOf(lua_State* L, const char* what) {
  Component* c;
  ZavuvStrategy* s = StrategyOf(L, what, c);
  const char* results = luaL_optstring(L, 1, "");
  const char* road = c->host->GetAnalysisRoad(s, results);
  Check(L, c);
  return road ? road : "";
}

int Road(lua_State* L) {
  lua_pushstring(L, RoadOf(L, "road"));
  return 1;
}

int RoadEnd(lua_State* L) {
  const char* road = RoadOf(L, "road_end");
  std::size_t size = std::strlen(road);
  PushChar(L, size ? road[size - 1] : ' ');
  return 1;
}

int Predict(lua_State* L) {
  Component* c;
  ZavuvStrategy* s = StrategyOf(L, "predict", c);
  char side = CharArg(L, 1);
  char answer = c->host->GetPredict(s, side);
  Check(L, c);
  PushChar(L, answer);
  return 1;
}

// host.suspend and host.resume: one step of the suspend count.
template <bool Up>
int Suspension(lua_State* L) {
  Component* c;
  ZavuvStrategy* s = StrategyOf(L, Up ? "suspend" : "resume", c);
  (Up ? c->host->Suspend : c->host->Resume)(s);
  Check(L, c);
  return 0;
}

// The strategy's variables by name (ASCII case ignored) and their types:
// c a letter, s text, i a 32-bit whole number, r a real number.
struct Variable {
  const char* name;
  char type;
};
constexpr Variable kVariables[] = {
    {"Bet", 'c'},        {"GameResult", 'c'},     {"LastWin", 'c'},        {"ShoesName", 's'},
    {"NoOfBet", 'i'},    {"TotalBetAmount", 'i'}, {"WinGame", 'i'},        {"LoseGame", 'i'},
    {"GameNo", 'i'},     {"BetAmount", 'i'},      {"MaxProfit", 'r'},      {"MaxLoss", 'r'},
    {"AccProfit", 'r'},  {"BankerWinRatio", 'r'}, {"GameProfit", 'r'}};

const Variable& VariableArg(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  for (const Variable& v : kVariables) {
    std::size_t i = 0;
    while (v.name[i] && name[i] &&
           std::tolower(static_cast<unsigned char>(v.name[i])) == std::tolower(static_cast<unsigned char>(name[i])))
      ++i;
    if (!v.name[i] && !name[i]) return v;
  }
  luaL_error(L, "the strategy has no variable \"%s\"", name);
  return kVariables[0];
}

int Get(lua_State* L) {
  Component* c;
  ZavuvStrategy* s = StrategyOf(L, "get", c);
  const Variable& v = VariableArg(L);
  const ZavuvHost& h = *c->host;
  switch (v.type) {
    case 'c': {
      char value = h.GetCharVar(s, v.name);
      Check(L, c);
      PushChar(L, value);
      break;
    }
    case 's': {
      const char* text = h.GetPCharVar(s, v.name);
      Check(L, c);
      std::string utf8 = Big5ToUtf8(text ? text : "");
      lua_pushlstring(L, utf8.data(), utf8.size());
      break;
    }
    case 'i': {
      std::int32_t value = h.GetIntVar(s, v.name);
      Check(L, c);
      lua_pushinteger(L, value);
      break;
    }
    default: {
      double value = h.GetRealVar(s, v.name);
      Check(L, c);
      lua_pushnumber(L, value);
      break;
    }
  }
  return 1;
}

int Set(lua_State* L) {
  Component* c;
  ZavuvStrategy* s = StrategyOf(L, "set", c);
  const Variable& v = VariableArg(L);
  const ZavuvHost& h = *c->host;
  switch (v.type) {
    case 'c': h.SetCharVar(s, v.name, CharArg(L, 2)); break;
    case 's': {
      const char* text = luaL_checkstring(L, 2);
      h.SetPCharVar(s, v.name, Utf8ToBig5(text).c_str());
      break;
    }
    case 'i': {
      lua_Integer value = luaL_checkinteger(L, 2);
      if (value < INT32_MIN || value > INT32_MAX) luaL_argerror(L, 2, "a 32-bit whole number");
      h.SetIntVar(s, v.name, static_cast<std::int32_t>(value));
      break;
    }
    default: h.SetRealVar(s, v.name, luaL_checknumber(L, 2)); break;
  }
  Check(L, c);
  return 0;
}

int OpenHost(lua_State* L) {
  static const luaL_Reg functions[] = {{"game_no", GameNo},
                                       {"game_result", GetChar<kGameResultName, kGameResultVar>},
                                       {"last_win", GetChar<kLastWinName, kLastWinVar>},
                                       {"bet", GetChar<kBetName, kBetVar>},
                                       {"road", Road},
                                       {"road_end", RoadEnd},
                                       {"predict", Predict},
                                       {"suspend", Suspension<true>},
                                       {"resume", Suspension<false>},
                                       {"get", Get},
                                       {"set", Set},
                                       {nullptr, nullptr}};
  luaL_newlib(L, functions);
  lua_setglobal(L, "host");
  return 0;
}

// ---- declarations ----

void PushSettingValue(lua_State* L, const ScriptSetting& s, std::int64_t value) {
  if (s.Kind == ScriptSetting::Type::Bool) lua_pushboolean(L, value != 0);
  else lua_pushinteger(L, static_cast<lua_Integer>(value));
}

std::string GlobalText(lua_State* L, const char* name) {
  lua_getglobal(L, name);
  std::string text = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "";
  lua_pop(L, 1);
  return text;
}

// Reads what the script's globals declare and leaves the stack slots (the hooks, the
// `setting` table, the letters) as results. Raw access only: no script code runs.
int Declare(lua_State* L) {
  auto* d = static_cast<Declared*>(lua_touserdata(L, 1));
  lua_settop(L, 0);
  lua_pushglobaltable(L);
  d->name = GlobalText(L, "name");
  d->kind = GlobalText(L, "kind");
  if (!d->settings) {
    lua_getglobal(L, "settings");
    d->settingsError = ReadScriptSettings(L, -1, d->read);
    lua_pop(L, 1);
    d->settings = &d->read;
  }
  for (int h = 0; h < kHooks; ++h) {
    lua_pushstring(L, kHookNames[h]);
    lua_rawget(L, 1);
    d->has[h] = lua_isfunction(L, -1);
    if (!d->has[h]) {
      lua_pop(L, 1);
      lua_pushnil(L);
    } else {
      lua_Debug ar;
      lua_pushvalue(L, -1);
      lua_getinfo(L, ">S", &ar);
      d->line[h] = ar.linedefined;
    }
  }
  lua_createtable(L, 0, static_cast<int>(d->settings->size()));
  for (const ScriptSetting& s : *d->settings) {
    PushSettingValue(L, s, s.Default);
    lua_setfield(L, -2, s.Key.c_str());
  }
  lua_pushvalue(L, -1);
  lua_setglobal(L, "setting");
  for (const char* letter = kLetters; *letter; ++letter) lua_pushlstring(L, letter, 1);
  lua_remove(L, 1);
  return lua_gettop(L);
}

constexpr int kDeclaredValues = kHooks + 1 + 5;

// Runs a protected C function with one light userdata argument; false with the
// state's error (a memory error) when it fails.
bool Protected(ScriptState& state, lua_CFunction f, void* ud, int results) {
  lua_State* L = state.L();
  lua_pushcfunction(L, f);
  lua_pushlightuserdata(L, ud);
  return state.Call(1, results);
}

// A new state that has run the script and left its slots on the stack.
bool Start(ScriptState& state, std::string_view source, Declared& d) {
  if (!state.L()) {
    (void)state.Run(source);   // sets the error
    return false;
  }
  lua_checkstack(state.L(), kDeclaredValues + 8);
  if (!Protected(state, OpenHost, nullptr, 0)) return false;
  if (!state.Run(source)) return false;
  return Protected(state, Declare, &d, kDeclaredValues);
}

const Kind* KindNamed(const std::string& text) {
  for (const Kind& k : kKinds)
    if (text == k.names[0] || text == k.names[1]) return &k;
  return nullptr;
}

// ---- the component's operations ----

std::string Where(const Component& c, Hook h) {
  return c.info->FileName + ":" + std::to_string(c.declared.line[h]) + ": ";
}

// What a script answered, for a message; reads the value without running script code.
std::string Shown(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TNIL: return "nil";
    case LUA_TBOOLEAN: return lua_toboolean(L, index) ? "true" : "false";
    case LUA_TSTRING: {
      std::size_t size = 0;
      const char* text = lua_tolstring(L, index, &size);
      return "\"" + std::string(text, std::min<std::size_t>(size, 40)) + (size > 40 ? "...\"" : "\"");
    }
    case LUA_TNUMBER: {
      if (lua_isinteger(L, index)) return std::to_string(lua_tointeger(L, index));
      char text[32];
      std::snprintf(text, sizeof text, "%.14g", lua_tonumber(L, index));
      return text;
    }
    default: return std::string("a ") + lua_typename(L, lua_type(L, index));
  }
}

// Calls hook h with `args` values already pushed above its copy; false (the error
// raised through the host) when the script fails.
bool Invoke(Component& c, Hook h, ZavuvStrategy* strategy, int args, int results) {
  c.strategy = strategy;
  bool ok = c.state.Call(args, results);
  c.strategy = nullptr;
  if (!ok) c.host->RaiseError(c.state.Error().c_str());
  return ok;
}

void Plain(void* self, Hook h, ZavuvStrategy* strategy = nullptr) {
  auto& c = *static_cast<Component*>(self);
  lua_pushvalue(c.state.L(), kFirstHook + h);
  Invoke(c, h, strategy, 0, 0);
}

void OpPrepare(void* self) { Plain(self, kPrepare); }
void OpRestart(void* self) { Plain(self, kRestart); }
void OpFinish(void* self) { Plain(self, kFinish); }
void OpNewShoe(void* self, ZavuvStrategy* s) { Plain(self, kNewShoe, s); }
void OpBeforeAnalysisGame(void* self, ZavuvStrategy* s) { Plain(self, kBeforeAnalysisGame, s); }
void OpAfterGetBet(void* self, ZavuvStrategy* s) { Plain(self, kAfterGetBet, s); }
void OpAfterGetBetAmount(void* self, ZavuvStrategy* s) { Plain(self, kAfterGetBetAmount, s); }
void OpAfterCalProfit(void* self, ZavuvStrategy* s) { Plain(self, kAfterCalProfit, s); }
void OpAfterMakeRecord(void* self, ZavuvStrategy* s) { Plain(self, kAfterMakeRecord, s); }

void OpAddGameResult(void* self, char result) {
  auto& c = *static_cast<Component*>(self);
  lua_State* L = c.state.L();
  lua_pushvalue(L, kFirstHook + kAddGameResult);
  const char* letter = std::strchr(kLetters, result);
  if (result && letter) lua_pushvalue(L, kLetterSlot + static_cast<int>(letter - kLetters));
  else lua_pushnil(L);
  Invoke(c, kAddGameResult, nullptr, 1, 0);
}

char OpGetBet(void* self, ZavuvStrategy* s) {
  auto& c = *static_cast<Component*>(self);
  lua_State* L = c.state.L();
  lua_pushvalue(L, kFirstHook + kGetBet);
  if (!Invoke(c, kGetBet, s, 0, 1)) return ' ';
  char bet = '?';
  std::size_t size = 0;
  if (lua_isnil(L, -1)) bet = ' ';
  else if (lua_type(L, -1) == LUA_TSTRING) {
    const char* text = lua_tolstring(L, -1, &size);
    if (size == 1 && (text[0] == 'B' || text[0] == 'P')) bet = text[0];
  }
  if (bet == '?') {
    std::string message = Where(c, kGetBet) + "get_bet answered " + Shown(L, -1) + "; a bet is \"B\", \"P\" or nil";
    c.host->RaiseError(message.c_str());
    bet = ' ';
  }
  lua_pop(L, 1);
  return bet;
}

std::int32_t OpGetBetAmount(void* self, ZavuvStrategy* s) {
  auto& c = *static_cast<Component*>(self);
  lua_State* L = c.state.L();
  lua_pushvalue(L, kFirstHook + kGetBetAmount);
  if (!Invoke(c, kGetBetAmount, s, 0, 1)) return 0;
  int whole = 0;
  lua_Integer stake = lua_tointegerx(L, -1, &whole);   // 100.0 is whole too; "100" is not
  bool ok = lua_type(L, -1) == LUA_TNUMBER && whole && stake >= 0 && stake <= INT32_MAX;
  if (!ok) {
    std::string message = Where(c, kGetBetAmount) + "get_bet_amount answered " + Shown(L, -1) +
                          "; a stake is a whole number from 0 to 2147483647";
    c.host->RaiseError(message.c_str());
    stake = 0;
  }
  lua_pop(L, 1);
  return static_cast<std::int32_t>(stake);
}

struct SettingChange {
  const ScriptSetting* setting;
  std::int64_t value;
};

int StoreSetting(lua_State* L) {
  auto* change = static_cast<SettingChange*>(lua_touserdata(L, 1));
  PushSettingValue(L, *change->setting, change->value);
  lua_setfield(L, 2, change->setting->Key.c_str());
  return 0;
}

int OpSetSetting(void* self, const char* name, const char* value) {
  auto& c = *static_cast<Component*>(self);
  const ScriptSettings& settings = c.info->Settings;
  const ScriptSetting* s = FindSetting(settings, name ? name : "");
  if (!s) return 0;
  std::optional<std::int64_t> parsed = s->Parse(value ? value : "");
  if (!parsed) return 0;
  SettingChange change{s, *parsed};
  lua_State* L = c.state.L();
  lua_pushcfunction(L, StoreSetting);
  lua_pushlightuserdata(L, &change);
  lua_pushvalue(L, kSettingSlot);
  if (!c.state.Call(2, 0)) {
    c.host->RaiseError(c.state.Error().c_str());
    return 0;
  }
  c.values[static_cast<std::size_t>(s - settings.data())] = *parsed;
  return 1;
}

const char* OpGetSettings(void* self) {
  auto& c = *static_cast<Component*>(self);
  c.settingsText.clear();
  for (std::size_t i = 0; i < c.info->Settings.size(); ++i)
    c.settingsText += c.info->Settings[i].Key + "=" + std::to_string(c.values[i]) + "\n";
  return c.settingsText.c_str();
}

void OpFree(void* self) { delete static_cast<Component*>(self); }

}  // namespace

std::shared_ptr<const ScriptInfo> ReadScript(const std::string& path, std::string& reason) {
  auto info = std::make_shared<ScriptInfo>();
  info->FileName = fs::path(path).filename().string();
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in) {
    reason = "cannot be read";
    return nullptr;
  }
  info->Source = text.str();
  if (info->Source.size() > kMaxSourceBytes) {
    reason = "larger than 1 MiB";
    return nullptr;
  }

  ScriptState state(info->FileName);
  Declared d;
  if (!Start(state, info->Source, d)) {
    reason = state.Error();
    return nullptr;
  }
  const Kind* kind = KindNamed(d.kind);
  if (d.name.empty()) reason = "no name: the script sets name = \"...\"";
  else if (d.kind.empty()) reason = "no kind: the script sets kind = \"投注法\", \"注碼法\" or \"附加設定\"";
  else if (!kind) reason = "unknown kind \"" + d.kind + "\": it is \"投注法\", \"注碼法\" or \"附加設定\"";
  else if (!d.settingsError.empty()) reason = d.settingsError;
  else if (kind->big5 == ZAVUV_KIND_BET_METHOD && !d.has[kGetBet]) reason = "a bet method defines get_bet";
  else if (kind->big5 == ZAVUV_KIND_BET_AMOUNT && !d.has[kGetBetAmount]) reason = "a bet amount method defines get_bet_amount";
  if (!reason.empty()) return nullptr;
  info->Name = d.name;
  info->Kind = std::string(kind->big5);
  info->Settings = std::move(d.read);
  return info;
}

int MakeScriptComponent(const std::shared_ptr<const ScriptInfo>& script, const ZavuvHost* host,
                        ZavuvComponent* component) {
  auto c = std::make_unique<Component>(script, host);
  if (c->state.L()) *static_cast<Component**>(lua_getextraspace(c->state.L())) = c.get();
  c->declared.settings = &script->Settings;
  if (!Start(c->state, script->Source, c->declared)) {
    host->RaiseError(c->state.Error().c_str());
    return 0;
  }
  for (const ScriptSetting& s : script->Settings) c->values.push_back(s.Default);

  const bool* has = c->declared.has;
  ZavuvComponent& ops = *component;
  ops.Free = OpFree;
  ops.SetSetting = OpSetSetting;
  ops.GetSettings = OpGetSettings;
  if (script->Kind == ZAVUV_KIND_SETUP) {
    if (has[kPrepare]) ops.Prepare = OpPrepare;
    if (has[kNewShoe]) ops.NewShoe = OpNewShoe;
    if (has[kBeforeAnalysisGame]) ops.BeforeAnalysisGame = OpBeforeAnalysisGame;
    if (has[kAfterGetBet]) ops.AfterGetBet = OpAfterGetBet;
    if (has[kAfterGetBetAmount]) ops.AfterGetBetAmount = OpAfterGetBetAmount;
    if (has[kAfterCalProfit]) ops.AfterCalProfit = OpAfterCalProfit;
    if (has[kAfterMakeRecord]) ops.AfterMakeRecord = OpAfterMakeRecord;
  } else {
    if (has[kPrepare]) ops.Prepare = OpPrepare;
    if (has[kRestart]) ops.Restart = OpRestart;
    if (has[kFinish]) ops.Finish = OpFinish;
    if (has[kAddGameResult]) ops.AddGameResult = OpAddGameResult;
    if (script->Kind == ZAVUV_KIND_BET_METHOD && has[kGetBet]) ops.GetBet = OpGetBet;
    if (script->Kind == ZAVUV_KIND_BET_AMOUNT && has[kGetBetAmount]) ops.GetBetAmount = OpGetBetAmount;
  }
  ops.self = c.release();
  return 1;
}

}  // namespace zavuv
