#pragma once
// Stage 7, tap the wrong answers: a ready-tick scene of ten rounds; each round shows a sum or a
// difference without its answer and three numbered tiles, and every tile but the result's takes one tap.
#include <array>
#include <memory>

#include "game/Stage7/Stage7HomeGui.hpp"
#include "game/Stage7/rules.hpp"
#include "game/owedTaps.hpp"

namespace game::Stage7 {

// What Init resets, readable by tests and bots.
struct Stage7State {
  rules::Question question;
  std::array<int, 3> counts{};  // taps the tile in slot 1 to 3 still owes
  int roundsDone = 0;
  int total = 0;
  int mean = 0;
};

class Stage7Home : public OwedTapsScene<Stage7State> {
 public:
  Stage7Home();

  void ViewBoard();
  void onTouchButton(int slot, const pf::TouchEvent& e);

  std::array<std::shared_ptr<pf::Image>, 3> tiles;
  std::array<std::shared_ptr<pf::Image>, 3> slots;

 protected:
  void buildView(pf::Group& view) override;
  void dealRound() override { ViewBoard(); }
  int roundLimit() const override { return rules::kLimit; }
  void resetGame() override;
  void gameOver() override;
  void finishedGame() override;

 private:
  void removePieces();
  int slotAt(float x, float y) const;

  Stage7HomeGui gui_;
  std::shared_ptr<pf::Image> sum_, sub_, equal_, operand1_, operand2_;
  std::shared_ptr<pf::Group> pieceLayer_;
};

// "Stage7.Stage7Home", for the stage table.
std::shared_ptr<pf::Scene> makeHome();

}  // namespace game::Stage7
