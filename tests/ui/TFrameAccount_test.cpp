// The account column and the page "系統設定" in the main window: BA.ini read at show
// and written at close, the setup page's enable rules, automatic login at show against
// a scripted server on loopback (caption, level bar, chat with Enter, online list), the
// disconnect event resetting the panel with "已離線" shown once; "登入" released after
// a failed login so that the next click logs in again; the server's text shown
// exactly as sent (pane, labels, message boxes under the program's title); a silent
// proxy (closing the window cancels the wait, the sign-up gives up after 10 s); the
// widget dump that never connects.
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QMessageBox>
#include <QProcess>
#include <QTcpServer>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "ScriptedPeer.h"
#include "app/QtServerClient.h"
#include "app/TFormDaruvedaZizeveva.h"
#include "app/TFrameAccount.h"
#include "app/TFrameSystemSetup.h"
#include "net/TFormLogin.h"
#include "net/TFormSignUp.h"
#include "table/Big5.h"
#include "widgets/QtMessages.h"

using namespace zavuv;
using zavuv::testkit::ScriptedPeer;
using zavuv::testkit::SilentProxy;

namespace {

// A pane document that records every resource the pane asks it for.
class SpyDocument : public QTextDocument {
 public:
  QList<QUrl> loaded;

 protected:
  QVariant loadResource(int type, const QUrl& name) override {
    loaded << name;
    return QTextDocument::loadResource(type, name);
  }
};

// Runs answer on each message box that opens, until stopped.
class BoxWatcher : public QObject {
 public:
  explicit BoxWatcher(std::function<void(QMessageBox*)> answer) : answer_(std::move(answer)) {
    connect(&timer_, &QTimer::timeout, this, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) answer_(box);
    });
    timer_.start(10);
  }

 private:
  std::function<void(QMessageBox*)> answer_;
  QTimer timer_;
};

}  // namespace

class AccountPanelTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  QString home;
  QStringList messages;
  std::unique_ptr<TFormDaruvedaZizeveva> window;

  void Open() {
    window = std::make_unique<TFormDaruvedaZizeveva>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  }
  void Close() {
    window->close();
    window.reset();
  }
  static void Write(const QByteArray& text) {
    QFile f(QStringLiteral("BA.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  static QByteArray Read() {
    QFile f(QStringLiteral("BA.ini"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

 private slots:
  void initTestCase() {
    home = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));  // BA.ini lives in the working directory
  }
  void cleanupTestCase() { QDir::setCurrent(home); }
  void init() {
    QFile::remove(QStringLiteral("BA.ini"));
    messages.clear();
    SetMessageHook([this](MessageKind, const QString& text) {
      messages << text;
      return true;
    });
  }
  void cleanup() {
    window.reset();
    SetMessageHook(nullptr);
    TFormDaruvedaZizeveva::ServerPort() = 24;
  }

  void setupPageRulesAndSettingsFile() {
    Open();
    TFrameSystemSetup& page = *window->FrameSystemSetup;
    QVERIFY(page.RBtnMainServer->isChecked());
    QVERIFY(!page.EditServer->isEnabled());
    QVERIFY(page.EditUserID->isEnabled());  // the page's design, until the box is clicked
    QVERIFY(!page.EditProxy->isEnabled());
    page.RBtnOthersServer->click();
    QVERIFY(page.EditServer->isEnabled());
    page.RBtnLocalHost->click();
    QVERIFY(!page.EditServer->isEnabled());
    page.CheckBoxUseAutoLogin->click();
    page.CheckBoxUseAutoLogin->click();
    QVERIFY(!page.EditUserID->isEnabled());
    QVERIFY(!page.EditUserPassword->isEnabled());
    // The proxy list's address stays underlined, the mouse over it or not.
    QVERIFY(page.LabelProxyList->font().underline());
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(page.LabelProxyList, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(page.LabelProxyList, &leave);
    QVERIFY(page.LabelProxyList->font().underline());
    page.CheckBoxUseProxy->click();
    for (QWidget* w : {static_cast<QWidget*>(page.EditProxy), static_cast<QWidget*>(page.SpinEditProxyPort),
                       static_cast<QWidget*>(page.EditProxyUserID), static_cast<QWidget*>(page.EditProxyPassword)})
      QVERIFY(w->isEnabled());
    page.EditProxy->setText(QStringLiteral("127.0.0.1"));
    page.SpinEditProxyPort->setValue(1080);
    page.EditProxyPassword->setText(QStringLiteral("secret"));
    Close();
    QCOMPARE(Read(), QByteArray("[Auto Login]\nEnable=0\n[Server]\nServer=LOCALHOST\n[Proxy]\nEnable=1\n"
                                "Server=127.0.0.1\nPort=1080\nUserID=\nUserPassword=secret\n"));
    QCOMPARE(QFile::permissions(QStringLiteral("BA.ini")) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    // Read back at the next start; automatic login stored with an unreachable server.
    Write("[Auto Login]\nEnable=0\nUserID=abc12\n[Server]\nServer=myhost\n[Proxy]\nEnable=1\nPort=99\n");
    Open();
    TFrameSystemSetup& again = *window->FrameSystemSetup;
    QVERIFY(again.RBtnOthersServer->isChecked());
    QCOMPARE(again.EditServer->text(), QStringLiteral("MYHOST"));
    QVERIFY(again.EditServer->isEnabled());
    QCOMPARE(again.EditUserID->text(), QStringLiteral("abc12"));
    QVERIFY(again.CheckBoxUseProxy->isChecked());
    QVERIFY(again.EditProxy->isEnabled());
    QCOMPARE(again.SpinEditProxyPort->value(), 99);
    QCOMPARE(window->SettingsStatus, IniFile::LoadStatus::Loaded);
    Close();
    QVERIFY(!Read().contains("UserID=abc12"));  // automatic login off: the key goes

    // A stray line is skipped: the rest of the file is read, and the line stays.
    Write("garbage\n[Server]\nServer=localhost\n");
    Open();
    QCOMPARE(window->SettingsStatus, IniFile::LoadStatus::Loaded);
    QVERIFY(window->FrameSystemSetup->RBtnLocalHost->isChecked());
    Close();
    QVERIFY(Read().startsWith("garbage\n[Server]\nServer=LOCALHOST\n"));
  }

  void autoLoginChatLevelAndLoss() {
    ScriptedPeer peer;
    peer.onLine = [&](const std::string& line) {
      if (line == "VERSION:1.11") peer.Say("VERSIONOK");
      else if (line == "LOGIN:abcde12345pw12      ") {  // the restored password: 10 bytes
        peer.Say("LOGINOK");
        peer.Say("NICKNAME:" + Utf8ToBig5("小明"));
        peer.Say("LEVEL:5:50:200");
        peer.Say("SYSTEMMSG:" + Utf8ToBig5("歡迎"));
      } else if (line.rfind("UTF8PUBLICMSG:", 0) == 0) {
        peer.Say("UTF8PUBLICMSG:小明: " + line.substr(14));
      } else if (line == "GETONLINELIST:") {
        peer.Say("GETONLINELISTOK:" + Utf8ToBig5("小明") + ",Al,Cy");
      }
    };
    TFormDaruvedaZizeveva::ServerPort() = peer.Port();
    Write("[Auto Login]\nEnable=1\nUserID=abcde12345\nUserPassword=" +
          QByteArray::fromStdString(EncodePassword("abcde12345", "pw12")) +
          "\n[Server]\nServer=127.0.0.1\n");
    Open();
    TFrameAccount& panel = *window->FrameAccount;
    QTRY_VERIFY(panel.BtnConnect->isChecked() && panel.BtnChangeInfo->isEnabled());
    QCOMPARE(window->windowTitle(), QStringLiteral("zavuv - 小明"));
    QCOMPARE(window->NickName, QStringLiteral("小明"));
    QVERIFY(!panel.BtnSignUp->isEnabled());
    QVERIFY(panel.BtnGetOnlineList->isEnabled());
    QTRY_COMPARE(panel.LabelExp->text(), QStringLiteral("50/200"));
    QCOMPARE(panel.LabelLvl->text(), QStringLiteral("5"));
    // The bar: a white outline, white up to x = 29, the panel showing through after it.
    QImage bar = panel.ImageExp->pixmap().toImage();
    QCOMPARE(bar.size(), QSize(121, 20));
    QCOMPARE(bar.pixelColor(0, 10), QColor(Qt::white));
    QCOMPARE(bar.pixelColor(29, 10), QColor(Qt::white));
    QCOMPARE(bar.pixelColor(30, 10).alpha(), 0);
    QCOMPARE(bar.pixelColor(120, 10), QColor(Qt::white));
    QTRY_VERIFY(panel.MemoMessage->toPlainText().contains(QStringLiteral("歡迎")));

    // Chat: Enter sends both lines and empties the input; the echo shows.
    panel.EditMessage->setText(QStringLiteral("大家好"));
    QTest::keyClick(panel.EditMessage, Qt::Key_Return);
    QCOMPARE(panel.EditMessage->text(), QString());
    QTRY_VERIFY(panel.MemoMessage->toPlainText().contains(QStringLiteral("小明: 大家好")));
    QCOMPARE(peer.received[peer.received.size() - 2], "PUBLICMSG:" + Utf8ToBig5("大家好"));
    panel.BtnGetOnlineList->click();
    QTRY_VERIFY(panel.MemoMessage->toPlainText().endsWith(QStringLiteral("小明\nAl\nCy")));

    peer.Drop();
    QTRY_COMPARE(messages, QStringList{"已離線"});
    QTest::qWait(100);
    QCOMPARE(messages, QStringList{"已離線"});
    QVERIFY(!panel.BtnConnect->isChecked());
    QVERIFY(panel.BtnSignUp->isEnabled());
    QVERIFY(!panel.BtnChangeInfo->isEnabled());
    QVERIFY(!panel.BtnGetOnlineList->isEnabled());
    QVERIFY(!panel.EditMessage->isEnabled());
    // Enter with the connection down: "未連線" in the error box, the text stays.
    panel.EditMessage->setEnabled(true);
    panel.EditMessage->setText(QStringLiteral("還在嗎"));
    QTest::keyClick(panel.EditMessage, Qt::Key_Return);
    QCOMPARE(messages.last(), QStringLiteral("未連線"));
    QCOMPARE(panel.EditMessage->text(), QStringLiteral("還在嗎"));
    Close();
    QVERIFY(Read().contains("Enable=1\nUserID=abcde12345\nUserPassword="));
  }

  // A login that fails leaves "登入" up, so that the next click logs in instead of
  // logging out: against a server that refuses the account and against a port where
  // nothing listens, clicked by hand (through the login dialog) and at start with
  // automatic login.
  void failedLoginReleasesTheButtonForTheNextClick() {
    ScriptedPeer peer;
    bool refuse = true;
    peer.onLine = [&](const std::string& line) {
      if (line == "VERSION:1.11") {
        peer.Say("VERSIONOK");
      } else if (line.rfind("LOGIN:abcde12345pw12", 0) == 0) {
        if (refuse) {
          peer.Say("帳戶編號或密碼錯誤");
        } else {
          peer.Say("LOGINOK");
          peer.Say("NICKNAME:Al");
        }
      }
    };
    quint16 nobody = 0;
    {
      QTcpServer s;
      QVERIFY(s.listen(QHostAddress::LocalHost, 0));
      nobody = s.serverPort();
    }
    // The login dialog, answered with the account once it is up.
    auto answerDialog = [] {
      auto* timer = new QTimer;
      QObject::connect(timer, &QTimer::timeout, [timer] {
        if (auto* dialog = qobject_cast<TFormLogin*>(QApplication::activeModalWidget())) {
          timer->stop();
          timer->deleteLater();
          dialog->EditUserID->setText(QStringLiteral("abcde12345"));
          dialog->EditUserPassword->setText(QStringLiteral("pw12"));
          dialog->BtnLogin->click();
        }
      });
      timer->start(10);
    };
    for (bool atStart : {false, true}) {
      for (bool refused : {true, false}) {
        const QByteArray which = QByteArray(atStart ? "automatic login at start" : "clicked") +
                                 (refused ? ", refused" : ", nothing listening");
        messages.clear();
        refuse = true;
        TFormDaruvedaZizeveva::ServerPort() = refused ? peer.Port() : nobody;
        Write(QByteArray("[Auto Login]\nEnable=") + (atStart ? "1" : "0") + "\nUserID=abcde12345\nUserPassword=" +
              QByteArray::fromStdString(EncodePassword("abcde12345", "pw12")) + "\n[Server]\nServer=127.0.0.1\n");
        Open();
        TFrameAccount& panel = *window->FrameAccount;
        if (!atStart) {
          answerDialog();
          panel.BtnConnect->click();
        }
        QTRY_COMPARE(messages, QStringList{refused ? QStringLiteral("登入失敗") : QStringLiteral("與伺服器連線失敗")});
        QVERIFY2(!panel.BtnConnect->isChecked(), which.constData());
        QVERIFY2(!window->Online().Client().LoggedIn(), which.constData());

        // The server takes the account now; the next click logs in.
        refuse = false;
        window->Online().Client().SetPort(peer.Port());
        if (!atStart) answerDialog();
        panel.BtnConnect->click();
        QVERIFY2(window->Online().Client().LoggedIn(), which.constData());
        QVERIFY2(panel.BtnConnect->isChecked(), which.constData());
        QVERIFY(panel.BtnChangeInfo->isEnabled());
        Close();
      }
    }
  }

  void serverTextIsShownAsSent() {
    // Lines that look like markup, an entity, a lone "<" and a 16,000-byte line: the
    // pane shows each exactly as sent, in its colour, and loads nothing.
    QTemporaryDir files;
    const QString picture = files.filePath(QStringLiteral("p.png"));
    QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(picture));
    const std::string image = "<img src=\"file://" + picture.toStdString() + "\">";
    std::string longLine;
    while (longLine.size() < 16000) longLine += "<b>x</b>";
    const std::vector<std::string> shown = {"<font color=red size=7>系統訊息</font>", image, "&lt;", "a < b", longLine,
                                            "<i>Al</i>", "Bo"};
    int logins = 0;
    ScriptedPeer peer;
    peer.onLine = [&](const std::string& line) {
      if (line == "VERSION:1.11" && ++logins == 2) peer.Say("VERSIONTOOOLD:" + Utf8ToBig5("<b>請更新</b>"));
      else if (line == "VERSION:1.11") peer.Say("VERSIONOK");
      else if (line.rfind("LOGIN:", 0) == 0) {
        peer.Say("LOGINOK");
        peer.Say("NICKNAME:" + Utf8ToBig5("小明"));
        peer.Say("SYSTEMMSG:" + Utf8ToBig5(shown[0]));
        peer.Say("UTF8PUBLICMSG:" + shown[1]);
        for (std::size_t i = 2; i < 5; ++i) peer.Say("PUBLICMSG:" + shown[i]);
        peer.Say("GETONLINELISTOK:" + shown[5] + "," + shown[6]);
        peer.Say("LEVEL:<b>9</b>:1:2");
      }
    };
    TFormDaruvedaZizeveva::ServerPort() = peer.Port();
    Write("[Auto Login]\nEnable=1\nUserID=abcde12345\nUserPassword=" +
          QByteArray::fromStdString(EncodePassword("abcde12345", "pw12")) + "\n[Server]\nServer=127.0.0.1\n");
    window = std::make_unique<TFormDaruvedaZizeveva>();
    TFrameAccount& panel = *window->FrameAccount;
    SpyDocument spy;
    panel.MemoMessage->setDocument(&spy);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY(panel.LabelLvl->text() == QStringLiteral("<B>9</B>"));
    QString all;
    for (const std::string& line : shown) all += (all.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromStdString(line);
    QCOMPARE(panel.MemoMessage->toPlainText(), all);
    panel.MemoMessage->repaint();
    QCOMPARE(spy.loaded, QList<QUrl>());
    // No image, and the system line keeps the pane's size in red.
    for (QTextBlock b = spy.begin(); b.isValid(); b = b.next())
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        QVERIFY(!it.fragment().charFormat().isImageFormat());
        QVERIFY(!it.fragment().charFormat().hasProperty(QTextFormat::FontPointSize));
        QVERIFY(!it.fragment().charFormat().hasProperty(QTextFormat::FontSizeAdjustment));
      }
    QCOMPARE(spy.begin().begin().fragment().charFormat().foreground().color(), QColor(Qt::red));
    QCOMPARE(spy.begin().next().next().next().next().next().begin().fragment().charFormat().foreground().color(),
             QColor(Qt::blue));  // the online list
    QCOMPARE(panel.LabelLvl->textFormat(), Qt::PlainText);
    QCOMPARE(panel.LabelExp->textFormat(), Qt::PlainText);

    // A message box with the server's text: plain text, under the program's title,
    // which carries the nickname.
    panel.BtnConnect->click();  // log out
    QTRY_COMPARE(messages, QStringList{"已離線"});
    SetMessageHook(nullptr);
    QStringList boxes;
    BoxWatcher watch([&](QMessageBox* box) {
      boxes << box->windowTitle() << box->text() << QString::number(box->textFormat());
      box->done(0);
    });
    panel.BtnConnect->click();  // the second login: refused with the server's text
    QTRY_COMPARE(boxes.size(), 3);
    QCOMPARE(boxes, (QStringList{QStringLiteral("zavuv - 小明"), QStringLiteral("<b>請更新</b>"),
                                 QString::number(Qt::PlainText)}));
    window.reset();
  }

  void silentProxyClosingAndGivingUp() {
    SilentProxy proxy;
    const QByteArray setup = "[Server]\nServer=127.0.0.1\n[Proxy]\nEnable=1\nServer=127.0.0.1\nPort=" +
                             QByteArray::number(proxy.Port()) + "\n";
    // Closing the window while the automatic login waits for the proxy: the login is
    // cancelled at once, nothing is shown, and the window closes as always (BA.ini
    // written).
    Write("[Auto Login]\nEnable=1\nUserID=abcde12345\nUserPassword=" +
          QByteArray::fromStdString(EncodePassword("abcde12345", "pw12")) + "\n" + setup);
    window = std::make_unique<TFormDaruvedaZizeveva>();
    QTimer::singleShot(300, window.get(), [this] { window->close(); });
    QElapsedTimer t;
    t.start();
    window->show();  // logs in at show
    const qint64 closing = t.elapsed();
    QVERIFY2(closing < 2000, qPrintable(QString::number(closing)));
    QTRY_VERIFY(!window->isVisible());
    QTRY_COMPARE(proxy.Connections(), 1);
    QCOMPARE(messages, QStringList());
    QVERIFY(Read().endsWith("UserID=\nUserPassword=\n"));  // written at close
    window.reset();

    // The sign-up through the silent proxy gives up after the connect's 10 s. (Should it
    // wait on, the proxy hangs up at 14 s so that the test ends.)
    Write(setup);
    Open();
    QTimer::singleShot(14000, &proxy, [&] { proxy.DropAll(); });
    qint64 accepted = 0, gaveUp = 0;
    SetMessageHook([&](MessageKind, const QString& text) {
      messages << text;
      gaveUp = t.elapsed();
      return true;
    });
    QTimer::singleShot(0, window.get(), [&] {
      window->FormSignUp->EditEMail->setText(QStringLiteral("me@example.test"));
      t.start();
      window->FormSignUp->BtnSignUp->click();
      accepted = t.elapsed();
    });
    window->FrameAccount->BtnSignUp->click();
    QCOMPARE(messages, QStringList{"與伺服器連線失敗"});
    qInfo("the sign-up gave up on the silent proxy after %lld ms", static_cast<long long>(gaveUp - accepted));
    QVERIFY2(gaveUp - accepted >= 9900 && gaveUp - accepted < 11500, qPrintable(QString::number(gaveUp - accepted)));
    Close();
  }

  void theWidgetDumpNeverConnects() {
    // Automatic login on and a server listening: `zavuv --dump-ui` prints its tree and
    // exits without a connection.
#ifndef ZAVUV_APP
    QSKIP("the program is not built");
#else
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    Write("[Auto Login]\nEnable=1\nUserID=abcde12345\nUserPassword=" +
          QByteArray::fromStdString(EncodePassword("abcde12345", "pw12")) + "\n[Server]\nServer=127.0.0.1\n");
    QProcess dump;
    dump.setWorkingDirectory(QDir::currentPath());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    dump.setProcessEnvironment(env);
    dump.start(QStringLiteral(ZAVUV_APP), {QStringLiteral("--port"), QString::number(server.serverPort()),
                                           QStringLiteral("--dump-ui")});
    QVERIFY(dump.waitForFinished(60000));
    QCOMPARE(dump.exitCode(), 0);
    QVERIFY(dump.readAllStandardOutput().contains("\"BtnConnect\""));
    QVERIFY(!server.waitForNewConnection(200));
#endif
  }

  void clearAndMessageColours() {
    Open();
    TFrameAccount& panel = *window->FrameAccount;
    panel.AppendMessage("red", net::MessageColour::System);
    panel.AppendMessage("blue", net::MessageColour::OnlineList);
    QTextCursor c(panel.MemoMessage->document()->findBlockByNumber(1));
    c.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(c.charFormat().foreground().color(), QColor(Qt::blue));
    panel.BtnClearMsg->click();
    QCOMPARE(panel.MemoMessage->toPlainText(), QString());
    Close();
  }
};

QTEST_MAIN(AccountPanelTest)
#include "TFrameAccount_test.moc"
