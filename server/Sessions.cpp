#include "Sessions.h"

#include <ctime>

#include "net/CommaText.h"
#include "table/Big5.h"

namespace zavuv::server {

Sessions::Sessions(asio::io_context& io, const Config& config, std::ostream& log)
    : io_(io), config_(config), log_(log) {}

void Sessions::Log(std::string_view event, std::initializer_list<std::pair<std::string_view, std::string>> fields) {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char ts[40];
  std::strftime(ts, sizeof ts, "%Y-%m-%dT%H:%M:%S", &tm);
  int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::string line = "ts=" + std::string(ts) + "." + std::to_string(1000 + ms).substr(1) + "Z event=";
  line += event;
  for (const auto& [key, value] : fields) {
    line += ' ';
    line += key;
    line += '=';
    bool quote = value.empty() || value.find_first_of(" \"=\\") != std::string::npos;
    if (quote) line += '"';
    for (char c : value) {
      if (c == '"' || c == '\\') line += '\\';
      line += (static_cast<unsigned char>(c) < 32) ? ' ' : c;
    }
    if (quote) line += '"';
  }
  line += '\n';
  log_ << line << std::flush;
}

void Sessions::Send(Connection& c, std::string_view text) {
  if (text.size() > net::kMaxLineBytes) {
    Log("error", {{"where", "send"}, {"reason", "reply over the line limit not sent"},
                  {"line", std::string(text.substr(0, 40))}});
    return;
  }
  Enqueue(c, std::make_shared<const std::string>(net::FrameLine(text)));
}

void Sessions::SendDual(Connection& c, const DualLine& line) {
  Send(c, c.session.wantsUtf8 && !line.utf8.empty() ? line.utf8 : line.big5);
}

void Sessions::SendText(Connection& c, const net::words::Word& command, const std::string& utf8) {
  if (c.session.wantsUtf8) Send(c, std::string(command.Utf8OrPlain()) + ":" + utf8);
  else Send(c, std::string(command.plain) + ":" + Utf8ToBig5(utf8));
}

void Sessions::SendLevel(Connection& c) {
  Level l = LevelOf(c.session.exp);
  Send(c, std::string(net::words::kLevel) + ":" + std::to_string(l.level) + ":" + std::to_string(l.exp) + ":" +
              std::to_string(l.needed));
}

void Sessions::SendTo(const std::string& account, const DualLine& line) {
  auto it = byAccount_.find(account);
  if (it != byAccount_.end()) SendDual(*it->second, line);
}

void Sessions::Broadcast(const DualLine& line) {
  auto frame = [&](const std::string& text) -> Buffer {
    if (text.size() > net::kMaxLineBytes) return nullptr;
    return std::make_shared<const std::string>(net::FrameLine(text));
  };
  Buffer big5 = frame(line.big5);
  Buffer utf8 = line.utf8.empty() ? big5 : frame(line.utf8);
  if (!big5 || !utf8) {
    Log("error", {{"where", "broadcast"}, {"reason", "line over the line limit not sent"}});
    return;
  }
  for (std::size_t i = 0; i < online_.size(); ++i) Enqueue(*online_[i], online_[i]->session.wantsUtf8 ? utf8 : big5);
}

Connection* Sessions::ByAccount(const std::string& account) const {
  auto it = byAccount_.find(account);
  return it == byAccount_.end() ? nullptr : it->second;
}

Connection* Sessions::TakeAccount(const std::string& account) {
  auto it = byAccount_.find(account);
  if (it == byAccount_.end()) return nullptr;
  Connection* holder = it->second;
  byAccount_.erase(it);
  return holder;
}

void Sessions::GoOnline(Connection& c) {
  c.session.onlineIndex = online_.size();
  online_.push_back(&c);
  byAccount_[c.session.account] = &c;
  onlineListUtf8_.reset();
  onlineListBig5_.reset();
}

void Sessions::Leave(Connection& c) {
  if (c.session.onlineIndex != SIZE_MAX) {
    std::size_t i = c.session.onlineIndex;
    online_[i] = online_.back();
    online_[i]->session.onlineIndex = i;
    online_.pop_back();
    c.session.onlineIndex = SIZE_MAX;
    onlineListUtf8_.reset();
    onlineListBig5_.reset();
  }
  if (auto it = byAccount_.find(c.session.account); it != byAccount_.end() && it->second == &c) byAccount_.erase(it);
}

// From memory; the list is cut so that the line stays within the line limit.
void Sessions::SendOnlineList(Connection& c) {
  if (!onlineListUtf8_) {
    net::StringList utf8, big5;
    std::size_t bytes = 0;
    for (Connection* o : online_) {
      bytes += o->session.nickname.size() + 3;
      if (bytes > net::kMaxLineBytes - 200) {
        utf8.push_back("…共 " + std::to_string(online_.size()) + " 人在線");
        big5.push_back(Utf8ToBig5(utf8.back()));
        break;
      }
      utf8.push_back(o->session.nickname);
      big5.push_back(o->session.nicknameBig5);
    }
    onlineListUtf8_ = std::make_shared<const std::string>(net::FrameLine(std::string(net::words::kGetOnlineListOk.utf8) + ":" + net::EncodeCommaText(utf8)));
    onlineListBig5_ = std::make_shared<const std::string>(net::FrameLine(std::string(net::words::kGetOnlineListOk.plain) + ":" + net::EncodeCommaText(big5)));
  }
  Enqueue(c, c.session.wantsUtf8 ? onlineListUtf8_ : onlineListBig5_);
}

}  // namespace zavuv::server
