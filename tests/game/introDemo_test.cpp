// Finger demonstrations of the stage cards: which fingers show on which frame, the picture swaps of
// stages 5, 10 and 15, restarts by the help, and that leaving a card leaves nothing of it running.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/content.hpp"
#include "game/stageIntro.hpp"
#include "platform/headless.hpp"
#include "platform/scene.hpp"
#include "platform/timer.hpp"
#include "platform/transition.hpp"
#include "support/card_fixture.hpp"

using namespace game;
namespace hl = pf::headless;

namespace {

// '1' for each finger shown, '0' for each hidden, in the order they were made.
std::string shown(const StageIntro& c) {
  std::string s;
  for (auto& f : c.fingers()) s += f->alpha == 1 ? '1' : '0';
  return s;
}

struct Mark {
  double ms;
  std::string fingers;  // from this frame on, until the next mark
};

struct Timeline {
  int stage;
  std::vector<Mark> marks;  // the first at 0 ms: the state at the build
};

class DemoTimeline : public CardTest, public ::testing::WithParamInterface<Timeline> {};

}  // namespace

// Every mark's state holds on its own frame and not on the frame before it.
TEST_P(DemoTimeline, FingersChangeOnTheirFrames) {
  const Timeline& t = GetParam();
  StageIntro& c = open(t.stage);
  EXPECT_EQ(shown(c), t.marks.front().fingers) << "at the build";
  for (size_t i = 1; i < t.marks.size(); ++i) {
    runToMs(t.marks[i].ms - 100.0 / 3);
    EXPECT_EQ(shown(c), t.marks[i - 1].fingers) << "one frame before " << t.marks[i].ms << " ms";
    hl::step();
    EXPECT_EQ(shown(c), t.marks[i].fingers) << "at " << t.marks[i].ms << " ms";
  }
  runToMs(t.marks.back().ms + 3000);
  EXPECT_EQ(shown(c), t.marks.back().fingers) << "after its course";
  EXPECT_TRUE(c.pendingSteps().empty());
}

INSTANTIATE_TEST_SUITE_P(
    AllStages, DemoTimeline,
    ::testing::Values(Timeline{1, {{0, "1"}}}, Timeline{2, {{0, "1"}}}, Timeline{3, {{0, "1"}}},
                      Timeline{4, {{0, "00"}, {600, "11"}, {1400, "10"}, {2200, "00"}}},
                      Timeline{5, {{0, "000"}, {300, "100"}, {1100, "010"}, {1900, "001"}, {3400, "000"}}},
                      Timeline{6, {{0, "00"}, {300, "10"}, {1800, "01"}, {2600, "00"}}},
                      Timeline{7, {{0, "00"}, {300, "10"}, {1100, "01"}, {1900, "00"}}},
                      Timeline{8, {{0, "00"}, {600, "10"}, {1400, "01"}, {2200, "00"}}},
                      Timeline{9, {{0, "0"}, {600, "1"}, {1400, "0"}}},
                      Timeline{10, {{0, "0"}, {300, "1"}, {1700, "0"}}}, Timeline{11, {{0, "1"}}},
                      Timeline{12, {{0, "0"}, {300, "1"}, {1100, "0"}}},
                      Timeline{13, {{0, "0"}, {300, "1"}, {1100, "0"}}}, Timeline{14, {{0, "1"}}},
                      Timeline{15, {{0, "00"}, {600, "10"}, {1300, "01"}, {2100, "00"}}},
                      Timeline{16, {{0, "1"}, {1100, "0"}}},
                      Timeline{17, {{0, "00"}, {600, "10"}, {1300, "01"}, {2200, "00"}}},
                      Timeline{18, {{0, "0"}, {300, "1"}, {1100, "0"}}}),
    [](const auto& info) { return "Stage" + std::to_string(info.param.stage); });

TEST_F(CardTest, FingersStandAtTheStageAnchors) {
  struct Want {
    int stage;
    size_t finger;
    float x, y;  // y relative to contentSize().Y unless fixed
    bool fixedY;
    float scale;
  };
  const std::vector<Want> wants = {{1, 0, 160, -85, false, 0.4f},  {4, 0, 115, -70, false, 0.4f},
                                   {4, 1, 160, -70, false, 0.4f},  {9, 0, 130, 90, false, 0.4f},
                                   {10, 0, 160, 175, true, 0.5f},  {11, 0, 195, 167, true, 0.4f},
                                   {15, 0, 130, -70, false, 0.4f}, {16, 0, 195, -70, false, 0.4f},
                                   {18, 0, 130, -70, false, 0.4f}};
  for (const Want& w : wants) {
    StageIntro& c = open(w.stage);
    ASSERT_GT(c.fingers().size(), w.finger);
    const auto& f = *c.fingers()[w.finger];
    EXPECT_FLOAT_EQ(f.x, w.x) << w.stage;
    EXPECT_FLOAT_EQ(f.y, w.fixedY ? w.y : contentSize().Y + w.y) << w.stage;
    EXPECT_FLOAT_EQ(f.xScale, w.scale) << w.stage;
    EXPECT_EQ(f.sheet.file, "Images/gui/finger.png");
    EXPECT_DOUBLE_EQ(f.sheet.frameWidth, 141);
    EXPECT_DOUBLE_EQ(f.sheet.frameHeight, 142);
    pf::scene::gotoScene("Home.Home");
    pf::scene::purgeScene(cardName(w.stage));
  }
}

