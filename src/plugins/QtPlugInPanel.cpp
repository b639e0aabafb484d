#include "plugins/QtPlugInPanel.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QPointer>
#include <QSpinBox>
#include <QWidget>

#include <algorithm>
#include <climits>

#include "plugins/PlugInComponent.h"

namespace zavuv {

namespace {

// A strategy script's settings form, made from what the script declares: a check box
// for each true/false setting, a number field for each whole number, in the script's
// order, each edit going to the component as its setting's text.
QWidget* MakeScriptPanel(PlugInCore& core, QWidget* parent) {
  const ScriptSettings& settings = core.Record().Script->Settings;
  if (settings.empty()) return nullptr;
  std::vector<std::pair<std::string, std::string>> current = core.Settings();
  auto valueOf = [&](const ScriptSetting& s) {
    for (const auto& [key, value] : current)
      if (key == s.Key) return s.Parse(value).value_or(s.Default);
    return s.Default;
  };
  auto set = [&core](const std::string& key, long long value) {
    try {
      core.SetSetting(key, std::to_string(value));
    } catch (const std::exception&) {
      // A script out of memory keeps its old value; the run will say why.
    }
  };
  auto* panel = new QWidget(parent);
  auto* layout = new QFormLayout(panel);
  for (const ScriptSetting& s : settings) {
    QString caption = QString::fromStdString(s.Caption);
    QString key = QString::fromStdString(s.Key);
    if (s.Kind == ScriptSetting::Type::Bool) {
      auto* box = new QCheckBox(caption, panel);
      box->setObjectName(QStringLiteral("CheckBox") + key);
      box->setChecked(valueOf(s) != 0);
      QObject::connect(box, &QCheckBox::toggled, panel, [set, k = s.Key](bool on) { set(k, on ? 1 : 0); });
      layout->addRow(box);
    } else {
      auto* spin = new QSpinBox(panel);
      spin->setObjectName(QStringLiteral("SpinEdit") + key);
      spin->setRange(static_cast<int>(std::max<std::int64_t>(s.Min, INT_MIN)),
                     static_cast<int>(std::min<std::int64_t>(s.Max, INT_MAX)));
      spin->setValue(static_cast<int>(valueOf(s)));
      QObject::connect(spin, &QSpinBox::valueChanged, panel, [set, k = s.Key](int v) { set(k, v); });
      layout->addRow(caption, spin);
    }
  }
  return panel;
}

}  // namespace

QWidget* MakePlugInPanel(Published* component, QWidget* parent) {
  PlugInCore* core = PlugInCoreOf(component);
  if (core && core->Record().Script) {
    QWidget* panel = MakeScriptPanel(*core, parent);
    if (panel) {
      QPointer<QWidget> guard(panel);
      core->OnRelease([guard] { delete guard.data(); });
    }
    return panel;
  }
  if (!core || !core->Record().MakePanel) return nullptr;
  // The export's real signature, which the engine keeps untyped.
  using MakePanelFn = QWidget* (*)(void* self, QWidget* parent);
  auto makePanel = reinterpret_cast<MakePanelFn>(core->Record().MakePanel);
  void* self = core->Self();
  QWidget* panel = CallPlugIn([&] { return makePanel(self, parent); });
  if (!panel) return nullptr;
  // The component goes when its selector lets it go; its panel goes first.
  QPointer<QWidget> guard(panel);
  core->OnRelease([guard] { delete guard.data(); });
  return panel;
}

}  // namespace zavuv
