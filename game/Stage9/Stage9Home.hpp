#pragma once
// Stage 9, spot the dogs: a game-tick scene of ten rounds. One or two dogs come out under three figures;
// the player presses the button under each, timed on the millisecond clock; the value is the mean.
#include <array>
#include <memory>
#include <vector>

#include "game/Stage9/Stage9HomeGui.hpp"
#include "game/playScene.hpp"

namespace game::ui {
class Button;
}

namespace game::Stage9 {

struct Dog {
  int slot = 0;  // 1 to 3
  bool isTouch = false;
  std::shared_ptr<pf::Image> image;
};

// The game's state, put back at the start of a game (creation and replay).
struct Stage9State {
  int round = 0;  // the round under way, 1 to 10
  int limit = 2100;
  int clock = 0;  // the game clock, nominal ms
  bool figuresDealt = false, dogsOut = false, actionPlayed = false;
  bool buttonsLive = false;  // the buttons' handlers: on while the round's dogs are out
  double reactionStart = 0;
  std::array<double, 10> reaction{};  // this game's reaction times, by round
  std::vector<Dog> dogs;              // the current round's
  int endCount = 0;
  pf::TimerHandle gameTick, endTimer;
};

class Stage9Home : public playScene::Stage<GameTickScene, Stage9State> {
 public:
  Stage9Home();

  void init() override;  // starts the next round
  void manageTotalTimer();
  void generateMiralune();
  void generateDog();
  void onTouchButton(int slot, const pf::TouchEvent& e);
  bool checkWin() const;
  void showImageResult(double reactionTime);
  void finishedGame();
  void gameOver();

 protected:
  void buildView(pf::Group& view) override;
  void startGame() override;
  void clearGame() override;

 private:
  void roundWon();
  void removePieces();

  Stage9HomeGui gui_;
  std::shared_ptr<pf::Group> figureLayer_, roundLayer_, dogLayer_;
  std::array<std::shared_ptr<pf::Image>, 3> figures_;
  std::shared_ptr<pf::Image> board_, roundNumber_, goImage_;
  std::shared_ptr<pf::Text> gameOverText_;
  std::shared_ptr<ui::Button> pauseButton_, replayButton_;
  Ratings ratings_;
  ClockDisplay clock_;
};

// "Stage9.Stage9Home", for the stage table.
std::shared_ptr<pf::Scene> makeHome();

}  // namespace game::Stage9
