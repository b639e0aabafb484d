// Strategy scripts through zavuv-cli: the sample scripts against the sample modules,
// scripts that run away, the sandbox, and the scripts a scan skips.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// What one run of zavuv-cli gave: its output (with its error lines when asked), its
// exit status and how long it took.
struct CliRun {
  std::string out;
  int status = -1;
  double seconds = 0;
};

CliRun Cli(const std::string& args, bool withErrors = false) {
  static int runs = 0;
  const fs::path out = fs::temp_directory_path() / ("zavuv-script-out-" + std::to_string(::getpid()) + "-" +
                                                    std::to_string(++runs));
  const std::string command = std::string(ZAVUV_CLI) + " " + args + " >" + out.string() +
                              (withErrors ? " 2>&1" : " 2>/dev/null");
  CliRun run;
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(out, std::ios::binary);
  run.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  fs::remove(out);
  return run;
}

class Scripts : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zavuv-script-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  }
  fs::path dir;
};

// The three sample scripts in every role and with settings, per-shoe restarts on and off.
constexpr const char* kSampleSet = R"({"strategies": [
 {"name": "跟大路", "road": 0, "method": {"kind": "plugin", "description": "跟隨上一局"},
  "amount": {"kind": "plugin", "description": "馬丁加倍注碼"}},
 {"name": "反跟小路", "road": 2, "restart_method_each_shoe": false,
  "method": {"kind": "plugin", "description": "跟隨上一局", "settings": {"reverse": true}},
  "amount": {"kind": "plugin", "description": "馬丁加倍注碼", "settings": {"base": 50, "cap": 1600}},
  "setups": [{"kind": "plugin", "description": "連輸後停止本靴", "settings": {"losses": 2}}]},
 {"name": "循環停", "road": 4, "restart_amount_each_shoe": false, "method": {"kind": "loop", "text": "BBPP"},
  "amount": {"kind": "plugin", "description": "馬丁加倍注碼", "settings": {"cap": 800}},
  "setups": [{"kind": "plugin", "description": "連輸後停止本靴"}]},
 {"name": "跟大眼仔", "road": 1, "method": {"kind": "plugin", "description": "跟隨上一局"},
  "amount": {"kind": "flat", "stake": 100}}]})";

TEST_F(Scripts, SampleScriptsGiveEveryRowOfTheirModulesOnOneThreadAndOnTwo) {
  std::string shoes = (dir / "shoes.json").string();
  ASSERT_EQ(Cli("deal --shoes 1000 --seed 7 " + shoes).status, 0);
  std::string set = Write("set.json", kSampleSet);
  auto backtest = [&](const char* folder, int threads) {
    CliRun r = Cli("backtest " + shoes + " " + set + " --rows all --threads " + std::to_string(threads) +
                " --plugins " + folder);
    EXPECT_EQ(r.status, 0) << folder;
    return r.out;
  };
  const std::string modules = backtest(ZAVUV_PLUGIN_DIR, 1);
  ASSERT_GT(modules.size(), 1000000u);
  const json figures = json::parse(modules);
  for (const json& s : figures["strategies"]) EXPECT_GT(s["rows"].size(), 70000u) << s["name"];
  EXPECT_TRUE(backtest(ZAVUV_SCRIPT_DIR, 1) == modules);
  EXPECT_TRUE(backtest(ZAVUV_SCRIPT_DIR, 2) == modules);
  EXPECT_TRUE(backtest(ZAVUV_PLUGIN_DIR, 2) == modules);
}

