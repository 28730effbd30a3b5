#pragma once
// Stage 17, food under the spotlight: a game-tick scene of ten rounds. Two rows of foods slide under a
// blinking spotlight; the buttons of the lit pair's kinds are pressed while it is lit.
#include <array>
#include <memory>
#include <vector>

#include "game/Stage17/Stage17HomeGui.hpp"
#include "game/Stage17/rules.hpp"
#include "game/playScene.hpp"

namespace game::Stage17 {

// What every round's init resets.
struct Stage17Round {
  int t = 0;                     // 0 at init, 100 lower every round tick
  double roundSum = 0;           // ms of the pairs cleared this round
  int litLower = rules::kNone;   // lit kinds, none for kind 7
  int litUpper = rules::kNone;
  rules::Targets targets;
  int currentPair = 0;           // the lower-row food (1 to n) that lights the pair, 0 none
  bool pairCleared = false;
  bool targetsDue = false;
  double reactionStart = 0;
  bool buttonsDealt = false;
  bool rowsMade = false;
};

// A visit's game: the round's part and what is kept from round to round.
struct Stage17Game : Stage17Round {
  int n = rules::kFirstRow;
  int r = 0;
  bool themeStarted = false;
  int blinkShown = 0, blinkHidden = 0;  // carried over from round to round

  struct Piece {
    std::shared_ptr<pf::Image> image;
    int kind = 0;
  };
  std::array<Piece, 3> buttons;
  std::vector<Piece> lower, upper;  // food i at index i − 1
  std::shared_ptr<pf::Group> rows;
  std::shared_ptr<pf::Image> round, spotlight, board, ms;
  std::shared_ptr<pf::Group> meanRow;
  pf::TimerHandle roundTimer, waitTimer;
  pf::TransitionHandle _tran;
};

class Stage17Home : public playScene::Stage<GameTickScene, Stage17Game> {
 public:
  static constexpr const char* kFrameKey = "onEnterFrame";

  Stage17Home();

  void init() override;
  void roundTick();
  void generateButton();
  void generateItem(int rowLength);
  void onStartGenerateItems();
  void onFinishGenerateItems();
  void onEnterFrame();
  int checkLightItem() const;  // the lowest-numbered lower-row food drawn at full alpha, 0 none
  void countItem();
  void onButtonTouch(int button, const pf::TouchEvent& e);
  void checkWin();  // clears the current pair
  void showImageResult(double reactionMs);
  void endRound();
  void finishedGame();
  void gameOver();


  std::array<int, 3> buttonKinds() const;
  float screenX(const Piece& food) const;

 protected:
  void buildView(pf::Group& view) override;
  void clearGame() override;

 private:
  void removePieces();

  Stage17HomeGui gui_;
  std::shared_ptr<pf::Group> bgLayer_, buttonLayer_, overlayLayer_, rowsLayer_;
  std::shared_ptr<pf::Image> goImage_;
  Ratings ratings_;
};

// "Stage17.Stage17Home", for the stage table.
std::shared_ptr<pf::Scene> makeHome();

}  // namespace game::Stage17
