#pragma once
// Stage 1, hammer the alarm clock: a game-tick scene with a 20-second clock, counted on its game tick.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/Stage1/Stage1HomeGui.hpp"
#include "game/playScene.hpp"

namespace game::Stage1 {

class Stage1Home : public GameTickScene {
 public:
  static constexpr int kStartCount = 21100;
  static constexpr int kStep = 31;
  static constexpr playScene::StarBounds kBounds{24, 28, 32, 36, 40};

  Stage1Home();

  void init() override;
  void manageTotalTime();
  void onTouch(const std::string& hammerId, const pf::TouchEvent& e);
  void random1Position();
  void generateWatch(float x, float y);
  void destroyWatch();
  void finishedGame();

  // State, readable by tests and bots.
  int count = 0;
  int points = 0;
  int windowMark = 0;
  int penalty = 0;
  bool firstPlaced = false;
  bool goShown = false;
  std::optional<std::pair<float, float>> previousCell;  // kept across replays
  std::shared_ptr<pf::Sprite> watch;
  std::string watchId;
  playScene::StarBounds bounds{};
  pf::TimerHandle gameTick, _tempTimer;

 protected:
  void buildView(pf::Group& view) override;
  void clearGame() override;

 private:
  void startWait(bool answerAgain);
  void removeWatch();

  Stage1HomeGui gui_;
  std::shared_ptr<pf::Image> redHammer_, yellowHammer_, greenHammer_, goImage_;
  std::shared_ptr<pf::Group> watchLayer_, crackLayer_;
  ClockDisplay clock_;
  PointsDisplay points_;
};

}  // namespace game::Stage1
