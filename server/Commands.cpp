#include "Commands.h"

#include "Sessions.h"

namespace zavuv::server {

void CommandTable::Add(Command command) {
  rows_.push_back(std::move(command));
  const Command& row = rows_.back();
  byName_[row.word.plain] = rows_.size() - 1;
  if (!row.word.utf8.empty()) byName_[row.word.utf8] = rows_.size() - 1;
}

void CommandTable::Dispatch(const ConnectionPtr& c, const std::string& command, const std::string& args) {
  auto it = byName_.find(command);
  const Command* row = it == byName_.end() ? nullptr : &rows_[it->second];
  if (row && row->when == Command::When::Always) return row->handle(c, command, args);
  switch (c->session.state) {
    case Session::State::Fresh:
      if (row && row->when == Command::When::BeforeLogin) row->handle(c, command, args);
      return;
    case Session::State::AwaitNickname:
      if (row && row->when == Command::When::AwaitingNickname) row->handle(c, command, args);
      return;
    case Session::State::Online:
      break;
  }
  if (net::IsUtf8Command(command)) c->session.wantsUtf8 = true;
  if (row && row->when != Command::When::Online) row = nullptr;
  if ((!row || row->limit == Command::Limit::Requests) && !AllowRequest(*c)) return;
  if (row) row->handle(c, command, args);
}

bool CommandTable::AllowRequest(Connection& c) {
  if (c.session.requests.Take(Clock::now())) return true;
  sessions_.SendText(c, net::words::kSystemMsg, "要求太頻密, 請稍後再試");
  return false;
}

}  // namespace zavuv::server
