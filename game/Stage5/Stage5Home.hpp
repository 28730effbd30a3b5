#pragma once
// Stage 5, tap the colour: a ready-tick scene of ten rounds; each round shows a figure in one of five
// colours and three colour buttons, and takes exactly two taps on the buttons of that colour.
#include <array>
#include <memory>

#include "game/Stage5/Stage5HomeGui.hpp"
#include "game/Stage5/rules.hpp"
#include "game/owedTaps.hpp"

namespace game::Stage5 {

// What Init resets, readable by tests and bots.
struct Stage5State {
  rules::ColourDeal deal;
  std::array<int, 3> counts{};  // taps the button in slot 1 to 3 still owes
  int roundsDone = 0;
  int total = 0;
  int mean = 0;
};

class Stage5Home : public OwedTapsScene<Stage5State> {
 public:
  Stage5Home();

  void listColor(pf::Group& view);
  void viewColor();
  void onTouchButton(int slot, const pf::TouchEvent& e);

  std::array<std::shared_ptr<pf::Image>, 3> slotButtons;
  std::array<std::shared_ptr<pf::Image>, 3> placeholders;

 protected:
  void buildView(pf::Group& view) override;
  void dealRound() override { viewColor(); }
  int roundLimit() const override { return rules::roundLimit(roundsDone + 1); }
  void resetGame() override;
  void gameOver() override;
  void finishedGame() override;

 private:
  void removeSlotButtons();
  int slotAt(float x, float y) const;

  Stage5HomeGui gui_;
  std::array<std::shared_ptr<pf::Image>, 5> figures_;
  std::shared_ptr<pf::Group> buttonLayer_;
};

// "Stage5.Stage5Home", for the stage table.
std::shared_ptr<pf::Scene> makeHome();

}  // namespace game::Stage5
