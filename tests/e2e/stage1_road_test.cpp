// The main road, headless against the local game service over loopback: first start, sign-up by name,
// home, stage 1's card, stage 1 played to two stars, the win popup recording, uploading and ranking the result, and
// back home.
#include <chrono>
#include <thread>

#include "game/Stage1/Stage1Home.hpp"
#include "game/kTextInput.hpp"
#include "game/signUp.hpp"
#include "platform/textfield.hpp"
#include "testkit/stage1_bot.hpp"
#include "support/screenshots.hpp"
#include "support/startup.hpp"
#include "tools/gameservice/LocalService.hpp"

namespace {

using game::G;
namespace hl = pf::headless;

class Stage1Road : public startup::StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    useRealNetwork = true;
    auto ports = service.start({});
    ASSERT_TRUE(ports);
    pf::settings::setOverride("ip", "127.0.0.1");
    game::setPortOverride(std::to_string(ports->game));
  }
  void TearDown() override {
    service.stop();
    StartupTest::TearDown();
  }
  // Frames in real time, so that the service's answers can arrive.
  bool runReal(const std::function<bool()>& pred, int maxMs = 15000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (std::chrono::steady_clock::now() < until) {
      if (pred()) return true;
      hl::step();
      if (pf::network::pending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
  }
  bool at(const std::string& scene) {
    return pf::scene::getCurrentSceneName() == scene && !pf::scene::isChanging();
  }
  std::vector<gs::ReceivedRequest> received(const std::string& method) {
    std::vector<gs::ReceivedRequest> out;
    for (const auto& r : service.requests())
      if (r.method == method) out.push_back(r);
    return out;
  }
  std::shared_ptr<pf::DisplayObject> inside(const std::string& group, const std::string& name) {
    auto g = hl::findByName(group);
    if (!g) return nullptr;
    for (auto& o : hl::findAllByName(name))
      for (auto* p = o->parent(); p; p = p->parent())
        if (p == g.get()) return o;
    return nullptr;
  }
  // A screenshot of the frame, kept in MIRALUNE_TEST_OUTPUT when that is set.
  bool shot(const std::string& name) { return testsupport::takeScreenshot(shots, name).has_value(); }
  gs::LocalService service;
  testsupport::TempDir shots;
};

}  // namespace

TEST_F(Stage1Road, StartSignUpPlayStageOneWinAndGoHome) {
  // First start: the service does not know the device; the player signs up as "Lune".
  start();
  loading->signUp = [this] {
    ++signUps;
    loading->signUpForm->doSignUp();
  };
  ASSERT_TRUE(runReal([&] { return signUps > 0; }));
  auto* form = loading->signUpForm.get();
  hl::tapObject(form->boxTen->background);
  hl::step(2);
  ASSERT_TRUE(form->boxTen->textF);
  pf::textfield::typeText(form->boxTen->textF, "Lune");
  pf::textfield::submit(form->boxTen->textF);
  ASSERT_TRUE(runReal([&] { return at("Home.Home"); }));
  EXPECT_EQ(G.configs.name, "Lune");
  ASSERT_EQ(G.results.LstState.size(), 18u);
  EXPECT_EQ(G.results.LstState[1].UnLock, 1);
  EXPECT_EQ(G.results.LstState[4].UnLock, 0);

  EXPECT_TRUE(hl::findByName("stage2"));  // open from the start
  EXPECT_TRUE(hl::findByName("lock5"));

  // Home: stage 1's button to its card; the card's play button to the play scene.
  hl::step(20);
  auto stage1 = hl::findByName("stage1");
  ASSERT_TRUE(stage1);
  hl::tapObject(stage1);
  ASSERT_TRUE(runReal([&] { return at("Stage1.Stage1Intro"); }));
  hl::step(20);
  auto play = hl::findByName("btnPlay");
  ASSERT_TRUE(play);
  hl::tapObject(play);
  ASSERT_TRUE(runReal([&] { return at("Stage1.Stage1Home"); }));
  EXPECT_FALSE(pf::scene::get("Stage1.Stage1Intro")->view);  // the play scene purged the card
  auto stage = std::dynamic_pointer_cast<game::Stage1::Stage1Home>(pf::scene::get("Stage1.Stage1Home"));
  ASSERT_TRUE(stage);

  // Played to 30 points: two stars.
  int64_t f0 = hl::frame() - (game::Stage1::rules::kStartCount - stage->count) / game::Stage1::rules::kStep;
  bool midShot = false;
  stage1bot::Bot bot{f0, 30};
  bot.onTick = [&](int tick) {
    if (tick == 300) midShot = shot("road_stage1_midgame");
  };
  bot.play([] { return hl::findByName("popupWin") != nullptr; });
  EXPECT_TRUE(midShot);
  ASSERT_TRUE(hl::findByName("popupWin"));
  EXPECT_EQ(stage->points, 30);

  // The popup records, saves, uploads and ranks the result.
  ASSERT_TRUE(runReal([&] { return inside("popupWin", "winTopThree") != nullptr && pf::network::pending() == 0; }));
  auto sent = received("SentResult");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].signatureOk);
  EXPECT_EQ(sent[0].fields, (std::vector<std::string>{startup::kDevice, "1", "30", "2"}));
  auto tops = received("GetTopServer");
  ASSERT_FALSE(tops.empty());
  EXPECT_EQ(tops.back().fields, (std::vector<std::string>{startup::kDevice, "1", "1"}));
  auto saved = file("dataSave");
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["LstState"][0]["Point"], 30);
  EXPECT_EQ((*saved)["LstState"][0]["Star"], 2);
  EXPECT_EQ((*saved)["LstState"][4]["UnLock"], 0);  // stage 5 not yet open
  EXPECT_EQ(G.results.LstState[4].UnLock, 0);
  ASSERT_FALSE(G.topServer[0].Lst.empty());
  EXPECT_EQ(G.topServer[0].Lst[0].UserName, "Lune");
  EXPECT_EQ(G.topServer[0].Lst[0].Point, 30);
  auto strip = inside("popupWin", "winTopThree");
  bool named = false;
  for (auto& t : hl::findAll([](const pf::DisplayObject& o) { return o.kind == pf::ObjKind::Text; }))
    for (auto* p = t->parent(); p; p = p->parent())
      if (p == strip.get() && std::static_pointer_cast<pf::Text>(t)->text() == "Lune") named = true;
  EXPECT_TRUE(named) << hl::dumpTree();

  // Home, once the buttons answer ((2 + 1) × 700 ms after the popup opened).
  hl::step(70);
  EXPECT_TRUE(shot("road_stage1_win_popup"));
  auto home = inside("popupWin", "btnHome");
  ASSERT_TRUE(home);
  hl::tapObject(home);
  ASSERT_TRUE(runReal([&] { return at("Home.Home"); }));
  EXPECT_FALSE(stage->view);  // purged by the home scene
  EXPECT_TRUE(hl::findByName("lock5"));
  hl::step(100);
  EXPECT_EQ(pf::timer::count(stage->owner()), 0);  // nothing of the stage runs after it is left
  EXPECT_EQ(pf::transition::count(stage->owner()), 0);
}
