// Sharing: each account's private lists of shoes, bet methods and bet amount methods
// (listed and downloaded; a battle room's finished shoe is added to its players'
// lists), and the articles everyone shares. The replies carry Big5 text.
#pragma once

#include <set>
#include <string>

#include "Config.h"
#include "Room.h"
#include "Sessions.h"
#include "Store.h"

namespace zavuv::server {

class Sharing {
 public:
  Sharing(Sessions& sessions, Store& store, const Config& config);

  // kind: the kind of shared item (DATA, BET or BETAMOUNT).
  void OnPrivateList(Connection& c, const std::string& kind);
  void OnPrivateItem(Connection& c, const std::string& kind, const std::string& args);
  void OnArticleList(Connection& c);
  void OnGetArticle(Connection& c, const std::string& args);
  void OnShareArticle(Connection& c, const std::string& args);
  void KeepShoe(const Room& room, const std::string& result, const std::set<std::string>& players);

 private:
  Sessions& sessions_;
  Store& store_;
  const Config& config_;
};

}  // namespace zavuv::server
