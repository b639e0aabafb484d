#include "Accounts.h"

#include <sodium.h>

#include <algorithm>

#include "Replies.h"
#include "net/Protocol.h"
#include "table/Big5.h"

namespace zavuv::server {

namespace words = net::words;

namespace {

constexpr std::string_view kDigits = "0123456789";
// Passwords avoid letters that are easily confused when read from a mail.
constexpr std::string_view kPasswordAlphabet = "23456789abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ";

std::size_t CodePoints(std::string_view utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

std::string Field(std::string_view text, std::size_t from, std::size_t length) {
  if (from >= text.size()) return {};
  return std::string(net::TrimBlanks(text.substr(from, length)));
}

bool PrintableAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c > 32 && c < 127; });
}

}  // namespace

Accounts::Accounts(Sessions& sessions, Store& store, const Config& config, HashPool& pool)
    : sessions_(sessions), store_(store), config_(config), pool_(pool),
      dummyHash_(HashPassword(RandomText(16, kPasswordAlphabet), {config.hashOpsLimit, config.hashMemLimitMiB << 20})) {}

void Accounts::PruneBuckets(Clock::time_point now) {
  auto prune = [&](auto& buckets) {
    for (auto it = buckets.begin(); it != buckets.end();) it = it->second.Full(now) ? buckets.erase(it) : std::next(it);
  };
  prune(loginByAddress_);
  prune(loginByAccount_);
  prune(signupByAddress_);
}

void Accounts::OnVersion(Connection& c, const std::string& args) {
  if (net::TrimBlanks(args) == words::kVersion) {
    sessions_.Send(c, std::string(words::kVersionOk) + ":");
  } else {
    sessions_.Send(c, std::string(words::kVersionTooOld) + ":" +
                          Utf8ToBig5("閣下所用版本太舊, 請下載最新版本 (" + std::string(words::kVersion) + ")"));
    sessions_.Log("refusal", {{"id", std::to_string(c.id)}, {"reason", "old version"}, {"version", Big5ToUtf8(args.substr(0, 20))}});
  }
}

// Login refusals are read by the client as UTF-8 text.
void Accounts::OnLogin(const ConnectionPtr& c, const std::string& args) {
  if (c->session.busy) return;
  std::string account = Field(args, 0, 10);
  std::string password = Field(args, 10, std::string::npos);
  auto now = Clock::now();
  auto refuse = [&](const std::string& text, const std::string& reason) {
    ++sessions_.stats.loginFailures;
    sessions_.Send(*c, text);
    sessions_.Log("refusal", {{"id", std::to_string(c->id)}, {"addr", c->address}, {"account", account}, {"reason", reason}});
  };
  auto& byAddress = loginByAddress_.try_emplace(c->address, config_.loginPerMinutePerAddress / 60,
                                                std::max(1.0, config_.loginPerMinutePerAddress)).first->second;
  if (!byAddress.Take(now)) return refuse("登入次數太多, 請稍後再試", "login rate per address");
  bool wellFormed = account.size() == 10 && PrintableAscii(account) && password.size() >= 4 && password.size() <= 64;
  std::optional<Account> found = wellFormed ? store_.FindAccount(account) : std::nullopt;
  if (found) {
    auto& byAccount = loginByAccount_.try_emplace(account, config_.loginPerMinutePerAccount / 60,
                                                  std::max(1.0, config_.loginPerMinutePerAccount)).first->second;
    if (!byAccount.Take(now)) return refuse("登入次數太多, 請稍後再試", "login rate per account");
  }
  // Unknown accounts are checked against a dummy hash, so that the reply time does not
  // tell which account numbers exist.
  std::string hash = found ? found->passwordHash : dummyHash_;
  bool known = found.has_value();
  c->session.busy = true;
  std::weak_ptr<Connection> weak = c;
  bool queued = pool_.Submit([this, weak, hash, password, known, account] {
    bool ok = VerifyPassword(hash, password) && known;
    asio::post(sessions_.Io(), [this, weak, ok, account] {
      if (auto c = weak.lock()) OnLoginVerified(c, account, ok);
    });
  });
  if (!queued) {
    c->session.busy = false;
    refuse("伺服器繁忙, 請稍後再登入", "hash queue full");
  }
}

