#pragma once
// Stage 18, slap the mosquitoes: a game-tick scene of ten turns of three mosquitoes, each slapped on
// its column's button while it has landed.
#include <array>
#include <memory>
#include <vector>

#include "game/Stage18/Stage18HomeGui.hpp"
#include "game/Stage18/rules.hpp"
#include "game/playScene.hpp"

namespace game::Stage18 {

struct Mosquito {
  int id = 0;  // its column, 1 to 3
  bool isTouchOk = false;
  bool landed = false;
  double startTime = 0;   // the ms clock at its landing, or at the last resume during it
  double remainTime = 0;  // landed ms before the pauses of its landing
  int count = 0;          // the phase timer's T
  int P = 0;
  pf::TimerHandle runTimer;
  int channel = 0;  // its buzz, 0 when none plays
  std::shared_ptr<pf::Group> group;
  std::array<std::shared_ptr<pf::DisplayObject>, 5> mos;  // mos1 to mos5
};

// What every game's init resets.
struct Stage18Game {
  int hits = 0;
  double turnSum = 0, gameSum = 0;
};

// A visit's game: init's part and the rest.
struct Stage18Visit : Stage18Game {
  int turn = 0;  // 0 before a game's first turn, then 1 to 10
  std::vector<std::shared_ptr<Mosquito>> mosquitoes;  // the turn's, not yet squashed
  std::shared_ptr<pf::Group> turnMean;                // the turn-mean digit row, or none
  pf::TimerHandle gameTick, _tempTimer;
  std::vector<std::weak_ptr<pf::Group>> squashed;  // shown for 200 ms, then removed
};

class Stage18Home : public playScene::Stage<GameTickScene, Stage18Visit> {
 public:
  Stage18Home();

  void init() override;
  void onReplayButtonTap() override;
  void generateTurn();
  void generateMos(int column, int flight, int landedTime, int P, int Q, float x, float y);
  void onTouchButton(int column, const pf::TouchEvent& e);
  void manageTotalTimer();
  void showImageResult(double mean);
  void finishedGame();
  void gameOver();


 protected:
  void buildView(pf::Group& view) override;
  void clearGame() override;
  void pauseFunction() override;
  void resumeFunction() override;

 private:
  void phaseTick(const std::shared_ptr<Mosquito>& m);
  void show(Mosquito& m, int picture);  // 0 hides all
  void stopBuzz(Mosquito& m);
  void removeAllMosquitoes();

  Stage18HomeGui gui_;
  std::shared_ptr<pf::Group> mosLayer_, meanLayer_;
  std::shared_ptr<pf::Image> goImage_;
  Ratings ratings_;
};

// "Stage18.Stage18Home", for the stage table.
std::shared_ptr<pf::Scene> makeHome();

}  // namespace game::Stage18
