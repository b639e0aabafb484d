#include "strategy/StrategyFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <sstream>

#include "bets/BetMethodPattern.h"
#include "strategy/MultiStrategyAnalysis.h"
#include "strategy/StrategyPlugIns.h"
#include "table/Big5.h"
#include "table/FileIo.h"

namespace zavuv {

namespace {

using nlohmann::json;
using ordered = nlohmann::ordered_json;

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw StrategyFileError(where + ": " + what);
}

std::string Quote(const std::string& text) { return json(text).dump(-1, ' ', false, json::error_handler_t::replace); }

std::string Join(const std::string& where, const std::string& key) { return where.empty() ? key : where + "." + key; }

// Reading one JSON object with the keys it may have.
class Obj {
 public:
  Obj(const json& j, std::string where, const std::vector<std::string>& keys) : j_(j), where_(std::move(where)) {
    if (!j.is_object()) Fail(where_.empty() ? "document" : where_, "應為物件");
    for (const auto& item : j.items())
      if (std::find(keys.begin(), keys.end(), item.key()) == keys.end()) Fail(Join(where_, item.key()), "不明的項目");
  }

  const std::string& Where() const { return where_; }
  std::string At(const char* key) const { return Join(where_, key); }
  bool Has(const char* key) const { return j_.contains(key); }
  const json& operator[](const char* key) const { return j_.at(key); }

  bool Bool(const char* key, bool fallback) const {
    if (!Has(key)) return fallback;
    if (!j_.at(key).is_boolean()) Fail(At(key), "應為 true 或 false");
    return j_.at(key).get<bool>();
  }

  std::int64_t Int(const char* key, std::int64_t fallback, std::int64_t min, std::int64_t max) const {
    if (!Has(key)) return fallback;
    return IntValue(j_.at(key), At(key), min, max);
  }

  std::string Text(const char* key, const std::string& fallback) const {
    if (!Has(key)) return fallback;
    if (!j_.at(key).is_string()) Fail(At(key), "應為文字");
    return j_.at(key).get<std::string>();
  }

  static std::int64_t IntValue(const json& v, const std::string& where, std::int64_t min, std::int64_t max) {
    std::int64_t n = 0;
    if (v.is_number_integer() && !v.is_number_unsigned()) n = v.get<std::int64_t>();
    else if (v.is_number_unsigned() && v.get<std::uint64_t>() <= static_cast<std::uint64_t>(kInt32Max) * 4)
      n = static_cast<std::int64_t>(v.get<std::uint64_t>());
    else if (v.is_number_unsigned()) n = std::numeric_limits<std::int64_t>::max();
    else Fail(where, "應為整數");
    if (n < min || n > max)
      Fail(where, std::to_string(n) + " 超出範圍 (" + std::to_string(min) + " 至 " + std::to_string(max) + ")");
    return n;
  }

