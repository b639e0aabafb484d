#include "online/OnlineSession.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/Workbench.h"
#include "net/CommaText.h"
#include "../net/NetTestKit.h"
#include "../rooms/RoomTestKit.h"

namespace zavuv {
namespace {

// A host whose card window fails: a room line that peeks raises.
struct FailingCardHost : testing::FakeRoomHost {
  void ShowCard(int) override { throw std::runtime_error("card window gone"); }
};

// The session routes every line the dispatcher reads to its owner without any
// window: shown lines to the display (and nowhere without one), room lines to the
// rooms with their errors reported and the lines going on, list replies to the
// sharing state, which a login empties; sharing requests need the connection.
TEST(OnlineSession, RoutesLinesToDisplayRoomsAndSharingAndSurvivesAFailingRoom) {
  Workbench bench;
  FailingCardHost host;
  OnlineSession session(bench, host);
  net::Dispatcher& lines = session.Dispatcher();

  EXPECT_TRUE(lines.HandleLine("UTF8PUBLICMSG:nobody shows this"));   // no display yet
  net::testkit::RecordingSink display;
  session.SetDisplay(&display);
  EXPECT_TRUE(lines.HandleLine("UTF8SYSTEMMSG:hello"));
  EXPECT_TRUE(lines.HandleLine("UTF8NICKNAME:Amy"));
  ASSERT_EQ(display.pane.size(), 1u);
  EXPECT_EQ(display.pane[0].second, net::MessageColour::System);
  EXPECT_EQ(display.caption, "zavuv - Amy");
  EXPECT_TRUE(display.hooks.empty());   // rooms, boards and sharing are the session's own

  std::vector<std::string> errors, watched;
  session.OnError = [&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      errors.push_back(x.what());
    }
  };
  auto forward = session.RoomLine;
  session.RoomLine = [&](std::string_view room, std::string_view arguments) {
    watched.emplace_back(arguments);
    forward(room, arguments);
  };
  EXPECT_TRUE(lines.HandleLine("PRACTICE:PEEK:A"));
  EXPECT_TRUE(lines.HandleLine("PRACTICE:SCORE:3:1"));
  EXPECT_EQ(errors, std::vector<std::string>{"card window gone"});
  EXPECT_EQ(watched, (std::vector<std::string>{"PEEK:A", "SCORE:3:1"}));
  EXPECT_EQ(session.Rooms().Practice.GuessWin, "3");
  EXPECT_FALSE(session.HandleRoomLine("CHAT", "x"));

  int shown = 0;
  session.OnSharingChanged = [&] { ++shown; };
  const std::string item = net::EncodeCommaText({"DataIDNo=7", "Info=x"});
  EXPECT_TRUE(lines.HandleLine("GETPRIVATEBETLISTOK:" + net::EncodeCommaText({item})));
  EXPECT_EQ(session.Sharing().PrivateData.RecordCount(), 1);
  EXPECT_EQ(shown, 1);
  session.ConnectionChanged(true);
  EXPECT_EQ(session.Sharing().PrivateData.RecordCount(), 0);
  EXPECT_EQ(shown, 2);

  EXPECT_THROW(session.SendSharingCommand("GETARTICLELIST", ""), net::NetError);   // no connection yet
  net::testkit::ScriptedChannel channel;
  session.SetChannel(&channel);
  session.SendSharingCommand("GETARTICLE", "7");
  EXPECT_EQ(channel.sent, std::vector<std::string>{"GETARTICLE:7"});
  channel.up = false;
  EXPECT_THROW(session.SendSharingCommand("GETARTICLE", "7"), net::NetError);
}

}  // namespace
}  // namespace zavuv
