#include "widgets/QtSettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include "table/Big5.h"
#include "widgets/QtSettingSpin.h"

namespace zavuv {

namespace {

QString ObjectName(const Setting& s) { return QStringLiteral("Setting_") + QString::fromStdString(s.Key); }

}  // namespace

QtSettingsForm::QtSettingsForm(ComponentSettings& component, QWidget* parent)
    : QWidget(parent), component_(component) {
  setObjectName(QStringLiteral("QtSettingsForm"));
  auto* form = new QFormLayout(this);
  form->setContentsMargins(0, 0, 0, 0);
  for (const Setting& s : component_.Describe().Items) {
    const std::string key = s.Key;
    // After a refused value the field shows what the component holds.
    auto set = [this, key](const std::string& text) {
      if (!component_.SetSetting(key, text)) LoadSettings();
    };
    QWidget* field = nullptr;
    switch (s.Type) {
      case SettingType::Integer: {
        auto* spin = kit::Spin(this, "", 0, s);
        connect(spin, &QSpinBox::valueChanged, this, [set](int v) { set(std::to_string(v)); });
        field = spin;
        break;
      }
      case SettingType::Flag: {
        auto* box = new QCheckBox(this);
        connect(box, &QCheckBox::toggled, this, [set](bool on) { set(on ? "1" : "0"); });
        field = box;
        break;
      }
      case SettingType::Choice: {
        auto* list = new QComboBox(this);
        for (const std::string& word : s.Choices) list->addItem(QString::fromStdString(word));
        connect(list, &QComboBox::currentTextChanged, this,
                [set](const QString& word) { set(word.toStdString()); });
        field = list;
        break;
      }
      case SettingType::Text:
      case SettingType::Letters: {
        auto* line = new QLineEdit(this);
        const bool big5 = s.Type == SettingType::Text;
        connect(line, &QLineEdit::textEdited, this, [set, big5](const QString& text) {
          set(big5 ? Utf8ToBig5(text.toStdString()) : text.toStdString());
        });
        field = line;
        break;
      }
      default: continue;   // a table
    }
    field->setObjectName(ObjectName(s));
    form->addRow(QString::fromStdString(s.Caption.empty() ? s.Key : s.Caption), field);
  }
  LoadSettings();
}

void QtSettingsForm::LoadSettings() {
  const auto values = component_.Settings();
  for (const Setting& s : component_.Describe().Items) {
    QWidget* field = findChild<QWidget*>(ObjectName(s), Qt::FindDirectChildrenOnly);
    if (!field) continue;
    std::string text = s.Default;
    for (const auto& [key, value] : values)
      if (key == s.Key) text = value;
    const QSignalBlocker quiet(field);
    if (auto* spin = qobject_cast<QSpinBox*>(field)) spin->setValue(QString::fromStdString(text).toInt());
    else if (auto* box = qobject_cast<QCheckBox*>(field)) box->setChecked(text == "1");
    else if (auto* list = qobject_cast<QComboBox*>(field)) list->setCurrentText(QString::fromStdString(text));
    else if (auto* line = qobject_cast<QLineEdit*>(field))
      line->setText(QString::fromStdString(s.Type == SettingType::Text ? Big5ToUtf8(text) : text));
  }
}

}  // namespace zavuv
