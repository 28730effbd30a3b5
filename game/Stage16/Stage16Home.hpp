#pragma once
// Stage 16, who is at the door: a ready-tick scene without rounds. Each turn the door opens on a boy or a
// girl; the player presses the side of the figure of the other kind. A 20-second game clock runs only
// while the door is open, and a 2-second turn clock guards each turn.
#include <array>
#include <memory>

#include "game/Stage16/Stage16HomeGui.hpp"
#include "game/Stage16/rules.hpp"
#include "game/playScene.hpp"

namespace game::Stage16 {

// A visit's game, readable by tests and bots.
struct Stage16Game {
  int points = 0;
  int turnClock = rules::kTurnClock;
  bool turnOpen = false;
  rules::Kind visitorKind = rules::Kind::Boy;
  std::array<rules::Kind, 2> buttonKind{rules::Kind::Boy, rules::Kind::Girl};  // left, right
  int random1 = 0, random2 = 0;
  pf::TimerHandle turnTimer, timeDelay;
  int gameClockStart = rules::kFirstGameClock;
};

class Stage16Home : public playScene::Stage<ReadyTickScene, Stage16Game> {
 public:
  Stage16Home();

  void Init() override;
  void InitList(pf::Group& view);
  void View();
  void onTouchButton(int side, const pf::TouchEvent& e);  // side 1 left, 2 right
  void countdownTimeTurn();


 protected:
  void buildView(pf::Group& view) override;
  void dealRound() override;
  int roundLimit() const override { return gameClockStart; }
  void resetGame() override;
  void onClockOut() override;
  void gameOver() override;
  void finishedGame() override;
  bool mayReattachControls() const override { return turnOpen && !lost_; }

 private:
  void startTurnClock();
  void closeDoor();
  void loseTurn();

  Stage16HomeGui gui_;
  std::shared_ptr<pf::Image> doorClose_, doorOpen_, boyVisitor_, girlVisitor_;
  std::array<std::shared_ptr<pf::Image>, 2> buttons_;  // left, right
  std::shared_ptr<pf::Image> boyLeft_, boyRight_, girlLeft_, girlRight_;
  PointsDisplay points_;
};

// "Stage16.Stage16Home", for the stage table.
std::shared_ptr<pf::Scene> makeHome();

}  // namespace game::Stage16
