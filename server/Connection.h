// One client's connection, in two parts. `Connection` is the transport: the socket
// (or, for tests and the fuzzing harness, a local peer that takes the output), the
// framer, the output queue with its pause and disconnect marks and the time of the last
// write progress. `Session` is the user behind it: the login state, the account and
// nickname, the season's score as shown, the encoding the user reads, the pending chat
// line and the user's buckets. Only the connection code (Connection.cpp) touches the
// transport part; the features see the session part.
#pragma once

#include <asio.hpp>
#include <asio/ssl.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "net/Protocol.h"

namespace zavuv::server {

using Clock = std::chrono::steady_clock;
using Buffer = std::shared_ptr<const std::string>;

// A token bucket: `burst` tokens, refilled at `rate` per second.
struct TokenBucket {
  double tokens = 0, rate = 1, burst = 1;
  Clock::time_point last{};
  TokenBucket() = default;
  TokenBucket(double r, double b) : tokens(b), rate(r), burst(b) {}
  bool Take(Clock::time_point now, double n = 1);
  bool Full(Clock::time_point now);
};

struct Session {
  enum class State { Fresh, AwaitNickname, Online };
  State state = State::Fresh;
  bool busy = false;   // a job of the worker pool is under way
  std::string account, nickname, nicknameBig5;
  std::int64_t exp = 0;
  double profit = 0, turnover = 0;
  bool wantsUtf8 = true;
  bool hasPendingChat = false;
  std::string pendingChat;
  Clock::time_point pendingAt;
  TokenBucket chat, requests;
  std::size_t onlineIndex = SIZE_MAX;   // the place in the online list, while online
};

struct Connection : std::enable_shared_from_this<Connection> {
  explicit Connection(asio::io_context& io) : socket(io) {}

  asio::ip::tcp::socket socket;
  // Set for a connection on the TLS port: the same lines, inside TLS over `socket`.
  // Nothing is read or written before its handshake has finished (`secured`).
  std::unique_ptr<asio::ssl::stream<asio::ip::tcp::socket&>> tls;
  bool secured = false;
  std::string tlsOut;   // the bytes of the write under way, gathered into one record
  // Set for a local connection (no socket): where its output goes.
  std::function<void(std::string_view)> localWrite;
  std::uint64_t id = 0;
  std::string address;
  net::LineFramer framer;
  std::size_t discardedSeen = 0;
  std::array<char, 4096> input;

  std::deque<Buffer> queue;
  std::size_t frontOffset = 0;
  std::size_t queuedBytes = 0;
  bool writing = false, reading = false, readPaused = false;
  bool closed = false, doomed = false, closeAfterFlush = false, flushPosted = false;
  std::string closeReason;
  Clock::time_point connectedAt, lastWriteProgress;

  Session session;
};

using ConnectionPtr = std::shared_ptr<Connection>;

}  // namespace zavuv::server
