// Scoring: the ranking boards, the settlement of a battle room's game (the scores and
// experience stored in one transaction, then each bettor told), a score announced in
// a room, and the seasons (one ends on time: its leader becomes champion, everyone
// starts again from nothing).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Config.h"
#include "Room.h"
#include "Sessions.h"
#include "Store.h"

namespace zavuv::server {

class Scoring {
 public:
  Scoring(Sessions& sessions, Store& store, const Config& config, const std::vector<std::unique_ptr<Room>>& rooms);

  // BILLBOARD, VICTOR, LEVELBOARD or a UTF8 twin.
  void OnBoard(Connection& c, const std::string& command, const std::string& args);
  // A line for a room: a score announced there, or what the room itself handles.
  void OnRoomLine(Connection& c, Room& room, const std::string& args);
  void Settled(Room& room, char result, const std::vector<BetOutcome>& outcomes);
  // The session's score in the current season, from the store.
  void LoadScore(Connection& c);
  void SendScore(Connection& c, const std::string& roomName);
  void CheckSeason();

 private:
  Sessions& sessions_;
  Store& store_;
  const Config& config_;
  const std::vector<std::unique_ptr<Room>>& rooms_;
  Season season_;
};

}  // namespace zavuv::server
