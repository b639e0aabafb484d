// The whole program against zavuv-server in fast mode: the window logs in, lets two
// strategy pages bet automatically in the battle room "BATTLE" for one whole shoe and
// records it. The recorded shoe must be the server's shoe (from the server's own game
// log), and every bet the server confirmed must be the net bet that a back-test of the
// same two strategies over that shoe gives, game by game.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <map>
#include <tuple>

#include "app/QtServerClient.h"
#include "app/TFormDaruvedaZizeveva.h"
#include "app/TFrameStrategies.h"
#include "app/TFrameAccount.h"
#include "app/TFrameSystemSetup.h"
#include "app/Workbench.h"
#include "bets/BetAmountFlat.h"
#include "bets/BetMethodLoop.h"
#include "rooms/GameRoom.h"
#include "rooms/QtCardPictures.h"
#include "rooms/QtCardTable.h"
#include "rooms/TFrameGameRoomClientPractice.h"
#include "shoes/Dealer.h"
#include "rooms/TFrameGameRoomClientBattle.h"
#include "rooms/TFrameGameRooms.h"
#include "strategy/Strategy.h"
#include "widgets/QtMessages.h"

using namespace zavuv;

namespace {

// The two strategies: one plays "BBP" in turn with 800, the other always the player
// with 300, so that their bets net to banker 500 or player 1,100 (both valid bets).
void SetUpStrategies(Workbench& bench) {
  while (bench.StrategyCount() > 0) bench.RemoveStrategy(0);
  const char* loops[] = {"BBP", "P"};
  const double stakes[] = {800, 300};
  for (int i = 0; i < 2; ++i) {
    Strategy& s = bench.CreateStrategy(bench.NextStrategyName(), BetMethod::kLoop, BetAmount::kFlat);
    static_cast<BetMethodLoop*>(s.FrameBetMethod.CurrentComponent())->LoopText = loops[i];
    static_cast<BetAmountFlat*>(s.FrameBetAmount.CurrentComponent())->FlatBet = stakes[i];
  }
}

struct ConfirmedBet {
  std::int64_t banker = 0, player = 0;
  bool operator==(const ConfirmedBet&) const = default;
};

// The card string a card table shows: each visible picture's card, kNoCard for a
// hidden position before a visible one. A picture that is no card face is "?".
std::string ShownCards(const QtCardTable& table) {
  std::string cards;
  int last = -1;
  for (int i = 0; i < 6; ++i)
    if (table.ImageCard[i]->isVisibleTo(&table)) last = i;
  for (int i = 0; i <= last; ++i) {
    if (!table.ImageCard[i]->isVisibleTo(&table)) {
      cards += kNoCard;
      continue;
    }
    const QImage shown = table.ImageCard[i]->pixmap().toImage();
    char code = '?';
    for (int n = 1; n <= 52; ++n)
      if (shown == CardFacePicture(n).toImage()) code = CardCode(n);
    cards += code;
  }
  return cards;
}

// The result a room's label shows, as a game result.
char ShownResult(const QLabel& label) {
  if (label.text() == QStringLiteral("莊勝")) return 'B';
  if (label.text() == QStringLiteral("閒勝")) return 'P';
  if (label.text() == QStringLiteral("和")) return 'T';
  return '?';
}

#ifdef ZAVUV_SERVER
// A server of the test's own in `dir`: a database holding one user, fast pace with
// betMs to bet, the rooms dealt from a fixed seed (the shoes come from a known list,
// not from luck), on a loopback port it picks. False, with a warning, when it does
// not start.
bool StartServer(QProcess& server, const QTemporaryDir& dir, const char* email, const char* nickname, int betMs,
                 QJsonObject& user, int& port) {
  const QString db = dir.filePath(QStringLiteral("test.db"));
  const QString outbox = dir.filePath(QStringLiteral("outbox"));
  QProcess add;
  add.start(QStringLiteral(ZAVUV_SERVER), {"user-add", email, "--db", db, "--nickname", nickname, "--outbox", outbox});
  if (!add.waitForFinished(30000) || add.exitCode() != 0) {
    qWarning() << "user-add failed:" << add.readAllStandardError();
    return false;
  }
  user = QJsonDocument::fromJson(add.readAllStandardOutput()).object();
  const QString config = dir.filePath(QStringLiteral("server.conf"));
  {
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(QByteArray("fast_bet_ms = ") + QByteArray::number(betMs) + "\n");
  }
  server.start(QStringLiteral(ZAVUV_SERVER), {"--port", "0", "--host", "127.0.0.1", "--pace", "fast", "--seed",
                                              "20261211", "--config", config, "--db", db, "--outbox", outbox});
  if (!server.waitForStarted(10000)) return false;
  QElapsedTimer clock;
  clock.start();
  while (!server.canReadLine() && clock.elapsed() < 10000) server.waitForReadyRead(100);
  port = server.readLine().trimmed().toInt();
  if (port <= 0) qWarning() << "the server named no port:" << server.readAllStandardError();
  return port > 0;
}

// The window, shown, set to log in to that server as that user automatically.
std::unique_ptr<TFormDaruvedaZizeveva> OpenWindow(int port, const QJsonObject& user) {
  TFormDaruvedaZizeveva::ServerPort() = port;
  auto window = std::make_unique<TFormDaruvedaZizeveva>();
  window->show();
  if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
  Settings settings;
  settings.server = ServerChoice::Other;
  settings.otherServer = "127.0.0.1";
  settings.autoLogin = true;
  settings.userId = user[QStringLiteral("account")].toString().toStdString();
  settings.userPassword = user[QStringLiteral("password")].toString().toStdString();
  window->FrameSystemSetup->ShowSettings(settings);
  return window;
}
#endif

}  // namespace

class RoomsEndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void autoBetOverAWholeShoeMatchesTheServerAndTheBackTest() {
#ifndef ZAVUV_SERVER
    QSKIP("zavuv-server is not built here");
#else
    QTemporaryDir dir;
    const QString oldDir = QDir::currentPath();
    QDir::setCurrent(dir.path());  // the window's BA.ini stays in the test's folder
    // Half a second to bet: the window answers each game in time even on a machine
    // busy with other tests.
    QProcess server;
    QJsonObject user;
    int port = 0;
    QVERIFY(StartServer(server, dir, "eve@example.test", "Eve", 500, user, port));
    QString serverLog;
    connect(&server, &QProcess::readyReadStandardError, this,
            [&] { serverLog += QString::fromUtf8(server.readAllStandardError()); });

    QStringList messages;
    SetMessageHook([&](MessageKind, const QString& text) {
      messages << text;
      return true;  // every question (start and stop automatic betting) answered yes
    });
    auto window = OpenWindow(port, user);
    QVERIFY(window);
    SetUpStrategies(window->Bench());

    // The room's lines as the window receives them. Automatic betting starts at the
    // first shoe start seen (right after the window has handled that line, so the
    // strategies begin with the shoe however slowly the test runs), and the shoe it
    // bets ends at the next one; in between, the confirmed bet of each game.
    TFrameGameRoomClientBattle& room = *window->FrameGameRooms->FrameGameRoomClientBattle[0];
    enum class Phase { Waiting, Betting, Done } phase = Phase::Waiting;
    int shoesBefore = -1;
    bool autoBetStarted = false;
    std::vector<ConfirmedBet> confirmed;
    ConfirmedBet current;
    int lateRefusals = 0;
    auto forward = window->Online().Session().RoomLine;
    window->Online().Session().RoomLine = [&](std::string_view roomName, std::string_view arguments) {
      forward(roomName, arguments);
      if (roomName != "BATTLE" || phase == Phase::Done) return;
      const QString line = QString::fromUtf8(arguments.data(), static_cast<qsizetype>(arguments.size()));
      if (line == QLatin1String("GAMESTATUS:SHOENOTSTARTED")) {
        if (phase == Phase::Betting) {
          phase = Phase::Done;  // the shoe has been recorded
          return;
        }
        shoesBefore = window->Shoes().Table().RecordCount();  // a partial shoe may have been recorded
        room.BtnAutoBet->click();
        autoBetStarted = room.BtnAutoBet->isChecked();
        phase = Phase::Betting;
        return;
      }
      if (phase != Phase::Betting) return;
      if (line == QLatin1String("GAMESTATUS:GAMESTARTED")) current = {};
      const QStringList parts = line.split(QLatin1Char(':'));
      if (parts.size() == 4 && parts[0] == QLatin1String("BET")) current = {parts[1].toLongLong(), parts[2].toLongLong()};
      // A test machine busy with other tests can still answer after betting has closed. The server says so, and that game
      // is then left out of the comparison (a refusal for any other reason is not). The
      // refusal can come after the game's result when the answer was very late, so the
      // refusals are counted, not placed.
      if (parts[0] == QLatin1String("MESSAGE") || parts[0] == QLatin1String("UTF8MESSAGE")) {
        const std::string command = parts[0].toStdString();
        const std::string text = RoomText(command, std::string_view(arguments).substr(command.size() + 1));
        if (text.find("現在不是下注時間") != std::string::npos) ++lateRefusals;
      }
      if (parts[0] == QLatin1String("GAMERESULT")) confirmed.push_back(current);
    };

