#pragma once
// A ready-tick scene of ten rounds, each dealing three slots that owe taps: a slot tapped more than it
// owes loses the round, and the round is won once every slot's taps are in. State holds `counts` (the
// taps slots 1 to 3 still owe), `roundsDone`, and `total` and `mean` of the rounds' times.
#include <array>

#include "game/heldTouches.hpp"
#include "game/playScene.hpp"
#include "platform/audio.hpp"

namespace game {

template <class State>
class OwedTapsScene : public playScene::Stage<ReadyTickScene, State> {
 public:
  static constexpr int kRounds = 10;

  explicit OwedTapsScene(int stage) : playScene::Stage<ReadyTickScene, State>(stage) {}

  // Ends the round once every slot's taps are in: the next round with the round's rating, or the end.
  void checkWin() {
    if (this->counts != std::array<int, 3>{0, 0, 0}) return;
    ++this->roundsDone;
    int time = this->solveRound();
    touchesOnDeal_.clear();
    this->total += time;
    this->mean = playScene::roundHalfUp(static_cast<double>(this->total) / this->roundsDone);
    if (this->roundsDone < kRounds) {
      this->nextRound(this->roundsDone + 1);
      this->ratings.show(Ratings::rate(time, 600, 900, 1200));
    } else {
      this->timefinish = this->after(300, [this] { this->finishedGame(); });
    }
  }

 protected:
  // A tap's end on slot `on` (1 to 3; 0: none): `right` while the slot still owes a tap, else `wrong`;
  // then the win check, and the loss when a slot went below zero.
  void tapSlot(int on, const pf::audio::Sound& right, const pf::audio::Sound& wrong) {
    if (on == 0) return;
    int& c = this->counts[on - 1];
    --c;
    playScene::playEffect(c >= 0 ? right : wrong);
    checkWin();
    const auto& n = this->counts;
    if (n[0] < 0 || n[1] < 0 || n[2] < 0) this->loseRound();
  }

  HeldTouches touchesOnDeal_;  // touches begun on a slot of this deal while it answered
};

}  // namespace game
