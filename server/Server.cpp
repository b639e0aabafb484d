#include "Server.h"

#include <sodium.h>

#include <algorithm>

#include "Accounts.h"
#include "Chat.h"
#include "Commands.h"
#include "PgStore.h"
#include "Scoring.h"
#include "Sharing.h"
#include "table/Big5.h"

namespace zavuv::server {

namespace words = net::words;

Server::Server(asio::io_context& io, Config config, std::ostream& log, std::shared_ptr<HashPool> pool)
    : io_(io), config_(std::move(config)), sessions_(io, config_, log), acceptor_(io), tlsAcceptor_(io),
      housekeeping_(io), signals_(io) {
  sessions_.onLine = [this](const ConnectionPtr& c, const std::string& line) { HandleLine(c, line); };
  sessions_.onClosing = [this](Connection& c) {
    if (chat_) chat_->FlushPending(c);
  };
  if (pool) {
    pool_ = std::move(pool);
    ownPool_ = false;
    return;
  }
  int workers = config_.hashWorkers > 0 ? config_.hashWorkers : std::max(1u, std::thread::hardware_concurrency());
  pool_ = std::make_shared<HashPool>(workers, static_cast<std::size_t>(std::max(1, config_.hashQueue)));
}

Server::~Server() {
  // The jobs refer to this server: none may outlive it.
  if (ownPool_) pool_->Stop();
  else pool_->WaitIdle();
}

// The store, the features on it, the rooms and the commands, wired together.
void Server::Open() {
  if (store_) return;
  store_ = OpenStore(config_.db);
  sqlite_ = dynamic_cast<Database*>(store_.get());
  // A PostgreSQL database has no file of ours to hold to a size: its own disk and
  // quotas bound it, and a full disk refuses changes as StoreFull all the same.
  if (sqlite_) sqlite_->LimitSize(config_.dbMaxBytes);
  scoring_ = std::make_unique<Scoring>(sessions_, *store_, config_, rooms_);
  accounts_ = std::make_unique<Accounts>(sessions_, *store_, config_, *pool_);
  chat_ = std::make_unique<Chat>(sessions_, config_);
  sharing_ = std::make_unique<Sharing>(sessions_, *store_, config_);
  RoomTiming timing = config_.pace == Pace::Fast ? RoomTiming::Fast(config_.fastBetMs) : RoomTiming::Normal(config_.betSeconds);
  for (std::string_view name : words::kRoomNames) {
    std::uint64_t seed = config_.roomSeed + rooms_.size();
    if (config_.roomSeed == 0) randombytes_buf(&seed, sizeof seed);
    rooms_.push_back(std::make_unique<Room>(std::string(name), name == words::kPractice, seed, timing,
                                            config_.roomListMax, *this));
    roomTimers_.push_back(std::make_unique<asio::steady_timer>(io_));
  }
  accounts_->loggingIn = [this](Connection& c) { scoring_->LoadScore(c); };
  accounts_->loggedIn = [this](Connection& c) {
    for (auto& room : rooms_)
      for (const DualLine& line : room->Snapshot(c.session.account)) sessions_.SendDual(c, line);
    scoring_->SendScore(c, std::string(words::kBattle));
    if (!config_.rollingText.empty())
      for (const auto& room : rooms_)
        if (!room->Practice()) sessions_.SendDual(c, RollingText(*room));
  };
  FillCommands();
}

void Server::FillCommands() {
  using When = Command::When;
  using Limit = Command::Limit;
  commands_ = std::make_unique<CommandTable>(sessions_);
  CommandTable& t = *commands_;
  auto plain = [](std::string_view name) { return words::Word{name, {}}; };
  t.Add({plain(words::kVersionCommand), When::Always, Limit::None,
         [this](const ConnectionPtr& c, const std::string&, const std::string& a) { accounts_->OnVersion(*c, a); }});
  t.Add({plain(words::kLogin), When::BeforeLogin, Limit::None,
         [this](const ConnectionPtr& c, const std::string&, const std::string& a) { accounts_->OnLogin(c, a); }});
  t.Add({plain(words::kSignUp), When::BeforeLogin, Limit::None,
         [this](const ConnectionPtr& c, const std::string&, const std::string& a) { accounts_->OnSignUp(c, a); }});
  t.Add({plain(words::kSetNickname), When::AwaitingNickname, Limit::None,
         [this](const ConnectionPtr& c, const std::string&, const std::string& a) { accounts_->OnSetNickname(c, a); }});
  t.Add({words::kPublicMsg, When::Online, Limit::None,
         [this](const ConnectionPtr& c, const std::string& cmd, const std::string& a) { chat_->OnChat(c, cmd, a); }});
  t.Add({words::kGetOnlineList, When::Online, Limit::None,
         [this](const ConnectionPtr& c, const std::string&, const std::string&) { sessions_.SendOnlineList(*c); }});
  for (std::size_t i = 0; i < rooms_.size(); ++i)
    t.Add({plain(words::kRoomNames[i]), When::Online, Limit::None,
           [this, i](const ConnectionPtr& c, const std::string&, const std::string& a) {
             scoring_->OnRoomLine(*c, *rooms_[i], a);
           }});
  t.Add({plain(words::kChangeInfo), When::Online, Limit::None,
         [this](const ConnectionPtr& c, const std::string&, const std::string& a) { accounts_->OnChangeInfo(c, a); }});
  for (const words::Word& board : {words::kBillboard, words::kVictor, words::kLevelBoard})
    t.Add({board, When::Online, Limit::Requests,
           [this](const ConnectionPtr& c, const std::string& cmd, const std::string& a) { scoring_->OnBoard(*c, cmd, a); }});
  struct Kind {
    std::string_view list, item, kind;
  };
  for (const Kind& k : {Kind{words::kGetPrivateDataList, words::kGetPrivateData, words::kKindData},
                        Kind{words::kGetPrivateBetList, words::kGetPrivateBet, words::kKindBet},
                        Kind{words::kGetPrivateBetAmountList, words::kGetPrivateBetAmount, words::kKindBetAmount}}) {
    std::string kind(k.kind);
    t.Add({plain(k.list), When::Online, Limit::Requests,
           [this, kind](const ConnectionPtr& c, const std::string&, const std::string&) { sharing_->OnPrivateList(*c, kind); }});
    t.Add({plain(k.item), When::Online, Limit::Requests,
           [this, kind](const ConnectionPtr& c, const std::string&, const std::string& a) {
             sharing_->OnPrivateItem(*c, kind, a);
           }});
  }
  t.Add({plain(words::kGetArticleList), When::Online, Limit::Requests,
         [this](const ConnectionPtr& c, const std::string&, const std::string&) { sharing_->OnArticleList(*c); }});
  t.Add({plain(words::kGetArticle), When::Online, Limit::Requests,
         [this](const ConnectionPtr& c, const std::string&, const std::string& a) { sharing_->OnGetArticle(*c, a); }});
  t.Add({plain(words::kShareArticle), When::Online, Limit::Requests,
         [this](const ConnectionPtr& c, const std::string&, const std::string& a) { sharing_->OnShareArticle(*c, a); }});
}

void Server::HandleLine(const ConnectionPtr& c, const std::string& line) {
  ++sessions_.stats.linesIn;
  net::CommandLine split = net::SplitLine(line);
  if (split.command.empty()) return;
  // A Big5 chat line waits for its twin only while nothing else comes in between.
  if (c->session.hasPendingChat && split.command != words::kPublicMsg.utf8) chat_->FlushPending(*c);
  commands_->Dispatch(c, split.command, split.arguments);
}

std::uint16_t Server::Listen() {
  Open();
  if (sqlite_) sqlite_->CheckpointInBackground(1000);
  asio::error_code ec;
  asio::ip::address address = asio::ip::make_address(config_.host, ec);
  if (ec) {
    asio::ip::tcp::resolver resolver(io_);
    auto results = resolver.resolve(config_.host, "", ec);
    if (ec || results.empty()) throw std::runtime_error("cannot resolve host " + config_.host);
    address = results.begin()->endpoint().address();
  }
  std::uint16_t port = Bind(acceptor_, address, config_.port);
  Log("listen", {{"host", config_.host}, {"port", std::to_string(port)}, {"db", DbForLog(config_.db)},
                 {"pace", config_.pace == Pace::Fast ? "fast" : "normal"}});
  if (config_.tlsPort >= 0) {
    if (config_.tlsCert.empty() || config_.tlsKey.empty())
      throw std::runtime_error("a TLS port needs its certificate and key (--tls-cert FILE --tls-key FILE)");
    // TLS 1.2 or newer, with OpenSSL's default ciphers; the certificate file may hold
    // the whole chain.
    tlsContext_ = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
    tlsContext_->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                             asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                             asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use);
    SSL_CTX_set_min_proto_version(tlsContext_->native_handle(), TLS1_2_VERSION);
    asio::error_code ec;
    tlsContext_->use_certificate_chain_file(config_.tlsCert, ec);
    if (ec) throw std::runtime_error("cannot use the TLS certificate " + config_.tlsCert + ": " + ec.message());
    tlsContext_->use_private_key_file(config_.tlsKey, asio::ssl::context::pem, ec);
    if (ec) throw std::runtime_error("cannot use the TLS key " + config_.tlsKey + ": " + ec.message());
    if (SSL_CTX_check_private_key(tlsContext_->native_handle()) != 1)
      throw std::runtime_error("the TLS key " + config_.tlsKey + " does not belong to the certificate " + config_.tlsCert);
    tlsPort_ = Bind(tlsAcceptor_, address, static_cast<std::uint16_t>(config_.tlsPort));
    Log("listen", {{"host", config_.host}, {"port", std::to_string(tlsPort_)}, {"tls", "on"}, {"cert", config_.tlsCert}});
  }
  return port;
}

