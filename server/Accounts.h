// Accounts: the version check, the login (its buckets, the password checked on a
// worker against the stored hash or a dummy one), choosing a nickname, changing the
// password and address, and signing up. A sign-up goes in named steps: the password
// is hashed on a worker, the account is stored, the mail is handed over on a worker,
// and the sign-up is then confirmed, or taken back when the mail could not go.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "Config.h"
#include "HashPool.h"
#include "Mailer.h"
#include "Sessions.h"
#include "Store.h"

namespace zavuv::server {

class Accounts {
 public:
  Accounts(Sessions& sessions, Store& store, const Config& config, HashPool& pool);

  // What the rest of the server adds to a login: `loggingIn` before the replies (the
  // session's score is loaded), `loggedIn` once the user is online (what the rooms and
  // the ticker show).
  std::function<void(Connection&)> loggingIn, loggedIn;

  void OnVersion(Connection& c, const std::string& args);
  void OnLogin(const ConnectionPtr& c, const std::string& args);
  void OnSetNickname(const ConnectionPtr& c, const std::string& args);
  void OnSignUp(const ConnectionPtr& c, const std::string& args);
  void OnChangeInfo(const ConnectionPtr& c, const std::string& args);
  // Forgets the login and sign-up buckets that have filled up again.
  void PruneBuckets(Clock::time_point now);

 private:
  struct SignUpJob {
    std::weak_ptr<Connection> connection;
    std::string key;   // the upper-cased address
    std::string account, email, password, hash;
    std::optional<Account> existing;   // the address's account when asked
    std::optional<Account> before;     // that account as it was when its password changed
  };

  void OnLoginVerified(const ConnectionPtr& c, const std::string& account, bool ok);
  void CompleteLogin(const ConnectionPtr& c, const Account& account, bool sendLoginOk);
  void StoreSignUp(const std::shared_ptr<SignUpJob>& job);
  void SignUpMailed(const std::shared_ptr<SignUpJob>& job, const MailResult& result);
  void FinishSignUp(const SignUpJob& job, const std::string& line);
  // The mail with the account data, composed and delivered on a worker (piping to a
  // mailer may block). Answers whether it was handed over, and why not.
  MailResult Mail(const std::string& to, const std::string& account, const std::string& password, bool again) const;

  Sessions& sessions_;
  Store& store_;
  const Config& config_;
  HashPool& pool_;
  std::string dummyHash_;
  std::set<std::string> signupsUnderWay_;   // upper-cased addresses being mailed
  std::unordered_map<std::string, TokenBucket> loginByAddress_, loginByAccount_, signupByAddress_;
};

}  // namespace zavuv::server
