// Start-up against the local game service over loopback HTTP.
#include "support/startup.hpp"

#include <algorithm>
#include <filesystem>

#include "game/popup/popupWin.hpp"
#include "game/requests.hpp"
#include "platform/headless.hpp"
#include "tools/gameservice/LocalService.hpp"

namespace {

using game::G;
using game::Json;
using startup::kDevice;
using startup::playerJson;

// Each test gets a LocalService of its own, and the client is pointed at it through the ip setting
// and the port override. newRun() followed by start() plays a restart of the app: the service
// lives on across it and still knows the names and results it was told.
class StartupServiceTest : public startup::StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    useRealNetwork = true;
    // The port is known only once the service runs, so both overrides come after this call.
    auto ports = service.start({});
    ASSERT_TRUE(ports);
    gamePort = ports->game;
    pf::settings::setOverride("ip", "127.0.0.1");
    game::setPortOverride(std::to_string(gamePort));
  }
  void TearDown() override {
    // ServiceNotRunningIsANetworkError has already stopped the service by now, so stop() must bear
    // a second call.
    service.stop();
    StartupTest::TearDown();
  }

  // Runs to the end of the start-up (home or sign-up) in real time: the service answers on its own thread.
  bool runToEndReal(int maxMs = 15000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (std::chrono::steady_clock::now() < until) {
      if (runToEnd(1)) return true;
      // Sleeps only while a request is out, to let the service's thread answer; otherwise frames
      // follow each other without delay.
      if (pf::network::pending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  // Sends SetName as the sign-up form does and waits for its completion.
  void setNameOnService(const std::string& name) {
    bool done = false;
    // done says that the request ended, not that the service took the name, as the Response is
    // ignored. Callers look at received("SetName") or at UserName after a restart.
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

  // Steps frames in real time until pred holds.
  bool runReal(const std::function<bool()>& pred, int maxMs = 15000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (std::chrono::steady_clock::now() < until) {
      if (pred()) return true;
      pf::headless::step();
      if (pf::network::pending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The last step may have fulfilled pred just as the time ran out, hence one more look.
    return pred();
  }
  // The scene's name switches before the fade has ended, so the name alone would report home too
  // early.
  bool atHome() { return pf::scene::getCurrentSceneName() == "Home.Home" && !pf::scene::isChanging(); }

  // A player named "Lan" known to the service, at home.
  void namedPlayerAtHome() {
    start();
    ASSERT_TRUE(runToEndReal());
    // The first run only registers the device, without a name. The second run has to fetch the
    // name from the service.
    setNameOnService("Lan");
    newRun();
    start();
    ASSERT_TRUE(runToEndReal());
    ASSERT_TRUE(runReal([&] { return atHome(); }));
    ASSERT_EQ(G.results.UserName, "Lan");
  }

  // The stage's win popup, as a play scene opens it, run until its requests have ended.
  void win(int stage, int value, int stars) {
    auto popup = game::popupWin::make(stage, value, stars, {1, 2, 3, 4, 5}, [] {});
    // Waits for both, since no request may be out while the strip is still undrawn. With a silent
    // service the requests end by their time-out, so this returns there too.
    ASSERT_TRUE(runReal([&] { return pf::network::pending() == 0 && game::popupWin::latest()->stripDrawn; }));
  }

  // The stages sent by the restore forms received so far: StateId, Star, Point of each.
  std::vector<std::vector<std::string>> restored() {
    std::vector<std::vector<std::string>> out;
    // Field 0 is passed over and the rest read in threes: 16 fields give five stages, at k = 1, 4,
    // 7, 10 and 13. The bound k + 2 drops an incomplete group at the end. Forms of exactly four
    // fields, the size of a single result, are left out.
    for (const auto& r : received("SentResult"))
      if (r.fields.size() != 4)
        for (size_t k = 1; k + 2 < r.fields.size(); k += 3)
          out.push_back({r.fields[k], r.fields[k + 1], r.fields[k + 2]});
    return out;
  }
  static bool holds(const std::vector<std::vector<std::string>>& stages, std::vector<std::string> stage) {
    return std::find(stages.begin(), stages.end(), stage) != stages.end();
  }

  gs::LocalService service;
  int gamePort = 0;
};

// LstState counts from 0, so [4] is stage 5. Winning stage 4 opens stage 5 in the save file, while
// the service hears only of the result; the restart must join the two records instead of letting
// the answer lock stage 5 again.
TEST_F(StartupServiceTest, AStageOpenedByAWinStaysOpenAfterARestart) {
  namedPlayerAtHome();
  win(4, 9000, 3);
  EXPECT_EQ((*file("dataSave"))["LstState"][4]["UnLock"], 1);
  ASSERT_EQ(received("SentResult").size(), 1u);

  // The service answers what it was told: stage 4's result, stage 5 still locked.
  newRun();
  start();
  ASSERT_TRUE(runToEndReal());
  ASSERT_TRUE(runReal([&] { return atHome(); }));
  EXPECT_EQ(G.results.LstState[4].UnLock, 1);
  EXPECT_EQ((*file("dataSave"))["LstState"][4]["UnLock"], 1);
  EXPECT_EQ((*file("dataSave"))["LstState"][3]["Point"], 9000);
  EXPECT_TRUE(pf::headless::findByName("stage5"));
  EXPECT_FALSE(pf::headless::findByName("lock5"));
  // The opening went up with the restore form, so the service has it from now on.
  ASSERT_TRUE(runReal([&] { return pf::network::pending() == 0; }));
  EXPECT_TRUE(holds(restored(), {"5", "0", "0"}));
  newRun();
  start();
  ASSERT_TRUE(runToEndReal());
  EXPECT_EQ(G.results.LstState[4].UnLock, 1);
  EXPECT_EQ((*file("dataSave"))["IsNew"], false);
}

TEST_F(StartupServiceTest, AResultWonOfflineIsKeptShownAndUploaded) {
  namedPlayerAtHome();
  // Short limits let a request to the silent service end after 300 ms, well inside the 15 seconds
  // that win() waits.
  pf::network::Limits limits;
  limits.connectTimeoutMs = 300;
  limits.totalTimeoutMs = 300;
  pf::network::setLimits(limits);
  service.setSilent(true);  // unreachable: every request times out
  win(1, 30, 2);
  EXPECT_EQ((*file("dataSave"))["LstState"][0]["Point"], 30);
  service.setSilent(false);
  // Forgets the earlier requests, so that restored() further down finds only what the next run
  // sends.
  service.clearRequests();

  newRun();
  start();
  ASSERT_TRUE(runToEndReal());
  ASSERT_TRUE(runReal([&] { return atHome(); }));
  EXPECT_EQ(G.results.LstState[0].Point, 30);
  EXPECT_EQ(G.results.LstState[0].Star, 2);
  EXPECT_EQ((*file("dataSave"))["LstState"][0]["Point"], 30);
  ASSERT_TRUE(runReal([&] { return pf::network::pending() == 0; }));
  EXPECT_TRUE(holds(restored(), {"1", "2", "30"}));
  // Stage 1's card shows it.
  pf::scene::gotoScene("Stage1.Stage1Intro", "fade", 0);
  ASSERT_TRUE(runReal([&] { return pf::headless::findByName("bestPoint") != nullptr; }));
  std::string digits;
  auto row = std::static_pointer_cast<pf::Group>(pf::headless::findByName("bestPoint"));
  auto kids = row->children();
  // Children need not be stored in reading order, so they are sorted from left to right. Then the
  // character at index 11 of each picture's file name is its digit: "3" and "0" give "30".
  std::sort(kids.begin(), kids.end(), [](const auto& a, const auto& b) { return a->x < b->x; });
  for (auto& c : kids) digits += static_cast<const pf::Image&>(*c).file.substr(11, 1);
  EXPECT_EQ(digits, "30");
  // And the service has it: a device that lost its save file gets it back.
  std::filesystem::remove(docsPtr->file("dataSave.json"));
  // With the save file removed, the points can come back only through the service, which proves
  // that the restore form was stored there and not merely received.
  newRun();
  start();
  ASSERT_TRUE(runToEndReal());
  EXPECT_EQ(G.results.LstState[0].Point, 30);
}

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
  // The service splits the form at "|", so the name arrives in two pieces after the device.
  // UserName below comes back whole.
  EXPECT_EQ(received("SetName")[0].fields, (std::vector<std::string>{kDevice, "Lan", "Mai"}));

  newRun();
  start();
  ASSERT_TRUE(runToEndReal());
  // Counts this run alone: the first run, with an unknown device, did end in a sign-up.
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

TEST_F(StartupServiceTest, ANameTheServiceNeverHeardIsKeptAndSentAtTheNextStart) {
  start();
  ASSERT_TRUE(runToEndReal());  // registers the device
  // The sign-up saved the name, but its SetName never reached the service.
  Json saved = *file("dataSave");
  saved["UserName"] = "Local";
  preSave("dataSave", saved);
  newRun();
  start();
  ASSERT_TRUE(runToEndReal());
  ASSERT_TRUE(runReal([&] { return atHome(); }));
  EXPECT_EQ(signUps, 0);
  EXPECT_EQ(G.results.UserName, "Local");
  EXPECT_EQ((*file("dataSave"))["UserName"], "Local");
  ASSERT_TRUE(runReal([&] { return pf::network::pending() == 0; }));
  ASSERT_EQ(received("SetName").size(), 1u);
  EXPECT_EQ(received("SetName")[0].fields, (std::vector<std::string>{kDevice, "Local"}));

  // The service has the name now: the next start takes it from the answer.
  newRun();
  start();
  ASSERT_TRUE(runToEndReal());
  EXPECT_EQ(signUps, 0);
  EXPECT_EQ(G.results.UserName, "Local");
  EXPECT_EQ(received("SetName").size(), 1u);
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
  // The saved record is taken over whole, even its UUID "old-device", whereas the restore form
  // goes out under kDevice.
  EXPECT_EQ(G.results.toJson(), saved);
  EXPECT_EQ(file("dataSave"), saved);
  ASSERT_TRUE(service.waitForRequests(3, std::chrono::seconds(5)));
  auto restore = received("SentResult");
  ASSERT_EQ(restore.size(), 1u);
  EXPECT_TRUE(restore[0].signatureOk);
  // One field for the device and three for each of the five open stages, 16 in all, ordered
  // StateId, Star, Point. Open stages without a result go along as zeros.
  EXPECT_EQ(restore[0].fields, (std::vector<std::string>{kDevice, "1", "3", "420", "2", "0", "0", "3", "0", "0", "4",
                                                         "0", "0", "5", "2", "15000"}));
  ASSERT_EQ(G.topServer.size(), 18u);
}

TEST_F(StartupServiceTest, TheNameSurvivesARestoreAndASecondOnlineStart) {
  preSave("dataSave", playerJson("Lan"));
  start();
  ASSERT_TRUE(runToEndReal());
  ASSERT_TRUE(runReal([&] { return atHome(); }));
  ASSERT_TRUE(service.waitForRequests(4, std::chrono::seconds(5)));
  ASSERT_EQ(received("SetName").size(), 1u);
  EXPECT_TRUE(received("SetName")[0].signatureOk);
  EXPECT_EQ(received("SetName")[0].fields, (std::vector<std::string>{kDevice, "Lan"}));

  newRun();
  start();
  ASSERT_TRUE(runToEndReal());
  ASSERT_TRUE(runReal([&] { return atHome(); }));
  EXPECT_EQ(signUps, 0);
  EXPECT_EQ(G.results.UserName, "Lan");
  EXPECT_EQ((*file("dataSave"))["UserName"], "Lan");
  EXPECT_EQ(received("SetName").size(), 1u);  // the service has the name now: nothing more to send
}

TEST_F(StartupServiceTest, ScriptedAnswersThroughRealHttp) {
  struct Case {
    const char* what;
    Json answer;
    bool home;
  };
  Json emptyName = playerJson("");
  // IsNew decides here, not the empty name: with false the start-up goes home instead of to
  // sign-up.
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
      // An answer carrying another UUID is not used. With no save file either, the start-up makes
      // a new record for kDevice.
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
  // runToEndReal() would stop at the sign-up already, so this loop waits for the home scene
  // itself. The sleep lets the 500 ms of real time pass.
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
  // The port override stays in place, so the requests go where the service no longer listens, and
  // fail.
  service.stop();
  start();
  ASSERT_TRUE(runToEndReal());
  ASSERT_TRUE(pf::headless::runUntil([] { return pf::scene::getCurrentSceneName() == "Home.Home"; }, 30));
  EXPECT_EQ(G.results.UserName, "Lan");
  EXPECT_EQ(file("topServer"), game::topServerToJson(game::emptyTopServer()));
}

}  // namespace
