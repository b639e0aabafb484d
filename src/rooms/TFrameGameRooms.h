// The page "遊樂場" (TabSheetGameRoom): the practice room and the five battle rooms on
// the tabs of PageControlGameRoom, the card window, and the 30 ms deal timers and 1 s
// news timers of the room panels. The rooms themselves (engine state over the
// workbench) and the way their lines come and go belong to the online session.
#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <string_view>

#include "rooms/GameRooms.h"

class QTabWidget;

namespace zavuv {

class TFormCard;
class TFrameGameRoomClientBattle;
class TFrameGameRoomClientPractice;
class QtOnlineSession;

class TFrameGameRooms : public QWidget {
  Q_OBJECT

 public:
  // The rooms' message boxes, errors and card window are shown over this page.
  explicit TFrameGameRooms(QtOnlineSession& online, QWidget* parent = nullptr);
  ~TFrameGameRooms() override;

  // The tab caption of the room with that name ("BATTLE2": "戰場2"), empty for none.
  QString RoomTitle(std::string_view roomName) const;

  // The rooms' road sheets that show the named road redraw (a bead road's settings
  // changed on the road page).
  void RefreshIfShowing(const QString& roadName);

  QTabWidget* PageControlGameRoom = nullptr;
  TFrameGameRoomClientPractice* FrameGameRoomClientPractice = nullptr;
  std::array<TFrameGameRoomClientBattle*, GameRooms::kBattleRooms> FrameGameRoomClientBattle{};
  TFormCard* FormCard = nullptr;

 private:
  QtOnlineSession& online_;
  GameRooms& rooms_;
};

}  // namespace zavuv
