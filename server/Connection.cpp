#include "Sessions.h"

#include <algorithm>

namespace zavuv::server {

namespace {

// The queued lines of one gathered write: a fixed array, so that starting a write
// allocates nothing (the operation keeps a copy of the sequence).
struct GatherBuffers {
  std::array<asio::const_buffer, 16> items;
  std::size_t count = 0;
  const asio::const_buffer* begin() const { return items.data(); }
  const asio::const_buffer* end() const { return items.data() + count; }
};

}  // namespace

bool TokenBucket::Take(Clock::time_point now, double n) {
  if (last != Clock::time_point{}) {
    double dt = std::chrono::duration<double>(now - last).count();
    tokens = std::min(burst, tokens + dt * rate);
  }
  last = now;
  if (tokens < n) return false;
  tokens -= n;
  return true;
}

bool TokenBucket::Full(Clock::time_point now) {
  double dt = std::chrono::duration<double>(now - last).count();
  return tokens + dt * rate >= burst;
}

void Sessions::Accepted(asio::ip::tcp::socket socket, asio::ssl::context* tls) {
  asio::error_code ec;
  auto remote = socket.remote_endpoint(ec);
  if (ec) return;
  ConnectionPtr c = Admit(std::move(socket), remote.address().to_string());
  if (!c) return;
  c->socket.set_option(asio::ip::tcp::no_delay(true), ec);
  // A fixed kernel buffer: what a client has not read waits in our queue, where it is
  // counted and bounded, not in an autotuned buffer of several megabytes.
  if (config_.socketSendBuffer > 0)
    c->socket.set_option(asio::socket_base::send_buffer_size(config_.socketSendBuffer), ec);
  if (!tls) return StartRead(c);
  // The handshake is bounded like everything before a login: by login_timeout.
  c->tls = std::make_unique<asio::ssl::stream<asio::ip::tcp::socket&>>(c->socket, *tls);
  c->tls->async_handshake(asio::ssl::stream_base::server, [this, c](const asio::error_code& ec) {
    if (c->closed) return;
    if (ec) {
      Log("refusal", {{"id", std::to_string(c->id)}, {"addr", c->address}, {"reason", "tls handshake failed"},
                      {"error", ec.message()}});
      return Close(*c, "tls handshake failed");
    }
    c->secured = true;
    SSL* ssl = c->tls->native_handle();
    Log("tls", {{"id", std::to_string(c->id)}, {"version", SSL_get_version(ssl)}, {"cipher", SSL_get_cipher_name(ssl)}});
    StartRead(c);
    if (!c->writing) StartWrite(c);
  });
}

ConnectionPtr Sessions::Admit(asio::ip::tcp::socket socket, const std::string& address) {
  int& count = perAddress_[address];
  if (static_cast<int>(connections_.size()) >= config_.maxConnections || count >= config_.maxConnectionsPerAddress) {
    ++stats.refusedConnections;
    if (count == 0) perAddress_.erase(address);
    Log("refuse", {{"addr", address}, {"reason", "connection limit"}});
    asio::error_code ec;
    socket.close(ec);
    return nullptr;
  }
  ++count;
  auto c = std::make_shared<Connection>(io_);
  c->socket = std::move(socket);
  c->id = nextId_++;
  c->address = address;
  c->connectedAt = c->lastWriteProgress = Clock::now();
  c->session.chat = TokenBucket(config_.chatPerSecond, config_.chatBurst);
  c->session.requests = TokenBucket(5, 20);
  connections_[c->id] = c;
  ++stats.accepted;
  stats.peakConnections = std::max(stats.peakConnections, connections_.size());
  Log("connect", {{"id", std::to_string(c->id)}, {"addr", address}});
  return c;
}

std::uint64_t Sessions::ConnectLocal(const std::string& address, std::function<void(std::string_view)> write) {
  ConnectionPtr c = Admit(asio::ip::tcp::socket(io_), address);
  if (!c) return 0;
  c->localWrite = std::move(write);
  return c->id;
}

void Sessions::ReceiveLocal(std::uint64_t id, std::string_view bytes) {
  auto it = connections_.find(id);
  if (it == connections_.end()) return;
  ConnectionPtr c = it->second;
  if (!c->closed) OnInput(c, bytes);
}

void Sessions::DisconnectLocal(std::uint64_t id) {
  auto it = connections_.find(id);
  if (it != connections_.end()) Close(*it->second, "closed by client");
}

bool Sessions::Busy(std::uint64_t id) const {
  auto it = connections_.find(id);
  return it != connections_.end() && it->second->session.busy;
}

void Sessions::StartRead(const ConnectionPtr& c) {
  if (c->closed || c->reading || c->localWrite || (c->tls && !c->secured)) return;
  if (c->doomed || c->closeAfterFlush || c->queuedBytes >= config_.pauseReadingBytes) {
    c->readPaused = true;
    return;
  }
  c->readPaused = false;
  c->reading = true;
  auto done = [this, c](const asio::error_code& ec, std::size_t n) {
    c->reading = false;
    if (c->closed) return;
    if (ec) {
      // A TLS peer that hangs up without its close_notify is a client going away too.
      bool eof = ec == asio::error::eof || ec == asio::ssl::error::stream_truncated;
      Close(*c, eof ? "closed by client" : ec.message());
      return;
    }
    OnInput(c, std::string_view(c->input.data(), n));
    StartRead(c);
  };
  if (c->tls) c->tls->async_read_some(asio::buffer(c->input), std::move(done));
  else c->socket.async_read_some(asio::buffer(c->input), std::move(done));
}

void Sessions::OnInput(const ConnectionPtr& c, std::string_view bytes) {
  c->framer.Feed(bytes);
  if (c->framer.Discarded() != c->discardedSeen) {
    stats.overlongLines += c->framer.Discarded() - c->discardedSeen;
    c->discardedSeen = c->framer.Discarded();
    Log("refusal", {{"id", std::to_string(c->id)}, {"reason", "line over 16384 bytes discarded"}});
  }
  std::string line;
  while (!c->closed && !c->doomed && c->framer.Next(line)) {
    // A line whose handling fails (the store refusing a read, say) is answered and
    // logged; the connection and everyone else go on.
    try {
      onLine(c, line);
    } catch (const std::exception& e) {
      ++stats.lineErrors;
      Log("error", {{"where", "line"}, {"id", std::to_string(c->id)}, {"command", net::SplitLine(line).command.substr(0, 40)},
                    {"error", e.what()}});
      if (!c->closed) SendText(*c, net::words::kSystemMsg, "伺服器暫時未能處理, 請稍後再試");
    }
  }
}

void Sessions::Enqueue(Connection& c, const Buffer& line) {
  if (c.closed || c.doomed) return;
  if (c.queue.empty()) c.lastWriteProgress = Clock::now();
  c.queue.push_back(line);
  c.queuedBytes += line->size();
  ++stats.linesOut;
  if (c.queuedBytes > config_.disconnectBytes) {
    // Dropped outside the caller's loop: a broadcast may be walking the online list.
    c.doomed = true;
    ++stats.slowDisconnects;
    asio::post(io_, [this, self = c.shared_from_this()] { Close(*self, "output queue over limit"); });
    return;
  }
  // The write starts once the current handler is done, so that the lines it queues
  // (a room step, a settlement, the state after login) go out in one system call.
  // One posted handler starts the writes of every connection that got lines, rather
  // than one handler per connection per line.
  if (!c.writing && !c.flushPosted) {
    c.flushPosted = true;
    if (toFlush_.empty()) asio::post(io_, [this] { FlushQueued(); });
    toFlush_.push_back(c.shared_from_this());
  }
}

void Sessions::FlushQueued() {
  flushing_.swap(toFlush_);
  for (const ConnectionPtr& c : flushing_) {
    c->flushPosted = false;
    if (!c->writing) StartWrite(c);
  }
  flushing_.clear();
}

void Sessions::StartWrite(const ConnectionPtr& c) {
  if (c->closed || c->queue.empty() || (c->tls && !c->secured)) return;
  if (c->localWrite) {
    // A local peer takes everything queued at once, line by line.
    while (!c->queue.empty()) {
      Buffer line = std::move(c->queue.front());
      c->queue.pop_front();
      std::string_view bytes = std::string_view(*line).substr(c->frontOffset);
      c->frontOffset = 0;
      stats.bytesOut += bytes.size();
      c->localWrite(bytes);
    }
    c->queuedBytes = 0;
    c->lastWriteProgress = Clock::now();
    if (c->closeAfterFlush) Close(*c, c->closeReason);
    return;
  }
  auto done = [this, c](const asio::error_code& ec, std::size_t n) {
    c->writing = false;
    if (c->closed) return;
    if (ec) {
      Close(*c, "write: " + ec.message());
      return;
    }
    stats.bytesOut += n;
    c->queuedBytes -= n;
    c->lastWriteProgress = Clock::now();
    while (n > 0) {
      std::size_t left = c->queue.front()->size() - c->frontOffset;
      if (n >= left) {
        n -= left;
        c->queue.pop_front();
        c->frontOffset = 0;
      } else {
        c->frontOffset += n;
        n = 0;
      }
    }
    if (!c->queue.empty()) {
      StartWrite(c);
    } else if (c->closeAfterFlush) {
      Close(*c, c->closeReason);
      return;
    }
    if (c->readPaused && c->queuedBytes < config_.pauseReadingBytes) StartRead(c);
  };
  c->writing = true;
  if (c->tls) {
    // TLS writes one buffer per record: the queued lines are gathered into one of
    // up to 16 KB, so that a room's burst of lines is one record, not one each.
    c->tlsOut.clear();
    for (auto it = c->queue.begin(); it != c->queue.end() && c->tlsOut.size() < 16 * 1024; ++it) {
      std::size_t skip = it == c->queue.begin() ? c->frontOffset : 0;
      c->tlsOut.append((*it)->data() + skip, (*it)->size() - skip);
    }
    if (c->tlsOut.size() > 16 * 1024) c->tlsOut.resize(16 * 1024);
    c->tls->async_write_some(asio::buffer(c->tlsOut), std::move(done));
    return;
  }
  GatherBuffers buffers;
  std::size_t bytes = 0;
  for (auto it = c->queue.begin(); it != c->queue.end() && buffers.count < buffers.items.size() && bytes < 256 * 1024;
       ++it) {
    std::size_t skip = buffers.count == 0 ? c->frontOffset : 0;
    buffers.items[buffers.count++] = asio::buffer((*it)->data() + skip, (*it)->size() - skip);
    bytes += (*it)->size() - skip;
  }
  c->socket.async_write_some(buffers, std::move(done));
}

void Sessions::CloseAfterFlush(Connection& c, const std::string& reason) {
  if (c.closed) return;
  c.closeAfterFlush = true;
  c.closeReason = reason;
  if (c.queue.empty() && !c.writing) Close(c, reason);
}

void Sessions::Close(Connection& c, const std::string& reason) {
  if (c.closed) return;
  if (c.session.hasPendingChat && !c.doomed && onClosing) onClosing(c);
  c.closed = true;
  auto self = c.shared_from_this();
  Leave(c);
  if (auto it = perAddress_.find(c.address); it != perAddress_.end() && --it->second <= 0) perAddress_.erase(it);
  connections_.erase(c.id);
  // The last connection gone at shutdown: nothing is left to wait for.
  if (stopping_ && connections_.empty() && shutdownTimer_) shutdownTimer_->cancel();
  asio::error_code ec;
  c.socket.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
  c.socket.close(ec);
  // A write under way still refers to the queued buffers until its handler runs.
  if (!c.writing) c.queue.clear();
  c.queuedBytes = 0;
  Log("disconnect", {{"id", std::to_string(c.id)}, {"account", c.session.account}, {"reason", reason}});
}


void Sessions::DropStale(Clock::time_point now) {
  std::vector<std::pair<ConnectionPtr, std::string>> drop;
  auto loginLimit = std::chrono::duration<double>(config_.loginTimeoutSeconds);
  auto stallLimit = std::chrono::duration<double>(config_.writeStallSeconds);
  for (auto& [id, c] : connections_) {
    if (c->session.state != Session::State::Online && !c->session.busy && now - c->connectedAt > loginLimit) {
      ++stats.idleDisconnects;
      drop.emplace_back(c, "no login in time");
    } else if (!c->queue.empty() && now - c->lastWriteProgress > stallLimit) {
      ++stats.slowDisconnects;
      drop.emplace_back(c, "no write progress");
    }
  }
  for (auto& [c, reason] : drop) Close(*c, reason);
}

std::size_t Sessions::CloseAll() {
  stopping_ = true;
  std::vector<ConnectionPtr> all;
  for (auto& [id, c] : connections_) all.push_back(c);
  for (auto& c : all) {
    if (c->session.state == Session::State::Online)
      SendText(*c, net::words::kSystemMsg, "伺服器關閉中, 請稍後再登入");
    CloseAfterFlush(*c, "shutdown");
  }
  // Writes that cannot finish in time are cut.
  shutdownTimer_ = std::make_unique<asio::steady_timer>(io_, std::chrono::seconds(3));
  shutdownTimer_->async_wait([this](const asio::error_code&) {
    std::vector<ConnectionPtr> left;
    for (auto& [id, c] : connections_) left.push_back(c);
    for (auto& c : left) Close(*c, "shutdown");
  });
  if (connections_.empty()) shutdownTimer_->cancel();
  return all.size();
}

}  // namespace zavuv::server
