#pragma once
// Stage 1, hammer the alarm clock: a game-tick scene with a 20-second clock, counted on its game tick.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/Stage1/Stage1HomeGui.hpp"
#include "game/Stage1/rules.hpp"
#include "game/playScene.hpp"

namespace game::Stage1 {

// What init resets, readable by tests and bots.
struct Stage1State {
  int count = 0;
  int points = 0;
  int windowMark = 0;
  int penalty = 0;
  bool firstPlaced = false;
  bool goShown = false;
};

// A visit's game: the replay's part and what runs on across replays.
struct Stage1Game : Stage1State {
  std::optional<std::pair<float, float>> previousCell;  // kept across replays
  std::shared_ptr<pf::Sprite> watch;
  std::string watchId;
  pf::TimerHandle gameTick, _tempTimer;
};

class Stage1Home : public playScene::Stage<GameTickScene, Stage1Game> {
 public:
  Stage1Home();

  void init() override;
  void manageTotalTime();
  void onTouch(const std::string& hammerId, const pf::TouchEvent& e);
  void random1Position();
  void generateWatch(float x, float y);
  void destroyWatch();
  void finishedGame();

 protected:
  void buildView(pf::Group& view) override;
  void clearGame() override;

 private:
  void startWait(bool answerAgain);
  void removeWatch();

  Stage1HomeGui gui_;
  std::shared_ptr<pf::Image> goImage_;
  std::shared_ptr<pf::Group> watchLayer_, crackLayer_;
  ClockDisplay clock_;
  PointsDisplay points_;
};

// "Stage1.Stage1Home", for the stage table.
std::shared_ptr<pf::Scene> makeHome();

}  // namespace game::Stage1
