// The server's store in one SQLite file (WAL, prepared statements only). The schema
// carries its version in schema_version and is brought up to date step by step when
// opened.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zavuv::server {

class Statement;

class Database final : public Store {
 public:
  static constexpr int kSchemaVersion = 2;

  explicit Database(const std::string& path);
  ~Database();
  // Moves the WAL checkpoints (the only writes that wait for the disk) off the calling
  // thread: a thread of its own copies the log into the database every interval, so
  // that a commit never stalls on an fsync.
  void CheckpointInBackground(int intervalMs);
  struct CheckpointStats {
    std::uint64_t runs = 0;
    double slowestMs = 0;
  };
  CheckpointStats Checkpoints();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  int SchemaVersion();
  // The file may not grow past this many bytes (0: no limit but the disk's); a
  // change that would need more fails with StoreFull, as on a full disk.
  void LimitSize(std::int64_t bytes);

  std::optional<Account> FindAccount(const std::string& account) override;
  std::optional<Account> FindByEmail(const std::string& email) override;
  // False when the account number or the e-mail address is taken.
  bool CreateAccount(const std::string& account, const std::string& email,
                     const std::string& passwordHash, std::int64_t now) override;
  void SetPassword(const std::string& account, const std::string& passwordHash) override;
  void SetEmail(const std::string& account, const std::string& email) override;
  void SetLastMail(const std::string& account, std::int64_t when) override;
  // Takes back a sign-up whose mail could not go out: the new account goes, or the
  // known one (`before`) gets back the password it had. Only while the account still
  // has the sign-up's password: its owner may have changed it since.
  void UndoSignUp(const std::string& account, const std::string& signUpHash, const std::optional<Account>& before) override;
  // False when another account holds the nickname.
  bool SetNickname(const std::string& account, const std::string& nickname) override;
  bool NicknameTaken(const std::string& nickname) override;
  void AddExp(const std::vector<std::pair<std::string, int>>& gains) override;

  Season CurrentSeason(std::int64_t now) override;
  // Ends the season: its leader by profit becomes its champion, and a new season
  // starts at `now`. Returns the new season.
  Season EndSeason(const Season& season, std::int64_t now) override;
  void ApplySettlements(std::int64_t season, const std::vector<Settlement>& settlements) override;
  std::optional<ScoreRow> Score(std::int64_t season, const std::string& account) override;
  std::vector<ScoreRow> Billboard(std::int64_t season, int limit) override;
  std::vector<ScoreRow> Champions(int limit) override;

  std::vector<std::pair<std::string, std::int64_t>> Levelboard(int limit) override;   // nickname, exp

  // kind: "DATA", "BET" or "BETAMOUNT".
  std::int64_t AddShared(const std::string& account, const std::string& kind, const SharedItem& item) override;
  std::vector<SharedItem> ListShared(const std::string& account, const std::string& kind, int limit) override;
  std::optional<SharedItem> GetShared(const std::string& account, const std::string& kind, std::int64_t id) override;
  std::int64_t CountShared(const std::string& account, const std::string& kind) override;
  // Removes the account's oldest items of the kind beyond the newest `keep`.
  void TrimShared(const std::string& account, const std::string& kind, int keep) override;

  std::int64_t AddArticle(const std::string& account, const Article& article) override;
  std::vector<Article> ListArticles(int limit) override;
  std::int64_t CountArticles(const std::string& account) override;
  std::optional<Article> GetArticle(std::int64_t id) override;

  bool InTransaction() const override;

 private:
  void BeginTransaction() override { Exec("BEGIN IMMEDIATE"); }
  void CommitTransaction() override { Exec("COMMIT"); }
  void RollbackTransaction() override { Exec("ROLLBACK"); }

  void Exec(const char* sql);
  void Migrate();
  Statement& Prepare(const char* sql);

  sqlite3* db_ = nullptr;
  std::vector<std::pair<const char*, std::unique_ptr<Statement>>> cache_;
  std::string path_;
  std::thread checkpointer_;
  std::mutex checkpointMutex_;
  std::condition_variable checkpointWake_;
  bool checkpointStop_ = false;
  CheckpointStats checkpointStats_;
};

}  // namespace zavuv::server
