#include "online/OnlineSession.h"

#include "app/Workbench.h"
#include "net/LineChannel.h"
#include "net/Protocol.h"
#include "net/ProtocolWords.h"

namespace zavuv {

namespace words = net::words;

OnlineSession::OnlineSession(Workbench& bench, RoomHost& host, std::string baseCaption)
    : bench_(bench), dispatcher_(*this, std::move(baseCaption)), rooms_(&host, bench) {
  RoomLine = [this](std::string_view room, std::string_view arguments) { HandleRoomLine(room, arguments); };
}

bool OnlineSession::HandleRoomLine(std::string_view room, std::string_view arguments) {
  if (!rooms_.Find(room)) return false;
  // A room line can make the strategies bet, settle and finish, or record a shoe:
  // what fails there is reported as any other failed action is, and the lines go on.
  try {
    rooms_.HandleLine(room, arguments);
  } catch (...) {
    Report(std::current_exception());
  }
  return true;
}

void OnlineSession::ConnectionChanged(bool loggedIn) {
  if (loggedIn) {
    sharing_.PrivateData.EmptyDataSet();
    if (OnSharingChanged) OnSharingChanged();
  }
  try {
    rooms_.ConnectionChanged(loggedIn);
  } catch (...) {
    Report(std::current_exception());
  }
}

void OnlineSession::SendSharingCommand(const std::string& command, const std::string& data) {
  if (!channel_ || !channel_->Connected()) throw net::NetError(std::string(net::kNotConnected));
  channel_->SendLine(net::MakeLine(command, data));
}

void OnlineSession::Report(std::exception_ptr error) {
  if (OnError) OnError(error);
}

void OnlineSession::AppendMessage(std::string_view text, net::MessageColour colour) {
  if (display_) display_->AppendMessage(text, colour);
}

void OnlineSession::NickNameChanged(std::string_view nickName, std::string_view caption) {
  if (display_) display_->NickNameChanged(nickName, caption);
}

void OnlineSession::ShowLevel(const net::LevelDisplay& level) {
  if (display_) display_->ShowLevel(level);
}

void OnlineSession::ShowOnlineList(const std::vector<std::string>& nickNames) {
  if (display_) display_->ShowOnlineList(nickNames);
}

void OnlineSession::RoomMessage(std::string_view room, std::string_view arguments) {
  if (RoomLine) RoomLine(room, arguments);
}

void OnlineSession::BoardReceived(net::BoardKind board, bool utf8, std::string_view arguments) {
  boards_.HandleReply(board, utf8, arguments);
}

void OnlineSession::PrivateListReceived(std::string_view command, std::string_view arguments) {
  SharingReply(command, arguments);
}

void OnlineSession::ArticleListReceived(std::string_view arguments) {
  SharingReply(words::kGetArticleListOk, arguments);
}

void OnlineSession::PrivateDataReceived(std::string_view arguments) {
  SharingReply(words::kGetPrivateDataOk, arguments);
}

void OnlineSession::ArticleReceived(std::string_view arguments) { SharingReply(words::kGetArticleOk, arguments); }

void OnlineSession::SharingReply(std::string_view command, std::string_view arguments) {
  // The page follows its tables even when the reply breaks off half-way.
  struct Show {
    const std::function<void()>& changed;
    ~Show() {
      if (changed) changed();
    }
  } show{OnSharingChanged};
  sharing_.HandleReply(command, arguments, bench_.Shoes().Table());
}

}  // namespace zavuv
