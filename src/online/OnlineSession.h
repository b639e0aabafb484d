// The online side of the program without its widgets: the dispatcher that reads the
// server's lines, the six rooms over the workbench, the three ranking boards and the
// sharing page's state, and the routing of every received line to one of them. The
// connection is handed in as a line channel (the window's transport, or a test's
// peer); what is only shown (the message pane, the caption, the level, the online
// list) goes to a display the account panel is.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "net/Board.h"
#include "net/Dispatcher.h"
#include "net/Sharing.h"
#include "rooms/GameRooms.h"

namespace zavuv {

class Workbench;

namespace net {
class LineChannel;
}

class OnlineSession : private net::DispatchSink {
 public:
  // The rooms talk to the host (message boxes, the card window, their way out) and
  // bet over the workbench's strategies; downloaded shoes go into its shoe table.
  OnlineSession(Workbench& bench, RoomHost& host, std::string baseCaption = "zavuv");
  OnlineSession(const OnlineSession&) = delete;
  OnlineSession& operator=(const OnlineSession&) = delete;

  net::Dispatcher& Dispatcher() { return dispatcher_; }
  GameRooms& Rooms() { return rooms_; }
  net::Boards& Boards() { return boards_; }
  net::Sharing& Sharing() { return sharing_; }

  // The connection the sharing requests go out on; null while there is none.
  void SetChannel(net::LineChannel* channel) { channel_ = channel; }
  // Where the lines that are only shown go; null drops them.
  void SetDisplay(net::DispatchSink* display) { display_ = display; }

  // A room line (the command a room name) goes through here; by default to the room
  // it names (HandleRoomLine). A test may wrap it to watch the lines.
  std::function<void(std::string_view room, std::string_view arguments)> RoomLine;
  // The room a command names handles its arguments; false when the command names no
  // room. What fails there goes to OnError and the lines go on.
  bool HandleRoomLine(std::string_view room, std::string_view arguments);

  // A login empties the private list and gives the rooms back their countdowns and
  // buttons; a logout or a lost line takes them away. Errors go to OnError.
  void ConnectionChanged(bool loggedIn);

  // A sharing request in the command's encoding; "未連線" while the connection is down.
  void SendSharingCommand(const std::string& command, const std::string& data);

  // An error a room raised while handling a line or the connection's change.
  std::function<void(std::exception_ptr error)> OnError;
  // The sharing lists or article changed (also after a reply that broke off half-way).
  std::function<void()> OnSharingChanged;

 private:
  // The dispatcher's sink: each kind of line to its owner.
  void AppendMessage(std::string_view text, net::MessageColour colour) override;
  void NickNameChanged(std::string_view nickName, std::string_view caption) override;
  void ShowLevel(const net::LevelDisplay& level) override;
  void ShowOnlineList(const std::vector<std::string>& nickNames) override;
  void RoomMessage(std::string_view room, std::string_view arguments) override;
  void BoardReceived(net::BoardKind board, bool utf8, std::string_view arguments) override;
  void PrivateListReceived(std::string_view command, std::string_view arguments) override;
  void ArticleListReceived(std::string_view arguments) override;
  void PrivateDataReceived(std::string_view arguments) override;
  void ArticleReceived(std::string_view arguments) override;
  void SharingReply(std::string_view command, std::string_view arguments);
  void Report(std::exception_ptr error);

  Workbench& bench_;
  net::Dispatcher dispatcher_;
  GameRooms rooms_;
  net::Boards boards_;
  net::Sharing sharing_;
  net::LineChannel* channel_ = nullptr;
  net::DispatchSink* display_ = nullptr;
};

}  // namespace zavuv
