#include "Sharing.h"

#include <sodium.h>

#include <ctime>

#include "Replies.h"
#include "net/CommaText.h"
#include "table/Big5.h"
#include "table/Table.h"

namespace zavuv::server {

namespace words = net::words;

namespace {

constexpr int kListRows = 100;
constexpr std::size_t kArticleBytes = 12000;

bool ParseId(const std::string& text, std::int64_t& id) {
  std::string_view s = net::TrimBlanks(text);
  if (s.empty() || s.size() > 18) return false;
  id = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    id = id * 10 + (c - '0');
  }
  return true;
}

// The download of an article: its title and its lines, in Big5.
std::string ArticleLine(const std::string& title, const std::string& body) {
  return std::string(words::kGetArticleOk) + ":" +
         net::EncodeCommaText({std::string(words::kArticleTitleKey) + "=" + Utf8ToBig5(title),
                               std::string(words::kArticleTextKey) + "=" + net::EncodeLines(Utf8ToBig5(body))});
}

}  // namespace

Sharing::Sharing(Sessions& sessions, Store& store, const Config& config)
    : sessions_(sessions), store_(store), config_(config) {}

// Sharing replies carry Big5 text.
void Sharing::OnPrivateList(Connection& c, const std::string& kind) {
  net::StringList rows;
  for (const SharedItem& item : store_.ListShared(c.session.account, kind, kListRows)) {
    net::RecordFields f{{"UpLoadDate", DateText(item.uploaded, true)}, {"DataIDNo", std::to_string(item.id)}};
    if (kind == words::kKindData) f.push_back({"ShoesName", CutBig5(Utf8ToBig5(item.name), 20)});
    f.push_back({"Info", CutBig5(Utf8ToBig5(item.info), 50)});
    rows.push_back(net::EncodeRecord(f));
  }
  std::string_view command = kind == words::kKindData ? words::kGetPrivateDataListOk
                             : kind == words::kKindBet ? words::kGetPrivateBetListOk
                                                       : words::kGetPrivateBetAmountListOk;
  sessions_.Send(c, RowsLine(command, std::move(rows)));
}

