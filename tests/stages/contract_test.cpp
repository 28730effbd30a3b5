// The contract every built play scene keeps with the frame: a pause freezes its view, a replay from the
// pause popup starts the theme once, Home from the pause popup leaves nothing of it behind, and its
// seeded bot game ends with the pinned value, stars and frame.
#include <algorithm>
#include <sstream>

#include "game/registry.hpp"
#include "game/sceneNames.hpp"
#include "game/stages.hpp"
#include "platform/audio.hpp"
#include "platform/events.hpp"
#include "platform/network.hpp"
#include "platform/owner.hpp"
#include "testkit/built_stages.hpp"
#include "stages/play_support.hpp"
#include "stages/real_popups.hpp"
#include "support/screenshots.hpp"

using namespace playtest;
namespace hl = pf::headless;

namespace {

// What a player sees of the game's pieces: place, size, look and texts. The pause popup's drop and the
// corner buttons (whose release spring is theirs, not the game's) are left out; groups give no size.
std::string snapshot(const pf::DisplayObject& o) {
  std::ostringstream out;
  if (o.name == "pauseDrop" || o.name == "pauseButton" || o.name == "replayButton") return "";
  auto i = hl::info(o);
  const bool group = o.kind == pf::ObjKind::Group;
  out << o.name << ' ' << i.position.x << ',' << i.position.y << ' ' << (group ? 0 : i.width) << 'x'
      << (group ? 0 : i.height) << ' ' << i.rotation << ' ' << i.alpha << ' ' << i.visible << " '" << i.text
      << "'\n";
  if (o.kind == pf::ObjKind::Group)
    for (auto& c : static_cast<const pf::Group&>(o).children()) out << snapshot(*c);
  return out.str();
}

class Contract : public PlayTest, public ::testing::WithParamInterface<BuiltStage> {
 protected:
  pf::Runtime::Options options() override {
    auto o = PlayTest::options();
    o.seed = GetParam().pin.seed;
    return o;
  }
  void SetUp() override {
    PlayTest::SetUp();
    game::registerScenes();
    pf::scene::registerScene(game::scenes::kHome, [] { return std::make_shared<HomeStandIn>(); });
  }
  std::shared_ptr<game::PlayScene> start() {
    f0 = hl::frame();
    name = game::scenes::stageHome(GetParam().stage);
    pf::scene::gotoScene(name);
    return std::dynamic_pointer_cast<game::PlayScene>(pf::scene::get(name));
  }
  void toFrame(int k) { hl::step(static_cast<int>(std::max<int64_t>(0, f0 + k - hl::frame()))); }
  void pause() {
    auto b = hl::findByName("pauseButton");
    ASSERT_TRUE(b);
    hl::pressObject(b, 5);
    hl::touch(5, pf::TouchPhase::Ended, hl::centreOf(b).x, hl::centreOf(b).y);
    ASSERT_EQ(popups.pauses.size(), 1u);
    hl::step(1);  // the drop starts: the pause function runs
  }
  int64_t f0 = 0;
  std::string name;
};

// The same games with the real popups, whose win popup records the result and asks an unreachable service.
class ContractWithRealPopups : public WithRealPopups<Contract> {
 protected:
  ContractWithRealPopups() : WithRealPopups<Contract>("contract-device") {}
};

std::string stageName(const ::testing::TestParamInfo<BuiltStage>& i) { return "Stage" + std::to_string(i.param.stage); }

}  // namespace

TEST_P(Contract, APauseInTheLeadInAndMidGameFreezesTheViewAndWhatTheStageStartedUnderItsOwner) {
  for (bool midGame : {false, true}) {
    auto s = start();
    ASSERT_TRUE(s);
    toFrame(midGame ? GetParam().midGameFrame : GetParam().leadInFrame);
    // The probe: started on the platform directly under the scene's owner.
    auto probe = pf::display::newImage(s->view.get(), "Images/gui/ok.png", 10, 10);
    probe->name = "probe";
    pf::TweenParams p;
    p.time = 5000;
    p.x = 300;
    pf::transition::to(s->owner(), probe, p);
    int fired = 0, frames = 0;
    pf::timer::performWithDelay(s->owner(), 10, [&](const pf::TimerEvent&) { ++fired; }, 0);
    pf::events::addEnterFrame(s->owner(), "probe", [&](const pf::FrameEvent&) { ++frames; });
    hl::step(2);
    pause();
    ASSERT_TRUE(s->isPaused());
    const std::string before = snapshot(*s->view);
    const int f = fired, n = frames;
    hl::step(90);
    EXPECT_EQ(snapshot(*s->view), before) << (midGame ? "mid-game" : "lead-in");
    EXPECT_EQ(fired, f);
    EXPECT_EQ(frames, n);
    popups.resume();
    hl::step(3);
    EXPECT_NE(snapshot(*s->view), before);
    EXPECT_GT(fired, f);
    popups.pauses.clear();
    pf::scene::gotoScene(game::scenes::kHome);
  }
}

