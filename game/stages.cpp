#include "game/stages.hpp"

#include <cstddef>

namespace game {

// Each stage's play scene is made in its folder (StageNHome.cpp), so the table includes no screen.
// clang-format off
namespace Stage1 { std::shared_ptr<pf::Scene> makeHome(); }
namespace Stage2 { std::shared_ptr<pf::Scene> makeHome(); }
namespace Stage3 { std::shared_ptr<pf::Scene> makeHome(); }
namespace Stage4 { std::shared_ptr<pf::Scene> makeHome(); }
namespace Stage5 { std::shared_ptr<pf::Scene> makeHome(); }
namespace Stage6 { std::shared_ptr<pf::Scene> makeHome(); }
namespace Stage7 { std::shared_ptr<pf::Scene> makeHome(); }
namespace Stage8 { std::shared_ptr<pf::Scene> makeHome(); }
namespace Stage9 { std::shared_ptr<pf::Scene> makeHome(); }
namespace Stage10 { std::shared_ptr<pf::Scene> makeHome(); }
namespace Stage11 { std::shared_ptr<pf::Scene> makeHome(); }
namespace Stage12 { std::shared_ptr<pf::Scene> makeHome(); }
namespace Stage13 { std::shared_ptr<pf::Scene> makeHome(); }
namespace Stage14 { std::shared_ptr<pf::Scene> makeHome(); }
namespace Stage15 { std::shared_ptr<pf::Scene> makeHome(); }
namespace Stage16 { std::shared_ptr<pf::Scene> makeHome(); }
namespace Stage17 { std::shared_ptr<pf::Scene> makeHome(); }
namespace Stage18 { std::shared_ptr<pf::Scene> makeHome(); }
// clang-format on

namespace {

// The rows name only what differs from the defaults (game/stageFacts.hpp, game/stages.hpp); the facts
// always name the stage, its loop shape, its kind of result and its star bounds.
std::vector<StageDescriptor> makeTable() {
  using L = LoopShape;
  using R = ResultKind;
  using P = PopupPlace;
  using C = CardPictures;
  using S = SocialRule;
  using namespace introDemo;
  // The card: its pictures (one unless said), the finger's anchor (x, y from the centre; 205, −80 unless
  //   said), the demonstration; the social rule (none unless said); the play scene.
  return {
    {.facts = {.stage = 1, .loop = L::GameTick, .result = R::Points, .pointsDisplay = true, .warnBelow = 5000,
               .warnSoundEvery = 10, .bounds = {24, 28, 32, 36, 40}},
     .finger = {160, -85},
     .demo = {.fingers = {{0, 0, 500, 1}}, .playAtStart = {0}},
     .social = S::FeedStory,
     .makeHome = Stage1::makeHome},
    {.facts = {.stage = 2, .loop = L::GameTick, .result = R::Points, .pointsDisplay = true, .failPopup = true,
               .warnBelow = 5000, .warnSoundEvery = 10, .bounds = {28, 31, 34, 37, 40}},
     .demo = {.fingers = {{0, 0, 500, 0}}, .playAtStart = {0}},
     .social = S::InviteDialog,
     .makeHome = Stage2::makeHome},
    {.facts = {.stage = 3, .loop = L::ReadyTick, .result = R::Points, .pointsDisplay = true, .failPopup = true,
               .warnBelow = 6000, .warnSoundEvery = 7, .bounds = {20, 22, 24, 26, 28}},
     .demo = {.fingers = {{0, 0, 500, 0}}, .playAtStart = {0}},
     .makeHome = Stage3::makeHome},
    {.facts = {.stage = 4, .loop = L::ReadyTick, .result = R::Time, .board = true, .ratings = true, .failPopup = true,
               .bounds = {3000, 2900, 2800, 2700, 2600}},
     .demo = {.fingers = {{-90, 10, 700, 2}, {-45, 10, 700, 1}},
              .steps = {{600, {play(0), play(1)}}, {1400, {hide(1)}}, {2200, {hide(0)}}}},
     .makeHome = Stage4::makeHome},
    {.facts = {.stage = 5, .loop = L::ReadyTick, .result = R::Time, .board = true, .ratings = true, .failPopup = true,
               .bounds = {850, 800, 750, 700, 650}},
     .pictures = C::Pair,
     .demo = {.fingers = {{-90, 10, 700, 1}, {0, 10, 700, 1}, {-90, 10, 700, 2}},
              .steps = {{300, {play(0)}},
                        {1100, {hide(0), play(1)}},
                        {1900, {hide(1), conceal("intro1"), show("intro2"), play(2)}},
                        {3400, {hide(2)}}},
              .reset = {show("intro1"), conceal("intro2")}},
     .makeHome = Stage5::makeHome},
    {.facts = {.stage = 6, .loop = L::GameTick, .result = R::Points, .board = true, .ratings = true,
               .pointsDisplay = true, .failPopup = true, .bounds = {6, 7, 8, 9, 10}, .pausePopup = P::OverView,
               .resultPopup = P::OverView, .controlsThroughPause = true},
     .demo = {.fingers = {{-90, 10, 700, 2}, {-45, 10, 700, 1}},
              .steps = {{300, {play(0)}}, {1800, {hide(0), play(1)}}, {2600, {hide(1)}}}},
     .social = S::FeedStory,
     .makeHome = Stage6::makeHome},
    {.facts = {.stage = 7, .loop = L::ReadyTick, .result = R::Time, .board = true, .ratings = true, .failPopup = true,
               .bounds = {1250, 1200, 1150, 1100, 1050}},
     .demo = {.fingers = {{-90, 10, 700, 1}, {0, 10, 700, 1}},
              .steps = {{300, {play(0)}}, {1100, {hide(0), play(1)}}, {1900, {hide(1)}}}},
     .makeHome = Stage7::makeHome},
    {.facts = {.stage = 8, .loop = L::GameTick, .result = R::Time, .bounds = {40, 35, 30, 25, 20}},
     .demo = {.fingers = {{-90, 10, 700, 1}, {0, 10, 700, 1}},
              .steps = {{600, {play(0)}}, {1400, {hide(0), play(1)}}, {2200, {hide(1)}}}},
     .social = S::InviteDialog,
     .makeHome = Stage8::makeHome},
    {.facts = {.stage = 9, .loop = L::GameTick, .result = R::Time, .board = true, .ratings = true, .failPopup = true,
               .bounds = {540, 510, 480, 450, 420}, .pauseAtPress = true},
     .finger = {130, 80},
     .demo = {.fingers = {{0, 10, 700, 1}}, .steps = {{600, {play(0)}}, {1400, {hide(0)}}}},
     .makeHome = Stage9::makeHome},
    {.facts = {.stage = 10, .loop = L::ReadyTick, .result = R::Time, .board = true, .ratings = true,
               .failPopup = true, .bounds = {1150, 1100, 1050, 1000, 950}},
     .pictures = C::Dog,
     .finger = {160, 175, false},
     .demo = {.fingers = {{0, 0, 700, 2, 0.5f}},
              .steps = {{300, {play(0)}},
                        {1000, {conceal("dogLie"), show("dogSit")}},
                        {1700, {conceal("dogSit"), show("dogStand"), hide(0)}}},
              .reset = {show("dogLie"), conceal("dogSit"), conceal("dogStand")}},
     .makeHome = Stage10::makeHome},
    {.facts = {.stage = 11, .loop = L::GameTick, .result = R::Points, .pointsDisplay = true,
               .bounds = {200, 280, 360, 440, 520}},
     .finger = {195, 167, false},
     .demo = {.fingers = {{0, 0, 500, 0}}, .playAtStart = {0}},
     .makeHome = Stage11::makeHome},
    {.facts = {.stage = 12, .loop = L::GameTick, .result = R::Time, .ratings = true, .failPopup = true,
               .bounds = {480, 450, 420, 390, 360}, .controlsThroughPause = true},
     .finger = {130, -70},
     .demo = {.fingers = {{0, 0, 500, 1}}, .steps = {{300, {play(0)}}, {1100, {hide(0)}}}},
     .social = S::FeedStory,
     .makeHome = Stage12::makeHome},
    {.facts = {.stage = 13, .loop = L::ReadyTick, .result = R::Points, .pointsDisplay = true, .failPopup = true,
               .warnBelow = 6000, .warnSoundEvery = 7, .bounds = {42, 46, 50, 54, 58}},
     .demo = {.fingers = {{-10, 10, 500, 1}}, .steps = {{300, {play(0)}}, {1100, {hide(0)}}}},
     .makeHome = Stage13::makeHome},
    {.facts = {.stage = 14, .loop = L::GameTick, .result = R::Points, .pointsDisplay = true,
               .bounds = {160, 180, 200, 220, 240}, .controlsThroughPause = true},
     .finger = {130, -70},
     .demo = {.fingers = {{0, 0, 500, 0}}, .playAtStart = {0}, .replayOnHelp = false},
     .makeHome = Stage14::makeHome},
    {.facts = {.stage = 15, .loop = L::GameTick, .result = R::Time, .ratings = true, .failPopup = true,
               .bounds = {820, 790, 760, 730, 700}, .controlsThroughPause = true},
     .pictures = C::Pair,
     .finger = {190, -80},
     .demo = {.fingers = {{-60, 10, 700, 1}, {0, 10, 700, 1}},
              .steps = {{600, {play(0)}},
                        {1300, {conceal("intro1"), show("intro2"), hide(0), play(1)}},
                        {2100, {hide(1)}}},
              .stepsAtStart = 2,
              .reset = {show("intro1"), conceal("intro2")}},
     .makeHome = Stage15::makeHome},
    {.facts = {.stage = 16, .loop = L::ReadyTick, .result = R::Points, .pointsDisplay = true, .failPopup = true,
               .warnBelow = 6000, .bounds = {25, 28, 31, 34, 37}},
     .demo = {.fingers = {{-10, 10, 500, 1}}, .shownAtBuild = {0}, .steps = {{300, {play(0)}}, {1100, {hide(0)}}}},
     .social = S::InviteDialog,
     .makeHome = Stage16::makeHome},
    {.facts = {.stage = 17, .loop = L::GameTick, .result = R::Points, .board = true, .ratings = true,
               .bounds = {6, 7, 8, 9, 10}, .resultPopup = P::OverView, .controlsThroughPause = true},
     .demo = {.fingers = {{-90, 10, 700, 1}, {0, 10, 700, 1}},
              .steps = {{600, {play(0)}}, {1300, {hide(0), play(1)}}, {2200, {hide(1)}}},
              .stepsAtStart = 2},
     .makeHome = Stage17::makeHome},
    {.facts = {.stage = 18, .loop = L::GameTick, .result = R::Time, .ratings = true, .failPopup = true,
               .bounds = {680, 620, 560, 500, 440}, .controlsThroughPause = true},
     .finger = {130, -80},
     .demo = {.fingers = {{0, 10, 700, 1}}, .steps = {{300, {play(0)}}, {1100, {hide(0)}}}},
     .social = S::FeedStory,
     .makeHome = Stage18::makeHome},
  };
}

}  // namespace

const std::vector<StageDescriptor>& stageTable() {
  static const std::vector<StageDescriptor> table = makeTable();
  return table;
}

const StageDescriptor& stageDescriptor(int stage) {
  const auto& t = stageTable();
  return stage >= 1 && stage <= static_cast<int>(t.size()) ? t[static_cast<std::size_t>(stage - 1)] : t[0];
}

const StageFacts& stageFacts(int stage) { return stageDescriptor(stage).facts; }

}  // namespace game
