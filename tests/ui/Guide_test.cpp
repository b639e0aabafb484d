// "說明" in the about box opens the players' guide on its contents page, whose
// links lead to the other pages and back.
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "app/TAboutBox.h"
#include "app/TFormGuide.h"
#include "widgets/QtMessages.h"

using namespace zavuv;

class GuideTest : public QObject {
  Q_OBJECT

 private slots:
  void helpButtonOpensTheContentsPage() {
    QStringList messages;
    SetMessageHook([&](MessageKind, const QString& text) {
      messages << text;
      return true;
    });
    QWidget window;
    TAboutBox about(&window);
    QTimer::singleShot(0, &about, [&] {
      auto* help = about.findChild<QPushButton*>(QStringLiteral("BtnHelp"));
      QVERIFY(help);
      QCOMPARE(help->text(), QStringLiteral("說明"));
      help->click();
      if (about.isVisible()) about.reject();
    });
    about.exec();
    SetMessageHook(nullptr);
    QCOMPARE(messages, QStringList());
    QVERIFY(about.Guide && about.Guide->isVisible());
    QTextBrowser* browser = about.Guide->Browser;
    QCOMPARE(browser->source().fileName(), QStringLiteral("index.md"));
    QVERIFY(browser->source().toLocalFile().endsWith(QStringLiteral("guide/zh-TW/index.md")));
    QVERIFY(browser->toPlainText().startsWith(QStringLiteral("zavuv 玩家說明")));
    QVERIFY(!about.Guide->BtnBack->isEnabled());
    // A link between pages opens the page in the viewer; back returns.
    emit browser->anchorClicked(QUrl(QStringLiteral("roads.md")));
    QCOMPARE(browser->source().fileName(), QStringLiteral("roads.md"));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("大眼仔")));
    QVERIFY(about.Guide->BtnBack->isEnabled());
    about.Guide->BtnBack->click();
    QCOMPARE(browser->source().fileName(), QStringLiteral("index.md"));
  }
};

QTEST_MAIN(GuideTest)
#include "Guide_test.moc"