    window->FrameAccount->BtnConnect->click();
    QVERIFY2(window->Online().Client().LoggedIn(), qPrintable(messages.join('|')));
    room.CheckBoxRecord->setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(phase != Phase::Waiting, 120000);
    QVERIFY2(autoBetStarted, qPrintable(messages.join('|')));
    QVERIFY(!window->FrameStrategies->BtnCreateStrategy->isEnabled());
    // A picture of the window mid-shoe for the README when ZAVUV_SCREENSHOTS names a folder.
    if (const QString shots = qEnvironmentVariable("ZAVUV_SCREENSHOTS"); !shots.isEmpty()) {
      window->PageControl1->setCurrentWidget(window->FrameGameRooms);
      QTRY_VERIFY_WITH_TIMEOUT(room.Room().ShoeResult.size() >= 25 && room.Room().GameStatus == "GAMESTARTED", 60000);
      QVERIFY(window->grab().save(shots + QStringLiteral("/live-battle-room.png")));
    }
    QTRY_VERIFY_WITH_TIMEOUT(phase == Phase::Done, 180000);
    room.BtnAutoBet->click();
    QVERIFY2(!room.BtnAutoBet->isChecked(), qPrintable(messages.join(QLatin1Char('|'))));
    QVERIFY(window->FrameStrategies->BtnCreateStrategy->isEnabled());
    window->FrameAccount->BtnConnect->click();  // log out
    // Logged out, the room neither counts down nor takes a bet it cannot send.
    QCOMPARE(room.LabelGameStatus->text(), QStringLiteral("未連線"));
    QVERIFY(!room.BtnBet->isEnabled());

    // The recorded shoe is the last row of the shoe table.
    QCOMPARE(window->Shoes().Table().RecordCount(), shoesBefore + 1);
    window->Shoes().Table().Last();
    const std::string recorded = window->Shoes().CurrentResult();
    QVERIFY(recorded.size() > 30);

    // The server's shoe: its game log for the room up to the end of that shoe.
    server.terminate();
    QVERIFY(server.waitForFinished(10000));
    serverLog += QString::fromUtf8(server.readAllStandardError());
    std::string dealt;
    std::vector<std::string> shoes;
    static const QRegularExpression game(QStringLiteral(R"(event=game room=BATTLE game=\d+ result=([BPT]))"));
    static const QRegularExpression shoe(QStringLiteral(R"(event=shoe room=BATTLE )"));
    for (const QString& line : serverLog.split(QLatin1Char('\n'))) {
      if (auto m = game.match(line); m.hasMatch()) dealt += m.captured(1).toStdString();
      if (shoe.match(line).hasMatch()) shoes.push_back(std::exchange(dealt, {}));
    }
    QVERIFY2(std::find(shoes.begin(), shoes.end(), recorded) != shoes.end(), recorded.c_str());

    // The back-test of the same strategies over the recorded shoe nets the same bets.
    QCOMPARE(confirmed.size(), recorded.size());
    Workbench reference;
    SetUpStrategies(reference);
    reference.Shoes().AppendShoe({"s", recorded, ""});
    reference.AnalyseRange("", "");
    const ResultTable& combined = reference.Combined().ClientDataSetAnalysis;
    std::vector<ConfirmedBet> expected;
    for (int row = 0; row < combined.RecordCount(); ++row) {
      if (combined.IsNullRow(row)) continue;
      const ResultTable::Row& r = combined.At(row);
      expected.push_back({r.bet == 'B' ? r.betAmount : 0, r.bet == 'P' ? r.betAmount : 0});
    }
    QCOMPARE(expected.size(), confirmed.size());
    int bets = 0, late = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (confirmed[i] == ConfirmedBet{} && expected[i] != ConfirmedBet{} && late < lateRefusals) {
        ++late;  // sent after betting had closed
        continue;
      }
      QVERIFY2(expected[i] == confirmed[i], qPrintable(QStringLiteral("game %1: banker %2/%3, player %4/%5")
                                                           .arg(i + 1)
                                                           .arg(confirmed[i].banker)
                                                           .arg(expected[i].banker)
                                                           .arg(confirmed[i].player)
                                                           .arg(expected[i].player)));
      bets += expected[i].banker + expected[i].player > 0;
    }
    QVERIFY2(bets > 10 && late <= bets, qPrintable(QStringLiteral("%1 bets confirmed, %2 late").arg(bets).arg(late)));
    QVERIFY2(!messages.contains(QStringLiteral("自動下注功能停止")), qPrintable(messages.join('|')));

    window.reset();
    SetMessageHook(nullptr);
    QDir::setCurrent(oldDir);
