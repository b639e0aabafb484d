// The server's store in PostgreSQL (libpq), for a community that wants its state in a
// database server rather than a file beside the process. The server creates and
// migrates the schema itself (schema_version, as in the SQLite file); every statement
// is prepared once per connection and parameters travel in binary, so names and
// contents are stored byte for byte.
//
// A database that is down or drops the connection: the method under way throws
// StoreUnavailable (its transaction is gone with the connection, so nothing of it was
// written), and the next request connects again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Store.h"

struct pg_conn;
struct pg_result;

namespace zavuv::server {

// `postgresql://…` and `postgres://…` name a PostgreSQL database; anything else is
// the SQLite file.
bool IsPostgresUrl(const std::string& db);
// The URL or file name without a password, for the log.
std::string DbForLog(const std::string& db);
// The store that `db` names: PostgreSQL for a URL, else the SQLite file.
std::unique_ptr<Store> OpenStore(const std::string& db);

class PgStore final : public Store {
 public:
  static constexpr int kSchemaVersion = 2;

  // Connects and brings the schema up to date; throws when the database cannot be
  // reached or was written by a newer server.
  explicit PgStore(const std::string& url);
  ~PgStore() override;
  PgStore(const PgStore&) = delete;
  PgStore& operator=(const PgStore&) = delete;

  int SchemaVersion();

  std::optional<Account> FindAccount(const std::string& account) override;
  std::optional<Account> FindByEmail(const std::string& email) override;
  bool CreateAccount(const std::string& account, const std::string& email,
                     const std::string& passwordHash, std::int64_t now) override;
  void SetPassword(const std::string& account, const std::string& passwordHash) override;
  void SetEmail(const std::string& account, const std::string& email) override;
  void SetLastMail(const std::string& account, std::int64_t when) override;
  void UndoSignUp(const std::string& account, const std::string& signUpHash, const std::optional<Account>& before) override;
  bool SetNickname(const std::string& account, const std::string& nickname) override;
  bool NicknameTaken(const std::string& nickname) override;
  void AddExp(const std::vector<std::pair<std::string, int>>& gains) override;

  Season CurrentSeason(std::int64_t now) override;
  Season EndSeason(const Season& season, std::int64_t now) override;
  void ApplySettlements(std::int64_t season, const std::vector<Settlement>& settlements) override;
  std::optional<ScoreRow> Score(std::int64_t season, const std::string& account) override;
  std::vector<ScoreRow> Billboard(std::int64_t season, int limit) override;
  std::vector<ScoreRow> Champions(int limit) override;

  std::vector<std::pair<std::string, std::int64_t>> Levelboard(int limit) override;

  std::int64_t AddShared(const std::string& account, const std::string& kind, const SharedItem& item) override;
  std::vector<SharedItem> ListShared(const std::string& account, const std::string& kind, int limit) override;
  std::optional<SharedItem> GetShared(const std::string& account, const std::string& kind, std::int64_t id) override;
  std::int64_t CountShared(const std::string& account, const std::string& kind) override;
  void TrimShared(const std::string& account, const std::string& kind, int keep) override;

  std::int64_t AddArticle(const std::string& account, const Article& article) override;
  std::vector<Article> ListArticles(int limit) override;
  std::int64_t CountArticles(const std::string& account) override;
  std::optional<Article> GetArticle(std::int64_t id) override;

  bool InTransaction() const override { return inTransaction_; }

  class Rows;
  struct Param;

 private:
  void BeginTransaction() override;
  void CommitTransaction() override;
  void RollbackTransaction() override;

  // A connection that works, made again when the last one broke (never inside a
  // transaction: that one is lost with its connection).
  pg_conn* Connection();
  void Exec(const char* sql);
  // Runs a prepared statement; `retry`: a read that may run again on a new connection
  // when the old one turns out to be dead.
  Rows Run(const char* sql, std::initializer_list<Param> params, bool retry = false);
  // Runs a change that a unique key may refuse: false then, and an enclosing
  // transaction goes on.
  bool RunUnique(const char* sql, std::initializer_list<Param> params);
  [[noreturn]] void Fail(pg_result* result, const char* what);
  void Migrate();

  std::string url_;
  pg_conn* conn_ = nullptr;
  std::vector<const char*> prepared_;   // statement i is named "z<i>" on this connection
  bool inTransaction_ = false;
};

}  // namespace zavuv::server
