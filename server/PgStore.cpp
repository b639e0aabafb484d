#include "PgStore.h"

#include <endian.h>
#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace zavuv::server {

namespace {

// A unique key refused the change (SQLSTATE 23505).
struct UniqueViolation : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// E-mail addresses compare without regard to ASCII case, as in the SQLite file
// (NOCASE folds ASCII only, whatever the database's locale).
#define ZAVUV_FOLD(x) "translate(" x ", 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"

std::int64_t NoLimit(int limit) { return limit < 0 ? std::numeric_limits<std::int64_t>::max() : limit; }

// An array literal ({"a","b"}) of texts, for one parameter that a statement unnests:
// a game's settlements go to the database in one round trip, not one per bettor.
std::string ArrayText(const std::vector<std::string>& items) {
  std::string out = "{";
  for (const std::string& item : items) {
    if (out.size() > 1) out += ',';
    out += '"';
    for (char ch : item) {
      if (ch == '"' || ch == '\\') out += '\\';
      out += ch;
    }
    out += '"';
  }
  return out + "}";
}

// Exact: 17 significant digits read back as the same double.
std::string NumberText(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

}  // namespace

// One statement's parameter in libpq's binary format: the bytes of a text or bytea as
// they are, numbers in network order. The statement's SQL casts every parameter, so
// the server knows each one's type.
struct PgStore::Param {
  Param(const std::string& v) : bytes(v) {}
  Param(const char* v) : bytes(v) {}
  Param(std::int64_t v) {
    std::uint64_t be = htobe64(static_cast<std::uint64_t>(v));
    bytes.assign(reinterpret_cast<const char*>(&be), 8);
  }
  Param(int v) : Param(static_cast<std::int64_t>(v)) {}
  Param(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    u = htobe64(u);
    bytes.assign(reinterpret_cast<const char*>(&u), 8);
  }
  std::string bytes;
};

// The rows of one result, read in binary.
class PgStore::Rows {
 public:
  explicit Rows(PGresult* r) : r_(r) {}
  Rows(Rows&& o) noexcept : r_(std::exchange(o.r_, nullptr)) {}
  Rows(const Rows&) = delete;
  Rows& operator=(const Rows&) = delete;
  ~Rows() {
    if (r_) PQclear(r_);
  }
  int Count() const { return PQntuples(r_); }
  bool Null(int row, int col) const { return PQgetisnull(r_, row, col); }
  std::string Text(int row, int col) const {
    if (Null(row, col)) return {};
    return std::string(PQgetvalue(r_, row, col), PQgetlength(r_, row, col));
  }
  std::int64_t Int(int row, int col) const {
    if (Null(row, col)) return 0;
    const char* p = PQgetvalue(r_, row, col);
    switch (PQgetlength(r_, row, col)) {
      case 8: {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        return static_cast<std::int64_t>(be64toh(v));
      }
      case 4: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return static_cast<std::int32_t>(be32toh(v));
      }
      case 2: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return static_cast<std::int16_t>(be16toh(v));
      }
    }
    throw std::runtime_error("postgresql: unexpected integer width");
  }
  double Real(int row, int col) const {
    if (Null(row, col)) return 0;
    if (PQgetlength(r_, row, col) != 8) throw std::runtime_error("postgresql: unexpected float width");
    std::uint64_t v;
    std::memcpy(&v, PQgetvalue(r_, row, col), 8);
    v = be64toh(v);
    double d;
    std::memcpy(&d, &v, 8);
    return d;
  }

 private:
  PGresult* r_;
};

PgStore::PgStore(const std::string& url) : url_(url) {
  try {
    Connection();
    Migrate();
  } catch (const StoreUnavailable& e) {
    throw std::runtime_error(std::string("cannot open database: ") + e.what());
  }
}

PgStore::~PgStore() {
  if (conn_) PQfinish(conn_);
}

