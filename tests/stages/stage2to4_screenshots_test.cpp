// Stages 2, 3 and 4 with the real popups: a screenshot of each mid-game and of its result popup.
#include "game/Stage2/Stage2Home.hpp"
#include "game/Stage3/Stage3Home.hpp"
#include "game/Stage4/Stage4Home.hpp"
#include "game/common.hpp"
#include "game/global1.hpp"
#include "game/sceneNames.hpp"
#include "platform/headless.hpp"
#include "stages/real_popups.hpp"
#include "testkit/stage2_bot.hpp"
#include "testkit/stage3_bot.hpp"
#include "testkit/stage4_bot.hpp"
#include "support/screenshots.hpp"

namespace hl = pf::headless;

namespace {

// Each test opens a stage through the scene manager and lets a bot play in two or more legs. Every
// leg stops on a condition read from the live scene or the display tree, so a picture is taken at
// that point and the next leg carries on from the same state. The picture of play is then compared
// with the one of the win popup, and the stored result is checked last.
class StageScreens : public playtest::RealPopupsTest {
 protected:
  StageScreens() : RealPopupsTest("stages-device") {}
};

}  // namespace

TEST_F(StageScreens, Stage2MidGameWinAndFail) {
  pf::scene::gotoScene(game::scenes::stageHome(2));
  auto s = std::dynamic_pointer_cast<game::Stage2::Stage2Home>(pf::scene::get(game::scenes::stageHome(2)));
  ASSERT_TRUE(s);
  // 99 is more than the 42 or so papers a game drops, so the bot keeps catching until the clock
  // runs out and never starts to dodge.
  stage2bot::Bot bot{99};
  // The count falls by 31 a tick from 20100, so it is first below 9000 on tick 359, when a paper
  // comes every 12 frames.
  bot.play([&] { return s->count < 9000 && s->papers.size() >= 3; });
  auto mid = testsupport::shootPicture(shots, "stage2_midgame");
  ASSERT_TRUE(mid);
  bot.play([&] { return hl::findByName("popupWin") != nullptr; });
  // play() also returns quietly after 900 frames, so the popup has to be checked here.
  ASSERT_TRUE(hl::findByName("popupWin"));
  // At 30 frames a second 700 ms are 21 frames; the wait is 136 frames.
  hl::step(6 * 21 + 10);  // five stars, one every 700 ms
  auto win = testsupport::shootPicture(shots, "stage2_win_popup");
  ASSERT_TRUE(win);
  // The bound is 21600, a quarter of 360 by 240.
  EXPECT_GT(differing(mid, win, 200, 440), 360 * 240 / 4);
  // Results are indexed from 0, so stage 2 is entry 1.
  EXPECT_EQ(game::G.results.LstState[1].Point, 40);
  // Again, to the fall and the fail popup.
  pf::scene::gotoScene(game::scenes::kHome);
  hl::step(30);
  pf::scene::gotoScene(game::scenes::stageHome(2));
  s = std::dynamic_pointer_cast<game::Stage2::Stage2Home>(pf::scene::get(game::scenes::stageHome(2)));
  // It presses left once a frame while a paper shows: from x 128 to 64, then to 0, where the
  // toilet falls.
  stage2bot::Bot faller;
  faller.fall = true;
  faller.play([&] { return hl::findByName("popupFail") != nullptr; });
  ASSERT_TRUE(hl::findByName("popupFail"));
  hl::step(30);
  ASSERT_TRUE(testsupport::shootPicture(shots, "stage2_fail_popup"));
}

TEST_F(StageScreens, Stage3MidGameAndWin) {
  pf::scene::gotoScene(game::scenes::stageHome(3));
  auto s = std::dynamic_pointer_cast<game::Stage3::Stage3Home>(pf::scene::get(game::scenes::stageHome(3)));
  ASSERT_TRUE(s);
  stage3bot::Bot bot{30};
  bot.play([&] { return s->points >= 8; });
  hl::step(2);
  auto mid = testsupport::shootPicture(shots, "stage3_midgame");
  ASSERT_TRUE(mid);
  bot.play([&] { return hl::findByName("popupWin") != nullptr; });
  ASSERT_TRUE(hl::findByName("popupWin"));
  hl::step(6 * 21 + 10);
  auto win = testsupport::shootPicture(shots, "stage3_win_popup");
  ASSERT_TRUE(win);
  EXPECT_GT(differing(mid, win, 200, 440), 360 * 240 / 4);
  // The same 30 the bot was given.
  EXPECT_EQ(game::G.results.LstState[2].Point, 30);
}

TEST_F(StageScreens, Stage4MidGameBoardAndWin) {
  pf::scene::gotoScene(game::scenes::stageHome(4));
  auto s = std::dynamic_pointer_cast<game::Stage4::Stage4Home>(pf::scene::get(game::scenes::stageHome(4)));
  ASSERT_TRUE(s);
  stage4bot::Bot bot{{40}};
  // Round 6: ten garments in the closet, some taps already made.
  bot.play([&] { return s->roundsDone == 5 && s->state == game::ReadyState::Play; });
  hl::step(4);
  auto mid = testsupport::shootPicture(shots, "stage4_midgame");
  ASSERT_TRUE(mid);
  bot.play([&] { return s->roundsDone == 6; });
  hl::step(16);
  ASSERT_TRUE(testsupport::shootPicture(shots, "stage4_between_rounds"));
  bot.play([&] { return hl::findByName("popupWin") != nullptr; });
  ASSERT_TRUE(hl::findByName("popupWin"));
  hl::step(6 * 21 + 10);
  auto win = testsupport::shootPicture(shots, "stage4_win_popup");
  ASSERT_TRUE(win);
  EXPECT_GT(differing(mid, win, 200, 440), 360 * 240 / 4);
  // Compared with the scene's own mean, not a fixed number.
  EXPECT_EQ(game::G.results.LstState[3].Point, s->mean);
}
