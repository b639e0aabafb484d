// Strategy scripts: a BA*.lua file that makes a bet method, a bet amount method or an
// additional setup, driven through the same component table as a plug-in module.
//
// A script declares itself with globals:
//   name = "跟隨上一局"          -- the caption in the lists (UTF-8)
//   kind = "投注法"               -- or "注碼法", "附加設定" ("bet method", "bet amount", "setup")
//   settings = { ... }            -- optional, see ScriptSettings.h
// and defines the functions the host calls for its kind:
//   bet method:  get_bet()         -> "B", "P" or nil (no bet)
//   bet amount:  get_bet_amount()  -> the stake, a whole number from 0 to 2147483647
//   both:        prepare(), restart(), finish(), add_game_result(result)
//   setup:       prepare(), new_shoe(), before_analysis_game(), after_get_bet(),
//                after_get_bet_amount(), after_cal_profit(), after_make_record()
// During a call about a game it reads and changes the strategy through the global
// `host` table (game_no, game_result, last_win, bet, road, road_end, predict, suspend,
// resume, get, set); its settings are in the global table `setting`.
//
// Every component runs its own copy of the script in its own sandboxed state
// (ScriptState), so two strategies using one script share nothing.
#pragma once

#include <memory>
#include <string>

#include "script/ScriptSettings.h"
// The component table the plug-in host fills and drives.
#include "../../sdk/zavuv_plugin.h"

namespace zavuv {

// What a scan learns of a script file that it accepts.
struct ScriptInfo {
  std::string FileName;   // without the folder; the name errors carry
  std::string Source;     // the script's text
  std::string Name;       // UTF-8
  std::string Kind;       // Big5: ZAVUV_KIND_BET_METHOD, ZAVUV_KIND_BET_AMOUNT or ZAVUV_KIND_SETUP
  ScriptSettings Settings;
};

// Reads a script file and runs it once to learn what it declares. Null with `reason`
// set when it is to be skipped: it cannot be read, does not compile or fails, has no
// name or no known kind, lacks the function its kind needs, or declares a bad setting.
std::shared_ptr<const ScriptInfo> ReadScript(const std::string& path, std::string& reason);

// MakeIt for a script: a new state running the script, its settings at their defaults,
// and the operations its kind has and the script defines. Answers 0 (with the error
// raised through the host) when the script fails to start.
int MakeScriptComponent(const std::shared_ptr<const ScriptInfo>& script, const ZavuvHost* host,
                        ZavuvComponent* component);

}  // namespace zavuv
