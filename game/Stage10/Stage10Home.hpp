#pragma once
// Stage 10, dogs and horns: a ready-tick scene of ten rounds. Three dogs lie, sit or stand; each honk of
// a dog's horn brings it up one posture, one honk too many loses; the value is the mean round time.
#include <array>
#include <memory>

#include "game/Stage10/Stage10HomeGui.hpp"
#include "game/heldTouches.hpp"
#include "game/playScene.hpp"

namespace game::Stage10 {

// The game's state, put back by Init and at creation.
struct Stage10State {
  std::array<int, 3> due{};  // honks due of dogs 1 to 3; below 0 only after a honk too many
  int solved = 0;            // rounds solved
  std::array<int, 10> times{};
  int sum = 0, mean = 0;
  int limit = 2100;
  HeldTouches honkTouches;  // touches that began on a horn of this deal
  pf::TimerHandle aa;
};

class Stage10Home : public playScene::Stage<ReadyTickScene, Stage10State> {
 public:
  Stage10Home();

  void viewDog();
  void onTouchButton(int hornId, const pf::TouchEvent& e);
  void checkWin();

 protected:
  void buildView(pf::Group& view) override;
  void dealRound() override { viewDog(); }
  int roundLimit() const override { return limit; }
  void resetGame() override;
  void gameOver() override;
  void finishedGame() override;

 private:
  void drawDogs();
  void removeDogs();

  Stage10HomeGui gui_;
  std::array<std::shared_ptr<pf::Image>, 3> horns_, dogs_;
  std::shared_ptr<pf::Group> dogLayer_;
};

// "Stage10.Stage10Home", for the stage table.
std::shared_ptr<pf::Scene> makeHome();

}  // namespace game::Stage10
