#pragma once
// Stage 12, catch the money: a game-tick scene. A banknote flies up out of one of three wallets; a
// press on that lane's button while it flies catches it. Ten catches, the mean reaction time wins.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "game/Stage12/Stage12HomeGui.hpp"
#include "game/Stage12/rules.hpp"
#include "game/playScene.hpp"

namespace game::Stage12 {

// A visit's game, readable by tests and bots.
struct Stage12Game {
  int notes = 0;  // launched in this game
  int lane = 0;   // of the current note
  std::vector<double> reactions;
  double sum = 0;
  bool catchable = false, caught = false, escaped = false;
  bool onceFlag = false;
  int leadInCount = 0;
  int gap = 0;
  double lastStart = 0, reactionStart = 0;
  std::shared_ptr<pf::Image> note;
  pf::TransitionHandle flight;
  pf::TimerHandle timerLeadIn, timerTotal, timerCatch;
  std::shared_ptr<pf::Group> timerText;
};

class Stage12Home : public playScene::Stage<GameTickScene, Stage12Game> {
 public:
  static constexpr int kNotes = 10;
  static constexpr const char* kFrameHandler = "onEnterFrame";

  Stage12Home();

  void init() override;
  void manageTotalTimer();
  int generateMoney(float x, double time);
  void onStartTransition();
  void onCompleteTransition();
  void onTouchButton(int id, const pf::TouchEvent& e);
  void showImageResult(double t);
  bool checkWin() const { return caught; }
  void onEnterFrame();
  void gameOver();
  void finishedGame();

  // The millisecond clock reaction times are taken from; getTimer() unless a test puts its own here.
  std::function<double()> clock;
  double now() const;
  using Stage12Game::leadInCount;  // the stage's own count, not the frame's


 protected:
  void buildView(pf::Group& view) override;
  void clearGame() override;

 private:
  void launch(int laneNumber);
  void stopFlight();

  Stage12HomeGui gui_;
  std::array<std::shared_ptr<pf::Image>, 3> buttons_, smallNotes_, wallets_;
  std::shared_ptr<pf::Group> flightLayer_;
  std::shared_ptr<pf::Image> goImage_, clockBox_;
  std::shared_ptr<pf::Text> gameOverText_;
  Ratings ratings_;
};

// "Stage12.Stage12Home", for the stage table.
std::shared_ptr<pf::Scene> makeHome();

}  // namespace game::Stage12
