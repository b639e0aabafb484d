// The form made from a component's description: over a built-in setup, and over a
// component that declares its settings at run time and keeps them itself.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <map>

#include "strategy/AdditionalSetupTakeProfitStopLoss.h"
#include "widgets/QtSettingsForm.h"

using namespace zavuv;

namespace {

// Settings known only when it runs, held in a map; it takes even numbers only.
class Declared : public ComponentSettings {
 public:
  Declared() {
    Setting s;
    s.Key = "step";
    s.Min = 0;
    s.Max = 40;
    s.Default = "4";
    description_.Add(s);
    Setting t;
    t.Key = "note";
    t.Type = SettingType::Letters;
    description_.Add(t);
    values_ = {{"step", "4"}, {"note", "BP"}};
  }
  const SettingsDescription& Describe() const override { return description_; }
  bool SetSetting(const std::string& key, const std::string& value) override {
    const Setting* s = description_.Find(key);
    if (!s || !s->Accepts(value) || (key == "step" && std::stoi(value) % 2)) return false;
    values_[key] = value;
    return true;
  }
  std::vector<std::pair<std::string, std::string>> Settings() override {
    return {{"step", values_["step"]}, {"note", values_["note"]}};
  }
  std::map<std::string, std::string> values_;

 private:
  SettingsDescription description_;
};

}  // namespace

class SettingsFormTest : public QObject {
  Q_OBJECT
 private slots:
  void EditsReachABuiltInWithinItsRanges() {
    AdditionalSetupTakeProfitStopLoss setup;
    setup.StopLoss = -123;
    QtSettingsForm form(setup);
    auto* stop = form.findChild<QSpinBox*>("Setting_stop_loss");
    QVERIFY(stop);
    QCOMPARE(stop->minimum(), -10000000);
    QCOMPARE(stop->maximum(), 0);
    QCOMPARE(stop->value(), -123);
    stop->setValue(-500);
    QCOMPARE(setup.StopLoss, -500);
    auto* apply = form.findChild<QComboBox*>("Setting_apply");
    QVERIFY(apply);
    apply->setCurrentText("whole");
    QCOMPARE(setup.RadioGroupApply, int(AdditionalSetupTakeProfitStopLoss::kWhole));
    auto* restart = form.findChild<QCheckBox*>("Setting_restart_amount");
    QVERIFY(restart);
    restart->setChecked(true);
    QVERIFY(setup.RestartBetAmount);
    // Changed behind the form's back, shown on LoadSettings.
    setup.TakeProfit = 7;
    form.LoadSettings();
    QCOMPARE(form.findChild<QSpinBox*>("Setting_take_profit")->value(), 7);
  }

  void ARunTimeDescriptionGetsAFormAndARefusedValueIsShownBack() {
    Declared c;
    QtSettingsForm form(c);
    auto* step = form.findChild<QSpinBox*>("Setting_step");
    QVERIFY(step);
    QCOMPARE(step->maximum(), 40);
    QCOMPARE(step->value(), 4);
    step->setValue(10);
    QCOMPARE(c.values_["step"], std::string("10"));
    step->setValue(11);   // refused: the field goes back to what the component holds
    QCOMPARE(c.values_["step"], std::string("10"));
    QCOMPARE(step->value(), 10);
    auto* note = form.findChild<QLineEdit*>("Setting_note");
    QVERIFY(note);
    QCOMPARE(note->text(), QStringLiteral("BP"));
    QTest::keyClicks(note, "X");
    QCOMPARE(c.values_["note"], std::string("BPX"));
  }
};

QTEST_MAIN(SettingsFormTest)
#include "QtSettingsForm_test.moc"
