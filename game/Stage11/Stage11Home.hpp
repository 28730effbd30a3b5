#pragma once
// Stage 11, balance walk: a game-tick scene. The lean drifts ever faster away from upright; the two
// buttons lean her back; at 60 degrees to either side she falls, and the time walked is the result.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/Stage11/Stage11HomeGui.hpp"
#include "game/Stage11/rules.hpp"
#include "game/playScene.hpp"

namespace game::Stage11 {

// A visit's game, readable by tests and bots.
struct Stage11Game {
  int lean = 0;  // in 0.2-degree units, positive to the right
  rules::Drift drift;
  // The rotation each band picture has gathered in this game, in units.
  std::array<int, 4> bandTurn{};  // Right30, FellRight, Left30, FellLeft
  int64_t playStart = 0, pauseStart = 0, pausedTotal = 0;
  int64_t finalTime = 0;  // hundredths of the 2-second unit
  int points = 0;         // shown
  int result = -1;        // handed to the win popup
  bool playFlag = false;
  bool fallen = false;
  int fallCount = 0;
  pf::TimerHandle timerTotal, timerFall;
  std::shared_ptr<pf::Sprite> way;
  std::array<std::shared_ptr<pf::Sprite>, 5> walkers{};  // miralune, 30, 60, 150, 120
  int walkChannel = 0;
  bool frameHeldByPause = false;
};

class Stage11Home : public playScene::Stage<GameTickScene, Stage11Game> {
 public:
  static constexpr const char* kFrameHandler = "onEnterFrame";

  Stage11Home();

  void init() override;
  void generatePeople();
  void manageTotalTimer();
  void onTouchButton(int id, const pf::TouchEvent& e);
  void onEnterFrame();
  void onFinishedGame();
  void finishedGame();

  // The millisecond clock the play time is taken from, read as whole milliseconds (rounded down);
  // getTimer() unless a test puts its own here.
  std::function<double()> clock;
  int64_t nowMs() const;
  int64_t playTime() const { return nowMs() - playStart - pausedTotal; }

  std::shared_ptr<ui::Button> pauseButton, replayButton;
  using GameTickScene::leadInCount;

 protected:
  void buildView(pf::Group& view) override;
  void clearGame() override;
  void pauseFunction() override;
  void resumeFunction() override;
  // During the lead-in, outside a pause, the replay button only clicks.
  bool replayActs() const override { return playFlag || isPaused(); }

 private:
  std::shared_ptr<pf::Sprite> walkerFor(rules::Band b) const;
  void turnBand(rules::Band b, int units);
  void setButtonsActive(bool on);
  void removePeople();
  void fall();

  Stage11HomeGui gui_;
  std::shared_ptr<pf::Image> goImage_, left_, right_;
  std::shared_ptr<pf::Sprite> makeWalker(const layout::Sheet& sheet, const std::string& seq, const std::string& name);
  std::shared_ptr<pf::Group> buttonLayer_, walkerLayer_;
  PointsDisplay points_;
};

// "Stage11.Stage11Home", for the stage table.
std::shared_ptr<pf::Scene> makeHome();

}  // namespace game::Stage11
