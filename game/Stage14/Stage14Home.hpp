#pragma once
// Stage 14, balance scale: a game-tick scene without rounds. A drift sinks the lower of two hanging sides
// ever faster; the buttons push a side down; the points count the frames of play.
#include <array>
#include <memory>

#include "game/Stage14/Stage14HomeGui.hpp"
#include "game/Stage14/rules.hpp"
#include "game/playScene.hpp"

namespace game::Stage14 {

// What init resets, readable by tests and bots.
struct Stage14State {
  rules::Schedule schedule;  // drift interval, tick count, in play
  bool leadInSounds = false;   // action sound and theme started in this game
  int frameCount = 0;          // 34 a frame of play
  int points = 0;
  int d = 0;                   // left side's y minus right side's y
  int64_t tickFrame = -1;      // the last frame a game tick in play ran on
  int64_t playFrame = -1;      // the last frame the per-frame handler ran on
};

class Stage14Home : public playScene::Stage<GameTickScene, Stage14State> {
 public:
  Stage14Home();

  void init() override;
  void manageTotalTimer();
  void onTouchButton(int id, const pf::TouchEvent& e);
  void onEnterFrame();
  void gameOver();

  bool buttonsTakeTouches() const { return buttonsOn_; }
  bool perFrameAttached() const { return hasFrameHandler("onEnterFrame"); }
  pf::TimerHandle gameTick;

 protected:
  void buildView(pf::Group& view) override;
  void pauseFunction() override;

 private:
  struct Side {
    std::shared_ptr<pf::Sprite> higher, lower;
    std::shared_ptr<pf::Image> level, line;
    float x = 0;
  };
  struct Button {
    std::shared_ptr<pf::Image> image;
    int pressedBy = -1;
  };

  void drift();
  void placeSides();
  void showLooks();
  void attachButtons();
  void detachButtons();
  void release(Button& b);

  Stage14HomeGui gui_;
  std::array<Side, 2> sides_;      // left, right
  std::array<Button, 2> buttons_;  // ids 1 and 2
  std::shared_ptr<pf::Image> goImage_;
  PointsDisplay points_;
  pf::Owner buttonOwner_;  // runs through the pause: a press before the popup covers the buttons counts
  bool buttonsOn_ = false;
};

// "Stage14.Stage14Home", for the stage table.
std::shared_ptr<pf::Scene> makeHome();

}  // namespace game::Stage14
