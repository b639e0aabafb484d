#include "Scoring.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Replies.h"
#include "net/CommaText.h"
#include "table/Big5.h"
#include "table/Table.h"

namespace zavuv::server {

namespace words = net::words;

namespace {

constexpr int kBoardRows = 50;

std::string Rounded(double v) { return std::to_string(std::llround(v)); }

// A text line of a room, in both forms: ROOM:WORD:big5 and ROOM:UTF8WORD:utf8.
DualLine RoomText(const std::string& room, const net::words::Word& word, const std::string& utf8) {
  return {room + ":" + std::string(word.plain) + ":" + Utf8ToBig5(utf8), room + ":" + std::string(word.utf8) + ":" + utf8};
}

// The bettor's stakes cleared after a game: ROOM:BET:0:0:0.
std::string ClearedBet(const std::string& room) { return room + ":" + std::string(words::kBet) + ":0:0:0"; }

}  // namespace

Scoring::Scoring(Sessions& sessions, Store& store, const Config& config, const std::vector<std::unique_ptr<Room>>& rooms)
    : sessions_(sessions), store_(store), config_(config), rooms_(rooms), season_(store.CurrentSeason(UnixNow())) {}

void Scoring::LoadScore(Connection& c) {
  if (auto score = store_.Score(season_.id, c.session.account)) {
    c.session.profit = score->profit;
    c.session.turnover = score->turnover;
  }
}

// The season's profit: the battle room named gets it as SCORE (Big5 clients), or
// every battle room as UTF8SCORE.
void Scoring::SendScore(Connection& c, const std::string& roomName) {
  std::string money = FormatMoney(c.session.profit);
  sessions_.SendDual(c, {roomName + ":" + std::string(words::kScore.plain) + ":" + money,
                         roomName + ":" + std::string(words::kScore.utf8) + ":" + money});
}

// Boards: UTF8... with the key UTF8NickName for a client that reads UTF-8, the Big5
// form with NickName otherwise. The request "BILLBOARD:BIG5" (or "UTF8") picks the form.
void Scoring::OnBoard(Connection& c, const std::string& command, const std::string& args) {
  const bool twin = net::IsUtf8Command(command);
  std::string base = twin ? command.substr(4) : command;
  std::string choice = net::UpperAscii(net::TrimBlanks(args));
  bool utf8 = twin || choice == "UTF8" || (choice != "BIG5" && c.session.wantsUtf8);
  auto name = [&](const std::string& nick) -> net::RecordFields::value_type {
    return utf8 ? net::RecordFields::value_type{"UTF8NickName", nick}
                : net::RecordFields::value_type{"NickName", CutBig5(Utf8ToBig5(nick), 20)};
  };
  net::StringList rows;
  if (words::kLevelBoard.plain == base) {
    for (const auto& [nick, exp] : store_.Levelboard(kBoardRows)) {
      Level l = LevelOf(exp);
      rows.push_back(net::EncodeRecord({name(nick), {"Lvl", std::to_string(l.level)}, {"Exp", std::to_string(l.exp)}}));
    }
  } else {
    std::vector<ScoreRow> scores = words::kVictor.plain == base ? store_.Champions(kBoardRows) : store_.Billboard(season_.id, kBoardRows);
    for (const auto& s : scores) {
      net::RecordFields f;
      if (words::kVictor.plain == base) f.push_back({"FinishDate", DateText(s.finishDate, false)});
      f.push_back(name(s.nickname));
      f.push_back({"Profit", Rounded(s.profit)});
      f.push_back({"Turnover", Rounded(s.turnover)});
      f.push_back({"TotalWin", Rounded(s.totalWin)});
      f.push_back({"TotalLoss", Rounded(s.totalLoss)});
      f.push_back({"Peak", Rounded(s.peak)});
      f.push_back({"Valley", Rounded(s.valley)});
      rows.push_back(net::EncodeRecord(f));
    }
  }
  const net::words::Word& word = words::kVictor.plain == base       ? words::kVictor
                                 : words::kLevelBoard.plain == base ? words::kLevelBoard
                                                                    : words::kBillboard;
  sessions_.Send(c, RowsLine(utf8 ? word.Utf8OrPlain() : word.plain, std::move(rows)));
}

void Scoring::OnRoomLine(Connection& c, Room& room, const std::string& args) {
  net::CommandLine split = net::SplitLine(args);
  if (split.command == words::kAnnounceScore) {
    if (!c.session.chat.Take(Clock::now())) return sessions_.SendText(c, words::kSystemMsg, "發言太快, 請稍後再試");
    std::string text;
    if (room.Practice()) {
      auto [right, wrong] = room.PracticeScore(c.session.account);
      text = c.session.nickname + " 公告成績: 本靴估中 " + std::to_string(right) + " 局, 估錯 " + std::to_string(wrong) + " 局";
    } else {
      text = c.session.nickname + " 公告成績: " + FormatMoney(c.session.profit) + " (總投注額 " + FormatMoney(c.session.turnover) + ")";
    }
    sessions_.Broadcast(RoomText(room.Name(), words::kMessage, text));
    return;
  }
  room.Handle(c.session.account, c.session.nickname, split.command, split.arguments);
}

void Scoring::Settled(Room& room, char result, const std::vector<BetOutcome>& outcomes) {
  ++sessions_.stats.games;
  double dbMs = 0;
  std::string failure;   // the settlement could not be stored: what the bettors are told
  if (!outcomes.empty()) {
    std::vector<Settlement> settlements;
    std::vector<std::pair<std::string, int>> gains;
    for (const auto& o : outcomes) {
      settlements.push_back({o.account, o.stake, o.net});
      gains.emplace_back(o.account, config_.expPerGame);
    }
    // The game's scores and experience in one transaction, committed before anyone is
    // told the outcome.
    auto start = Clock::now();
    try {
      Store::Transaction t(store_);
      store_.ApplySettlements(season_.id, settlements);
      store_.AddExp(gains);
      t.Commit();
    } catch (const std::exception& e) {
      ++sessions_.stats.storeErrors;
      sessions_.Log("error", {{"where", "settle"}, {"room", room.Name()}, {"error", e.what()}});
      failure = NotStored(e, "本局不計輸贏");
    }
    dbMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    sessions_.stats.settleWriteSlowestMs = std::max(sessions_.stats.settleWriteSlowestMs, dbMs);
  }
  char ms[32];
  std::snprintf(ms, sizeof ms, "%.2f", dbMs);
  sessions_.Log("game", {{"room", room.Name()}, {"game", std::to_string(room.GamesDealt())}, {"result", std::string(1, result)},
               {"bets", std::to_string(outcomes.size())}, {"db_ms", ms}});
  if (outcomes.empty()) return;
  if (!failure.empty()) {
    // Nothing was written, so nothing is announced as won or lost: the game is void
    // for its bettors, as one interrupted between its bets and its result.
    for (const auto& o : outcomes) {
      Connection* c = sessions_.ByAccount(o.account);
      if (!c) continue;
      sessions_.SendDual(*c, RoomText(room.Name(), words::kMessage, failure));
      sessions_.Send(*c, ClearedBet(room.Name()));
    }
    return;
  }
  const char* side = result == 'B' ? "莊勝" : result == 'P' ? "閒勝" : "和";
  for (const auto& o : outcomes) {
    Connection* user = sessions_.ByAccount(o.account);
    if (!user) continue;
    Connection& c = *user;
    c.session.profit += o.net;
    c.session.turnover += o.stake;
    c.session.exp += config_.expPerGame;
    std::string outcome = o.net > 0 ? "閣下贏 " + FormatMoney(o.net)
                          : o.net < 0 ? "閣下輸 " + FormatMoney(-o.net)
                                      : std::string("不輸不贏");
    sessions_.SendDual(c, RoomText(room.Name(), words::kMessage, std::string("本局") + side + ", " + outcome));
    sessions_.Send(c, ClearedBet(room.Name()));
    SendScore(c, room.Name());
    sessions_.SendLevel(c);
  }
}

void Scoring::CheckSeason() {
  std::int64_t now = UnixNow();
  if (now < season_.started + static_cast<std::int64_t>(config_.seasonSeconds)) return;
  std::vector<ScoreRow> leader = store_.Billboard(season_.id, 1);
  Season ended = season_;
  season_ = store_.EndSeason(season_, now);
  sessions_.Log("season", {{"ended", std::to_string(ended.id)}, {"champion", leader.empty() ? "" : leader[0].nickname}});
  std::string text = leader.empty() ? "本季比賽完結, 新一季開始"
                                    : "本季比賽完結, 冠軍: " + leader[0].nickname + ", 新一季開始";
  sessions_.Broadcast({std::string(words::kSystemMsg.plain) + ":" + Utf8ToBig5(text),
                       std::string(words::kSystemMsg.utf8) + ":" + text});
  // A new season starts everyone from nothing: the score, and the amounts typed for
  // the old one.
  for (Connection* c : sessions_.Online()) {
    c->session.profit = c->session.turnover = 0;
    SendScore(*c, std::string(words::kBattle));
  }
  for (const auto& room : rooms_)
    if (!room->Practice()) sessions_.Broadcast({room->Name() + ":" + std::string(words::kResetBet) + ":", {}});
}

}  // namespace zavuv::server
