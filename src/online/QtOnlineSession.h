// The window's online side: one object, made before the panels and destroyed after
// them, that owns the connection (QtServerClient and its line channel), the rooms'
// host in the window and the engine session (dispatcher, rooms, boards, sharing and
// the routing of lines). The account panel, the rooms page and the sharing page take
// a reference to it and fill the few hooks that are theirs.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "online/OnlineSession.h"
#include "rooms/QtRoomHost.h"

namespace zavuv {

class QtServerClient;

class QtOnlineSession {
 public:
  // window: the parent of the connection's message boxes (null in tests).
  QtOnlineSession(Workbench& bench, QWidget* window);
  ~QtOnlineSession();
  QtOnlineSession(const QtOnlineSession&) = delete;
  QtOnlineSession& operator=(const QtOnlineSession&) = delete;

  OnlineSession& Session() { return session_; }
  QtServerClient& Client() { return *client_; }
  QtRoomHost& Host() { return host_; }
  net::Dispatcher& Dispatcher() { return session_.Dispatcher(); }
  GameRooms& Rooms() { return session_.Rooms(); }
  net::Boards& Boards() { return session_.Boards(); }
  net::Sharing& Sharing() { return session_.Sharing(); }

  // The rooms' message boxes and errors are shown over this widget (the rooms page).
  void SetRoomsWindow(QWidget* rooms);

  // The account panel's part of a login and of a disconnect, run before the rooms
  // and the sharing page follow.
  std::function<void()> OnLoggedIn;
  std::function<void()> OnDisconnected;

 private:
  QtRoomHost host_;
  OnlineSession session_;
  std::unique_ptr<QtServerClient> client_;
  QPointer<QWidget> roomsWindow_;
};

}  // namespace zavuv
