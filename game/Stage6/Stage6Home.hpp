#pragma once
// Stage 6, count the passing food: a game-tick scene of up to ten rounds. Three answer buttons are
// dealt, a row of foods slides once across the screen, and the player presses each button as often as
// its food passed, within a three-second answer window.
#include <array>
#include <memory>
#include <vector>

#include "game/Stage6/Stage6HomeGui.hpp"
#include "game/Stage6/rules.hpp"
#include "game/playScene.hpp"

namespace game::Stage6 {

// What a replay resets, readable by tests and bots (init resets only the round's part).
struct Stage6State {
  int rowLength = rules::kFirstRow;
  int roundsWon = 0;
  bool leadIn = false;  // the first round's lead-in has run in this game
};

// A visit's game: the replay's part and the round's.
struct Stage6Game : Stage6State {
  std::array<int, rules::kKinds + 1> counts{};  // presses still owed per kind (1 to 6)
  bool tapsBlocked = false;
  int t = 0;            // 100 lower every round tick
  int count = 0;        // 100 higher every tick of the answer window
  std::array<int, 3> kinds{};
  std::vector<int> row;
  double tFormer = 0;
  double lastReaction = 0;
  std::array<std::shared_ptr<pf::Image>, 3> buttons;
  std::shared_ptr<pf::Group> foodRow;
  pf::TimerHandle roundTimer, waitTimer;
  pf::TransitionHandle slide;
};

class Stage6Home : public playScene::Stage<GameTickScene, Stage6Game> {
 public:
  Stage6Home();

  void init() override;
  void roundTick();
  void generateButton();
  void generateImage(int n);
  void onStartGenerateItems();
  void onFinishGenerateItems();
  void onTouchButton(int index, const pf::TouchEvent& e);
  bool checkWinTurn() const;
  void showImageResult(double reaction);
  void finishedGame();
  void gameOver();

 protected:
  void buildView(pf::Group& view) override;
  void clearGame() override;

 private:
  void winRound();
  void removeFoods();
  void removeButtons();
  void removeRoundNumber();
  void hideWindowPieces();

  Stage6HomeGui gui_;
  std::shared_ptr<pf::Group> backLayer_, buttonLayer_, overlayLayer_;
  std::shared_ptr<pf::Image> goImage_, actionImage_, board_, roundNumber_;
  std::shared_ptr<ui::Button> pauseButton_, replayButton_;
  ClockDisplay clock_;
  PointsDisplay points_;
  Ratings ratings_;
};

// "Stage6.Stage6Home", for the stage table.
std::shared_ptr<pf::Scene> makeHome();

}  // namespace game::Stage6