pg_conn* PgStore::Connection() {
  // Between requests a connection may have been closed by the database (a restart):
  // what is waiting on the socket shows it, without a round trip.
  if (conn_ && !inTransaction_ && PQconsumeInput(conn_) == 0) {
    PQfinish(conn_);
    conn_ = nullptr;
  }
  if (conn_ && PQstatus(conn_) == CONNECTION_OK) return conn_;
  if (inTransaction_) throw StoreUnavailable("postgresql: the connection was lost during a transaction");
  if (conn_) PQfinish(conn_);
  prepared_.clear();
  conn_ = PQconnectdb(url_.c_str());
  if (PQstatus(conn_) != CONNECTION_OK) {
    std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    throw StoreUnavailable("postgresql: " + message);
  }
  // Texts go both ways as UTF-8, whatever the database's own encoding.
  PQsetClientEncoding(conn_, "UTF8");
  // The database's notices (a shutdown's warning, say) stay off the server's log,
  // which is one logfmt line per event; failures reach it as errors.
  PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
  PGresult* r = PQexec(conn_, "SET client_min_messages = warning");
  PQclear(r);
  return conn_;
}

void PgStore::Fail(PGresult* result, const char* what) {
  std::string state = result && PQresultErrorField(result, PG_DIAG_SQLSTATE) ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : "";
  std::string message = result ? PQresultErrorMessage(result) : "";
  if (message.empty() && conn_) message = PQerrorMessage(conn_);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  if (result) PQclear(result);
  message = std::string("postgresql ") + what + ": " + message;
  // Every error the database reports carries a SQLSTATE; one without is libpq's own:
  // the connection failed (libpq may still call it CONNECTION_OK).
  bool lost = !conn_ || PQstatus(conn_) != CONNECTION_OK || state.empty() || state.rfind("08", 0) == 0 ||
              state == "57P01" || state == "57P02" || state == "57P03";
  if (lost) {
    // Whatever this connection had under way is gone with it; the next request makes
    // a new one.
    if (conn_) {
      PQfinish(conn_);
      conn_ = nullptr;
    }
    throw StoreUnavailable(message);
  }
  if (state == "23505") throw UniqueViolation(message);
  if (state.rfind("53", 0) == 0) throw StoreFull(message);   // disk full, out of memory, too many connections
  throw std::runtime_error(message);
}

void PgStore::Exec(const char* sql) {
  PGresult* r = PQexec(Connection(), sql);
  ExecStatusType st = PQresultStatus(r);
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) Fail(r, "exec");
  PQclear(r);
}

PgStore::Rows PgStore::Run(const char* sql, std::initializer_list<Param> params, bool retry) {
  for (int attempt = 0;; ++attempt) {
    try {
      pg_conn* c = Connection();
      auto it = std::find(prepared_.begin(), prepared_.end(), sql);
      std::string name = "z" + std::to_string(it - prepared_.begin());
      if (it == prepared_.end()) {
        PGresult* r = PQprepare(c, name.c_str(), sql, 0, nullptr);
        if (PQresultStatus(r) != PGRES_COMMAND_OK) Fail(r, "prepare");
        PQclear(r);
        prepared_.push_back(sql);
      }
      std::vector<const char*> values;
      std::vector<int> lengths, formats;
      for (const Param& p : params) {
        values.push_back(p.bytes.data());
        lengths.push_back(static_cast<int>(p.bytes.size()));
        formats.push_back(1);
      }
      PGresult* r = PQexecPrepared(c, name.c_str(), static_cast<int>(values.size()), values.data(), lengths.data(),
                                   formats.data(), 1);
      ExecStatusType st = PQresultStatus(r);
      if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) Fail(r, "statement");
      return Rows(r);
    } catch (const StoreUnavailable&) {
      // A connection that died while idle shows it only when used: a read runs once
      // more on a new one.
      if (!retry || attempt > 0 || inTransaction_) throw;
    }
  }
}

bool PgStore::RunUnique(const char* sql, std::initializer_list<Param> params) {
  if (!inTransaction_) {
    try {
      Run(sql, params);
      return true;
    } catch (const UniqueViolation&) {
      return false;
    }
  }
  // Inside a transaction a failed statement would spoil the rest of it: the refusal
  // is rolled back to a savepoint, and the transaction goes on.
  Exec("SAVEPOINT unique_change");
  try {
    Run(sql, params);
    Exec("RELEASE SAVEPOINT unique_change");
    return true;
  } catch (const UniqueViolation&) {
    Exec("ROLLBACK TO SAVEPOINT unique_change");
    Exec("RELEASE SAVEPOINT unique_change");
    return false;
  }
}

void PgStore::BeginTransaction() {
  // Nothing has happened yet: a dead connection is replaced and BEGIN sent again.
  try {
    Exec("BEGIN");
  } catch (const StoreUnavailable&) {
    Exec("BEGIN");
  }
  inTransaction_ = true;
}

