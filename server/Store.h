// What the server keeps, as the features see it: accounts, season scores and
// champions, shared items and articles. The features ask for everything through this
// interface and never name the database behind it: `Database` (a SQLite file) or
// `PgStore` (PostgreSQL). Texts are UTF-8; the protocol layer converts to Big5 where a
// line needs it.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zavuv::server {

struct Account {
  std::string account;
  std::string email;
  std::string passwordHash;
  std::string nickname;   // UTF-8, empty until chosen
  std::int64_t exp = 0;
  std::int64_t lastMail = 0;
};

struct ScoreRow {
  std::string account;
  std::string nickname;
  double profit = 0, turnover = 0, totalWin = 0, totalLoss = 0, peak = 0, valley = 0;
  std::int64_t finishDate = 0;   // champions only
};

struct Settlement {
  std::string account;
  double stake = 0;    // turnover
  double net = 0;      // profit (negative for a loss)
};

struct SharedItem {
  std::int64_t id = 0;
  std::int64_t uploaded = 0;
  std::string name;      // shoe name for shoe data
  std::string info;
  std::string content;   // shoe data: the result string; others: the file's bytes
};

struct Article {
  std::int64_t id = 0;
  std::int64_t uploaded = 0;
  std::string nickname;
  std::string title;
  std::string body;
};

struct Season {
  std::int64_t id = 0;
  std::int64_t started = 0;
};

// A change refused because the database cannot grow: the disk is full, or the file
// has reached the size it is allowed (db_max_size). Whatever the change had written
// is rolled back with its transaction.
struct StoreFull : std::runtime_error {
  explicit StoreFull(const std::string& what) : std::runtime_error(what) {}
};

// The database cannot be reached (down, restarting, the connection dropped). The
// change under way was not written; a later request may succeed.
struct StoreUnavailable : std::runtime_error {
  explicit StoreUnavailable(const std::string& what) : std::runtime_error(what) {}
};

class Store {
 public:
  virtual ~Store() = default;

  virtual std::optional<Account> FindAccount(const std::string& account) = 0;
  virtual std::optional<Account> FindByEmail(const std::string& email) = 0;
  // False when the account number or the e-mail address is taken.
  virtual bool CreateAccount(const std::string& account, const std::string& email,
                     const std::string& passwordHash, std::int64_t now) = 0;
  virtual void SetPassword(const std::string& account, const std::string& passwordHash) = 0;
  virtual void SetEmail(const std::string& account, const std::string& email) = 0;
  virtual void SetLastMail(const std::string& account, std::int64_t when) = 0;
  // Takes back a sign-up whose mail could not go out: the new account goes, or the
  // known one (`before`) gets back the password it had. Only while the account still
  // has the sign-up's password: its owner may have changed it since.
  virtual void UndoSignUp(const std::string& account, const std::string& signUpHash, const std::optional<Account>& before) = 0;
  // False when another account holds the nickname.
  virtual bool SetNickname(const std::string& account, const std::string& nickname) = 0;
  virtual bool NicknameTaken(const std::string& nickname) = 0;
  virtual void AddExp(const std::vector<std::pair<std::string, int>>& gains) = 0;

  virtual Season CurrentSeason(std::int64_t now) = 0;
  // Ends the season: its leader by profit becomes its champion, and a new season
  // starts at `now`. Returns the new season.
  virtual Season EndSeason(const Season& season, std::int64_t now) = 0;
  virtual void ApplySettlements(std::int64_t season, const std::vector<Settlement>& settlements) = 0;
  virtual std::optional<ScoreRow> Score(std::int64_t season, const std::string& account) = 0;
  virtual std::vector<ScoreRow> Billboard(std::int64_t season, int limit) = 0;
  virtual std::vector<ScoreRow> Champions(int limit) = 0;

  virtual std::vector<std::pair<std::string, std::int64_t>> Levelboard(int limit) = 0;   // nickname, exp

  // kind: "DATA", "BET" or "BETAMOUNT".
  virtual std::int64_t AddShared(const std::string& account, const std::string& kind, const SharedItem& item) = 0;
  virtual std::vector<SharedItem> ListShared(const std::string& account, const std::string& kind, int limit) = 0;
  virtual std::optional<SharedItem> GetShared(const std::string& account, const std::string& kind, std::int64_t id) = 0;
  virtual std::int64_t CountShared(const std::string& account, const std::string& kind) = 0;
  // Removes the account's oldest items of the kind beyond the newest `keep`.
  virtual void TrimShared(const std::string& account, const std::string& kind, int keep) = 0;

  virtual std::int64_t AddArticle(const std::string& account, const Article& article) = 0;
  virtual std::vector<Article> ListArticles(int limit) = 0;
  virtual std::int64_t CountArticles(const std::string& account) = 0;
  virtual std::optional<Article> GetArticle(std::int64_t id) = 0;

  // A transaction that Commit() ends; left uncommitted (an error on the way) it rolls
  // back when it goes out of scope, so a failed write never leaves one open and the
  // next request's writes still work. Opened inside another, it is part of the outer
  // one: only the outer commits or rolls back.
  class Transaction {
   public:
    explicit Transaction(Store& store) : store_(store), outer_(!store.InTransaction()) {
      if (outer_) store_.BeginTransaction();
    }
    ~Transaction() {
      if (outer_ && !done_) try { store_.RollbackTransaction(); } catch (...) {}
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit() {
      if (outer_) store_.CommitTransaction();
      done_ = true;
    }

   private:
    Store& store_;
    bool outer_;
    bool done_ = false;
  };
  virtual bool InTransaction() const = 0;

 protected:
  virtual void BeginTransaction() = 0;
  virtual void CommitTransaction() = 0;
  virtual void RollbackTransaction() = 0;
};

}  // namespace zavuv::server
