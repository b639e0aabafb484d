// Which store a --db value names: a PostgreSQL URL, or else the SQLite file.
#include <memory>
#include <string>

#include "Database.h"
#include "PgStore.h"

namespace zavuv::server {

bool IsPostgresUrl(const std::string& db) {
  return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

std::string DbForLog(const std::string& db) {
  if (!IsPostgresUrl(db)) return db;
  std::string out = db;
  // postgresql://user:secret@host/… and …?password=secret
  std::size_t scheme = out.find("://") + 3, at = out.find('@', scheme);
  std::size_t slash = out.find('/', scheme);
  if (at != std::string::npos && (slash == std::string::npos || at < slash)) {
    std::size_t colon = out.find(':', scheme);
    if (colon != std::string::npos && colon < at) out.replace(colon + 1, at - colon - 1, "***");
  }
  for (std::size_t p = out.find("password="); p != std::string::npos; p = out.find("password=", p + 1)) {
    std::size_t end = out.find('&', p);
    out.replace(p + 9, (end == std::string::npos ? out.size() : end) - p - 9, "***");
  }
  return out;
}

std::unique_ptr<Store> OpenStore(const std::string& db) {
  if (IsPostgresUrl(db)) return std::make_unique<PgStore>(db);
  return std::make_unique<Database>(db);
}

}  // namespace zavuv::server
