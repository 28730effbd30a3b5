#pragma once
// Stage 2, catch the paper: a game-tick scene with a 20-second clock and a lead-in of its own.
#include <memory>
#include <vector>

#include "game/Stage2/Stage2HomeGui.hpp"
#include "game/Stage2/rules.hpp"
#include "game/playScene.hpp"

namespace game::Stage2 {

// What init resets, readable by tests and bots.
struct Stage2State {
  int previousColumn = 0;  // the column of the last paper made; 0: none yet
  int rateHundredths = 130;
  int frameCounter = 0;    // frames since the last paper
  bool playing = false;    // the per-frame pass and the arrows answer
  bool falling = false;
};

// A visit's game: init's part and the rest.
struct Stage2Game : Stage2State {
  int count = rules::kStartCount;  // set again by replay
  int points = 0;
  std::shared_ptr<pf::Sprite> toilet;
  std::vector<std::shared_ptr<pf::Image>> papers;  // in flight, in the order they were made
  pf::TimerHandle totalTimer;
  pf::TransitionHandle fallMove;
  int64_t playFrame = -1;  // the frame play started on: the per-frame pass counts from the next one
};

class Stage2Home : public playScene::Stage<GameTickScene, Stage2Game> {
 public:
  Stage2Home();

  void init() override;
  void manageTotalTime();
  void checkCollision(const pf::FrameEvent& e);
  bool checkCordinate(const pf::DisplayObject& paper) const;
  void spawnPaper();
  void onArrow(int direction, const pf::TouchEvent& e);  // -1 left, +1 right
  void gameOver();


 protected:
  void buildView(pf::Group& view) override;
  void clearGame() override;

 private:
  void startPlay();
  void stopPlay();  // the clock, the per-frame pass and the arrows stop; every paper goes
  void fall(int direction);
  void removePapers();

  Stage2HomeGui gui_;
  std::shared_ptr<pf::Image> goImage_;
  std::shared_ptr<pf::Group> paperLayer_;
  ClockDisplay clock_;
  PointsDisplay points_;
};

// "Stage2.Stage2Home", for the stage table.
std::shared_ptr<pf::Scene> makeHome();

}  // namespace game::Stage2
