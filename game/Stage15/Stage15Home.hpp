#pragma once
// Stage 15, like or dislike: a game-tick scene of ten rounds. A hand swings over one of two pictures and
// slides away; the player presses the button of the picture, timed on the millisecond clock.
#include <array>
#include <memory>
#include <vector>

#include "game/Stage15/Stage15HomeGui.hpp"
#include "game/Stage15/rules.hpp"
#include "game/playScene.hpp"

namespace game::Stage15 {

enum class PressState { Closed, Open, Answered };

// A visit's game, readable by tests and bots.
struct Stage15Game {
  int round = 0;
  int limit = rules::kFirstLimit;  // L
  int roundClock = 0;
  double reactionStart = 0;
  std::vector<double> reactionTimes;  // one per round
  PressState pressState = PressState::Closed;
  bool pictureDrawn = false;
  int shownPicture = 0;  // 1 or 2
  int leftPlace = 1;     // the id of the button at the left place
  std::shared_ptr<pf::Image> handImage;
  pf::TimerHandle roundTimer, advanceTimer;
  bool leadInPaused = false;  // the pause came during the lead-in
};

class Stage15Home : public playScene::Stage<GameTickScene, Stage15Game> {
 public:
  Stage15Home();

  void init() override;
  void transitionHand(int cycles);
  void onStartTransition();
  void invisibleHandImage();
  void manageTotalTimer();
  void onTouchButton(int id, const pf::TouchEvent& e);
  void showImageResult(double t);
  void finishedGame();
  void gameOver();


  bool advancePending() const { return pf::timer::isLive(advanceTimer); }

 protected:
  void buildView(pf::Group& view) override;
  void clearGame() override;
  void pauseFunction() override;
  void resumeFunction() override;

 private:
  void swing(int cycle, int cycles, int part);
  void advance();
  void placeButtons();
  void stopRound();  // round clock, lead-in and hand cancelled

  Stage15HomeGui gui_;
  std::array<std::shared_ptr<pf::Image>, 2> buttons_;   // ids 1 (dislike) and 2 (like)
  std::array<std::shared_ptr<pf::Image>, 2> pictures_;  // ids 1 and 2
  std::shared_ptr<pf::Group> handLayer_;                // the hand and the pictures
  std::shared_ptr<pf::Image> goImage_;
  ClockDisplay clock_;
  Ratings ratings_;
  pf::Owner handOwner_;        // the hand's transitions, cancelled by a pause
};

// "Stage15.Stage15Home", for the stage table.
std::shared_ptr<pf::Scene> makeHome();

}  // namespace game::Stage15
