// Start-up against the local game service over loopback HTTP.
#include "support/startup.hpp"

#include "game/requests.hpp"
#include "tools/gameservice/LocalService.hpp"

namespace {

using game::G;
using game::Json;
using startup::kDevice;
using startup::playerJson;

class StartupServiceTest : public startup::StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    useRealNetwork = true;
    auto ports = service.start({});
    ASSERT_TRUE(ports);
    gamePort = ports->game;
    pf::settings::setOverride("ip", "127.0.0.1");
    game::setPortOverride(std::to_string(gamePort));
  }
  void TearDown() override {
    service.stop();
    StartupTest::TearDown();
  }

  // Runs to the end of the start-up (home or sign-up) in real time: the service answers on its own thread.
  bool runToEndReal(int maxMs = 15000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (std::chrono::steady_clock::now() < until) {
      if (runToEnd(1)) return true;
      if (pf::network::pending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  // Sends SetName as the sign-up form does and waits for its completion.
  void setNameOnService(const std::string& name) {
    bool done = false;
    game::requests::send(game::requests::gameAddress("SetName", game::requests::setNameText(kDevice, name)),
                         [&](const pf::network::Response&) { done = true; });
    for (int i = 0; i < 10000 && !done; ++i) {
      pf::headless::step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(done);
  }

  std::vector<gs::ReceivedRequest> received(const std::string& method) {
    std::vector<gs::ReceivedRequest> out;
    for (const auto& r : service.requests())
      if (r.method == method) out.push_back(r);
    return out;
  }

  gs::LocalService service;
  int gamePort = 0;
};

TEST_F(StartupServiceTest, FirstStartSignsUpWithTheServicesNewRecord) {
  start();
  ASSERT_TRUE(runToEndReal());
  EXPECT_EQ(signUps, 1);
  ASSERT_EQ(received("GetInfo").size(), 1u);
  EXPECT_TRUE(received("GetInfo")[0].signatureOk);
  EXPECT_EQ(received("GetInfo")[0].fields, std::vector<std::string>{kDevice});
  // New to the service, no save file: the answer is kept and the player signs up.
  auto saved = file("dataSave");
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["IsNew"], true);
  EXPECT_EQ((*saved)["UUID"], kDevice);
  EXPECT_EQ(G.results.UserName, "");
  EXPECT_FALSE(file("config"));
}

TEST_F(StartupServiceTest, KnownNamedDeviceGoesHomeWithTheServicesRecord) {
  start();
  ASSERT_TRUE(runToEndReal());
  setNameOnService("Lan|Mai");  // a name holding "|" goes out unchanged
  ASSERT_EQ(received("SetName").size(), 1u);
  EXPECT_EQ(received("SetName")[0].fields, (std::vector<std::string>{kDevice, "Lan", "Mai"}));

  newRun();
  start();
  ASSERT_TRUE(runToEndReal());
  EXPECT_EQ(signUps, 0);
  ASSERT_TRUE(pf::headless::runUntil([] { return !pf::scene::isChanging(); }, 30));
  EXPECT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
  EXPECT_EQ(G.results.UserName, "Lan|Mai");
  EXPECT_EQ((*file("dataSave"))["UserName"], "Lan|Mai");
  EXPECT_EQ((*file("dataSave"))["IsNew"], false);
  EXPECT_EQ((*file("config"))["name"], "Lan|Mai");
  ASSERT_EQ(G.topServer.size(), 18u);
  EXPECT_EQ(file("topServer"), game::topServerToJson(G.topServer));
  ASSERT_EQ(received("GetTopServer").size(), 1u);
  EXPECT_EQ(received("GetTopServer")[0].fields, (std::vector<std::string>{kDevice, "1", "1"}));
}

TEST_F(StartupServiceTest, KnownDeviceWithoutANameReplacesANamedSave) {
  start();
  ASSERT_TRUE(runToEndReal());  // registers the device
  preSave("dataSave", playerJson("Local"));
  newRun();
  start();
  ASSERT_TRUE(runToEndReal());
  EXPECT_EQ(signUps, 1);
  EXPECT_EQ(G.results.UserName, "*");
  EXPECT_EQ((*file("dataSave"))["UserName"], "*");
}

TEST_F(StartupServiceTest, NewDeviceRestoresTheSavedRecord) {
  Json saved = playerJson("Lan", "old-device", 5);
  saved["LstState"][0]["Point"] = 420;
  saved["LstState"][0]["Star"] = 3;
  saved["LstState"][4]["Point"] = 15000;
  saved["LstState"][4]["Star"] = 2;
  preSave("dataSave", saved);
  start();
  ASSERT_TRUE(runToEndReal());
  EXPECT_EQ(signUps, 0);
  EXPECT_EQ(G.results.toJson(), saved);
  EXPECT_EQ(file("dataSave"), saved);
  ASSERT_TRUE(service.waitForRequests(3, std::chrono::seconds(5)));
  auto restore = received("SentResult");
  ASSERT_EQ(restore.size(), 1u);
  EXPECT_TRUE(restore[0].signatureOk);
  EXPECT_EQ(restore[0].fields, (std::vector<std::string>{kDevice, "1", "3", "420", "2", "0", "0", "3", "0", "0", "4",
                                                         "0", "0", "5", "2", "15000"}));
  ASSERT_EQ(G.topServer.size(), 18u);
}

TEST_F(StartupServiceTest, ScriptedAnswersThroughRealHttp) {
  struct Case {
    const char* what;
    Json answer;
    bool home;
  };
  Json emptyName = playerJson("");
  emptyName["IsNew"] = false;
  const Case cases[] = {
      {"empty name, IsNew false: home with no name", emptyName, true},
      {"another device: as no answer", playerJson("Other", "someone-else"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    service.setScriptedAnswer("GetInfo", c.answer.dump());
    start();
    ASSERT_TRUE(runToEndReal());
    EXPECT_EQ(signUps, c.home ? 0 : 1);
    if (c.home) {
      EXPECT_EQ(G.results.UserName, "");
      EXPECT_EQ(file("dataSave"), c.answer);
    } else {
      EXPECT_EQ(G.results.toJson(), game::PlayerRecord::makeNew(kDevice).toJson());
    }
  }
}

TEST_F(StartupServiceTest, SilentServiceTimesOutIntoTheFallbacks) {
  pf::network::Limits limits;
  limits.connectTimeoutMs = 500;
  limits.totalTimeoutMs = 500;
  // GetInfo answered; GetTopServer never: the time-out ends it and 18 empty lists are saved.
  start();
  pf::network::setLimits(limits);
  onSignUp = [this] {
    service.setSilent(true);
    loading->configs("Mai");
    loading->loadToHome(1);
  };
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (pf::scene::getCurrentSceneName() != "Home.Home" && std::chrono::steady_clock::now() < until) {
    pf::headless::step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
  EXPECT_EQ(file("topServer"), game::topServerToJson(game::emptyTopServer()));

  // A GetInfo that never ends falls back to the save file.
  newRun();
  start();
  pf::network::setLimits(limits);
  ASSERT_TRUE(runToEndReal());
  EXPECT_EQ(signUps, 1);  // the saved record has no name yet
  EXPECT_EQ(G.results.UUID, kDevice);
}

TEST_F(StartupServiceTest, ServiceNotRunningIsANetworkError) {
  preSave("dataSave", playerJson("Lan"));
  service.stop();
  start();
  ASSERT_TRUE(runToEndReal());
  ASSERT_TRUE(pf::headless::runUntil([] { return pf::scene::getCurrentSceneName() == "Home.Home"; }, 30));
  EXPECT_EQ(G.results.UserName, "Lan");
  EXPECT_EQ(file("topServer"), game::topServerToJson(game::emptyTopServer()));
}

}  // namespace