 private:
  const json& j_;
  std::string where_;
};

std::string PathFrom(const std::string& folder, const std::string& file) {
  std::filesystem::path p(file);
  if (p.is_absolute() || folder.empty()) return file;
  return (std::filesystem::path(folder) / p).string();
}

template <class F>
void FromFile(const Obj& o, const std::string& folder, F read) {
  std::string file = o.Text("file", "");
  std::string path = PathFrom(folder, file);
  try {
    read(path);
  } catch (const std::exception& e) {
    Fail(o.At("file"), Quote(file) + ": " + e.what());
  }
}

// ---- plug-in components: {"kind": "plugin", "description": CAPTION, "settings": {...}} ----

// The position of the plug-in item with that caption among the items, or -1.
int PlugInItem(const std::vector<std::string>& items, int builtIns, const std::string& description) {
  for (std::size_t i = static_cast<std::size_t>(builtIns); i < items.size(); ++i)
    if (items[i] == description) return static_cast<int>(i);
  return -1;
}

std::string PlugInDescription(const Obj& o, const char* what) {
  if (!o.Has("description")) Fail(o.Where(), "外掛模組須以 \"description\" 指明");
  std::string description = o.Text("description", "");
  if (description.empty()) Fail(o.At("description"), "應為" + std::string(what) + "外掛模組的名稱");
  return description;
}

[[noreturn]] void NoPlugIn(const Obj& o, const char* what, const std::string& description) {
  Fail(o.At("description"), "未載入" + std::string(what) + "外掛模組 " + Quote(description));
}

// Makes the plug-in's component (its MakeIt may fail like any of its operations).
template <class F>
void MakePlugIn(const Obj& o, F choose) {
  try {
    choose();
  } catch (const PlugInError& e) {
    Fail(o.At("description"), e.what());
  }
}

void ApplySettings(const Obj& o, ComponentSettings* plugIn) {
  if (!o.Has("settings")) return;
  const json& settings = o["settings"];
  if (!settings.is_object()) Fail(o.At("settings"), "應為設定的物件");
  if (!plugIn) {
    if (!settings.empty()) Fail(o.At("settings"), "外掛模組沒有建立接受設定的元件");
    return;
  }
  for (const auto& item : settings.items()) {
    std::string where = o.At("settings") + "." + item.key();
    const json& value = item.value();
    std::string text;
    if (value.is_string()) text = Utf8ToBig5(value.get<std::string>());
    else if (value.is_boolean()) text = value.get<bool>() ? "1" : "0";
    else if (value.is_number()) text = value.dump();
    else Fail(where, "應為文字、數字或 true/false");
    bool taken = false;
    try {
      taken = plugIn->SetSetting(item.key(), text);
    } catch (const std::exception& e) {
      Fail(where, e.what());
    }
    if (!taken) Fail(where, "外掛模組不接受 " + value.dump(-1, ' ', false, json::error_handler_t::replace));
  }
}

bool IsWholeNumber(const std::string& text) {
  std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  if (i >= text.size() || text.size() - i > 15) return false;
  if (text[i] == '0' && text.size() - i > 1) return false;
  for (; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return text != "-0";
}

ordered PlugInJson(const std::string& description, ComponentSettings* plugIn) {
  ordered o;
  o["kind"] = "plugin";
  o["description"] = description;
  if (plugIn) {
    ordered settings = ordered::object();
    for (const auto& [name, value] : plugIn->Settings()) {
      if (IsWholeNumber(value)) settings[name] = std::stoll(value);
      else settings[name] = Big5ToUtf8(value);
    }
    if (!settings.empty()) o["settings"] = settings;
  }
  return o;
}

// ---- the components: one list each (bet method, bet amount method, a setup page) ----

// A list of components as files name them: what the list holds (in messages), the
// words of its built-in items and the captions of all its items, built in first.
struct ComponentList {
  const char* What;
  std::vector<std::string> Words;
  std::vector<std::string> Items;
  // Chooses the item (on a new page, for setups) and gives its component, or null.
  std::function<ComponentSettings*(int item)> Choose;

  int BuiltIns() const { return static_cast<int>(Words.size()); }
  std::string UnknownKind(const std::string& kind) const {
    std::string list;
    for (const std::string& w : Words) list += (list.empty() ? "" : "、") + w;
    list += " 或 plugin";
    return "不明的 kind " + Quote(kind) + " (" + list + ")";
  }
};

template <class C>
std::vector<std::string> WordsOf(const std::vector<BuiltInChoice<C>>& builtIns) {
  std::vector<std::string> words;
  for (const auto& b : builtIns) words.emplace_back(b.Kind);
  return words;
}

ComponentList MethodList(Strategy& s) {
  return {"投注法", WordsOf(s.FrameBetMethod.BuiltIns()), s.FrameBetMethod.Items(), [&s](int item) {
            s.SelectBetMethod(item);
            return static_cast<ComponentSettings*>(s.FrameBetMethod.CurrentComponent());
          }};
}

ComponentList AmountList(Strategy& s) {
  return {"注碼法", WordsOf(s.FrameBetAmount.BuiltIns()), s.FrameBetAmount.Items(), [&s](int item) {
            s.SelectBetAmount(item);
            return static_cast<ComponentSettings*>(s.FrameBetAmount.CurrentComponent());
          }};
}

ComponentList SetupList(Strategy& s) {
  ComponentList list{"附加設定", WordsOf(AdditionalSetup::BuiltIns()), {}, [&s](int item) {
                       AdditionalSetup& setup = s.CreateSetup();
                       setup.ComboBoxSelectChange(item);
                       return static_cast<ComponentSettings*>(setup.CurrentSetup());
                     }};
  for (const auto& b : AdditionalSetup::BuiltIns()) list.Items.emplace_back(b.Caption);
  for (const SetupPlugIn& p : s.SetupPlugIns) list.Items.push_back(p.Description);
  return list;
}

// A table setting: [[PATTERN, BET], ...] or a list of amounts.
void ReadRows(const Obj& o, const Setting& setting, ClientDataSet& table) {
  const char* key = setting.Key.c_str();
  const json& rows = o[key];
  const bool patterns = setting.Type == SettingType::PatternRows;
  if (!rows.is_array()) Fail(o.At(key), patterns ? "應為 [形態, 下注] 的列表" : "應為整數的列表");
  std::vector<Value> amounts;
  std::vector<std::pair<std::string, std::string>> pairs;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::string where = o.At(key) + "[" + std::to_string(i) + "]";
    const json& row = rows[i];
    if (!patterns) {
      amounts.emplace_back(static_cast<std::int32_t>(Obj::IntValue(row, where, kInt32Min, kInt32Max)));
      continue;
    }
    if (!row.is_array() || row.size() != 2 || !row[0].is_string() || !row[1].is_string())
      Fail(where, "應為 [形態, 下注] 兩段文字");
    std::string pattern = row[0].get<std::string>();
    std::string bet = row[1].get<std::string>();
    if (pattern.size() > BetMethodPattern::kPatternWidth)
      Fail(where + "[0]", "形態最多 " + std::to_string(BetMethodPattern::kPatternWidth) + " 個字母");
    if (!(bet.empty() || bet == " " || bet == "B" || bet == "P" || bet == "b" || bet == "p"))
      Fail(where + "[1]", "下注應為 \"B\"、\"P\" 或 \"\" (不下注), 不是 " + Quote(bet));
    pairs.emplace_back(std::move(pattern), std::move(bet));
  }
  if (table.State() != DataSetState::Browse) table.Cancel();
  table.EmptyDataSet();
  for (const Value& a : amounts) table.AppendRow({a});
  for (const auto& [pattern, bet] : pairs) {
    table.Append();
    table.SetFieldValue("Pattern", pattern);
    table.SetFieldValue("Bet", bet);
    table.Post();
  }
  if (!table.IsEmpty()) table.First();
}

// A setting that is not a table, as the component's text.
std::string ReadValue(const Obj& o, const Setting& setting) {
  const char* key = setting.Key.c_str();
  switch (setting.Type) {
    case SettingType::Integer: return std::to_string(Obj::IntValue(o[key], o.At(key), setting.Min, setting.Max));
    case SettingType::Flag: return o.Bool(key, false) ? "1" : "0";
    case SettingType::Text: return Utf8ToBig5(o.Text(key, ""));
    case SettingType::Letters: return o.Text(key, "");
    case SettingType::Choice: {
      std::string word = o.Text(key, "");
      if (!setting.Accepts(word)) Fail(o.At(key), setting.RefusalBefore + Quote(word) + setting.RefusalAfter);
      return word;
    }
    default: break;
  }
  Fail(o.At(key), "應為文字");
}

// A built-in component: the keys its description names (and "file" where it reads
// table files), each read into the component in the description's order.
void ReadBuiltIn(const json& j, const std::string& where, ComponentSettings& c, const std::string& folder) {
  const SettingsDescription& d = c.Describe();
  std::vector<std::string> keys = {"kind"};
  if (c.ReadsTableFile()) keys.push_back("file");
  for (const Setting& s : d.Items) keys.push_back(s.Key);
  Obj o(j, where, keys);
  if (c.ReadsTableFile() && o.Has("file")) {
    for (const Setting& s : d.Items)
      if (s.IsTable() && o.Has(s.Key.c_str())) Fail(where, Quote(s.Key) + " 與 \"file\" 只可擇一");
    FromFile(o, folder, [&](const std::string& path) { c.ReadTableFile(path); });
  }
  for (const Setting& s : d.Items) {
    if (!o.Has(s.Key.c_str())) continue;
    if (s.IsTable()) ReadRows(o, s, *c.SettingTable(s.Key));
    else if (std::string text = ReadValue(o, s); !c.SetSetting(s.Key, text))
      Fail(o.At(s.Key.c_str()), "不接受 " + Quote(text));
  }
}

// {"kind": KIND, ...} or {"kind": "plugin", "description": CAPTION, "settings": {...}}.
void ReadComponent(const json& j, const std::string& where, const ComponentList& list, const std::string& folder) {
  if (!j.is_object() || !j.contains("kind")) Fail(where, "應為含 \"kind\" 的物件");
  if (!j.at("kind").is_string()) Fail(where + ".kind", "應為文字");
  std::string kind = j.at("kind").get<std::string>();
  if (kind == "plugin") {
    Obj o(j, where, {"kind", "description", "settings"});
    std::string description = PlugInDescription(o, list.What);
    int item = PlugInItem(list.Items, list.BuiltIns(), description);
    if (item < 0) NoPlugIn(o, list.What, description);
    ComponentSettings* c = nullptr;
    MakePlugIn(o, [&] { c = list.Choose(item); });
    ApplySettings(o, c);
    return;
  }
  auto word = std::find(list.Words.begin(), list.Words.end(), kind);
  if (word == list.Words.end()) Fail(where + ".kind", list.UnknownKind(kind));
  ComponentSettings* c = list.Choose(static_cast<int>(word - list.Words.begin()));
  ReadBuiltIn(j, where, *c, folder);
}

std::unique_ptr<Strategy> ReadStrategy(const json& j, const std::string& where, const std::string& folder,
                                       StrategyHost* host, const StrategyPlugIns* plugIns,
                                       const std::vector<std::string>& namesSoFar) {
  Obj o(j, where, {"name", "use", "road", "restart_method_each_shoe", "restart_amount_each_shoe", "method",
                   "amount", "setups"});
  std::string name = o.Has("name") ? o.Text("name", "") : MultiStrategyAnalysis::NextStrategyName(namesSoFar);
  auto s = MultiStrategyAnalysis::CreateStrategy(host, name, BetMethod::kPattern, BetAmount::kLevel, plugIns);
  s->Use = o.Bool("use", true);
  s->RoadIndex = static_cast<int>(o.Int("road", 0, 0, BaseStrategy::kRoadCount - 1));
  s->SetBetMethodEach(o.Bool("restart_method_each_shoe", true));
  s->SetBetAmountEach(o.Bool("restart_amount_each_shoe", true));
  if (o.Has("method")) ReadComponent(o["method"], o.At("method"), MethodList(*s), folder);
  if (o.Has("amount")) ReadComponent(o["amount"], o.At("amount"), AmountList(*s), folder);
  if (o.Has("setups")) {
    const json& setups = o["setups"];
    if (!setups.is_array()) Fail(o.At("setups"), "應為列表");
    for (std::size_t i = 0; i < setups.size(); ++i)
      ReadComponent(setups[i], o.At("setups") + "[" + std::to_string(i) + "]", SetupList(*s), folder);
  }
  return s;
}

void ReadRoadSettings(const json& j, RoadSettings& roads) {
  Obj o(j, "road_settings", {"beads", "ignore_ties"});
  if (o.Has("beads")) {
    const json& beads = o["beads"];
    if (!beads.is_array() || beads.size() != 3) Fail(o.At("beads"), "應為三個整數");
    for (int i = 0; i < 3; ++i)
      roads.beads[i] = static_cast<int>(Obj::IntValue(beads[i], o.At("beads") + "[" + std::to_string(i) + "]",
                                                         RoadSettings::kMinBeads, RoadSettings::kMaxBeads));
  }
  if (o.Has("ignore_ties")) {
    const json& ties = o["ignore_ties"];
    if (!ties.is_array() || ties.size() != 3) Fail(o.At("ignore_ties"), "應為三個 true 或 false");
    for (int i = 0; i < 3; ++i) {
      if (!ties[i].is_boolean()) Fail(o.At("ignore_ties") + "[" + std::to_string(i) + "]", "應為 true 或 false");
      roads.ignoreTies[i] = ties[i].get<bool>();
    }
  }
}

// ---- writing ----

// The chosen component of a list: its kind and, for a built-in one, every setting its
// description names, in that order (tables inline); a plug-in as a "plugin" entry.
ordered ComponentJson(const ComponentList& list, int item, ComponentSettings* c, const Strategy& s) {
  if (item >= list.BuiltIns()) return PlugInJson(list.Items[static_cast<std::size_t>(item)], c);
  if (item < 0 || !c) throw StrategyFileError("策略 " + Quote(s.StrategyName) + ": 其" + list.What + "無法存入檔案");
  ordered o;
  o["kind"] = list.Words[static_cast<std::size_t>(item)];
  const auto values = c->Settings();
  for (const Setting& setting : c->Describe().Items) {
    ordered& v = o[setting.Key];
    if (setting.IsTable()) {
      v = ordered::array();
      const ClientDataSet& t = *c->SettingTable(setting.Key);
      for (int r = 0; r < t.RecordCount(); ++r)
        if (setting.Type == SettingType::PatternRows) v.push_back({AsString(t.GetValue(r, 0)), AsString(t.GetValue(r, 1))});
        else v.push_back(AsInteger(t.GetValue(r, 0)));
      continue;
    }
    auto at = std::find_if(values.begin(), values.end(), [&](const auto& kv) { return kv.first == setting.Key; });
    const std::string text = at == values.end() ? setting.Default : at->second;
    switch (setting.Type) {
      case SettingType::Integer: v = std::stoll(text); break;
      case SettingType::Flag: v = text == "1"; break;
      case SettingType::Text: v = Big5ToUtf8(text); break;
      default: v = text; break;
    }
  }
  return o;
}

}  // namespace

