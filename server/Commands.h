// The commands a client may send, as a table: one row per command with its name and
// UTF8 twin, the login state it works in, the limit it draws on and its handler.
// Whether a command works before the login and whether it is rate-limited are read
// from its row, not from where it sits in the code.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Connection.h"
#include "net/ProtocolWords.h"

namespace zavuv::server {

class Sessions;

struct Command {
  // When the command is taken: in any state, before the login, while the server waits
  // for a nickname, or once the user is online. In another state it counts as unknown.
  enum class When { Always, BeforeLogin, AwaitingNickname, Online };
  // What it costs: nothing here (it may have limits of its own), or a token of the
  // connection's request bucket.
  enum class Limit { None, Requests };
  using Handler = std::function<void(const ConnectionPtr& c, const std::string& command, const std::string& args)>;

  net::words::Word word;
  When when;
  Limit limit;
  Handler handle;
};

class CommandTable {
 public:
  explicit CommandTable(Sessions& sessions) : sessions_(sessions) {}
  void Add(Command command);

  // One received line's command (already upper-cased) and its arguments. Before the
  // login an unknown command is ignored; online, it costs a request like any
  // rate-limited one, and a UTF8 command marks the user as a UTF-8 reader.
  void Dispatch(const ConnectionPtr& c, const std::string& command, const std::string& args);

 private:
  bool AllowRequest(Connection& c);

  Sessions& sessions_;
  std::vector<Command> rows_;
  std::unordered_map<std::string_view, std::size_t> byName_;
};

}  // namespace zavuv::server