TEST_F(Scripts, RunawayScriptsAndBadAnswersStopTheRunWithFileAndLine) {
  std::string shoes = (dir / "shoes.json").string();
  ASSERT_EQ(Cli("deal --shoes 20 --seed 3 " + shoes).status, 0);
  fs::create_directories(dir / "s");
  auto script = [&](const std::string& name, const std::string& text) { Write("s/" + name, text); };
  script("BAloop.lua", "name = 'loop'\nkind = '投注法'\nfunction get_bet()\n  local n = 0\n"
                       "  while true do n = n + 1 end\nend\n");
  script("BAbomb.lua", "name = 'bomb'\nkind = '注碼法'\nlocal keep = {}\nfunction get_bet_amount()\n"
                       "  for i = 1, 1000 do keep[#keep + 1] = string.rep('x', 65536) .. i end\n  return 100\nend\n");
  script("BAside.lua", "name = 'side'\nkind = '投注法'\n\nfunction get_bet() return 'X' end\n");
  script("BAhalf.lua", "name = 'half'\nkind = '注碼法'\nfunction get_bet_amount()\n  return 50.5\nend\n");
  script("BAhost.lua", "name = 'host'\nkind = '附加設定'\nfunction after_get_bet()\n\n  host.set('Nothing', 1)\nend\n");
  auto run = [&](const std::string& method, const std::string& amount, const std::string& setup = "") {
    std::string set = R"({"strategies": [{"name": "x", "method": )" + method + R"(, "amount": )" + amount +
                      (setup.empty() ? "" : R"(, "setups": [)" + setup + "]") + "}]}";
    Write("run.json", set);
    return Cli("backtest " + shoes + " " + (dir / "run.json").string() + " --rows none --plugins " +
                   (dir / "s").string(),
               true);
  };
  const std::string loop = R"({"kind": "loop", "text": "B"})", flat = R"({"kind": "flat", "stake": 100})";
  auto plugIn = [](const char* name) { return std::string(R"({"kind": "plugin", "description": ")") + name + "\"}"; };
  const std::map<std::string, CliRun> runs = {
      {"loop", run(plugIn("loop"), flat)},       {"bomb", run(loop, plugIn("bomb"))},
      {"side", run(plugIn("side"), flat)},       {"half", run(loop, plugIn("half"))},
      {"host", run(loop, flat, plugIn("host"))}};
  const std::map<std::string, std::string> expected = {
      {"loop", "BAloop.lua:5: the script ran past its limit of instructions in one call (an endless loop?)"},
      {"bomb", "BAbomb.lua:5: the script ran out of memory (its limit is 16 MiB)"},
      {"side", "BAside.lua:4: get_bet answered \"X\"; a bet is \"B\", \"P\" or nil"},
      {"half", "BAhalf.lua:3: get_bet_amount answered 50.5; a stake is a whole number from 0 to 2147483647"},
      {"host", "BAhost.lua:5: the strategy has no variable \"Nothing\""}};
  for (const auto& [name, r] : runs) {
    EXPECT_EQ(r.status, 1) << name;
    EXPECT_EQ(r.out, "zavuv-cli backtest: " + expected.at(name) + "\n") << name;
    EXPECT_LT(r.seconds, 1.0) << name;
  }
}

TEST_F(Scripts, TheSandboxHasNoWayOutAndBadScriptsAreSkippedWithTheReason) {
  // Asserted inside the script: a failing assert would skip it with the assert's line.
  Write("BAsandbox.lua", R"(name = "sandbox"
kind = "bet method"
assert(io == nil and os == nil and require == nil and package == nil and debug == nil)
assert(dofile == nil and loadfile == nil and print == nil)
local f, why = load(string.dump(function() return 1 end))
assert(f == nil and why:find("binary chunk"), why)
assert(load("return 41 + 1")() == 42)
function get_bet() return "B" end
)");
  Write("BAbinary.lua", std::string("\x1bLuaT\0\x19\x93", 8));
  Write("BAsyntax.lua", "name = 'syntax'\nkind = '投注法'\nfunction get_bet( return 'B' end\n");
  Write("BAnokind.lua", "name = 'nokind'\nfunction get_bet() return 'B' end\n");
  Write("BArange.lua", "name = 'range'\nkind = '附加設定'\nsettings = {{key = 'n', default = 0, min = 1, max = 5}}\n");
  Write("BAtwin.lua", "name = 'sandbox'\nkind = '投注法'\nfunction get_bet() return 'P' end\n");
  Write("BAnobet.lua", "name = 'nobet'\nkind = '投注法'\n");
  CliRun r = Cli("plugins " + dir.string());
  ASSERT_EQ(r.status, 0);
  json listing = json::parse(r.out);
  ASSERT_EQ(listing["plugins"].size(), 1u) << r.out;
  EXPECT_EQ(listing["plugins"][0]["file"], "BAsandbox.lua");
  EXPECT_EQ(listing["plugins"][0]["kind"], "投注法");
  EXPECT_EQ(listing["plugins"][0]["item"], 2);
  std::map<std::string, std::string> skipped;
  for (const json& s : listing["skipped"]) skipped[s["file"]] = s["reason"];
  const std::map<std::string, std::string> expected = {
      {"BAbinary.lua", "BAbinary.lua: attempt to load a binary chunk (mode is 't')"},
      {"BAsyntax.lua", "BAsyntax.lua:3: <name> or '...' expected near 'return'"},
      {"BAnokind.lua", "no kind: the script sets kind = \"投注法\", \"注碼法\" or \"附加設定\""},
      {"BArange.lua", "setting n: the default 0 is outside 1..5"},
      {"BAtwin.lua", "the name \"sandbox\" is taken by BAsandbox.lua"},
      {"BAnobet.lua", "a bet method defines get_bet"}};
  EXPECT_EQ(skipped, expected);
}

}  // namespace