void Accounts::OnLoginVerified(const ConnectionPtr& c, const std::string& accountNumber, bool ok) {
  c->session.busy = false;
  if (c->closed || sessions_.Stopping()) return;
  std::optional<Account> account = ok ? store_.FindAccount(accountNumber) : std::nullopt;
  if (!account) {
    ++sessions_.stats.loginFailures;
    sessions_.Send(*c, "帳戶編號或密碼錯誤");
    sessions_.Log("refusal", {{"id", std::to_string(c->id)}, {"addr", c->address}, {"account", accountNumber},
                    {"reason", "wrong account or password"}});
    return;
  }
  c->session.account = account->account;
  if (account->nickname.empty()) {
    c->session.state = Session::State::AwaitNickname;
    sessions_.Send(*c, words::kNoNickname);
    return;
  }
  CompleteLogin(c, *account, true);
}

void Accounts::OnSetNickname(const ConnectionPtr& c, const std::string& args) {
  // 20 bytes of Big5, padded, then the same name in UTF-8; the UTF-8 one is kept.
  std::string name = std::string(net::TrimBlanks(args.size() > 20 ? std::string_view(args).substr(20) : ""));
  if (name.empty() || !net::IsValidUtf8(name))
    name = std::string(net::TrimBlanks(Big5ToUtf8(net::TrimBlanks(std::string_view(args).substr(0, 20)))));
  bool valid = !name.empty() && net::IsValidUtf8(name) && CodePoints(name) <= 20 &&
               name.find("\xEF\xBF\xBD") == std::string::npos &&
               std::none_of(name.begin(), name.end(), [](char ch) { return static_cast<unsigned char>(ch) < 32; }) &&
               !net::TrimBlanks(Utf8ToBig5(name)).empty();
  if (!valid) {
    sessions_.Send(*c, Utf8ToBig5("網名不正確, 請重新輸入 (最多20字)"));
    return;
  }
  bool taken = false;
  try {
    taken = store_.NicknameTaken(name) || !store_.SetNickname(c->session.account, name);
  } catch (const std::exception& e) {
    ++sessions_.stats.storeErrors;
    sessions_.Log("error", {{"where", "nickname"}, {"account", c->session.account}, {"error", e.what()}});
    sessions_.Send(*c, Utf8ToBig5(NotStored(e, "網名未能設定, 請稍後再試")));
    return;
  }
  if (taken) {
    sessions_.Send(*c, words::kNicknameAlreadyExist);
    sessions_.Log("refusal", {{"id", std::to_string(c->id)}, {"account", c->session.account}, {"reason", "nickname taken"}});
    return;
  }
  sessions_.Send(*c, words::kSetNicknameOk);
  if (auto account = store_.FindAccount(c->session.account)) CompleteLogin(c, *account, false);
}

void Accounts::CompleteLogin(const ConnectionPtr& c, const Account& account, bool sendLoginOk) {
  if (Connection* old = sessions_.TakeAccount(account.account); old && old != c.get()) {
    sessions_.SendText(*old, words::kSystemMsg, "此帳戶已在其他地方登入");
    sessions_.CloseAfterFlush(*old, "logged in elsewhere");
  }
  c->session.state = Session::State::Online;
  c->session.nickname = account.nickname;
  c->session.nicknameBig5 = CutBig5(Utf8ToBig5(account.nickname), 20);
  c->session.exp = account.exp;
  if (loggingIn) loggingIn(*c);
  if (sendLoginOk) sessions_.Send(*c, words::kLoginOk);
  // The one line the client reads after the login, then the level.
  if (c->session.wantsUtf8) sessions_.Send(*c, std::string(words::kNickname.utf8) + ":" + c->session.nickname);
  else sessions_.Send(*c, std::string(words::kNickname.plain) + ":" + c->session.nicknameBig5);
  sessions_.SendLevel(*c);
  sessions_.SendText(*c, words::kSystemMsg, config_.welcome);
  sessions_.GoOnline(*c);
  if (loggedIn) loggedIn(*c);
  ++sessions_.stats.logins;
  sessions_.Log("login", {{"id", std::to_string(c->id)}, {"addr", c->address}, {"account", c->session.account},
                          {"online", std::to_string(sessions_.Online().size())}});
}

// The mail with the account data, composed and delivered on a worker (piping to a
// mailer may block). Answers whether it was handed over, and why not.
MailResult Accounts::Mail(const std::string& to, const std::string& account, const std::string& password,
                        bool again) const {
  MailMessage m;
  m.from = config_.mailFrom;
  m.to = to;
  m.subject = again ? "zavuv 帳戶資料 (重發)" : "zavuv 新帳戶資料";
  m.body = std::string(again ? "閣下的帳戶資料如下, 密碼已重新設定:\n\n" : "歡迎加入! 閣下的帳戶資料如下:\n\n") +
           "帳戶編號: " + account + "\n帳戶密碼: " + password + "\n\n請於登入後選定網名.\n";
  std::string text = ComposeMail(m, UnixNow());
  if (!config_.sendmail.empty()) return PipeToSendmail(config_.sendmail, text, config_.sendmailTimeoutMs);
  try {
    WriteToOutbox(config_.outbox, text);
    return {true, {}};
  } catch (const std::exception& e) {
    return {false, e.what()};
  }
}

