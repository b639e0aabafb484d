// Every connection of the server and who is online on them: the connections by id,
// the users online (in order, and by account), the count per address, the cached
// online list, and the paths by which lines leave: to one connection, to one account,
// to everyone online. Lines for many users are framed once and shared by every queue
// they go into. A server that shares its users with other servers would plug in here.
//
// The connection side (admitting, reading, framing, queueing, writing, closing; the
// local connections) is in Connection.cpp; the registry and the sending in Sessions.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Config.h"
#include "Connection.h"
#include "Room.h"
#include "net/ProtocolWords.h"

namespace zavuv::server {

struct ServerStats {
  std::uint64_t accepted = 0, refusedConnections = 0, logins = 0, loginFailures = 0;
  std::uint64_t linesIn = 0, linesOut = 0, bytesOut = 0, overlongLines = 0;
  std::uint64_t slowDisconnects = 0, idleDisconnects = 0;
  std::uint64_t chatMessages = 0, chatRefused = 0, games = 0;
  std::uint64_t storeErrors = 0;   // changes refused because the database could not take them
  std::uint64_t lineErrors = 0;    // lines whose handling failed unexpectedly (answered, logged)
  std::size_t peakConnections = 0;
  double settleWriteSlowestMs = 0;
};

class Sessions {
 public:
  Sessions(asio::io_context& io, const Config& config, std::ostream& log);

  asio::io_context& Io() { return io_; }
  ServerStats stats;
  // One logfmt line on the log: ts, event, then the fields.
  void Log(std::string_view event, std::initializer_list<std::pair<std::string_view, std::string>> fields);

  // Where the lines of every connection go, and what runs before a connection is
  // dropped (a chat line still waiting for its twin goes out first).
  std::function<void(const ConnectionPtr&, const std::string&)> onLine;
  std::function<void(Connection&)> onClosing;

  // --- Connections (Connection.cpp) ---
  // A socket accepted: counted against the limits, then read (after its TLS
  // handshake, when `tls` is given).
  void Accepted(asio::ip::tcp::socket socket, asio::ssl::context* tls);
  // Without a socket: see Server::ConnectLocal.
  std::uint64_t ConnectLocal(const std::string& address, std::function<void(std::string_view)> write);
  void ReceiveLocal(std::uint64_t id, std::string_view bytes);
  void DisconnectLocal(std::uint64_t id);
  bool Busy(std::uint64_t id) const;
  void Enqueue(Connection& c, const Buffer& line);
  void Close(Connection& c, const std::string& reason);
  void CloseAfterFlush(Connection& c, const std::string& reason);
  // Drops the connections that have not logged in in time, and those whose output
  // has made no progress for the stall time.
  void DropStale(Clock::time_point now);
  // Stops taking lines: every user online is told, every connection closes after its
  // writes, and those that cannot finish in time are cut. Answers how many there were.
  std::size_t CloseAll();
  bool Stopping() const { return stopping_; }
  std::size_t ConnectionCount() const { return connections_.size(); }

  // --- Sending (Sessions.cpp) ---
  void Send(Connection& c, std::string_view text);
  // The line in the form the user reads.
  void SendDual(Connection& c, const DualLine& line);
  // A text message in the user's form: COMMAND:big5 or UTF8COMMAND:utf8.
  void SendText(Connection& c, const net::words::Word& command, const std::string& utf8);
  // The user's level line (from the experience the session holds).
  void SendLevel(Connection& c);
  // To the user of the account, when online.
  void SendTo(const std::string& account, const DualLine& line);
  // To every user online.
  void Broadcast(const DualLine& line);

  // --- Who is online (Sessions.cpp) ---
  const std::vector<Connection*>& Online() const { return online_; }
  Connection* ByAccount(const std::string& account) const;
  // Takes the account from the connection holding it, if any, and answers that one.
  Connection* TakeAccount(const std::string& account);
  // The connection's user is online from now on.
  void GoOnline(Connection& c);
  // The online list (from memory, built again only after someone came or went).
  void SendOnlineList(Connection& c);

 private:
  ConnectionPtr Admit(asio::ip::tcp::socket socket, const std::string& address);
  void StartRead(const ConnectionPtr& c);
  void OnInput(const ConnectionPtr& c, std::string_view bytes);
  void StartWrite(const ConnectionPtr& c);
  void FlushQueued();
  void Leave(Connection& c);

  asio::io_context& io_;
  const Config& config_;
  std::ostream& log_;
  std::unordered_map<std::uint64_t, ConnectionPtr> connections_;
  std::unordered_map<std::string, int> perAddress_;
  std::vector<ConnectionPtr> toFlush_, flushing_;   // connections with lines to write
  std::uint64_t nextId_ = 1;
  bool stopping_ = false;
  std::unique_ptr<asio::steady_timer> shutdownTimer_;

  std::vector<Connection*> online_;
  std::unordered_map<std::string, Connection*> byAccount_;
  Buffer onlineListUtf8_, onlineListBig5_;
};

}  // namespace zavuv::server