StrategySet ParseStrategySet(std::string_view text, const std::string& folder, StrategyHost* host,
                             const StrategyPlugIns* plugIns) {
  json doc;
  try {
    doc = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    // The line of the fault, counted as an editor shows it.
    const std::size_t end = std::min<std::size_t>(e.byte, text.size());
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n');
    throw StrategyFileError("此檔案不是策略組合 (JSON 格式錯誤, 第 " + std::to_string(line) + " 行)");
  } catch (const json::exception&) {  // a number too large for any value
    throw StrategyFileError("此檔案不是策略組合 (JSON 中的數字太大)");
  }
  // A shoe list (what "匯出資料" and zavuv-cli write as .json) is the likely mix-up.
  if (!doc.is_object()) {
    const bool shoes = doc.is_array() && !doc.empty() &&
                       std::all_of(doc.begin(), doc.end(), [](const json& x) { return x.is_object() && x.contains("result"); });
    throw StrategyFileError(shoes ? "此檔案不是策略組合 (它是靴資料)" : "此檔案不是策略組合");
  }
  Obj top(doc, "", {"road_settings", "strategies"});
  StrategySet set;
  if (top.Has("road_settings")) ReadRoadSettings(top["road_settings"], set.Roads);
  if (top.Has("strategies")) {
    const json& list = top["strategies"];
    if (!list.is_array()) Fail("strategies", "應為列表");
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
      set.Strategies.push_back(ReadStrategy(list[i], "strategies[" + std::to_string(i) + "]", folder, host, plugIns, names));
      names.push_back(set.Strategies.back()->StrategyName);
    }
  }
  return set;
}

