#pragma once
// Stage 4, count the clothes: a ready-tick scene of ten rounds, timed on the round clock.
#include <array>
#include <memory>
#include <vector>

#include "game/Stage4/Stage4HomeGui.hpp"
#include "game/Stage4/rules.hpp"
#include "game/heldTouches.hpp"
#include "game/playScene.hpp"

namespace game::Stage4 {

// A visit's game, readable by tests and bots.
struct Stage4Game {
  int n = 3;  // garments in the closet this round
  int roundsDone = 0;
  int total = 0;
  int mean = 0;
  rules::Deal current;
  std::array<int, 3> counts{};
  std::vector<std::shared_ptr<pf::Image>> garmentPictures;
  std::array<std::shared_ptr<pf::Image>, 3> answerButtons{};
};

class Stage4Home : public playScene::Stage<ReadyTickScene, Stage4Game> {
 public:
  Stage4Home();

  void list();
  void ViewCloset();
  void randomClother();
  void onTouchButton(int slot, const pf::TouchEvent& e);  // slot 0 to 2
  void checkWin();

 protected:
  void buildView(pf::Group& view) override;
  void dealRound() override;
  int roundLimit() const override { return rules::kRoundLimit; }
  void resetGame() override;
  void onClockOut() override;
  void gameOver() override;
  void finishedGame() override;
  pf::Group& pausePopupLayer() override { return *top_; }

 private:
  void clearDeal();

  Stage4HomeGui gui_;
  std::shared_ptr<pf::Group> game_, top_;
  std::array<std::shared_ptr<pf::Image>, 12> cells_{};
  HeldTouches touches_;  // touches begun on a button of the current deal while it answered
};

// "Stage4.Stage4Home", for the stage table.
std::shared_ptr<pf::Scene> makeHome();

}  // namespace game::Stage4
