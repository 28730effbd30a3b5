#pragma once
// Stage 3, brush the stains: a ready-tick scene with no rounds, one 20-second game.
#include <array>
#include <memory>

#include "game/Stage3/Stage3HomeGui.hpp"
#include "game/playScene.hpp"

namespace game::Stage3 {

// A visit's game, readable by tests and bots.
struct Stage3Game {
  int points = 0;
  int slot = 0;        // the slot whose stain shows, 0 none
  int frameCount = 0;  // kept across replays
  int deltaTime = 60;
  bool moveMark = true;
  bool gameEnded = false;
  std::shared_ptr<pf::Image> brush;
};

class Stage3Home : public playScene::Stage<ReadyTickScene, Stage3Game> {
 public:
  Stage3Home();

  void changeInsect(const pf::FrameEvent& e);
  void randomInsect();
  void onClick(int direction, const pf::TouchEvent& e);  // -1 left, +1 right
  void check(float x);
  void animationStains(int slot);

 protected:
  void buildView(pf::Group& view) override;
  void dealRound() override;
  int roundLimit() const override;
  void resetGame() override;
  void onClockOut() override;
  void gameOver() override;
  void finishedGame() override;
  void clearGame() override;
  void pauseFunction() override;
  bool mayReattachControls() const override;

 private:
  void endPlay();  // the clock cancelled, the game ended, the controls off

  Stage3HomeGui gui_;
  std::array<std::shared_ptr<pf::Image>, 17> stains_{};  // 1 to 16
  std::shared_ptr<pf::Image> left_, right_;
  PointsDisplay points_;
};

// "Stage3.Stage3Home", for the stage table.
std::shared_ptr<pf::Scene> makeHome();

}  // namespace game::Stage3