StrategySet ReadStrategySet(const std::string& path, StrategyHost* host, const StrategyPlugIns* plugIns) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw StrategyFileError(path + ": 無法開啟");
  std::ostringstream text;
  text << in.rdbuf();
  std::string folder = std::filesystem::path(path).parent_path().string();
  try {
    return ParseStrategySet(text.str(), folder, host, plugIns);
  } catch (const StrategyFileError& e) {
    throw StrategyFileError(path + ": " + e.what());
  }
}

std::string FormatStrategySet(const RoadSettings& roads, const std::vector<const Strategy*>& strategies) {
  ordered doc;
  doc["road_settings"]["beads"] = {roads.beads[0], roads.beads[1], roads.beads[2]};
  doc["road_settings"]["ignore_ties"] = {roads.ignoreTies[0], roads.ignoreTies[1],
                                         roads.ignoreTies[2]};
  ordered list = ordered::array();
  for (const Strategy* s : strategies) {
    ordered o;
    o["name"] = s->StrategyName;
    o["use"] = s->Use;
    o["road"] = s->RoadIndex;
    o["restart_method_each_shoe"] = s->BetMethodEach();
    o["restart_amount_each_shoe"] = s->BetAmountEach();
    // The lists only name the items here; nothing is chosen.
    auto& m = const_cast<Strategy&>(*s);
    o["method"] = ComponentJson(MethodList(m), s->FrameBetMethod.ItemIndex(), s->FrameBetMethod.CurrentComponent(), *s);
    o["amount"] = ComponentJson(AmountList(m), s->FrameBetAmount.ItemIndex(), s->FrameBetAmount.CurrentComponent(), *s);
    ordered setups = ordered::array();
    const ComponentList setupList = SetupList(m);
    for (const auto& setup : s->AdditionalSetups)
      setups.push_back(ComponentJson(setupList, setup->ItemIndex(), setup->CurrentSetup(), *s));
    o["setups"] = setups;
    list.push_back(o);
  }
  doc["strategies"] = list;
  return doc.dump(1, ' ', false, ordered::error_handler_t::replace) + "\n";
}

void WriteStrategySet(const std::string& path, const RoadSettings& roads,
                      const std::vector<const Strategy*>& strategies) {
  try {
    WriteFileReplacing(path, FormatStrategySet(roads, strategies));
  } catch (const TableError& e) {
    throw StrategyFileError(e.what());
  }
}

}  // namespace zavuv