std::uint16_t Server::Bind(asio::ip::tcp::acceptor& acceptor, const asio::ip::address& address, std::uint16_t port) {
  asio::error_code ec;
  asio::ip::tcp::endpoint endpoint(address, port);
  acceptor.open(endpoint.protocol());
  acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
  acceptor.bind(endpoint, ec);
  if (ec) {
    std::string message = "cannot listen on " + config_.host + ":" + std::to_string(port) + ": " + ec.message();
    if (port != 0 && port < 1024)
      message += " (ports below 1024, such as the default 24, need root: run as root, give the program "
                 "CAP_NET_BIND_SERVICE, or choose another port with --port)";
    throw std::runtime_error(message);
  }
  acceptor.listen(asio::socket_base::max_listen_connections);
  return acceptor.local_endpoint().port();
}

void Server::Start() {
  // At normal pace the rooms start 3 s apart, so that their settlements and lists do
  // not all fall on the same moment.
  for (std::size_t i = 0; i < rooms_.size(); ++i) ScheduleRoom(i, config_.pace == Pace::Fast ? 0 : int(i) * 3000);
  signals_.add(SIGINT);
  signals_.add(SIGTERM);
  signals_.add(SIGHUP);
  WaitForSignal();
  housekeeping_.expires_after(std::chrono::milliseconds(200));
  housekeeping_.async_wait([this](const asio::error_code& ec) {
    if (!ec) Housekeeping();
  });
  Accept(acceptor_, false);
  if (tlsContext_) Accept(tlsAcceptor_, true);
}