void Sharing::OnPrivateItem(Connection& c, const std::string& kind, const std::string& args) {
  std::int64_t id = 0;
  std::optional<SharedItem> item = ParseId(args, id) ? store_.GetShared(c.session.account, kind, id) : std::nullopt;
  if (!item) return sessions_.SendText(c, words::kSystemMsg, "找不到該項資料");
  net::RecordFields f;
  std::string_view command;
  // The note is the one field without a bound of its own: it is cut, on a character,
  // so that the reply fits into one line (quotes and line breaks take more room there).
  std::size_t infoField = 0;
  if (kind == words::kKindData) {
    command = words::kGetPrivateDataOk;
    f = {{"ShoesName", CutBig5(Utf8ToBig5(item->name), 20)}, {"ShoesResult", item->content.substr(0, 100)},
         {"ShoesInfo", Utf8ToBig5(item->info)}};
    infoField = 2;
  } else {
    command = kind == words::kKindBet ? words::kGetPrivateBetOk : words::kGetPrivateBetAmountOk;
    f = {{"DataIDNo", std::to_string(item->id)}, {"FileName", CutBig5(Utf8ToBig5(item->name), 255)},
         {"Info", Utf8ToBig5(item->info)}};
    infoField = 2;
    if (item->content.size() <= 9000) {
      std::string b64(sodium_base64_encoded_len(item->content.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
      sodium_bin2base64(b64.data(), b64.size(), reinterpret_cast<const unsigned char*>(item->content.data()),
                        item->content.size(), sodium_base64_VARIANT_ORIGINAL);
      b64.resize(b64.find('\0'));
      f.push_back({"Data", b64});
    }
  }
  std::string line = std::string(command) + ":" + net::EncodeRecord(f);
  if (line.size() > net::kMaxLineBytes) {
    const std::string info = f[infoField].second;
    std::size_t fits = 0, tooLong = info.size();   // the longest cut that fits lies in [fits, tooLong)
    while (tooLong - fits > 1) {
      std::size_t mid = fits + (tooLong - fits) / 2;
      f[infoField].second = CutBig5(info, mid);
      (command.size() + 1 + net::EncodeRecord(f).size() <= net::kMaxLineBytes ? fits : tooLong) = mid;
    }
    f[infoField].second = CutBig5(info, fits);
    line = std::string(command) + ":" + net::EncodeRecord(f);
  }
  sessions_.Send(c, line);
}

void Sharing::OnArticleList(Connection& c) {
  net::StringList rows;
  for (const Article& a : store_.ListArticles(kListRows))
    rows.push_back(net::EncodeRecord({{"UpLoadDate", DateText(a.uploaded, true)}, {"DataIDNo", std::to_string(a.id)},
                                      {"NickName", CutBig5(Utf8ToBig5(a.nickname), 20)},
                                      {"Title", CutBig5(Utf8ToBig5(a.title), 50)}}));
  sessions_.Send(c, RowsLine(words::kGetArticleListOk, std::move(rows)));
}

void Sharing::OnGetArticle(Connection& c, const std::string& args) {
  std::int64_t id = 0;
  std::optional<Article> a = ParseId(args, id) ? store_.GetArticle(id) : std::nullopt;
  if (!a) return sessions_.SendText(c, words::kSystemMsg, "找不到該篇文章");
  sessions_.Send(c, ArticleLine(a->title, a->body));
}

void Sharing::OnShareArticle(Connection& c, const std::string& args) {
  net::StringList items = net::DecodeCommaText(args);
  std::string title = std::string(net::TrimBlanks(Big5ToUtf8(net::RecordValue(items, std::string(words::kArticleTitleKey)))));
  std::string body;
  for (const std::string& line : net::DecodeCommaText(net::RecordValue(items, std::string(words::kArticleTextKey)))) body += line + "\n";
  body = Big5ToUtf8(body);
  if (title.empty()) return sessions_.SendText(c, words::kSystemMsg, "文章標題空白");
  // Its download must fit into one line too (quotes and commas take more room there).
  if (Utf8ToBig5(title).size() > 50 || body.size() > kArticleBytes || ArticleLine(title, body).size() > net::kMaxLineBytes)
    return sessions_.SendText(c, words::kSystemMsg, "文章太長, 未能分享");
  Article a{0, UnixNow(), c.session.nickname, title, body};
  std::int64_t id = 0;
  try {
    if (store_.CountArticles(c.session.account) >= config_.maxArticlesPerAccount) {
      sessions_.Log("refusal", {{"id", std::to_string(c.id)}, {"account", c.session.account}, {"reason", "article limit"}});
      return sessions_.SendText(c, words::kSystemMsg, "閣下分享的文章已達上限 (" + std::to_string(config_.maxArticlesPerAccount) + " 篇), 文章未能分享");
    }
    id = store_.AddArticle(c.session.account, a);
  } catch (const std::exception& e) {
    ++sessions_.stats.storeErrors;
    sessions_.Log("error", {{"where", "share"}, {"account", c.session.account}, {"error", e.what()}});
    return sessions_.SendText(c, words::kSystemMsg, NotStored(e, "文章未能分享"));
  }
  sessions_.Log("share", {{"account", c.session.account}, {"article", std::to_string(id)}});
  sessions_.SendText(c, words::kSystemMsg, "文章已放到伺服器分享");
}

// The shoe a battle room finished goes to the private list of everyone who bet in it.
void Sharing::KeepShoe(const Room& room, const std::string& result, const std::set<std::string>& players) {
  if (players.empty() || result.empty()) return;
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d %H:%M", &tm);
  std::string shortName = room.Name() == words::kBattle ? "B1" : "B" + room.Name().substr(6);
  std::string roomCaption = room.Name() == words::kBattle ? "戰場" : "戰場" + room.Name().substr(6);
  SharedItem item{0, UnixNow(), shortName + " " + stamp, roomCaption + " " + std::to_string(result.size()) + "局", result};
  try {
    Store::Transaction t(store_);
    // Each private list keeps its newest items: an account that plays for years
    // does not grow without end.
    for (const std::string& account : players) {
      store_.AddShared(account, std::string(words::kKindData), item);
      store_.TrimShared(account, std::string(words::kKindData), config_.maxPrivateItemsPerAccount);
    }
    t.Commit();
  } catch (const std::exception& e) {
    sessions_.Log("error", {{"where", "keep shoe"}, {"room", room.Name()}, {"error", e.what()}});
  }
}

}  // namespace zavuv::server
