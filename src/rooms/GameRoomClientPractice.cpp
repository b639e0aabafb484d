#include "rooms/GameRoomClientPractice.h"

#include "net/Protocol.h"
#include "net/ProtocolWords.h"

namespace zavuv {

GameRoomClientPractice::GameRoomClientPractice(RoomHost* host) : GameRoom(host) { SetName(std::string(net::words::kPractice)); }

void GameRoomClientPractice::BtnGuessBankerClick(bool banker) { Send(net::words::kGuess, banker ? "B" : "P"); }
void GameRoomClientPractice::BtnAnnounceScoreClick() { Send(net::words::kAnnounceScore, ""); }
void GameRoomClientPractice::btnPeek1Click() { Send(net::words::kPeek, "1"); }

bool GameRoomClientPractice::HandleCommand(const std::string& command, std::string_view argument,
                                           unsigned& changes) {
  if (command == net::words::kScore.plain) {
    net::CommandLine cut = net::SplitLine(RoomText(command, argument));
    GuessWin = cut.command;
    GuessLost = cut.arguments;
    changes |= kScoreChanged;
    return true;
  }
  // The battle rooms' own commands (bets, tie list, game status, news, the score of
  // all rooms) mean nothing here.
  return GameRoom::HandleCommand(command, argument, changes);
}

}  // namespace zavuv