// Sign-up replies are read by the client as Big5 text.
void Accounts::OnSignUp(const ConnectionPtr& c, const std::string& args) {
  if (c->session.busy) return;
  std::string email(net::TrimBlanks(args));
  auto refuse = [&](const std::string& text, const std::string& reason) {
    sessions_.Send(*c, Utf8ToBig5(text));
    sessions_.Log("refusal", {{"id", std::to_string(c->id)}, {"addr", c->address}, {"reason", reason}});
  };
  if (!ValidEmail(email)) return refuse("電郵地址錯誤", "bad e-mail address");
  auto& bucket = signupByAddress_.try_emplace(c->address, config_.signupPerHourPerAddress / 3600,
                                              std::max(1.0, config_.signupPerHourPerAddress)).first->second;
  if (!bucket.Take(Clock::now())) return refuse("開戶次數太多, 請稍後再試", "sign-up rate per address");
  std::optional<Account> existing = store_.FindByEmail(email);
  if (existing && UnixNow() - existing->lastMail < static_cast<std::int64_t>(config_.resendIntervalSeconds)) {
    // Mailed recently: say so without resetting the password again.
    sessions_.Send(*c, words::kOldAccount);
    sessions_.Log("signup", {{"id", std::to_string(c->id)}, {"account", existing->account}, {"result", "old account, not mailed again yet"}});
    return;
  }
  // One sign-up per address at a time: a second one while the first is being mailed
  // is told the address is known, and nothing more is sent.
  std::string key = net::UpperAscii(email);
  if (signupsUnderWay_.count(key)) {
    sessions_.Send(*c, words::kOldAccount);
    sessions_.Log("signup", {{"id", std::to_string(c->id)}, {"result", "already under way"}});
    return;
  }
  std::string account = existing ? existing->account : "";
  while (account.empty()) {
    account = RandomText(10, kDigits);
    if (store_.FindAccount(account)) account.clear();
  }
  std::string password = RandomText(4 + randombytes_uniform(3) + 4, kPasswordAlphabet);   // 8 to 10
  PasswordCost cost{config_.hashOpsLimit, config_.hashMemLimitMiB << 20};
  c->session.busy = true;
  signupsUnderWay_.insert(key);
  auto job = std::make_shared<SignUpJob>(SignUpJob{c, key, account, email, password, {}, existing, {}});
  bool queued = pool_.Submit([this, job, cost] {
    job->hash = HashPassword(job->password, cost);
    asio::post(sessions_.Io(), [this, job] { StoreSignUp(job); });
  });
  if (!queued) {
    signupsUnderWay_.erase(key);
    c->session.busy = false;
    refuse("伺服器繁忙, 請稍後再試", "hash queue full");
  }
}

// The account is written (or its password changed) before the mail that carries it
// goes out, so that no mail ever names an account the server could not keep.
void Accounts::StoreSignUp(const std::shared_ptr<SignUpJob>& job) {
  const bool again = job->existing.has_value();
  bool stored = false;
  std::string notStored = "伺服器繁忙, 請稍後再試";
  try {
    if (again) {
      job->before = store_.FindAccount(job->account);   // as it is now, not as it was when asked
      if (job->before) store_.SetPassword(job->account, job->hash);
      stored = job->before.has_value();
    } else {
      stored = store_.CreateAccount(job->account, job->email, job->hash, UnixNow());
    }
  } catch (const std::exception& e) {
    ++sessions_.stats.storeErrors;
    notStored = NotStored(e, "請稍後再試");
    sessions_.Log("error", {{"where", "signup"}, {"account", job->account}, {"error", e.what()}});
  }
  if (!stored) return FinishSignUp(*job, Utf8ToBig5(notStored));   // nothing was mailed
  bool mailing = pool_.Submit([this, job, again] {
    MailResult result = Mail(job->email, job->account, job->password, again);
    asio::post(sessions_.Io(), [this, job, result] { SignUpMailed(job, result); });
  });
  if (!mailing) SignUpMailed(job, {false, "the worker queue is full"});
}