TEST_F(CardTest, Stage1FingerPlaysOnceAndAgainOnHelp) {
  StageIntro& c = open(1);
  auto f = c.fingers()[0];
  EXPECT_TRUE(f->isPlaying());
  runToMs(600);
  EXPECT_FALSE(f->isPlaying());
  EXPECT_EQ(f->alpha, 1.0f);
  EXPECT_EQ(f->frame(), 2);  // at rest on the last frame
  c.viewHelp();
  EXPECT_TRUE(f->isPlaying());
  EXPECT_EQ(f->frame(), 1);
}

TEST_F(CardTest, Stage14HelpLeavesTheFingerLooping) {
  StageIntro& c = open(14);
  auto f = c.fingers()[0];
  runToMs(400);
  const int frameBefore = f->frame();
  c.viewHelp();
  EXPECT_TRUE(f->isPlaying());
  EXPECT_EQ(f->frame(), frameBefore);
  EXPECT_EQ(f->alpha, 1.0f);
  runToMs(5000);
  EXPECT_TRUE(f->isPlaying());
}

TEST_F(CardTest, Stage16FingerRestsFromTheBuildUnlike13) {
  StageIntro& c16 = open(16);
  EXPECT_EQ(shown(c16), "1");
  EXPECT_FALSE(c16.fingers()[0]->isPlaying());
  EXPECT_EQ(c16.fingers()[0]->frame(), 1);
  runToMs(300);
  EXPECT_TRUE(c16.fingers()[0]->isPlaying());
  pf::scene::gotoScene("Home.Home");
  EXPECT_EQ(shown(open(13)), "0");
}

// The pictures of stages 5 and 15 and stage 10's dog: swapped by the steps, put back by the help,
// swapped again on the restart's own times.
TEST_F(CardTest, PictureSwapsAndTheHelpsReset) {
  struct Case {
    int stage;
    std::vector<std::string> roles;  // first state shown first
    std::vector<double> changes;     // ms of each change of posture
  };
  for (const Case& k : {Case{5, {"intro1", "intro2"}, {1900}}, Case{15, {"intro1", "intro2"}, {1300}},
                        Case{10, {"dogLie", "dogSit", "dogStand"}, {1000, 1700}}}) {
    StageIntro& c = open(k.stage);
    auto showing = [&] {
      std::string s;
      for (const auto& r : k.roles) s += c.picture(r)->alpha == 1 ? '1' : '0';
      return s;
    };
    auto only = [&](size_t i) {
      std::string s(k.roles.size(), '0');
      s[i] = '1';
      return s;
    };
    for (double base : {0.0, 4000.0}) {
      if (base > 0) {
        runToMs(base);
        EXPECT_EQ(showing(), only(k.roles.size() - 1)) << k.stage << ": kept after its course";
        hl::tapObject(k.stage == 10 ? hl::findByName("bgStage") : hl::findByName("intro2"));
        // The tap runs one frame later than base, on the frame the touch ends.
        EXPECT_EQ(showing(), only(0)) << k.stage << ": put back by the help";
        base += 200.0 / 3;
      }
      EXPECT_EQ(showing(), only(0)) << k.stage;
      for (size_t i = 0; i < k.changes.size(); ++i) {
        runToMs(base + k.changes[i] - 100.0 / 3);
        EXPECT_EQ(showing(), only(i)) << k.stage << " before " << base + k.changes[i];
        hl::step();
        EXPECT_EQ(showing(), only(i + 1)) << k.stage << " at " << base + k.changes[i];
      }
    }
    pf::scene::gotoScene("Home.Home");
    pf::scene::purgeScene(cardName(k.stage));
  }
}

// A restart keeps the steps of the earlier start: in stage 12 a help 500 ms after the build plays the
// finger at 800 ms, the build's own step hides it at 1100 ms.
TEST_F(CardTest, RestartKeepsTheEarlierStartsSteps) {
  StageIntro& c = open(12);
  runToMs(500);
  c.viewHelp();
  EXPECT_EQ(c.pendingSteps().size(), 2u);
  runToMs(800);
  EXPECT_EQ(shown(c), "1");
  runToMs(1100);
  EXPECT_EQ(shown(c), "0");
  runToMs(1600);
  EXPECT_EQ(shown(c), "0");
  EXPECT_TRUE(c.pendingSteps().empty());
}

// Leaving a card mid-demonstration, also after the help restarted it, leaves no timer or transition of
// the card, and nothing acts on it afterwards.
TEST_F(CardTest, LeavingMidDemonstrationLeavesNothingOfTheCard) {
  struct Case {
    int stage;
    const char* button;
    double helpAtMs;
  };
  for (const Case& k : {Case{5, "btnPlay", 500}, Case{10, "btnHome", 300}, Case{17, "btnPlay", 0},
                        Case{4, "btnHome", 1500}}) {
    StageIntro& c = open(k.stage);
    const pf::Owner o = c.owner();
    if (k.helpAtMs > 0) {
      runToMs(k.helpAtMs);
      c.viewHelp();
      hl::tapAt(10, 10);  // hide the help again
      hl::step();
    }
    EXPECT_FALSE(c.pendingSteps().empty()) << k.stage;
    hl::tapObject(hl::findByName(k.button));
    EXPECT_GT(pf::transition::count(o), 0) << k.stage << ": the button's spring";
    hl::step(13);
    ASSERT_NE(pf::scene::getCurrentSceneName(), cardName(k.stage)) << k.stage;
    EXPECT_EQ(pf::timer::count(o), 0) << k.stage;
    EXPECT_EQ(pf::transition::count(o), 0) << k.stage;
    EXPECT_TRUE(c.pendingSteps().empty()) << k.stage;
    const std::string before = shown(c);
    hl::step(150);
    EXPECT_EQ(shown(c), before) << k.stage << ": a step acted after the card went";
    pf::scene::gotoScene("Home.Home");
    pf::scene::purgeScene(cardName(k.stage));
    hl::step(20);
  }
}