void PgStore::CommitTransaction() {
  if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
    inTransaction_ = false;
    throw StoreUnavailable("postgresql: the connection was lost during a transaction");
  }
  PGresult* r = PQexec(conn_, "COMMIT");
  inTransaction_ = false;
  ExecStatusType st = PQresultStatus(r);
  if (st != PGRES_COMMAND_OK) Fail(r, "commit");
  // A transaction that had failed answers COMMIT with ROLLBACK.
  bool rolledBack = std::strcmp(PQcmdStatus(r), "ROLLBACK") == 0;
  PQclear(r);
  if (rolledBack) throw std::runtime_error("postgresql commit: the transaction was rolled back");
}

void PgStore::RollbackTransaction() {
  if (!inTransaction_) return;
  inTransaction_ = false;
  if (!conn_ || PQstatus(conn_) != CONNECTION_OK) return;   // gone with its connection
  PGresult* r = PQexec(conn_, "ROLLBACK");
  PQclear(r);
}

int PgStore::SchemaVersion() {
  return static_cast<int>(Run("SELECT coalesce(max(version), 0) FROM schema_version", {}, true).Int(0, 0));
}

// Each step brings the schema from version i to i + 1. The tables are those of the
// SQLite file; names, infos, titles and contents are bytea (kept byte for byte, as
// SQLite keeps them), account numbers and nicknames sort bytewise (COLLATE "C").
static const char* const kMigrations[] = {
    // 1: accounts, seasons, scores, champions.
    "CREATE TABLE accounts ("
    " account text COLLATE \"C\" PRIMARY KEY, email text NOT NULL, password_hash text NOT NULL,"
    " nickname text COLLATE \"C\" UNIQUE, exp bigint NOT NULL DEFAULT 0, created bigint NOT NULL,"
    " last_mail bigint NOT NULL DEFAULT 0);"
    "CREATE UNIQUE INDEX accounts_email ON accounts (" ZAVUV_FOLD("email") ");"
    "CREATE TABLE seasons (id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, started bigint NOT NULL, finished bigint);"
    "CREATE TABLE scores (season bigint NOT NULL REFERENCES seasons(id),"
    " account text COLLATE \"C\" NOT NULL REFERENCES accounts(account),"
    " profit float8 NOT NULL DEFAULT 0, turnover float8 NOT NULL DEFAULT 0, total_win float8 NOT NULL DEFAULT 0,"
    " total_loss float8 NOT NULL DEFAULT 0, peak float8 NOT NULL DEFAULT 0, valley float8 NOT NULL DEFAULT 0,"
    " PRIMARY KEY (season, account));"
    "CREATE INDEX scores_rank ON scores(season, profit DESC);"
    "CREATE TABLE champions (season bigint PRIMARY KEY REFERENCES seasons(id), account text COLLATE \"C\" NOT NULL,"
    " nickname text NOT NULL, finish_date bigint NOT NULL, profit float8, turnover float8, total_win float8,"
    " total_loss float8, peak float8, valley float8);",
    // 2: shared items and articles.
    "CREATE TABLE shared_items (id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    " account text COLLATE \"C\" NOT NULL REFERENCES accounts(account), kind text NOT NULL, uploaded bigint NOT NULL,"
    " name bytea NOT NULL, info bytea NOT NULL, content bytea NOT NULL);"
    "CREATE INDEX shared_items_owner ON shared_items(account, kind, id);"
    "CREATE TABLE articles (id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    " account text COLLATE \"C\" NOT NULL REFERENCES accounts(account), nickname text NOT NULL,"
    " uploaded bigint NOT NULL, title bytea NOT NULL, body bytea NOT NULL);",
};
static_assert(sizeof(kMigrations) / sizeof(kMigrations[0]) == PgStore::kSchemaVersion);

void PgStore::Migrate() {
  Transaction t(*this);
  // Servers starting together on one database migrate it one after the other.
  Exec("SELECT pg_advisory_xact_lock(7231001)");
  Exec("CREATE TABLE IF NOT EXISTS schema_version (version bigint NOT NULL, applied bigint NOT NULL)");
  int version = SchemaVersion();
  if (version > kSchemaVersion)
    throw std::runtime_error("the database was written by a newer server (schema " + std::to_string(version) + ")");
  for (int v = version; v < kSchemaVersion; ++v) {
    Exec(kMigrations[v]);
    Run("INSERT INTO schema_version(version, applied) VALUES ($1::bigint, extract(epoch from now())::bigint)", {v + 1});
  }
  t.Commit();
}

