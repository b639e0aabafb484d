#include "net/Sharing.h"

#include <stdexcept>

#include "net/CommaText.h"
#include "net/ProtocolWords.h"
#include "table/Big5.h"

namespace zavuv::net {

namespace {

// Each kind of shared item: its list's reply, the description column's title and
// the request that downloads one.
struct ItemKind {
  std::string_view kind;
  std::string_view listReply;
  const char* infoTitle;
  std::string_view download;
};
constexpr ItemKind kItemKinds[] = {
    {words::kKindData, words::kGetPrivateDataListOk, "資料說明", words::kGetPrivateData},
    {words::kKindBet, words::kGetPrivateBetListOk, "投注法說明", words::kGetPrivateBet},
    {words::kKindBetAmount, words::kGetPrivateBetAmountListOk, "注碼法說明", words::kGetPrivateBetAmount},
};

// Detaches a table's views while it is refilled, also when the fill fails.
class Detached {
 public:
  explicit Detached(Table& table) : table_(table) { table_.DisableControls(); }
  ~Detached() { table_.EnableControls(); }
  Detached(const Detached&) = delete;
  Detached& operator=(const Detached&) = delete;

 private:
  Table& table_;
};

FieldDef Date(const char* name) { return {name, FieldType::DateTime, 0, "上載日期", 10}; }

}  // namespace

Sharing::Sharing()
    : PrivateData({Date("UpLoadDate"),
                   {"DataIDNo", FieldType::Integer},
                   {"ShoesName", FieldType::String, 20, "靴名"},
                   {"Info", FieldType::String, 50, "資料說明"},
                   {"DataType", FieldType::String, 10}}),
      Article({Date("UpLoadDate"),
               {"DataIDNo", FieldType::Integer},
               {"NickName", FieldType::String, 20, "作者"},
               {"Title", FieldType::String, 50, "文章標題"}}) {}

void Sharing::ListTable::SetLabel(std::string_view field, std::string label) {
  fields_.at(FieldIndex(field)).label = std::move(label);
  NotifyReset();
}

void Sharing::FillDataList(std::string_view command, std::string_view arguments) {
  const ItemKind* found = nullptr;
  for (const ItemKind& k : kItemKinds)
    if (command == k.listReply) found = &k;
  if (!found) return;
  const std::string kind(found->kind);
  InfoColumnTitle = found->infoTitle;
  Detached detached(PrivateData);
  PrivateData.EmptyDataSet();
  PrivateData.SetLabel("Info", InfoColumnTitle);
  ShoesNameColumnVisible = found->kind == words::kKindData;
  const int type = PrivateData.FieldIndex("DataType");
  for (const std::string& row : DecodeCommaText(arguments)) {
    AppendRecord(PrivateData, DecodeCommaText(row));
    PrivateData.SetValueAt(PrivateData.RecordCount() - 1, type, kind);
  }
  PrivateData.First();
}

void Sharing::FillArticleList(std::string_view arguments) {
  Detached detached(Article);
  Article.EmptyDataSet();
  for (const std::string& row : DecodeCommaText(arguments)) AppendRecord(Article, DecodeCommaText(row));
  Article.First();
}

void Sharing::AppendDownloadedShoe(ClientDataSet& shoes, std::string_view arguments) {
  // The note is no column of the shoe grid, so a download does not fill it.
  StringList items;
  for (std::string& item : DecodeCommaText(arguments)) {
    std::string_view name = std::string_view(item).substr(0, item.find('='));
    if (!EqualNoCase(name, "ShoesInfo")) items.push_back(std::move(item));
  }
  AppendRecord(shoes, items);
}

void Sharing::ShowArticle(std::string_view arguments) {
  StringList items = DecodeCommaText(arguments);
  ArticleTitle = Big5ToUtf8(RecordValue(items, words::kArticleTitleKey));
  ArticleLines.clear();
  for (const std::string& line : DecodeCommaText(RecordValue(items, words::kArticleTextKey)))
    ArticleLines.push_back(Big5ToUtf8(line));
  ArticleModified = false;
}

bool Sharing::HandleReply(std::string_view command, std::string_view arguments, ClientDataSet& shoes) {
  if (command == words::kGetPrivateDataListOk || command == words::kGetPrivateBetListOk ||
      command == words::kGetPrivateBetAmountListOk)
    FillDataList(command, arguments);
  else if (command == words::kGetArticleListOk)
    FillArticleList(arguments);
  else if (command == words::kGetPrivateDataOk)
    AppendDownloadedShoe(shoes, arguments);
  else if (command == words::kGetArticleOk)
    ShowArticle(arguments);
  else if (command != words::kGetPrivateBetOk && command != words::kGetPrivateBetAmountOk)
    return false;
  return true;
}

void Sharing::GetList(const std::string& command, const SendCommandFunction& send) { send(command, ""); }

void Sharing::BtnUsePrivateDataClick(const SendCommandFunction& send) const {
  if (PrivateData.IsEmpty()) return;
  const std::string kind = AsString(PrivateData.FieldValue("DataType"));
  for (const ItemKind& k : kItemKinds)
    if (kind == k.kind) send(std::string(k.download), std::to_string(AsInteger(PrivateData.FieldValue("DataIDNo"))));
}

void Sharing::BtnDownloadArticleClick(const SendCommandFunction& send) const {
  if (Article.IsEmpty()) return;
  send(std::string(words::kGetArticle), std::to_string(AsInteger(Article.FieldValue("DataIDNo"))));
}

std::string Sharing::ArticleData(const std::string& title, const std::vector<std::string>& lines) {
  return EncodeCommaText({std::string(words::kArticleTitleKey) + '=' + title,
                          std::string(words::kArticleTextKey) + '=' + EncodeCommaText(lines)});
}

void Sharing::BtnShareArticleToServerClick(const SendCommandFunction& send) {
  if (ArticleTitle.empty()) throw std::runtime_error(kEmptyTitle);
  if (!ArticleModified) return;
  send(std::string(words::kShareArticle), ArticleData(ArticleTitle, ArticleLines));
  ArticleModified = false;
}

}  // namespace zavuv::net
