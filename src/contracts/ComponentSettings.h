// What a component tells of its settings, and how they are read and set by name.
//
// Every component (bet method, bet amount method, additional setup, built in or
// from a plug-in module) answers the same three questions: which settings it has
// (Describe: key, type, default, range, caption), what they are now (Settings: each
// by key, as text) and to take one (SetSetting: by key, as text). Strategy files
// read and write built-in components through their description, their panels take
// their ranges from it, and a component that only knows its settings at run time
// fills a SettingsDescription as it starts.
//
// Values as text: whole numbers in decimal ("-5"), flags "1" and "0", texts in Big5,
// a choice as its word ("first-last"). Tables (pattern rows, amount steps) are not
// text: the description names them and SettingTable hands out the table itself.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zavuv {

class ClientDataSet;
class ComponentSettings;

enum class SettingType {
  Integer,      // a whole number from Min to Max
  Flag,         // true or false
  Text,         // any text (Big5 in the component, UTF-8 in files)
  Letters,      // text kept byte for byte as given; the component picks its letters out
  Choice,       // one of the words in Choices, held as its position
  AmountRows,   // a table of 32-bit whole numbers, one per row
  PatternRows,  // a table of rows [pattern, bet]
};

struct Setting {
  std::string Key;
  SettingType Type = SettingType::Integer;
  std::string Default;   // as text; empty for a table
  std::int64_t Min = std::numeric_limits<std::int32_t>::min();
  std::int64_t Max = std::numeric_limits<std::int32_t>::max();
  std::vector<std::string> Choices;
  std::string Caption;   // UTF-8, what a form shows beside the value
  // A choice refuses a word it does not know with RefusalBefore, the word quoted,
  // then RefusalAfter.
  std::string RefusalBefore, RefusalAfter;

  // How a built-in component keeps the value; left empty where the component keeps
  // its settings itself (it then overrides SetSetting and Settings).
  std::function<std::string(ComponentSettings&)> Get;
  std::function<void(ComponentSettings&, const std::string&)> Set;
  std::function<ClientDataSet*(ComponentSettings&)> Table;

  bool IsTable() const { return Type == SettingType::AmountRows || Type == SettingType::PatternRows; }
  // Whether the text is a value of this setting (its type and range).
  bool Accepts(std::string_view text) const;
};

class SettingsDescription {
 public:
  std::vector<Setting> Items;

  // The setting of that key, or null.
  const Setting* Find(std::string_view key) const;
  // The same where the key must be there (std::out_of_range when it is not).
  const Setting& At(std::string_view key) const;
  bool Empty() const { return Items.empty(); }
  Setting& Add(Setting setting) { return Items.emplace_back(std::move(setting)); }
};

// The settings side of every component.
class ComponentSettings {
 public:
  // The description; none unless the component gives one.
  virtual const SettingsDescription& Describe() const;
  // Takes one setting (see above for the text); false when the component has no such
  // setting or refuses the value. Without a setter in the description, false.
  virtual bool SetSetting(const std::string& key, const std::string& value);
  // Every setting that is not a table, by key, as text, in the description's order.
  virtual std::vector<std::pair<std::string, std::string>> Settings();
  // The table behind a table setting, or null.
  ClientDataSet* SettingTable(std::string_view key);

  // Components whose tables also come from a file of their own (.MED, .AMT) read one
  // here; the file's errors are raised as they are.
  virtual bool ReadsTableFile() const { return false; }
  virtual void ReadTableFile(const std::string& path) { (void)path; }

 protected:
  ~ComponentSettings() = default;
};

// Builds the description of a built-in component T, each setting bound to a field of
// T. The defaults are the fields' values in a T as it is made, so a default is
// written once, where the field is.
template <class T>
class SettingFields {
 public:
  SettingFields& Integer(const char* key, std::int32_t T::*field, std::int64_t min, std::int64_t max,
                         const char* caption) {
    Setting& s = Bind(key, SettingType::Integer, caption, field, [](std::int32_t v) { return std::to_string(v); },
                      [](const std::string& text) { return static_cast<std::int32_t>(std::stoll(text)); });
    s.Min = min;
    s.Max = max;
    return *this;
  }
  SettingFields& Integer(const char* key, std::int32_t T::*field, const char* caption) {
    return Integer(key, field, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                   caption);
  }
  SettingFields& Flag(const char* key, bool T::*field, const char* caption) {
    Bind(key, SettingType::Flag, caption, field, [](bool v) { return std::string(v ? "1" : "0"); },
         [](const std::string& text) { return text == "1"; });
    return *this;
  }
  // Text or Letters.
  SettingFields& Text(const char* key, std::string T::*field, const char* caption,
                      SettingType type = SettingType::Text) {
    Bind(key, type, caption, field, [](const std::string& v) { return v; },
         [](const std::string& text) { return text; });
    return *this;
  }
  // A choice held as the position of its word; a position outside the words reads
  // as the first word.
  SettingFields& Choice(const char* key, int T::*field, std::vector<std::string> words, const char* caption,
                        std::string refusalBefore, std::string refusalAfter) {
    auto get = [words](int v) {
      return v >= 0 && v < static_cast<int>(words.size()) ? words[static_cast<std::size_t>(v)] : words.front();
    };
    auto set = [words](const std::string& text) {
      for (std::size_t i = 0; i < words.size(); ++i)
        if (words[i] == text) return static_cast<int>(i);
      return 0;
    };
    Setting& s = Bind(key, SettingType::Choice, caption, field, get, set);
    s.Choices = std::move(words);
    s.RefusalBefore = std::move(refusalBefore);
    s.RefusalAfter = std::move(refusalAfter);
    return *this;
  }
  SettingFields& Rows(const char* key, SettingType type, ClientDataSet& (T::*table)(), const char* caption) {
    Setting s;
    s.Key = key;
    s.Type = type;
    s.Caption = caption;
    s.Table = [table](ComponentSettings& c) { return &(static_cast<T&>(c).*table)(); };
    d_.Add(std::move(s));
    return *this;
  }

  SettingsDescription Done() { return std::move(d_); }

 private:
  template <class V, class G, class S>
  Setting& Bind(const char* key, SettingType type, const char* caption, V T::*field, G get, S set) {
    Setting s;
    s.Key = key;
    s.Type = type;
    s.Caption = caption;
    s.Default = get(fresh_.*field);
    s.Get = [field, get](ComponentSettings& c) { return get(static_cast<T&>(c).*field); };
    s.Set = [field, set](ComponentSettings& c, const std::string& text) { static_cast<T&>(c).*field = set(text); };
    return d_.Add(std::move(s));
  }

  const T fresh_{};
  SettingsDescription d_;
};

}  // namespace zavuv