TEST_P(Contract, ReplayFromThePausePopupStartsTheThemeOnce) {
  auto s = start();
  toFrame(GetParam().midGameFrame);
  pause();
  hl::step(30);
  const int64_t at = hl::frame();
  popups.replayFromPause();
  hl::step(60);
  EXPECT_EQ(plays("Sound/global/themeMusic.mp3", at), 1);
  EXPECT_FALSE(s->isPaused());
}

TEST_P(Contract, HomeFromThePausePopupLeavesNothingOfTheSceneRunning) {
  auto s = start();
  toFrame(GetParam().midGameFrame);
  pause();
  hl::step(30);
  const pf::Owner o = s->owner(), runsOn = s->runsOnOwner(), cosmetic = s->cosmeticOwner();
  popups.homeFromPause();
  const int64_t at = hl::frame();
  hl::step(30);  // the fade, then the home scene purges the play scene
  EXPECT_FALSE(s->view);
  EXPECT_EQ(pf::owner::count(o), 0);
  EXPECT_EQ(pf::owner::count(runsOn), 0);
  EXPECT_EQ(pf::owner::count(cosmetic), 0);
  EXPECT_EQ(pf::network::pending(), 0);
  hl::step(300);
  for (const auto& c : pf::audio::recorded())
    EXPECT_FALSE(c.frame > at && c.op == "play") << c.file << " at " << c.frame;
  EXPECT_TRUE(popups.wins.empty() && popups.fails.empty());
}

TEST_P(Contract, TheSeededBotGameEndsAsPinned) {
  const Pin* pin = &GetParam().pin;
  start();
  GetParam().play(f0, [&] { return !popups.wins.empty() || !popups.fails.empty(); });
  ASSERT_EQ(popups.wins.size() + popups.fails.size(), 1u);
  if (pin->won) {
    ASSERT_EQ(popups.wins.size(), 1u);
    EXPECT_EQ(popups.wins[0].value, pin->value);
    EXPECT_EQ(popups.wins[0].stars, pin->stars);
    EXPECT_EQ(popups.wins[0].frame - f0, pin->endFrame);
  } else {
    ASSERT_EQ(popups.fails.size(), 1u);
    EXPECT_EQ(popups.fails[0].value, pin->value);
    EXPECT_EQ(popups.fails[0].frame - f0, pin->endFrame);
  }
}

// The table's stages and the built ones are the same list, in the same order.
TEST(BuiltStages, AreTheStageTableRowForRow) {
  std::vector<int> table, built;
  for (const auto& d : game::stageTable()) table.push_back(d.facts.stage);
  for (const auto& b : builtStages()) built.push_back(b.stage);
  EXPECT_EQ(built, table);
  EXPECT_EQ(table.size(), static_cast<size_t>(game::kStageCount));
}

TEST_P(ContractWithRealPopups, TheSeededBotGameEndsOnTheWinPopupWhichSavesThePinnedResult) {
  start();
  GetParam().play(f0, [] { return hl::findByName("popupWin") != nullptr; });
  ASSERT_TRUE(hl::findByName("popupWin")) << hl::dumpTree();
  hl::step(6 * 21 + 10);  // every star shown and the buttons in
  const auto& saved = game::G.results.LstState[static_cast<size_t>(GetParam().stage - 1)];
  EXPECT_EQ(saved.Point, GetParam().pin.value);
  EXPECT_EQ(saved.Star, GetParam().pin.stars);
  testsupport::checkScreenshot("stage" + std::to_string(GetParam().stage) + "_win_popup", 360, 640);
}

INSTANTIATE_TEST_SUITE_P(Built, Contract, ::testing::ValuesIn(builtStages()), stageName);
INSTANTIATE_TEST_SUITE_P(Built, ContractWithRealPopups, ::testing::ValuesIn(builtStages()), stageName);
