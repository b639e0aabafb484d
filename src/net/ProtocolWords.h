// The words of the line protocol, written once: the version text, every command name
// (with its UTF8 twin where the protocol has one), the room names and the room
// lines. The desktop client's dispatcher and rooms, the community server and the load
// tool all spell the protocol from here, so a renamed or added word is one edit.
//
// A command's UTF8 twin carries the same arguments in UTF-8 instead of Big5; which of
// the two a peer sends is its choice, and whoever reads a line accepts both.
#pragma once

#include <array>
#include <string_view>

namespace zavuv::net::words {

// The protocol version the client announces and the server accepts.
inline constexpr std::string_view kVersion = "1.11";

// A command and its UTF8 twin (empty where the protocol has none).
struct Word {
  std::string_view plain;
  std::string_view utf8;
  // Whether a received command name (already upper-cased) is this word in either form.
  constexpr bool Is(std::string_view command) const {
    return command == plain || (!utf8.empty() && command == utf8);
  }
  // The form for a line whose arguments are UTF-8 (the twin if there is one).
  constexpr std::string_view Utf8OrPlain() const { return utf8.empty() ? plain : utf8; }
};

// --- Opening and account (client to server, server's answers) ---
inline constexpr std::string_view kVersionCommand = "VERSION";
inline constexpr std::string_view kVersionOk = "VERSIONOK";
inline constexpr std::string_view kVersionTooOld = "VERSIONTOOOLD";
inline constexpr std::string_view kLogin = "LOGIN";
inline constexpr std::string_view kLoginOk = "LOGINOK";
inline constexpr std::string_view kSignUp = "SIGNUP";
inline constexpr std::string_view kSignUpOk = "SIGNUPOK";
inline constexpr std::string_view kOldAccount = "OLDACCOUNT";
inline constexpr std::string_view kNoNickname = "NONICKNAME";
inline constexpr std::string_view kSetNickname = "SETNICKNAME";
inline constexpr std::string_view kSetNicknameOk = "SETNICKNAMEOK";
inline constexpr std::string_view kNicknameAlreadyExist = "NICKNAMEALREADYEXIST";
inline constexpr std::string_view kChangeInfo = "CHANGEINFO";
inline constexpr Word kNickname{"NICKNAME", "UTF8NICKNAME"};
inline constexpr std::string_view kLevel = "LEVEL";

// --- Chat and the online list ---
inline constexpr Word kPublicMsg{"PUBLICMSG", "UTF8PUBLICMSG"};
inline constexpr Word kSystemMsg{"SYSTEMMSG", "UTF8SYSTEMMSG"};
inline constexpr Word kGetOnlineList{"GETONLINELIST", "UTF8GETONLINELIST"};
inline constexpr Word kGetOnlineListOk{"GETONLINELISTOK", "UTF8GETONLINELISTOK"};

// --- Ranking boards ---
inline constexpr Word kBillboard{"BILLBOARD", "UTF8BILLBOARD"};
inline constexpr Word kVictor{"VICTOR", "UTF8VICTOR"};
inline constexpr Word kLevelBoard{"LEVELBOARD", "UTF8LEVELBOARD"};

// --- Shared items and articles ---
// The three kinds of shared item, as the kind argument names them.
inline constexpr std::string_view kKindData = "DATA";
inline constexpr std::string_view kKindBet = "BET";
inline constexpr std::string_view kKindBetAmount = "BETAMOUNT";
inline constexpr std::string_view kGetPrivateDataList = "GETPRIVATEDATALIST";
inline constexpr std::string_view kGetPrivateBetList = "GETPRIVATEBETLIST";
inline constexpr std::string_view kGetPrivateBetAmountList = "GETPRIVATEBETAMOUNTLIST";
inline constexpr std::string_view kGetPrivateDataListOk = "GETPRIVATEDATALISTOK";
inline constexpr std::string_view kGetPrivateBetListOk = "GETPRIVATEBETLISTOK";
inline constexpr std::string_view kGetPrivateBetAmountListOk = "GETPRIVATEBETAMOUNTLISTOK";
inline constexpr std::string_view kGetPrivateData = "GETPRIVATEDATA";
inline constexpr std::string_view kGetPrivateBet = "GETPRIVATEBET";
inline constexpr std::string_view kGetPrivateBetAmount = "GETPRIVATEBETAMOUNT";
inline constexpr std::string_view kGetPrivateDataOk = "GETPRIVATEDATAOK";
inline constexpr std::string_view kGetPrivateBetOk = "GETPRIVATEBETOK";
inline constexpr std::string_view kGetPrivateBetAmountOk = "GETPRIVATEBETAMOUNTOK";
inline constexpr std::string_view kGetArticleList = "GETARTICLELIST";
inline constexpr std::string_view kGetArticleListOk = "GETARTICLELISTOK";
inline constexpr std::string_view kGetArticle = "GETARTICLE";
inline constexpr std::string_view kGetArticleOk = "GETARTICLEOK";
inline constexpr std::string_view kShareArticle = "SHAREARTICLE";
// The keys of a shared article's comma text.
inline constexpr std::string_view kArticleTitleKey = "TITLE";
inline constexpr std::string_view kArticleTextKey = "ARTICLE";

// --- The game rooms: a room line is "ROOM:WORD:arguments" ---
inline constexpr std::string_view kPractice = "PRACTICE";
inline constexpr std::string_view kBattle = "BATTLE";
inline constexpr std::string_view kBattle2 = "BATTLE2";
inline constexpr std::string_view kBattle3 = "BATTLE3";
inline constexpr std::string_view kBattle4 = "BATTLE4";
inline constexpr std::string_view kBattle5 = "BATTLE5";
// The six rooms in their order: the practice room, then the five battle rooms.
inline constexpr std::array<std::string_view, 6> kRoomNames{kPractice, kBattle,  kBattle2,
                                                            kBattle3,  kBattle4, kBattle5};

// Room lines from the server.
inline constexpr std::string_view kShoeNotStarted = "SHOENOTSTARTED";
inline constexpr std::string_view kGameStarted = "GAMESTARTED";
inline constexpr std::string_view kTimeLeft = "TIMELEFT";
inline constexpr std::string_view kStopBet = "STOPBET";
inline constexpr std::string_view kGameEndedIn5Second = "GAMEENDEDIN5SECOND";
inline constexpr std::string_view kCards = "CARDS";
inline constexpr std::string_view kGameResult = "GAMERESULT";
inline constexpr std::string_view kShoeResult = "SHOERESULT";
inline constexpr std::string_view kGameStatus = "GAMESTATUS";
inline constexpr Word kMessage{"MESSAGE", "UTF8MESSAGE"};
inline constexpr Word kStatus{"STATUS", "UTF8STATUS"};
inline constexpr Word kScore{"SCORE", "UTF8SCORE"};
inline constexpr Word kCardLeft{"CARDLEFT", "UTF8CARDLEFT"};
inline constexpr Word kPlayerList{"PLAYERLIST", "UTF8PLAYERLIST"};
inline constexpr Word kBankerList{"BANKERLIST", "UTF8BANKERLIST"};
inline constexpr Word kTieList{"TIELIST", "UTF8TIELIST"};
inline constexpr Word kRollingText{"ROLLINGTEXT", "UTF8ROLLINGTEXT"};
// A battle room's stakes: the client sends "BET:b:p:t", the server confirms with the
// same word, or clears them with RESETBET.
inline constexpr std::string_view kBet = "BET";
inline constexpr std::string_view kResetBet = "RESETBET";
// Room lines from the client.
inline constexpr std::string_view kGuess = "GUESS";
inline constexpr std::string_view kPeek = "PEEK";
inline constexpr std::string_view kAnnounceScore = "ANNOUNCESCORE";

}  // namespace zavuv::net::words
