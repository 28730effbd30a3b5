#include "platform/social.hpp"

#include <gtest/gtest.h>

#include "platform/files.hpp"
#include "platform/headless.hpp"
#include "platform/json.hpp"
#include "platform/settings.hpp"
#include "platform/system.hpp"
#include "support/headless_fixture.hpp"
#include "testkit/scoped_env.hpp"

namespace {

namespace hl = pf::headless;
namespace so = pf::social;

class Social : public HeadlessTest {
 protected:
  // Must come before docsEnv, which takes its path; the posts file is looked for in this folder.
  testsupport::TempDir docs;
  testsupport::ScopedEnv docsEnv{"MIRALUNE_DOCUMENTS", docs.path()};
  std::vector<so::SocialEvent> got;
  // The listener holds this, so it must not be called once the fixture is gone.
  so::Listener collect() {
    return [this](const so::SocialEvent& e) { got.push_back(e); };
  }
  void SetUp() override {
    HeadlessTest::SetUp();
    // A login needs a profile name to succeed: with an empty one it ends in loginFailed, as the
    // scripted test shows.
    pf::settings::setOverride("socialProfileName", "Lan Anh");
  }
  void TearDown() override {
    HeadlessTest::TearDown();
    pf::settings::clearOverrides();
  }
};

TEST_F(Social, LoginThenMeAnswersWithTheProfile) {
  so::login("100000000000001", {"publish_stream"}, collect());
  EXPECT_TRUE(got.empty());
  hl::step();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, "session");
  EXPECT_EQ(got[0].phase, "login");
  EXPECT_TRUE(so::isLoggedIn());

  uint64_t me = so::request("me");
  // Both requests wait for the same step; the ids returned here tell their answers apart.
  uint64_t feed = so::request("me/feed", "POST", {{"message", "hi"}});
  hl::step();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[1].type, "request");
  EXPECT_EQ(got[1].requestId, me);
  EXPECT_EQ(got[1].path, "me");
  auto j = pf::json::parse(got[1].response);
  ASSERT_TRUE(j);
  EXPECT_EQ(pf::json::getString(*j, "name"), "Lan Anh");
  EXPECT_TRUE(pf::json::getString(*j, "id"));
  EXPECT_EQ(got[2].requestId, feed);
  EXPECT_FALSE(got[2].isError);
  EXPECT_FALSE(pf::files::exists(docs.file("socialPosts.jsonl")));  // kept on the desktop only

  // The login counts as a call too, so the feed post sits at index 2.
  ASSERT_EQ(so::calls().size(), 3u);
  EXPECT_EQ(so::calls()[0].permissions, std::vector<std::string>{"publish_stream"});
  EXPECT_EQ(so::calls()[2].params.at("message"), "hi");
}

TEST_F(Social, ScriptedOutcomesAndAnswers) {
  // Outcomes are used up in the order queued, one for each login.
  so::queueLoginOutcome(so::Outcome::Cancelled);
  so::queueLoginOutcome(so::Outcome::Failed);
  so::login("1", {}, collect());
  so::login("1", {}, collect());
  // A request made while logged out still gets its event, flagged as an error, rather than being
  // dropped.
  so::request("me");  // not logged in
  hl::step();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].phase, "loginCancelled");
  EXPECT_EQ(got[1].phase, "loginFailed");
  EXPECT_TRUE(got[2].isError);
  EXPECT_FALSE(so::isLoggedIn());

  // The queue of outcomes is empty again, so this login succeeds. The two requests go out before
  // any step and still find the session open, because the login is handled first.
  so::login("1", {}, collect());
  so::queueAnswer("me", "not json");
  so::request("me");
  so::request("me");
  hl::step();
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[3].phase, "login");
  EXPECT_EQ(got[4].response, "not json");
  EXPECT_NE(got[5].response, "not json");  // a scripted answer is used once

  pf::settings::setOverride("socialProfileName", "");
  so::login("1", {}, collect());
  hl::step();
  EXPECT_EQ(got.back().phase, "loginFailed");
}

TEST_F(Social, LogoutGoesToTheGivenListenerElseTheLastLogins) {
  std::vector<std::string> hub;
  so::login("1", {}, collect());
  so::logout([&](const so::SocialEvent& e) { hub.push_back(e.phase); });
  // Without a listener the event goes to collect(). That makes two entries in got, the login and
  // this logout, while hub sees only its own.
  so::logout();
  hl::step();
  EXPECT_EQ(hub, std::vector<std::string>{"logout"});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].phase, "logout");
  EXPECT_FALSE(so::isLoggedIn());
}

TEST_F(Social, DesktopKeepsEveryPostAndDialog) {
  pf::system::enableDesktop(nullptr);
  so::login("1", {"publish_stream"}, collect());
  so::request("me/achievements", "POST", {{"achievement", "http://h:2400/acm/acm3.html"}});
  // A plain read is not kept: of the three calls after the login, only the POST and the dialog
  // reach the file, hence two lines.
  so::request("me");
  so::showDialog("apprequests", {{"message", "Enjoy Miralune now!!!"}, {"to", ""}});
  hl::step();
  auto lines = pf::files::readLines(docs.file("socialPosts.jsonl"));
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 2u);
  auto a = pf::json::parse((*lines)[0]);
  auto d = pf::json::parse((*lines)[1]);
  ASSERT_TRUE(a && d);
  EXPECT_EQ(pf::json::getString(*a, "path"), "me/achievements");
  EXPECT_EQ((*a)["params"]["achievement"], "http://h:2400/acm/acm3.html");
  EXPECT_EQ(pf::json::getString(*d, "kind"), "dialog");
  EXPECT_EQ((*d)["params"]["message"], "Enjoy Miralune now!!!");
  EXPECT_EQ(got.back().type, "dialog");
}

}  // namespace
