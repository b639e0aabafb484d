// Public chat. The client sends each message twice, PUBLICMSG (Big5) and right after
// it UTF8PUBLICMSG (UTF-8); the two are one message, delivered once to everyone online
// in the form each reads. Each sender has a bucket, and the server one for all
// deliveries together.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Config.h"
#include "Sessions.h"

namespace zavuv::server {

class Chat {
 public:
  Chat(Sessions& sessions, const Config& config);

  // PUBLICMSG or UTF8PUBLICMSG.
  void OnChat(const ConnectionPtr& c, const std::string& command, const std::string& args);
  // The connection's Big5 line that waits for its twin goes out now, on its own.
  void FlushPending(Connection& c);
  // Sends the Big5 lines whose twin did not follow in time.
  void Tick(Clock::time_point now);

 private:
  void DeliverChat(Connection& c, std::string utf8Text);

  Sessions& sessions_;
  TokenBucket globalChat_;
  std::vector<std::weak_ptr<Connection>> pendingChats_;
};

}  // namespace zavuv::server