static Account ReadAccount(const PgStore::Rows& r) {
  return {r.Text(0, 0), r.Text(0, 1), r.Text(0, 2), r.Text(0, 3), r.Int(0, 4), r.Int(0, 5)};
}

std::optional<Account> PgStore::FindAccount(const std::string& account) {
  Rows r = Run("SELECT account, email, password_hash, nickname, exp, last_mail FROM accounts WHERE account = $1::text",
               {account}, true);
  if (r.Count() == 0) return std::nullopt;
  return ReadAccount(r);
}

std::optional<Account> PgStore::FindByEmail(const std::string& email) {
  Rows r = Run("SELECT account, email, password_hash, nickname, exp, last_mail FROM accounts WHERE " ZAVUV_FOLD(
                   "email") " = " ZAVUV_FOLD("$1::text"),
               {email}, true);
  if (r.Count() == 0) return std::nullopt;
  return ReadAccount(r);
}

bool PgStore::CreateAccount(const std::string& account, const std::string& email, const std::string& hash,
                            std::int64_t now) {
  return RunUnique(
      "INSERT INTO accounts(account, email, password_hash, created, last_mail)"
      " VALUES ($1::text, $2::text, $3::text, $4::bigint, $4::bigint)",
      {account, email, hash, now});
}

void PgStore::SetPassword(const std::string& account, const std::string& hash) {
  Run("UPDATE accounts SET password_hash = $1::text WHERE account = $2::text", {hash, account});
}

void PgStore::SetEmail(const std::string& account, const std::string& email) {
  Run("UPDATE accounts SET email = $1::text WHERE account = $2::text", {email, account});
}

void PgStore::SetLastMail(const std::string& account, std::int64_t when) {
  Run("UPDATE accounts SET last_mail = $1::bigint WHERE account = $2::text", {when, account});
}

void PgStore::UndoSignUp(const std::string& account, const std::string& signUpHash, const std::optional<Account>& before) {
  if (before)
    Run("UPDATE accounts SET password_hash = $1::text WHERE account = $2::text AND password_hash = $3::text",
        {before->passwordHash, account, signUpHash});
  else
    Run("DELETE FROM accounts WHERE account = $1::text AND password_hash = $2::text", {account, signUpHash});
}

bool PgStore::SetNickname(const std::string& account, const std::string& nickname) {
  return RunUnique("UPDATE accounts SET nickname = $1::text WHERE account = $2::text", {nickname, account});
}

bool PgStore::NicknameTaken(const std::string& nickname) {
  return Run("SELECT 1 FROM accounts WHERE nickname = $1::text", {nickname}, true).Count() > 0;
}

void PgStore::AddExp(const std::vector<std::pair<std::string, int>>& gains) {
  if (gains.empty()) return;
  // One row per account: an UPDATE … FROM applies one matching row only.
  std::map<std::string, std::int64_t> sums;
  for (const auto& [account, gain] : gains) sums[account] += gain;
  std::vector<std::string> accounts, amounts;
  for (const auto& [account, sum] : sums) {
    accounts.push_back(account);
    amounts.push_back(std::to_string(sum));
  }
  Run("UPDATE accounts a SET exp = a.exp + g.gain FROM unnest($1::text::text[], $2::text::bigint[]) AS g(account, gain)"
      " WHERE a.account = g.account",
      {ArrayText(accounts), ArrayText(amounts)});
}

Season PgStore::CurrentSeason(std::int64_t now) {
  Rows r = Run("SELECT id, started FROM seasons WHERE finished IS NULL ORDER BY id DESC LIMIT 1", {}, true);
  if (r.Count() > 0) return {r.Int(0, 0), r.Int(0, 1)};
  Rows id = Run("INSERT INTO seasons(started) VALUES ($1::bigint) RETURNING id", {now});
  return {id.Int(0, 0), now};
}

Season PgStore::EndSeason(const Season& season, std::int64_t now) {
  Transaction t(*this);
  Run("INSERT INTO champions(season, account, nickname, finish_date, profit, turnover, total_win, total_loss, peak, valley)"
      " SELECT s.season, s.account, coalesce(a.nickname, ''), $1::bigint, s.profit, s.turnover, s.total_win,"
      " s.total_loss, s.peak, s.valley FROM scores s JOIN accounts a ON a.account = s.account WHERE s.season = $2::bigint"
      " ORDER BY s.profit DESC, s.turnover DESC, s.account LIMIT 1",
      {now, season.id});
  Run("UPDATE seasons SET finished = $1::bigint WHERE id = $2::bigint", {now, season.id});
  Rows id = Run("INSERT INTO seasons(started) VALUES ($1::bigint) RETURNING id", {now});
  Season next{id.Int(0, 0), now};
  t.Commit();
  return next;
}

