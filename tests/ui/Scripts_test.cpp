// Strategy scripts in the desktop program: found by the start-up scan of the working
// directory, chosen on a strategy page, their settings edited in the form made from
// what the script declares. With ZAVUV_SHOT set, saves a picture of that page there.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/TFormDaruvedaZizeveva.h"
#include "app/TFrameStrategies.h"
#include "plugins/PlugInComponent.h"
#include "strategy/Strategy.h"
#include "strategy/TFrameStrategy.h"

using namespace zavuv;

class ScriptsTest : public QObject {
  Q_OBJECT

 private slots:
  void aStrategyPageShowsTheScriptsSettingsAsAForm() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QDir scripts(QStringLiteral(ZAVUV_SCRIPT_DIR));
    for (const char* name : {"BAFollowLast.lua", "BAMartingale.lua", "BAStopAfterLosses.lua"})
      QVERIFY(QFile::copy(scripts.filePath(name), folder.filePath(name)));
    const QString home = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    auto window = std::make_unique<TFormDaruvedaZizeveva>();
    QDir::setCurrent(home);
    window->resize(1300, 860);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->PlugIns.Records().size(), std::size_t(3));

    TFrameStrategy* page = window->StrategyPages().front();
    page->SelectBetMethod(2);
    page->SelectBetAmount(5);
    Strategy& s = page->GetStrategy();
    auto* reverse = page->findChild<QCheckBox*>(QStringLiteral("CheckBoxreverse"));
    auto* cap = page->findChild<QSpinBox*>(QStringLiteral("SpinEditcap"));
    QVERIFY(reverse && cap);
    QCOMPARE(reverse->text(), QStringLiteral("反跟 (投注路上最後一口相反的一方)"));
    QCOMPARE(cap->maximum(), 2147483647);
    QCOMPARE(cap->value(), 3200);
    reverse->setChecked(true);
    cap->setValue(1600);
    using Settings = std::vector<std::pair<std::string, std::string>>;
    QVERIFY(PlugInCoreOf(s.FrameBetMethod.CurrentComponent())->Settings() == (Settings{{"reverse", "1"}}));
    QVERIFY(PlugInCoreOf(s.FrameBetAmount.CurrentComponent())->Settings() ==
            (Settings{{"base", "100"}, {"cap", "1600"}}));

    window->PageControl1->setCurrentWidget(window->FrameStrategies);
    // The page's own tab of the bet amount, where the form is.
    for (QTabWidget* tabs : page->findChildren<QTabWidget*>())
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QStringLiteral("注碼法")) tabs->setCurrentIndex(i);
    QVERIFY(cap->isVisible());
    QTest::qWait(50);
    if (qEnvironmentVariableIsSet("ZAVUV_SHOT"))
      QVERIFY(window->grab().save(qEnvironmentVariable("ZAVUV_SHOT")));
    // Another choice frees the script's component; its form goes first.
    QPointer<QSpinBox> form(cap);
    page->SelectBetAmount(1);
    QVERIFY(form.isNull());
  }
};

QTEST_MAIN(ScriptsTest)
#include "Scripts_test.moc"