#endif
  }

  // The battle room and the practice room as a real game of the server leaves them:
  // the user bets and guesses, and each room is held still at the end of a game in
  // which a third card was drawn. The cards on the table must be a game dealt by the
  // drawing rules, with the result the room shows. With ZAVUV_SCREENSHOTS naming a
  // folder these are the README's pictures.
  void roomPicturesShowALiveGameDealtByTheRules() {
#ifndef ZAVUV_SERVER
    QSKIP("zavuv-server is not built here");
#else
    QTemporaryDir dir;
    const QString oldDir = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QProcess server;
    QJsonObject user;
    int port = 0;
    QVERIFY(StartServer(server, dir, "ann@example.test", "Ann", 900, user, port));

    QStringList messages;
    SetMessageHook([&](MessageKind, const QString& text) {
      messages << text;
      return true;
    });
    auto window = OpenWindow(port, user);
    QVERIFY(window);
    TFrameGameRoomClientBattle& battle = *window->FrameGameRooms->FrameGameRoomClientBattle[0];
    TFrameGameRoomClientPractice& practice = *window->FrameGameRooms->FrameGameRoomClientPractice;

    // Per room: whether it is held, the games played, and the cards of the game under way.
    struct Held {
      bool held = false;
      bool over = false;   // the game's result is in
      int games = 0;
      std::string cards;
    };
    std::map<std::string, Held> rooms{{"BATTLE", {}}, {"PRACTICE", {}}};
    auto forward = window->Online().Session().RoomLine;
    window->Online().Session().RoomLine = [&](std::string_view roomName, std::string_view arguments) {
      auto it = rooms.find(std::string(roomName));
      if (it == rooms.end()) return forward(roomName, arguments);
      Held& room = it->second;
      if (room.held) return;
      const std::string line(arguments);
      // The next game begins with the name lists emptied, then its start.
      const bool next = line == "GAMESTATUS:GAMESTARTED" || line.find("LIST:") != std::string::npos;
      if (room.over && next && room.games >= 8 && (room.cards.size() >= 5 || room.games >= 40)) {
        room.held = true;   // the last game stays on the table
        return;
      }
      forward(roomName, arguments);
      if (line.rfind("CARDS:", 0) == 0) room.cards = line.substr(6);
      if (line.rfind("GAMERESULT:", 0) == 0) room.over = true;
      if (line != "GAMESTATUS:GAMESTARTED") return;
      room.over = false;
      ++room.games;
      if (roomName == "BATTLE") {
        battle.ComboBoxBankerBet->setEditText(QStringLiteral("600"));
        battle.BtnBet->click();
      } else {
        practice.BtnGuessBanker->click();
      }
    };
    window->FrameAccount->BtnConnect->click();
    QVERIFY2(window->Online().Client().LoggedIn(), qPrintable(messages.join('|')));
    QTRY_VERIFY_WITH_TIMEOUT(rooms["BATTLE"].held && rooms["PRACTICE"].held, 120000);
    QTRY_VERIFY_WITH_TIMEOUT(!battle.TimerShowCardAndResult->isActive() && !practice.TimerShowCardAndResult->isActive(),
                             10000);

    const std::vector<std::tuple<const char*, QtCardTable*, QLabel*, QLabel*>> tables = {
        {"BATTLE", battle.PanelCards, battle.LabelGameResult, battle.LabelGameStatus},
        {"PRACTICE", practice.PanelCards, practice.LabelGameResult, practice.LabelGameStatus}};
    for (const auto& [name, table, result, status] : tables) {
      const std::string shown = ShownCards(*table);
      QCOMPARE(shown, rooms[name].cards);
      char dealt = '?';
      try {
        dealt = GameResultOfCards(shown);
      } catch (const std::exception& e) {
        QFAIL(qPrintable(QStringLiteral("%1 shows %2: %3").arg(name, QString::fromStdString(shown), e.what())));
      }
      QCOMPARE(ShownResult(*result), dealt);
      QVERIFY2(status->text() == QStringLiteral("本局已完, 下一局即將開始") ||
                   status->text() == QStringLiteral("本靴最後一局已完"),
               qPrintable(status->text()));
    }
    QVERIFY(!battle.EditShoeResult->text().isEmpty());

    if (const QString shots = qEnvironmentVariable("ZAVUV_SCREENSHOTS"); !shots.isEmpty()) {
      window->PageControl1->setCurrentWidget(window->FrameGameRooms);
      window->resize(1280, 840);
      QTest::qWait(50);
      window->FrameGameRooms->PageControlGameRoom->setCurrentIndex(1);
      QTest::qWait(50);
      QVERIFY(battle.grab().save(shots + QStringLiteral("/battle-room.png")));
      window->FrameGameRooms->PageControlGameRoom->setCurrentIndex(0);
      QTest::qWait(50);
      QVERIFY(practice.grab().save(shots + QStringLiteral("/practice-room.png")));
    }
    window->Online().Session().RoomLine = forward;
    window->FrameAccount->BtnConnect->click();  // log out
    server.terminate();
    QVERIFY(server.waitForFinished(10000));
    window.reset();
    SetMessageHook(nullptr);
    QDir::setCurrent(oldDir);
#endif
  }
};

QTEST_MAIN(RoomsEndToEndTest)
#include "RoomsEndToEnd_test.moc"