void PgStore::ApplySettlements(std::int64_t season, const std::vector<Settlement>& settlements) {
  if (settlements.empty()) return;
  // An account twice in one batch would be one row changed twice by one statement,
  // which the upsert refuses: such a list goes in batches of distinct accounts, in
  // order, so peak and valley follow each change as they do in SQLite.
  std::vector<std::vector<const Settlement*>> batches(1);
  std::set<std::string> seen;
  for (const auto& s : settlements) {
    if (!seen.insert(s.account).second) {
      batches.emplace_back();
      seen = {s.account};
    }
    batches.back().push_back(&s);
  }
  Transaction t(*this);
  for (const auto& batch : batches) {
    std::vector<std::string> accounts, nets, stakes, wins, losses;
    for (const Settlement* s : batch) {
      accounts.push_back(s->account);
      nets.push_back(NumberText(s->net));
      stakes.push_back(NumberText(s->stake));
      wins.push_back(NumberText(s->net > 0 ? s->net : 0));
      losses.push_back(NumberText(s->net < 0 ? -s->net : 0));
    }
    Run("INSERT INTO scores AS o (season, account, profit, turnover, total_win, total_loss, peak, valley)"
        " SELECT $1::bigint, u.account, u.net, u.stake, u.win, u.loss, greatest(u.net, 0), least(u.net, 0)"
        " FROM unnest($2::text::text[], $3::text::float8[], $4::text::float8[], $5::text::float8[], $6::text::float8[])"
        " AS u(account, net, stake, win, loss)"
        " ON CONFLICT (season, account) DO UPDATE SET profit = o.profit + excluded.profit,"
        " turnover = o.turnover + excluded.turnover, total_win = o.total_win + excluded.total_win,"
        " total_loss = o.total_loss + excluded.total_loss, peak = greatest(o.peak, o.profit + excluded.profit),"
        " valley = least(o.valley, o.profit + excluded.profit)",
        {season, ArrayText(accounts), ArrayText(nets), ArrayText(stakes), ArrayText(wins), ArrayText(losses)});
  }
  t.Commit();
}

static ScoreRow ReadScore(const PgStore::Rows& r, int row) {
  ScoreRow s;
  s.account = r.Text(row, 0);
  s.nickname = r.Text(row, 1);
  s.profit = r.Real(row, 2);
  s.turnover = r.Real(row, 3);
  s.totalWin = r.Real(row, 4);
  s.totalLoss = r.Real(row, 5);
  s.peak = r.Real(row, 6);
  s.valley = r.Real(row, 7);
  return s;
}

std::optional<ScoreRow> PgStore::Score(std::int64_t season, const std::string& account) {
  Rows r = Run("SELECT s.account, coalesce(a.nickname, ''), profit, turnover, total_win, total_loss, peak, valley"
               " FROM scores s JOIN accounts a ON a.account = s.account WHERE season = $1::bigint AND s.account = $2::text",
               {season, account}, true);
  if (r.Count() == 0) return std::nullopt;
  return ReadScore(r, 0);
}

std::vector<ScoreRow> PgStore::Billboard(std::int64_t season, int limit) {
  Rows r = Run("SELECT s.account, coalesce(a.nickname, ''), profit, turnover, total_win, total_loss, peak, valley"
               " FROM scores s JOIN accounts a ON a.account = s.account WHERE season = $1::bigint"
               " ORDER BY profit DESC, turnover DESC, s.account LIMIT $2::bigint",
               {season, NoLimit(limit)}, true);
  std::vector<ScoreRow> rows;
  for (int i = 0; i < r.Count(); ++i) rows.push_back(ReadScore(r, i));
  return rows;
}

std::vector<ScoreRow> PgStore::Champions(int limit) {
  Rows r = Run("SELECT account, nickname, profit, turnover, total_win, total_loss, peak, valley, finish_date"
               " FROM champions ORDER BY season DESC LIMIT $1::bigint",
               {NoLimit(limit)}, true);
  std::vector<ScoreRow> rows;
  for (int i = 0; i < r.Count(); ++i) {
    rows.push_back(ReadScore(r, i));
    rows.back().finishDate = r.Int(i, 8);
  }
  return rows;
}