// A mail that went out confirms the sign-up; one that could not be handed over takes
// the change back, and the user is told to try again rather than wait for a mail that
// will not come.
void Accounts::SignUpMailed(const std::shared_ptr<SignUpJob>& job, const MailResult& result) {
  const bool again = job->existing.has_value();
  const std::string& account = job->account;
  const char* via = config_.sendmail.empty() ? "outbox" : "sendmail";
  if (result.ok) {
    if (again) {
      try {
        store_.SetLastMail(account, UnixNow());   // the next request within the interval is not mailed
      } catch (const std::exception& e) {
        ++sessions_.stats.storeErrors;
        sessions_.Log("error", {{"where", "signup"}, {"account", account}, {"error", e.what()}});
      }
    }
    sessions_.Log("mail", {{"account", account}, {"via", via}});
    sessions_.Log("signup", {{"account", account}, {"result", again ? "old account, mailed again" : "created"}});
    return FinishSignUp(*job, std::string(again ? words::kOldAccount : words::kSignUpOk));
  }
  sessions_.Log("error", {{"where", "mail"}, {"account", account}, {"via", via}, {"error", result.error}});
  try {
    store_.UndoSignUp(account, job->hash, job->before);
  } catch (const std::exception& e) {
    // Left as it is: the address signs up again to get a working password.
    ++sessions_.stats.storeErrors;
    sessions_.Log("error", {{"where", "signup"}, {"account", account}, {"reason", "not mailed, not taken back"},
                            {"error", e.what()}});
  }
  FinishSignUp(*job, Utf8ToBig5("未能寄出帳戶資料電郵, 請稍後再試"));
}

void Accounts::FinishSignUp(const SignUpJob& job, const std::string& line) {
  signupsUnderWay_.erase(job.key);
  auto c = job.connection.lock();
  if (!c) return;
  c->session.busy = false;
  if (!c->closed) sessions_.Send(*c, line);
}

void Accounts::OnChangeInfo(const ConnectionPtr& c, const std::string& args) {
  if (c->session.busy) return;
  std::string current = Field(args, 0, 10), fresh = Field(args, 10, 10), confirm = Field(args, 20, 10);
  std::string email = Field(args, 30, std::string::npos);
  auto answer = [this](Connection& conn, const std::string& text) { sessions_.SendText(conn, words::kSystemMsg, text); };
  if (fresh != confirm) return answer(*c, "新密碼和確認新密碼不同, 帳戶資料沒有更改");
  if (fresh.size() < 4 || !PrintableAscii(fresh)) return answer(*c, "新密碼須為4至10個英文字母或數字, 帳戶資料沒有更改");
  if (!email.empty() && !ValidEmail(email)) return answer(*c, "電郵地址錯誤, 帳戶資料沒有更改");
  auto& byAccount = loginByAccount_.try_emplace(c->session.account, config_.loginPerMinutePerAccount / 60,
                                                std::max(1.0, config_.loginPerMinutePerAccount)).first->second;
  if (!byAccount.Take(Clock::now())) return answer(*c, "嘗試次數太多, 請稍後再試");
  std::optional<Account> account = store_.FindAccount(c->session.account);
  if (!account) return;
  PasswordCost cost{config_.hashOpsLimit, config_.hashMemLimitMiB << 20};
  std::weak_ptr<Connection> weak = c;
  std::string hash = account->passwordHash, accountNumber = account->account, oldEmail = account->email;
  c->session.busy = true;
  bool queued = pool_.Submit([=, this] {
    bool ok = VerifyPassword(hash, current);
    std::string newHash = ok ? HashPassword(fresh, cost) : std::string();
    asio::post(sessions_.Io(), [=, this] {
      auto c = weak.lock();
      if (!c || c->closed || sessions_.Stopping()) return;
      c->session.busy = false;
      if (!ok) {
        sessions_.Log("refusal", {{"id", std::to_string(c->id)}, {"account", accountNumber}, {"reason", "change: wrong password"}});
        return answer(*c, "使用者密碼錯誤, 帳戶資料沒有更改");
      }
      // The address and the password change together or not at all.
      try {
        Store::Transaction t(store_);
        if (!email.empty() && email != oldEmail) {
          auto holder = store_.FindByEmail(email);
          if (holder && holder->account != accountNumber) return answer(*c, "電郵地址已被使用, 帳戶資料沒有更改");
          store_.SetEmail(accountNumber, email);
        }
        store_.SetPassword(accountNumber, newHash);
        t.Commit();
      } catch (const std::exception& e) {
        ++sessions_.stats.storeErrors;
        sessions_.Log("error", {{"where", "change"}, {"account", accountNumber}, {"error", e.what()}});
        return answer(*c, NotStored(e, "帳戶資料沒有更改"));
      }
      sessions_.Log("change", {{"id", std::to_string(c->id)}, {"account", accountNumber}});
      answer(*c, "帳戶資料已更改");
    });
  });
  if (!queued) {
    c->session.busy = false;
    answer(*c, "伺服器繁忙, 請稍後再試");
  }
}

}  // namespace zavuv::server
