// zavuv-server: one event loop (standalone Asio) serving the line protocol to every
// connection, the six live rooms on timers, and the store. Slow work (password
// hashing, piping mail) runs on a bounded worker pool and comes back to the loop.
//
// Output: every line is framed once into a shared, immutable buffer; a line meant
// for many users is one buffer referenced from each connection's queue. A connection
// whose queue passes the pause mark is not read until it drains; past the disconnect
// mark, or without write progress for the stall time, it is dropped and counted.
//
// The connections and who is online are `Sessions`; the features (accounts, chat,
// sharing, scoring) work on them and on the `Store`. The server listens, starts and
// stops, keeps house, runs the rooms' timers, and wires the features together: it
// makes them, fills the command table with their handlers and connects their hooks.
#pragma once

#include <asio.hpp>
#include <asio/ssl.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Config.h"
#include "Database.h"
#include "HashPool.h"
#include "Room.h"
#include "Sessions.h"

namespace zavuv::server {

class Accounts;
class Chat;
class CommandTable;
class Scoring;
class Sharing;

class Server : public RoomHost {
 public:
  // `pool`: worker threads shared with other servers of the process (tests and the
  // fuzzing harness make one server after another); by default the server has its own.
  Server(asio::io_context& io, Config config, std::ostream& log, std::shared_ptr<HashPool> pool = nullptr);
  ~Server() override;

  // Opens the database and makes the rooms, without listening or starting anything.
  void Open();
  // Opens (as Open) and binds the listening socket; answers the port bound. An
  // error names the address, and for a port below 1024 says that it needs root.
  // With a TLS port set, that one is bound too, with its certificate and key loaded
  // (an error names the file).
  std::uint16_t Listen();
  // The TLS port bound by Listen, or 0 when there is none.
  std::uint16_t TlsPort() const { return tlsPort_; }
  // Starts accepting, the rooms and the housekeeping timer.
  void Start();
  // Stops accepting, finishes the writes under way and closes every connection; the
  // event loop then runs out and returns.
  void Shutdown();

  // One logfmt line on the log: ts, event, then the fields.
  void Log(std::string_view event, std::initializer_list<std::pair<std::string_view, std::string>> fields) {
    sessions_.Log(event, fields);
  }

  const ServerStats& Stats() const { return sessions_.stats; }
  std::size_t OnlineCount() const { return sessions_.Online().size(); }

  // Connections without a socket, for tests and the fuzzing harness, on a server that
  // was opened but need not listen. A local connection is admitted like an accepted
  // one (the same limits per address); the bytes given to ReceiveLocal go through the
  // same framer and line handling as bytes read from a socket, and every line the
  // server writes to it is handed, framed, to `write` instead of a socket. Answers the
  // connection's id, or 0 when it was refused.
  std::uint64_t ConnectLocal(const std::string& address, std::function<void(std::string_view)> write);
  void ReceiveLocal(std::uint64_t id, std::string_view bytes);
  // The peer hangs up, as at the end of a socket's input.
  void DisconnectLocal(std::uint64_t id);
  // A job of the worker pool (hashing, mail) is under way for the connection.
  bool Busy(std::uint64_t id) const;
  // One step of a room, as its timer does it; answers the delay to the next step.
  int StepRoom(std::size_t index);
  std::size_t RoomCount() const { return rooms_.size(); }

  // RoomHost.
  void RoomBroadcast(const DualLine& line) override;
  void RoomSend(const std::string& account, const DualLine& line) override;
  void RoomSettled(Room& room, char result, const std::vector<BetOutcome>& outcomes) override;
  void RoomShoeEnded(Room& room, const std::string& result, const std::set<std::string>& players) override;

 private:
  void Accept(asio::ip::tcp::acceptor& acceptor, bool tls);
  std::uint16_t Bind(asio::ip::tcp::acceptor& acceptor, const asio::ip::address& address, std::uint16_t port);
  // The commands clients may send, each to its feature.
  void FillCommands();
  void HandleLine(const ConnectionPtr& c, const std::string& line);
  void ScheduleRoom(std::size_t index, int delayMs);
  void Housekeeping();
  void WaitForSignal();
  void ReloadTexts();
  DualLine RollingText(const Room& room) const;

  asio::io_context& io_;
  Config config_;
  Sessions sessions_;
  std::unique_ptr<Store> store_;
  Database* sqlite_ = nullptr;   // the store when it is the SQLite file: its checkpoints and size limit
  std::unique_ptr<Accounts> accounts_;
  std::unique_ptr<Chat> chat_;
  std::unique_ptr<Sharing> sharing_;
  std::unique_ptr<Scoring> scoring_;
  std::unique_ptr<CommandTable> commands_;
  asio::ip::tcp::acceptor acceptor_;
  asio::ip::tcp::acceptor tlsAcceptor_;
  std::unique_ptr<asio::ssl::context> tlsContext_;
  std::uint16_t tlsPort_ = 0;
  asio::steady_timer housekeeping_;
  asio::signal_set signals_;
  std::vector<std::unique_ptr<Room>> rooms_;
  std::vector<std::unique_ptr<asio::steady_timer>> roomTimers_;
  unsigned ticks_ = 0;
  bool stopping_ = false;
  std::shared_ptr<HashPool> pool_;
  bool ownPool_ = true;
};

}  // namespace zavuv::server
