#pragma once
// Stage 13, float hopping: a ready-tick scene with one 20-second game. The row of floats scrolls under
// the girl one cell per cell hopped; the blue button hops one cell, the red two; a gap drops her in.
#include <array>
#include <memory>
#include <vector>

#include "game/Stage13/Stage13HomeGui.hpp"
#include "game/Stage13/rules.hpp"
#include "game/playScene.hpp"

namespace game::Stage13 {

// A visit's game, readable by tests and bots.
struct Stage13Game {
  rules::Row row;
  int position = 0;  // cells hopped
  int points = 0;
  bool clockOut = false;  // the clock has run out
  bool fell = false;
  pf::TimerHandle timeFloat12, timeFloat22, timerBonus3, timeover;
  pf::TransitionHandle _trans;
};

class Stage13Home : public playScene::Stage<ReadyTickScene, Stage13Game> {
 public:
  static constexpr int kClockStart = 20100;

  Stage13Home();

  void transitionFloat();
  void onTouchButton(int id, const pf::TouchEvent& e);
  void onStartGenerate();
  void onFinishGenerateBlue();
  void onFinishGenerateRed();
  void animationJump1();
  void animationJump2();
  void animationDownWater();
  void animationBlueFloat();
  void animationRedFloat();
  void finishedGame() override;
  void gameOver() override;

  // The cell she stands over (from 1).
  int cellUnder() const { return position + 2; }

 protected:
  void buildView(pf::Group& view) override;
  void dealRound() override;
  int roundLimit() const override { return kClockStart; }
  void resetGame() override;
  void onClockOut() override;
  void clearGame() override;

 private:
  std::shared_ptr<pf::Sprite> sheet(const std::string& file, double fw, double fh, int frames, const std::string& seq,
                                    double ms, float x, float y, pf::Group& parent);
  void startHop(int cells, double ms);
  void land(int cells);
  void clearRow();
  void removeAnimations();
  void afterLanding(pf::TimerHandle& slot, int cell);

  Stage13HomeGui gui_;
  std::shared_ptr<pf::Group> rowGroup_, splashLayer_, girlLayer_, topLayer_;
  std::shared_ptr<pf::Image> person_, bonus3_, blueButton_, redButton_;
  std::vector<std::shared_ptr<pf::Image>> cellPictures_;  // by cell, from 1
  std::vector<std::shared_ptr<pf::Image>> giftPictures_;  // by gift
  std::shared_ptr<pf::Sprite> jump_, splash_, fallSplash_;
  PointsDisplay points_;
};

// "Stage13.Stage13Home", for the stage table.
std::shared_ptr<pf::Scene> makeHome();

}  // namespace game::Stage13
