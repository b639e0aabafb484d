#include "net/Dispatcher.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

#include "net/CommaText.h"
#include "net/LineChannel.h"
#include "net/Protocol.h"
#include "net/ProtocolWords.h"
#include "table/Big5.h"

namespace zavuv::net {

namespace {

std::optional<std::int64_t> WholeNumber(std::string_view text) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int32_t v = 0;  // the server's figures are 32-bit
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace

LevelDisplay ComputeLevel(std::string_view arguments, int barWidth) {
  LevelDisplay d;
  CommandLine first = SplitLine(arguments);
  d.level = Big5ToUtf8(first.command);
  CommandLine rest = SplitLine(first.arguments);
  d.experience = Big5ToUtf8(rest.command + "/" + rest.arguments);
  auto experience = WholeNumber(rest.command);
  auto needed = WholeNumber(rest.arguments);
  if (!experience || !needed || *needed == 0) return d;
  d.valid = true;
  // 64-bit: a large experience times the bar width does not overflow.
  std::int64_t fill = *experience * (barWidth - 2) / *needed;
  d.fill = static_cast<int>(std::clamp<std::int64_t>(fill, 0, std::max(barWidth - 2, 0)));
  return d;
}

void DispatchSink::ShowOnlineList(const std::vector<std::string>& nickNames) {
  for (const auto& n : nickNames) AppendMessage(n, MessageColour::OnlineList);
}

Dispatcher::Dispatcher(DispatchSink& sink, std::string baseCaption)
    : sink_(sink), baseCaption_(std::move(baseCaption)) {}

void Dispatcher::SetNickName(std::string nickName) {
  nickName_ = std::move(nickName);
  sink_.NickNameChanged(nickName_, baseCaption_ + " - " + nickName_);
}

bool Dispatcher::DispatchLine(std::string_view command, std::string_view arguments) {
  if (command.empty()) return false;
  const std::string_view c = command;
  if (words::kNickname.Is(c)) {
    SetNickName(ArgumentsToUtf8(c, arguments));
  } else if (words::kGetOnlineListOk.Is(c)) {
    sink_.ShowOnlineList(DecodeCommaText(ArgumentsToUtf8(c, arguments)));
  } else if (c == words::kGetPrivateDataListOk || c == words::kGetPrivateBetListOk ||
             c == words::kGetPrivateBetAmountListOk) {
    sink_.PrivateListReceived(c, arguments);
  } else if (c == words::kGetArticleListOk) {
    sink_.ArticleListReceived(arguments);
  } else if (c == words::kGetPrivateDataOk) {
    sink_.PrivateDataReceived(arguments);
  } else if (c == words::kGetPrivateBetOk || c == words::kGetPrivateBetAmountOk) {
    // answered, nothing to do
  } else if (c == words::kGetArticleOk) {
    sink_.ArticleReceived(arguments);
  } else if (std::find(words::kRoomNames.begin(), words::kRoomNames.end(), c) != words::kRoomNames.end()) {
    sink_.RoomMessage(c, arguments);
  } else if (words::kBillboard.Is(c)) {
    sink_.BoardReceived(BoardKind::Billboard, IsUtf8Command(c), arguments);
  } else if (words::kVictor.Is(c)) {
    sink_.BoardReceived(BoardKind::Victor, IsUtf8Command(c), arguments);
  } else if (words::kLevelBoard.Is(c)) {
    sink_.BoardReceived(BoardKind::Levelboard, IsUtf8Command(c), arguments);
  } else if (c == words::kLevel) {
    sink_.ShowLevel(ComputeLevel(arguments));
  } else if (words::kSystemMsg.Is(c)) {
    sink_.AppendMessage(ArgumentsToUtf8(c, arguments), MessageColour::System);
  } else if (words::kPublicMsg.Is(c)) {
    sink_.AppendMessage(ArgumentsToUtf8(c, arguments), MessageColour::WindowText);
  } else {
    return false;
  }
  return true;
}

bool Dispatcher::HandleLine(std::string_view line) {
  if (line.empty()) return true;
  try {
    CommandLine split = SplitLine(line);
    DispatchLine(split.command, split.arguments);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void SendChat(LineChannel& channel, std::string_view text) {
  if (!channel.Connected()) throw NetError(std::string(kNotConnected));
  channel.SendLine(MakeLine(words::kPublicMsg.plain, text));
  channel.SendLine(MakeLine(words::kPublicMsg.utf8, text));
}

void RequestOnlineList(LineChannel& channel) { SendCommand(channel, words::kGetOnlineList.plain, ""); }

void SendCommand(LineChannel& channel, std::string_view name, std::string_view data) {
  if (!channel.Connected()) throw NetError(std::string(kNotConnected));
  std::string line(name);
  line += ':';
  line += data;
  channel.SendLine(line);
}

}  // namespace zavuv::net
