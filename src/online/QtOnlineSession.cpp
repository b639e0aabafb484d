#include "online/QtOnlineSession.h"

#include "app/QtServerClient.h"
#include "widgets/QtMessages.h"

namespace zavuv {

QtOnlineSession::QtOnlineSession(Workbench& bench, QWidget* window)
    : session_(bench, host_), client_(std::make_unique<QtServerClient>(window, session_.Dispatcher())) {
  QtServerClient& client = *client_;
  session_.SetChannel(&client.Channel());
  // The rooms send through the connection.
  host_.Connected = [&client] { return client.Connected(); };
  host_.Send = [&client](const std::string& text) { client.Channel().SendLine(text); };
  session_.OnError = [this](std::exception_ptr error) {
    Guarded(roomsWindow_, [&] { std::rethrow_exception(error); });
  };
  QObject::connect(&client, &QtServerClient::loggedIn, &client, [this] {
    if (OnLoggedIn) OnLoggedIn();
    session_.ConnectionChanged(true);
  });
  QObject::connect(&client, &QtServerClient::disconnected, &client, [this] {
    if (OnDisconnected) OnDisconnected();
    session_.ConnectionChanged(false);
  });
}

QtOnlineSession::~QtOnlineSession() {
  // The connection goes first: no line and no signal reaches the rooms any more.
  client_.reset();
  session_.SetChannel(nullptr);
}

void QtOnlineSession::SetRoomsWindow(QWidget* rooms) {
  roomsWindow_ = rooms;
  host_.SetParent(rooms);
}

}  // namespace zavuv