void Server::WaitForSignal() {
  signals_.async_wait([this](const asio::error_code& ec, int signal) {
    if (ec) return;
    Log("signal", {{"signal", signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP"}});
    if (signal != SIGHUP) return Shutdown();
    ReloadTexts();
    WaitForSignal();
  });
}

// SIGHUP: the welcome and the news ticker are read again from the config file; a
// changed ticker goes out to everyone at once. Other settings need a restart.
void Server::ReloadTexts() {
  if (config_.configFile.empty()) return;
  Config fresh;
  try {
    LoadConfigFile(fresh, config_.configFile);
  } catch (const std::exception& e) {
    Log("error", {{"where", "reload"}, {"error", e.what()}});
    return;
  }
  config_.welcome = fresh.welcome;
  bool changed = fresh.rollingText != config_.rollingText;
  config_.rollingText = fresh.rollingText;
  Log("reload", {{"file", config_.configFile}, {"rolling_text", changed ? "changed" : "same"}});
  if (!changed) return;
  for (const auto& room : rooms_)
    if (!room->Practice()) sessions_.Broadcast(RollingText(*room));
}

// The battle rooms' news ticker (the practice room has none).
DualLine Server::RollingText(const Room& room) const {
  return {room.Name() + ":" + std::string(words::kRollingText.plain) + ":" + Utf8ToBig5(config_.rollingText),
          room.Name() + ":" + std::string(words::kRollingText.utf8) + ":" + config_.rollingText};
}

void Server::Shutdown() {
  if (stopping_) return;
  stopping_ = true;
  asio::error_code ec;
  acceptor_.close(ec);
  tlsAcceptor_.close(ec);
  signals_.cancel(ec);
  housekeeping_.cancel();
  for (auto& t : roomTimers_) t->cancel();
  std::size_t connections = sessions_.CloseAll();
  Log("shutdown", {{"connections", std::to_string(connections)}});
}

void Server::Accept(asio::ip::tcp::acceptor& acceptor, bool tls) {
  acceptor.async_accept([this, &acceptor, tls](const asio::error_code& ec, asio::ip::tcp::socket socket) {
    if (stopping_) return;
    if (ec) {
      // Out of descriptors or similar: wait a little rather than spin.
      Log("error", {{"where", "accept"}, {"error", ec.message()}});
      auto timer = std::make_shared<asio::steady_timer>(io_, std::chrono::milliseconds(100));
      timer->async_wait([this, timer, &acceptor, tls](const asio::error_code&) {
        if (!stopping_) Accept(acceptor, tls);
      });
      return;
    }
    sessions_.Accepted(std::move(socket), tls ? tlsContext_.get() : nullptr);
    Accept(acceptor, tls);
  });
}

std::uint64_t Server::ConnectLocal(const std::string& address, std::function<void(std::string_view)> write) {
  return sessions_.ConnectLocal(address, std::move(write));
}

void Server::ReceiveLocal(std::uint64_t id, std::string_view bytes) { sessions_.ReceiveLocal(id, bytes); }

void Server::DisconnectLocal(std::uint64_t id) { sessions_.DisconnectLocal(id); }

bool Server::Busy(std::uint64_t id) const { return sessions_.Busy(id); }

void Server::RoomBroadcast(const DualLine& line) { sessions_.Broadcast(line); }

void Server::RoomSend(const std::string& account, const DualLine& line) { sessions_.SendTo(account, line); }

void Server::RoomSettled(Room& room, char result, const std::vector<BetOutcome>& outcomes) {
  scoring_->Settled(room, result, outcomes);
}

void Server::RoomShoeEnded(Room& room, const std::string& result, const std::set<std::string>& players) {
  Log("shoe", {{"room", room.Name()}, {"games", std::to_string(result.size())}, {"players", std::to_string(players.size())}});
  sharing_->KeepShoe(room, result, players);
}

void Server::ScheduleRoom(std::size_t index, int delayMs) {
  auto& timer = *roomTimers_[index];
  timer.expires_after(std::chrono::milliseconds(delayMs));
  timer.async_wait([this, index](const asio::error_code& ec) {
    if (ec || stopping_) return;
    ScheduleRoom(index, StepRoom(index));
  });
}

int Server::StepRoom(std::size_t index) {
  try {
    return rooms_[index]->Step();
  } catch (const std::exception& e) {
    Log("error", {{"where", "room"}, {"room", rooms_[index]->Name()}, {"error", e.what()}});
    return 1000;
  }
}

void Server::Housekeeping() {
  if (stopping_) return;
  auto now = Clock::now();
  chat_->Tick(now);
  if (++ticks_ % 5 == 0) {
    sessions_.DropStale(now);
    try {
      scoring_->CheckSeason();
    } catch (const std::exception& e) {
      Log("error", {{"where", "season"}, {"error", e.what()}});
    }
  }
  if (ticks_ % 300 == 0) {
    accounts_->PruneBuckets(now);
    const ServerStats& stats = sessions_.stats;
    Log("stats", {{"connections", std::to_string(sessions_.ConnectionCount())}, {"online", std::to_string(sessions_.Online().size())},
                  {"lines_in", std::to_string(stats.linesIn)}, {"lines_out", std::to_string(stats.linesOut)},
                  {"bytes_out", std::to_string(stats.bytesOut)}, {"slow_disconnects", std::to_string(stats.slowDisconnects)},
                  {"chat", std::to_string(stats.chatMessages)}, {"games", std::to_string(stats.games)},
                  {"store_errors", std::to_string(stats.storeErrors)}, {"line_errors", std::to_string(stats.lineErrors)},
                  {"settle_write_slowest_ms", std::to_string(stats.settleWriteSlowestMs)},
                  {"checkpoint_slowest_ms", std::to_string(sqlite_ ? sqlite_->Checkpoints().slowestMs : 0.0)}});
  }
  housekeeping_.expires_after(std::chrono::milliseconds(200));
  housekeeping_.async_wait([this](const asio::error_code& ec) {
    if (!ec) Housekeeping();
  });
}

}  // namespace zavuv::server
