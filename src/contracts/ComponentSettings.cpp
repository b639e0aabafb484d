#include "contracts/ComponentSettings.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace zavuv {

bool Setting::Accepts(std::string_view text) const {
  switch (Type) {
    case SettingType::Integer: {
      std::int64_t n = 0;
      const char* end = text.data() + text.size();
      auto [at, error] = std::from_chars(text.data(), end, n);
      return error == std::errc() && at == end && !text.empty() && n >= Min && n <= Max;
    }
    case SettingType::Flag: return text == "1" || text == "0";
    case SettingType::Text:
    case SettingType::Letters: return true;
    case SettingType::Choice: return std::find(Choices.begin(), Choices.end(), text) != Choices.end();
    case SettingType::AmountRows:
    case SettingType::PatternRows: return false;
  }
  return false;
}

const Setting* SettingsDescription::Find(std::string_view key) const {
  for (const Setting& s : Items)
    if (s.Key == key) return &s;
  return nullptr;
}

const Setting& SettingsDescription::At(std::string_view key) const {
  if (const Setting* s = Find(key)) return *s;
  throw std::out_of_range("no setting " + std::string(key));
}

const SettingsDescription& ComponentSettings::Describe() const {
  static const SettingsDescription none;
  return none;
}

bool ComponentSettings::SetSetting(const std::string& key, const std::string& value) {
  const Setting* s = Describe().Find(key);
  if (!s || !s->Set || !s->Accepts(value)) return false;
  s->Set(*this, value);
  return true;
}

std::vector<std::pair<std::string, std::string>> ComponentSettings::Settings() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const Setting& s : Describe().Items)
    if (s.Get) out.emplace_back(s.Key, s.Get(*this));
  return out;
}

ClientDataSet* ComponentSettings::SettingTable(std::string_view key) {
  const Setting* s = Describe().Find(key);
  return s && s->Table ? s->Table(*this) : nullptr;
}

}  // namespace zavuv