std::vector<std::pair<std::string, std::int64_t>> PgStore::Levelboard(int limit) {
  Rows r = Run("SELECT nickname, exp FROM accounts WHERE nickname IS NOT NULL ORDER BY exp DESC, account LIMIT $1::bigint",
               {NoLimit(limit)}, true);
  std::vector<std::pair<std::string, std::int64_t>> rows;
  for (int i = 0; i < r.Count(); ++i) rows.emplace_back(r.Text(i, 0), r.Int(i, 1));
  return rows;
}

std::int64_t PgStore::AddShared(const std::string& account, const std::string& kind, const SharedItem& item) {
  return Run("INSERT INTO shared_items(account, kind, uploaded, name, info, content)"
             " VALUES ($1::text, $2::text, $3::bigint, $4::bytea, $5::bytea, $6::bytea) RETURNING id",
             {account, kind, item.uploaded, item.name, item.info, item.content})
      .Int(0, 0);
}

std::vector<SharedItem> PgStore::ListShared(const std::string& account, const std::string& kind, int limit) {
  Rows r = Run("SELECT id, uploaded, name, info FROM shared_items WHERE account = $1::text AND kind = $2::text"
               " ORDER BY id DESC LIMIT $3::bigint",
               {account, kind, NoLimit(limit)}, true);
  std::vector<SharedItem> items;
  for (int i = 0; i < r.Count(); ++i) items.push_back({r.Int(i, 0), r.Int(i, 1), r.Text(i, 2), r.Text(i, 3), {}});
  return items;
}

std::optional<SharedItem> PgStore::GetShared(const std::string& account, const std::string& kind, std::int64_t id) {
  Rows r = Run("SELECT id, uploaded, name, info, content FROM shared_items"
               " WHERE account = $1::text AND kind = $2::text AND id = $3::bigint",
               {account, kind, id}, true);
  if (r.Count() == 0) return std::nullopt;
  return SharedItem{r.Int(0, 0), r.Int(0, 1), r.Text(0, 2), r.Text(0, 3), r.Text(0, 4)};
}

std::int64_t PgStore::CountShared(const std::string& account, const std::string& kind) {
  return Run("SELECT count(*) FROM shared_items WHERE account = $1::text AND kind = $2::text", {account, kind}, true)
      .Int(0, 0);
}

void PgStore::TrimShared(const std::string& account, const std::string& kind, int keep) {
  Run("DELETE FROM shared_items WHERE account = $1::text AND kind = $2::text AND id NOT IN"
      " (SELECT id FROM shared_items WHERE account = $1::text AND kind = $2::text ORDER BY id DESC LIMIT $3::bigint)",
      {account, kind, std::max(0, keep)});
}

std::int64_t PgStore::CountArticles(const std::string& account) {
  return Run("SELECT count(*) FROM articles WHERE account = $1::text", {account}, true).Int(0, 0);
}

std::int64_t PgStore::AddArticle(const std::string& account, const Article& a) {
  return Run("INSERT INTO articles(account, nickname, uploaded, title, body)"
             " VALUES ($1::text, $2::text, $3::bigint, $4::bytea, $5::bytea) RETURNING id",
             {account, a.nickname, a.uploaded, a.title, a.body})
      .Int(0, 0);
}

std::vector<Article> PgStore::ListArticles(int limit) {
  Rows r = Run("SELECT id, uploaded, nickname, title FROM articles ORDER BY id DESC LIMIT $1::bigint", {NoLimit(limit)}, true);
  std::vector<Article> rows;
  for (int i = 0; i < r.Count(); ++i) rows.push_back({r.Int(i, 0), r.Int(i, 1), r.Text(i, 2), r.Text(i, 3), {}});
  return rows;
}

std::optional<Article> PgStore::GetArticle(std::int64_t id) {
  Rows r = Run("SELECT id, uploaded, nickname, title, body FROM articles WHERE id = $1::bigint", {id}, true);
  if (r.Count() == 0) return std::nullopt;
  return Article{r.Int(0, 0), r.Int(0, 1), r.Text(0, 2), r.Text(0, 3), r.Text(0, 4)};
}

}  // namespace zavuv::server
