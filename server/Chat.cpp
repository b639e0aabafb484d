#include "Chat.h"

#include "table/Big5.h"

namespace zavuv::server {

namespace words = net::words;

namespace {

constexpr std::size_t kChatBytes = 400;

std::string CutUtf8(std::string text, std::size_t max) {
  if (text.size() <= max) return text;
  std::size_t n = max;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  text.resize(n);
  return text;
}

}  // namespace

Chat::Chat(Sessions& sessions, const Config& config)
    : sessions_(sessions), globalChat_(config.globalChatDeliveriesPerSecond, config.globalChatDeliveriesPerSecond) {}

// Chat. The client sends each message twice, PUBLICMSG (Big5) and right after it
// UTF8PUBLICMSG (UTF-8). The two are one message: the Big5 line waits for its UTF-8
// twin, which replaces it (UTF-8 loses nothing), and the message goes out once to
// every user in the one form that user reads. A Big5 line whose twin does not follow
// (a client that speaks Big5 only) goes out on its own after a short wait, and marks
// its sender as a Big5 reader.
void Chat::OnChat(const ConnectionPtr& c, const std::string& command, const std::string& args) {
  bool utf8 = command == words::kPublicMsg.utf8;
  if (!utf8) {
    c->session.hasPendingChat = true;
    c->session.pendingChat = args;
    c->session.pendingAt = Clock::now();
    pendingChats_.push_back(c);
    return;
  }
  c->session.hasPendingChat = false;
  c->session.pendingChat.clear();
  DeliverChat(*c, net::SanitizeUtf8(args));
}

void Chat::FlushPending(Connection& c) {
  if (!c.session.hasPendingChat) return;
  c.session.hasPendingChat = false;
  c.session.wantsUtf8 = false;
  std::string text = Big5ToUtf8(c.session.pendingChat);
  c.session.pendingChat.clear();
  DeliverChat(c, std::move(text));
}

void Chat::DeliverChat(Connection& c, std::string text) {
  auto now = Clock::now();
  if (!c.session.chat.Take(now)) {
    ++sessions_.stats.chatRefused;
    return sessions_.SendText(c, words::kSystemMsg, "發言太快, 請稍後再試");
  }
  if (!globalChat_.Take(now, static_cast<double>(sessions_.Online().size()))) {
    ++sessions_.stats.chatRefused;
    return sessions_.SendText(c, words::kSystemMsg, "伺服器繁忙, 訊息未能送出");
  }
  text = CutUtf8(std::move(text), kChatBytes);
  std::string line = c.session.nickname + ": " + text;
  ++sessions_.stats.chatMessages;
  sessions_.Broadcast({std::string(words::kPublicMsg.plain) + ":" + Utf8ToBig5(line),
                       std::string(words::kPublicMsg.utf8) + ":" + line});
}

void Chat::Tick(Clock::time_point now) {
  // Big5 chat lines whose UTF-8 twin did not follow.
  std::vector<std::weak_ptr<Connection>> waiting;
  for (auto& weak : pendingChats_) {
    auto c = weak.lock();
    if (!c || c->closed || !c->session.hasPendingChat) continue;
    if (now - c->session.pendingAt >= std::chrono::milliseconds(300)) FlushPending(*c);
    else waiting.push_back(weak);
  }
  pendingChats_.swap(waiting);
}

}  // namespace zavuv::server
