#include "Replies.h"

#include <ctime>

#include "Store.h"
#include "net/Protocol.h"

namespace zavuv::server {

std::int64_t UnixNow() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::string DateText(std::int64_t unixTime, bool withTime) {
  std::time_t t = static_cast<std::time_t>(unixTime);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, withTime ? "%Y/%m/%d %H:%M:%S" : "%Y/%m/%d", &tm);
  return buf;
}

// Rows are escaped again inside the list (every quote doubled), so a few rows of
// quotes in their names or titles could otherwise take a list of 100 past the limit
// and the reply would not be sent at all.
std::string RowsLine(std::string_view command, net::StringList rows) {
  std::string head = std::string(command) + ":";
  std::string line = head + net::EncodeCommaText(rows);
  while (line.size() > net::kMaxLineBytes && !rows.empty()) {
    rows.pop_back();
    line = head + net::EncodeCommaText(rows);
  }
  return line;
}

std::string NotStored(const std::exception& e, std::string_view consequence) {
  // The database cannot be reached: nothing was written, and asking again later may
  // work (a void game's bettors also get their bets cleared).
  if (dynamic_cast<const StoreUnavailable*>(&e)) return "伺服器暫時未能處理, 請稍後再試";
  bool full = dynamic_cast<const StoreFull*>(&e) != nullptr;
  return std::string(full ? "伺服器儲存空間已滿, " : "伺服器未能儲存資料, ") + std::string(consequence);
}

}  // namespace zavuv::server
