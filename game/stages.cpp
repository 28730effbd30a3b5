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

// The rows name only what differs from the defaults.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
std::vector<StageDescriptor> makeTable() {
  using L = LoopShape;
  using R = ResultKind;
  using P = PopupPlace;
  using C = CardPictures;
  using S = SocialRule;
  using namespace introDemo;
  constexpr bool Y = true, N = false;
  // facts: stage, loop, result, board, ratings, points, fail, warnBelow, warnSoundEvery, bounds,
  //   pause popup, result popup, pause at press, controls through pause;
  // the card: its pictures (one unless said), the finger's anchor (x, y from the centre; 205, −80 unless
  //   said), the demonstration; the social rule (none unless said); the play scene.
  return {
    {.facts = {1, L::GameTick, R::Points, N, N, Y, N, 5000, 10, {24, 28, 32, 36, 40}, P::InView, P::InView, N, N},
     .finger = {160, -85},
     .demo = {.fingers = {{0, 0, 500, 1}}, .playAtStart = {0}},
     .social = S::FeedStory,
     .makeHome = Stage1::makeHome},
    {.facts = {2, L::GameTick, R::Points, N, N, Y, Y, 5000, 10, {28, 31, 34, 37, 40}, P::InView, P::InView, N, N},
     .demo = {.fingers = {{0, 0, 500, 0}}, .playAtStart = {0}},
     .social = S::InviteDialog,
     .makeHome = Stage2::makeHome},
    {.facts = {3, L::ReadyTick, R::Points, N, N, Y, Y, 6000, 7, {20, 22, 24, 26, 28}, P::InView, P::InView, N, N},
     .demo = {.fingers = {{0, 0, 500, 0}}, .playAtStart = {0}},
     .makeHome = Stage3::makeHome},
    {.facts = {4, L::ReadyTick, R::Time, Y, Y, N, Y, -1, 0, {3000, 2900, 2800, 2700, 2600}, P::InView, P::InView, N, N},
     .demo = {.fingers = {{-90, 10, 700, 2}, {-45, 10, 700, 1}},
              .steps = {{600, {play(0), play(1)}}, {1400, {hide(1)}}, {2200, {hide(0)}}}},
     .makeHome = Stage4::makeHome},
    {.facts = {5, L::ReadyTick, R::Time, Y, Y, N, Y, -1, 0, {850, 800, 750, 700, 650}, P::InView, P::InView, N, N},
     .pictures = C::Pair,
     .demo = {.fingers = {{-90, 10, 700, 1}, {0, 10, 700, 1}, {-90, 10, 700, 2}},
              .steps = {{300, {play(0)}},
                        {1100, {hide(0), play(1)}},
                        {1900, {hide(1), conceal("intro1"), show("intro2"), play(2)}},
                        {3400, {hide(2)}}},
              .reset = {show("intro1"), conceal("intro2")}},
     .makeHome = Stage5::makeHome},
    {.facts = {6, L::GameTick, R::Points, Y, Y, Y, Y, -1, 0, {6, 7, 8, 9, 10}, P::OverView, P::OverView, N, Y},
     .demo = {.fingers = {{-90, 10, 700, 2}, {-45, 10, 700, 1}},
              .steps = {{300, {play(0)}}, {1800, {hide(0), play(1)}}, {2600, {hide(1)}}}},
     .social = S::FeedStory,
     .makeHome = Stage6::makeHome},
    {.facts = {7, L::ReadyTick, R::Time, Y, Y, N, Y, -1, 0, {1250, 1200, 1150, 1100, 1050}, P::InView, P::InView, N, N},
     .demo = {.fingers = {{-90, 10, 700, 1}, {0, 10, 700, 1}},
              .steps = {{300, {play(0)}}, {1100, {hide(0), play(1)}}, {1900, {hide(1)}}}},
     .makeHome = Stage7::makeHome},
    {.facts = {8, L::GameTick, R::Time, N, N, N, N, -1, 0, {40, 35, 30, 25, 20}, P::InView, P::InView, N, N},
     .demo = {.fingers = {{-90, 10, 700, 1}, {0, 10, 700, 1}},
              .steps = {{600, {play(0)}}, {1400, {hide(0), play(1)}}, {2200, {hide(1)}}}},
     .social = S::InviteDialog,
     .makeHome = Stage8::makeHome},
    {.facts = {9, L::GameTick, R::Time, Y, Y, N, Y, -1, 0, {540, 510, 480, 450, 420}, P::InView, P::InView, Y, N},
     .finger = {130, 80},
     .demo = {.fingers = {{0, 10, 700, 1}}, .steps = {{600, {play(0)}}, {1400, {hide(0)}}}},
     .makeHome = Stage9::makeHome},
    {.facts = {10, L::ReadyTick, R::Time, Y, Y, N, Y, -1, 0, {1150, 1100, 1050, 1000, 950}, P::InView, P::InView, N, N},
     .pictures = C::Dog,
     .finger = {160, 175, false},
     .demo = {.fingers = {{0, 0, 700, 2, 0.5f}},
              .steps = {{300, {play(0)}},
                        {1000, {conceal("dogLie"), show("dogSit")}},
                        {1700, {conceal("dogSit"), show("dogStand"), hide(0)}}},
              .reset = {show("dogLie"), conceal("dogSit"), conceal("dogStand")}},
     .makeHome = Stage10::makeHome},
    {.facts = {11, L::GameTick, R::Points, N, N, Y, N, -1, 0, {200, 280, 360, 440, 520}, P::InView, P::InView, N, N},
     .finger = {195, 167, false},
     .demo = {.fingers = {{0, 0, 500, 0}}, .playAtStart = {0}},
     .makeHome = Stage11::makeHome},
    {.facts = {12, L::GameTick, R::Time, N, Y, N, Y, -1, 0, {480, 450, 420, 390, 360}, P::InView, P::InView, N, Y},
     .finger = {130, -70},
     .demo = {.fingers = {{0, 0, 500, 1}}, .steps = {{300, {play(0)}}, {1100, {hide(0)}}}},
     .social = S::FeedStory,
     .makeHome = Stage12::makeHome},
    {.facts = {13, L::ReadyTick, R::Points, N, N, Y, Y, 6000, 7, {42, 46, 50, 54, 58}, P::InView, P::InView, N, N},
     .demo = {.fingers = {{-10, 10, 500, 1}}, .steps = {{300, {play(0)}}, {1100, {hide(0)}}}},
     .makeHome = Stage13::makeHome},
    {.facts = {14, L::GameTick, R::Points, N, N, Y, N, -1, 0, {160, 180, 200, 220, 240}, P::InView, P::InView, N, Y},
     .finger = {130, -70},
     .demo = {.fingers = {{0, 0, 500, 0}}, .playAtStart = {0}, .replayOnHelp = false},
     .makeHome = Stage14::makeHome},
    {.facts = {15, L::GameTick, R::Time, N, Y, N, Y, -1, 0, {820, 790, 760, 730, 700}, P::InView, P::InView, N, Y},
     .pictures = C::Pair,
     .finger = {190, -80},
     .demo = {.fingers = {{-60, 10, 700, 1}, {0, 10, 700, 1}},
              .steps = {{600, {play(0)}},
                        {1300, {conceal("intro1"), show("intro2"), hide(0), play(1)}},
                        {2100, {hide(1)}}},
              .stepsAtStart = 2,
              .reset = {show("intro1"), conceal("intro2")}},
     .makeHome = Stage15::makeHome},
    {.facts = {16, L::ReadyTick, R::Points, N, N, Y, Y, 6000, 0, {25, 28, 31, 34, 37}, P::InView, P::InView, N, N},
     .demo = {.fingers = {{-10, 10, 500, 1}}, .shownAtBuild = {0}, .steps = {{300, {play(0)}}, {1100, {hide(0)}}}},
     .social = S::InviteDialog,
     .makeHome = Stage16::makeHome},
    {.facts = {17, L::GameTick, R::Points, Y, Y, N, N, -1, 0, {6, 7, 8, 9, 10}, P::InView, P::OverView, N, Y},
     .demo = {.fingers = {{-90, 10, 700, 1}, {0, 10, 700, 1}},
              .steps = {{600, {play(0)}}, {1300, {hide(0), play(1)}}, {2200, {hide(1)}}},
              .stepsAtStart = 2},
     .makeHome = Stage17::makeHome},
    {.facts = {18, L::GameTick, R::Time, N, Y, N, Y, -1, 0, {680, 620, 560, 500, 440}, P::InView, P::InView, N, Y},
     .finger = {130, -80},
     .demo = {.fingers = {{0, 10, 700, 1}}, .steps = {{300, {play(0)}}, {1100, {hide(0)}}}},
     .social = S::FeedStory,
     .makeHome = Stage18::makeHome},
  };
}
#pragma GCC diagnostic pop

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
