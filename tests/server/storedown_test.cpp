// The database server stopped under a running zavuv-server and started again: the
// users are told to try later meanwhile, the server goes on, and everything it had
// acknowledged before is there afterwards.
#include <gtest/gtest.h>

#include "ServerHarness.h"

using namespace zavuv::testing;
namespace net = zavuv::net;

namespace {

const std::string kTryLater = "伺服器暫時未能處理, 請稍後再試";

// A cluster of the test's own: stopping the one the other tests share would fail them.
class Cluster {
 public:
  explicit Cluster(const fs::path& dir) : dir_(dir) {
    if (Run("up") != 0) throw std::runtime_error("scripts/with-postgres could not start PostgreSQL in " + dir.string());
  }
  ~Cluster() { Run("down"); }
  int Run(const std::string& action) const {
    return std::system((std::string(ZAVUV_SOURCE_DIR) + "/scripts/with-postgres --" + action + " " + dir_.string() +
                        " >/dev/null 2>&1").c_str());
  }
  std::string Url() const { return "postgresql:///postgres?host=" + dir_.string() + "&user=zavuv"; }

 private:
  fs::path dir_;
};

TEST(ServerStoreDown, UsersAreToldToTryLaterAndNothingAcknowledgedIsLost) {
  if (!TestPostgres()) GTEST_SKIP() << "stops a database server: runs on PostgreSQL (ZAVUV_TEST_PG) only";
  TempDir dir;
  Cluster postgres(dir.Path() / "pg");
  ServerProcess server(dir.Path(), {"--db", postgres.Url()});
  Credentials cr = SignUp(server.Port(), dir.Path() / "outbox", "amy@example.org");
  auto amy = std::make_unique<Client>(server.Port());
  ASSERT_EQ(Login(*amy, cr, "艾美"), "SETNICKNAMEOK");
  // The next system message that answers a request (not the welcome).
  auto reply = [&] {
    return amy->WaitFor([](const std::string& l) {
      return l.rfind("UTF8SYSTEMMSG:", 0) == 0 && l.find("歡迎") == std::string::npos;
    }).value_or("");
  };
  auto share = [&](const std::string& title) {
    amy->Send("SHAREARTICLE:" + net::EncodeCommaText({"TITLE=" + title, "ARTICLE=" + net::EncodeLines("text")}));
    return reply();
  };
  ASSERT_EQ(share("before"), "UTF8SYSTEMMSG:文章已放到伺服器分享");
  // A bet settled: the season's score is written with the game.
  ASSERT_TRUE(amy->WaitForPrefix("BATTLE:GAMESTATUS:GAMESTARTED", 20000));
  amy->Send("BATTLE:BET:300:0:0");
  ASSERT_TRUE(amy->WaitForPrefix("BATTLE:UTF8MESSAGE:本局", 20000));
  std::string score = amy->WaitForPrefix("BATTLE:UTF8SCORE:").value_or("none");

  ASSERT_EQ(postgres.Run("stop"), 0);
  amy->Send("GETARTICLELIST:");
  EXPECT_EQ(reply(), "UTF8SYSTEMMSG:" + kTryLater);
  EXPECT_EQ(share("during"), "UTF8SYSTEMMSG:" + kTryLater);
  Client late(server.Port());
  EXPECT_NE(Login(late, {"1234567890", "whatever"}), "LOGINOK");   // answered, not dropped
  EXPECT_FALSE(late.Closed());
  ASSERT_GT(server.Pid(), 0);
  ASSERT_EQ(kill(server.Pid(), 0), 0) << "the server died with the database";

  ASSERT_EQ(postgres.Run("start"), 0);
  amy->Send("GETARTICLELIST:");
  std::string list = amy->WaitForPrefix("GETARTICLELISTOK:").value_or("");
  EXPECT_NE(list.find("before"), std::string::npos) << list;
  EXPECT_EQ(list.find("during"), std::string::npos) << list;
  EXPECT_EQ(share("after"), "UTF8SYSTEMMSG:文章已放到伺服器分享");
  // Restarted while the server had nothing to ask: the first change after it works.
  ASSERT_EQ(postgres.Run("stop"), 0);
  ASSERT_EQ(postgres.Run("start"), 0);
  EXPECT_EQ(share("after a quiet restart"), "UTF8SYSTEMMSG:文章已放到伺服器分享");
  EXPECT_EQ(server.Stop(), 0);

  // A new server on the same database has the score of the game settled before.
  ServerProcess again(dir.Path(), {"--db", postgres.Url()});
  Client c(again.Port());
  ASSERT_EQ(Login(c, cr), "LOGINOK");
  EXPECT_EQ(c.WaitForPrefix("BATTLE:UTF8SCORE:").value_or("none"), score);
}

}  // namespace
