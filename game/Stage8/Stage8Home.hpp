#pragma once
// Stage 8, dish tower: a game-tick scene. Five dishes move one at a time between three poles, two taps
// a move, until the tower stands on the right pole; the clock counts up, the result is whole seconds.
#include <memory>
#include <optional>
#include <vector>

#include "game/Stage8/Stage8HomeGui.hpp"
#include "game/playScene.hpp"

namespace game::Stage8 {

struct Dish {
  int id = 0;  // 1 widest to 5 narrowest
  std::shared_ptr<pf::Image> image;
  bool light = false;  // marked
};

// The game's state, put back at every init.
struct Stage8State {
  int leadIn = 0;   // lead-in count, 123 less a tick
  int elapsed = 0;  // nominal ms since the lead-in ended: the result's only source
  bool goShown = false;
  bool moving = false;  // a move is under way: the poles do not answer
  std::vector<Dish> dishes;
  pf::TransitionHandle dishMove;
  pf::TimerHandle gameTick;
};

class Stage8Home : public playScene::Stage<GameTickScene, Stage8State> {
 public:
  Stage8Home();

  void init() override;
  void manageTotalTimer();
  void onEnterFrame();
  bool checkWin() const;
  void onTouchMoveButton(int poleId, const pf::TouchEvent& e);
  Dish* checkItemInHigh();
  Dish* findSmallestDish(float poleX);
  void generateItem();
  void onStartTransition();
  void onFinishTransition();

 protected:
  void buildView(pf::Group& view) override;
  void clearGame() override;

 private:
  void moveDish(Dish& d, float x, float y, float startAlpha);
  void removeDishes();

  Stage8HomeGui gui_;
  pf::Owner moves_;  // a move finishes through a pause; a replay cancels it
  std::shared_ptr<pf::Group> dishLayer_;
  std::shared_ptr<pf::Image> goImage_;
  ClockDisplay clock_;
};

// "Stage8.Stage8Home", for the stage table.
std::shared_ptr<pf::Scene> makeHome();

}  // namespace game::Stage8
