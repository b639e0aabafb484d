#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "StrategyTestKit.h"
#include "strategy/StrategyFile.h"

using namespace zavuv;
using namespace zavuv::testkit;

namespace {

using json = nlohmann::ordered_json;

// A strategy whose one component of a list is the built-in item; gives that component.
struct Made {
  std::unique_ptr<Strategy> strategy;
  ComponentSettings* component = nullptr;
  std::string json;   // where the component sits in the saved set
};

std::vector<Made> EveryBuiltIn(Host& h) {
  std::vector<Made> all;
  // The other lists keep a loop method and a flat amount.
  auto add = [&](const char* where, auto choose) {
    Made m{std::make_unique<Strategy>(&h.host), nullptr, where};
    m.strategy->SelectBetMethod(BetMethod::kLoop);
    m.strategy->SelectBetAmount(BetAmount::kFlat);
    m.component = choose(*m.strategy);
    all.push_back(std::move(m));
  };
  for (int i = 0; i < 2; ++i)
    add("/strategies/0/method", [i](Strategy& s) -> ComponentSettings* {
      s.SelectBetMethod(i);
      return s.FrameBetMethod.CurrentComponent();
    });
  for (int i = 0; i < 5; ++i)
    add("/strategies/0/amount", [i](Strategy& s) -> ComponentSettings* {
      s.SelectBetAmount(i);
      return s.FrameBetAmount.CurrentComponent();
    });
  for (int i = 0; i < static_cast<int>(AdditionalSetup::BuiltIns().size()); ++i)
    add("/strategies/0/setups/0", [i](Strategy& s) -> ComponentSettings* {
      AdditionalSetup& setup = s.CreateSetup();
      setup.ComboBoxSelectChange(i);
      return setup.CurrentSetup();
    });
  return all;
}

json Saved(const Made& m) {
  return json::parse(FormatStrategySet(RoadSettings{}, {m.strategy.get()})).at(json::json_pointer(m.json));
}

// A set of one strategy holding the entry where the component was.
json InASet(const Made& m, const json& entry) {
  json doc = {{"strategies", {{{"method", {{"kind", "loop"}}}, {"amount", {{"kind", "flat"}}}}}}};
  const std::string list = m.json.substr(14, m.json.find('/', 14) - 14);   // after "/strategies/0/"
  doc["strategies"][0][list] = list == "setups" ? json::array({entry}) : entry;
  return doc;
}

// What the file holds for a text value of a setting.
json AsJson(const Setting& s, const std::string& text) {
  if (s.Type == SettingType::Integer) return std::stoll(text);
  if (s.Type == SettingType::Flag) return text == "1";
  return text;
}

// Values a setting takes that are not its default, and ones it refuses.
std::vector<std::string> Others(const Setting& s) {
  switch (s.Type) {
    case SettingType::Integer: return {std::to_string(s.Min), std::to_string(s.Max)};
    case SettingType::Flag: return {s.Default == "1" ? "0" : "1"};
    case SettingType::Choice: return {s.Choices.back()};
    default: return {"BXP"};
  }
}
std::vector<std::string> Refused(const Setting& s) {
  switch (s.Type) {
    case SettingType::Integer: return {std::to_string(s.Min - 1), std::to_string(s.Max + 1), "12x", ""};
    case SettingType::Flag: return {"2", "true"};
    case SettingType::Choice: return {"nothing"};
    default: return {};
  }
}

}  // namespace

// Every built-in component, through the one settings interface: each setting moves
// alone (no two keys share a field), the saved entry holds its kind and exactly the
// described keys in their order, a saved value reads back, and what the description
// refuses the component and the strategy file refuse too, the file naming the range.
TEST(ComponentSettings, EveryBuiltInIsSetSavedAndReadThroughItsDescription) {
  Host h;
  std::vector<Made> all = EveryBuiltIn(h);
  ASSERT_EQ(all.size(), 11u);
  int settings = 0;
  for (Made& m : all) {
    const SettingsDescription& d = m.component->Describe();
    const std::vector<std::pair<std::string, std::string>> defaults = m.component->Settings();
    json entry = Saved(m);
    std::vector<std::string> keys;
    for (const auto& item : entry.items()) keys.push_back(item.key());
    std::vector<std::string> described = {"kind"};
    for (const Setting& s : d.Items) described.push_back(s.Key);
    EXPECT_EQ(keys, described) << m.json << " " << entry.dump();

    for (const Setting& s : d.Items) {
      SCOPED_TRACE(entry.at("kind").get<std::string>() + "." + s.Key);
      if (s.IsTable()) {
        EXPECT_NE(m.component->SettingTable(s.Key), nullptr);
        continue;
      }
      ++settings;
      for (const std::string& value : Others(s)) {
        ASSERT_TRUE(m.component->SetSetting(s.Key, value)) << value;
        for (const auto& [key, now] : m.component->Settings()) {
          const std::string& was = std::find_if(defaults.begin(), defaults.end(), [&](const auto& kv) {
                                     return kv.first == key;
                                   })->second;
          EXPECT_EQ(now, key == s.Key ? value : was) << key << " after " << s.Key << "=" << value;
        }
        json saved = Saved(m);
        EXPECT_EQ(saved.at(s.Key), AsJson(s, value));
        // Read back: the same entry in a set of its own saves the same again.
        StrategySet again = ParseStrategySet(InASet(m, saved).dump(), "");
        Made back{std::move(again.Strategies[0]), nullptr, m.json};
        EXPECT_EQ(Saved(back), saved);
        ASSERT_TRUE(m.component->SetSetting(s.Key, s.Default));
      }
      for (const std::string& value : Refused(s)) {
        EXPECT_FALSE(m.component->SetSetting(s.Key, value)) << value;
        if (s.Type != SettingType::Integer || value.empty() || value == "12x") continue;
        json bad = Saved(m);
        bad[s.Key] = std::stoll(value);
        std::string error;
        try {
          ParseStrategySet(InASet(m, bad).dump(), "");
        } catch (const StrategyFileError& e) {
          error = e.what();
        }
        EXPECT_NE(error.find("." + s.Key + ": " + value + " 超出範圍 (" + std::to_string(s.Min) + " 至 " +
                             std::to_string(s.Max) + ")"),
                  std::string::npos)
            << error;
      }
    }
    EXPECT_FALSE(m.component->SetSetting("no such key", "1"));
  }
  EXPECT_EQ(settings, 24);   // every scalar setting of the eleven was tried
}
