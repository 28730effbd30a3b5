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
#include "platform/random.hpp"
#include "stages/play_support.hpp"
#include "stages/real_popups.hpp"
#include "support/screenshots.hpp"

using namespace playtest;
namespace hl = pf::headless;

namespace {

const Pin* pinFor(int stage) {
  for (const auto& b : builtStages())
    if (b.stage == stage) return &b.pin;
  return nullptr;
}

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

// The one result popup a pinned game ends in, checked against the pin; its group, or null.
std::shared_ptr<pf::Group> expectPinnedEnd(const PopupDoubles& popups, const Pin& pin, int64_t f0) {
  if (popups.wins.size() + popups.fails.size() != 1 || (pin.won ? popups.wins.empty() : popups.fails.empty())) {
    ADD_FAILURE() << popups.wins.size() << " win and " << popups.fails.size() << " fail popups";
    return nullptr;
  }
  if (pin.won) {
    EXPECT_EQ(popups.wins[0].value, pin.value);
    EXPECT_EQ(popups.wins[0].stars, pin.stars);
    EXPECT_EQ(popups.wins[0].frame - f0, pin.endFrame);
    return popups.wins[0].group;
  }
  EXPECT_EQ(popups.fails[0].value, pin.value);
  EXPECT_EQ(popups.fails[0].frame - f0, pin.endFrame);
  return popups.fails[0].group;
}

void countNodes(const pf::DisplayObject& o, long& n) {
  ++n;
  if (o.kind == pf::ObjKind::Group)
    for (const auto& c : static_cast<const pf::Group&>(o).children()) countNodes(*c, n);
}

// What the run holds: owners, live timers, transitions, listeners and display objects.
std::string holdings() {
  auto& rt = pf::Runtime::current();
  long nodes = 0;
  countNodes(pf::display::stage(), nodes);
  std::ostringstream out;
  out << "owners " << rt.ownerCount() << " timers " << pf::timer::countAll() << " transitions "
      << pf::transition::countAll() << " listeners " << pf::events::countAll() << " nodes " << nodes;
  return out.str();
}

// The frames (from f0) of the lead-in's sounds up to frame `to`.
std::string leadInSounds(int64_t f0, int to) {
  std::ostringstream out;
  for (const auto& c : pf::audio::recorded())
    if (c.op == "play" && c.frame >= f0 && c.frame <= f0 + to &&
        (c.file == "Sound/global/themeMusic.mp3" || c.file == "Sound/global/action.mp3"))
      out << c.file << '@' << c.frame - f0 << ' ';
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
  expectPinnedEnd(popups, *pin, f0);
}

TEST_P(Contract, ALaterVisitStartsAfreshAfterLeavingByHomeMidGameAndFromTheResult) {
  const Pin* pin = pinFor(GetParam().stage);
  ASSERT_TRUE(pin);
  const int mid = GetParam().midGameFrame;
  // The frames (from f0) on which Go shows in the lead-in, watched from a listener of the test's own.
  std::string goFrames;
  auto visit = [&] {
    pf::random::seed(pin->seed);
    ASSERT_TRUE(start());
    goFrames.clear();
    pf::events::addEnterFrame(pf::Owner{}, "goProbe", [&](const pf::FrameEvent&) {
      if (hl::frame() > f0 + mid) return;
      for (auto& g : hl::visibleByFile("Images/FONT/Go.png")) {
        (void)g;
        goFrames += std::to_string(hl::frame() - f0) + " ";
        break;
      }
    });
  };
  auto leave = [&] {
    hl::step(30);  // the fade, then the hub purges the scene
    pf::events::removeEnterFrame(pf::Owner{}, "goProbe");
  };

  // First visit: Home from the pause popup mid-game.
  visit();
  toFrame(mid);
  const std::string sounds = leadInSounds(f0, mid), go = goFrames;
  EXPECT_NE(sounds.find("themeMusic"), std::string::npos);
  EXPECT_NE(go, "");
  pause();
  hl::step(10);
  popups.homeFromPause();
  leave();
  const std::string atHub = holdings();

  for (int n = 2; n <= 3; ++n) {
    SCOPED_TRACE("visit " + std::to_string(n));
    popups.wins.clear();
    popups.fails.clear();
    popups.pauses.clear();
    visit();
    GetParam().play(f0, [&] { return !popups.wins.empty() || !popups.fails.empty(); });
    EXPECT_EQ(leadInSounds(f0, mid), sounds);
    EXPECT_EQ(goFrames, go);
    auto result = expectPinnedEnd(popups, *pin, f0);
    ASSERT_TRUE(result);
    result->removeSelf();
    hl::step(20);
    pf::scene::gotoScene(game::scenes::kHome, "fade", 200);  // Home from the result popup
    leave();
    EXPECT_EQ(holdings(), atHub);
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

// The win popup's five labels, left to right, as the display tree holds them.
std::vector<std::string> winLabels() {
  std::vector<std::string> out;
  if (auto content = std::dynamic_pointer_cast<pf::Group>(hl::findByName("popupWinContent")))
    for (const auto& c : content->children())
      if (c->name == "txtLevel") out.push_back(static_cast<const pf::Text&>(*c).text());
  return out;
}

// The win popup shows the stage table's star bounds, the stars it shows are those bounds' stars for the
// value, and the result is saved in the stage's place.
TEST_P(ContractWithRealPopups, TheSeededBotGameEndsOnTheWinPopupWhichSavesThePinnedResult) {
  const int stage = GetParam().stage;
  const Pin& pin = GetParam().pin;
  start();
  GetParam().play(f0, [] { return hl::findByName("popupWin") != nullptr; });
  ASSERT_TRUE(hl::findByName("popupWin")) << hl::dumpTree();
  hl::step(6 * 21 + 10);  // every star shown and the buttons in
  const auto& bounds = game::stageFacts(stage).bounds;
  std::vector<std::string> tableBounds;
  for (int b : bounds) tableBounds.push_back(std::to_string(b));
  EXPECT_EQ(winLabels(), tableBounds);
  EXPECT_EQ(pin.stars, game::playScene::stars(stage, pin.value, bounds));
  EXPECT_EQ(static_cast<int>(hl::findAllByName("animationStar").size()), pin.stars);
  ASSERT_LE(static_cast<size_t>(stage), game::G.results.LstState.size())
      << "stage " << stage << " has no place in the record";
  const auto& saved = game::G.results.LstState[static_cast<size_t>(stage - 1)];
  EXPECT_EQ(saved.Point, pin.value);
  EXPECT_EQ(saved.Star, pin.stars);
  testsupport::checkScreenshot("stage" + std::to_string(GetParam().stage) + "_win_popup", 360, 640);
}

INSTANTIATE_TEST_SUITE_P(Built, Contract, ::testing::ValuesIn(builtStages()), stageName);
INSTANTIATE_TEST_SUITE_P(Built, ContractWithRealPopups, ::testing::ValuesIn(builtStages()), stageName);

// The stages that take times from the millisecond clock, played with a wall clock that runs on while
// the app is away: suspends of seconds, one after another through every round from the mid-game frame
// on, leave the pinned result.
class SuspendedGame : public PlayTest, public ::testing::WithParamInterface<BuiltStage> {
 protected:
  pf::Runtime::Options options() override {
    auto o = PlayTest::options();
    o.seed = pinFor(GetParam().stage)->seed;
    o.realClock = true;
    o.wallClock = [this] { return hl::timeMs() + away; };
    return o;
  }
  void SetUp() override {
    PlayTest::SetUp();
    game::registerScenes();
  }
  double away = 0;
};

TEST_P(SuspendedGame, SecondsAwayMidRoundLeaveTheResultAsPinned) {
  const Pin* pin = pinFor(GetParam().stage);
  const int64_t f0 = hl::frame();
  const int first = GetParam().midGameFrame;
  bool suspended = false;
  int suspends = 0;
  // From the mid-game frame on: a suspend, seven seconds away with no frame, the resume, and again.
  pf::events::addEnterFrame(pf::Owner{}, "away", [&](const pf::FrameEvent&) {
    const int64_t k = hl::frame() - f0;
    if (suspended) {  // the suspend came in this frame
      away += 7000;
      hl::systemEvent("applicationResume");
      suspended = false;
    } else if (k >= first) {
      hl::systemEvent("applicationSuspend");
      suspended = true;
      ++suspends;
    }
  });
  pf::scene::gotoScene(game::scenes::stageHome(GetParam().stage));
  GetParam().play(f0, [&] { return !popups.wins.empty() || !popups.fails.empty(); });
  expectPinnedEnd(popups, *pin, f0);
  EXPECT_GE(suspends, 20);
  EXPECT_NEAR(pf::getTimer(), hl::timeMs(), 1e-6);  // the clock kept none of the time away
}

INSTANTIATE_TEST_SUITE_P(ClockStages, SuspendedGame, ::testing::ValuesIn([] {
                           std::vector<BuiltStage> rows;
                           for (const auto& b : builtStages())
                             if (b.stage == 9 || b.stage == 11 || b.stage == 12 || b.stage == 18) rows.push_back(b);
                           return rows;
                         }()),
                         stageName);
