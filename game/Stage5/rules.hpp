#pragma once
// Stage 5's rules that need no scene: the colour deal, the round limits, the star bounds.
#include <array>

namespace game::Stage5::rules {

// Colours 1 to 5: blue, green, purple, red, yellow.
inline constexpr int kColours = 5;

struct ColourDeal {
  int random0 = 1;  // which of the two other colours takes the lower free slot
  int random1 = 1;  // the shown colour
  int random2 = 1;  // the slot (1 to 3) of the shown colour's button
  int random3 = 1;  // another colour, never random1
  int random4 = 1;  // another colour, never random3 (it may be random1)
  std::array<int, 3> colour{};  // the colour of the button in slots 1 to 3
  std::array<int, 3> owed{};    // the taps each slot's button owes; they add up to 2
};

// Lays out the buttons from the five draws.
ColourDeal layColours(int random0, int random1, int random2, int random3, int random4);
// Draws random1, random0, random2, random3, random4 in that order and lays them out.
ColourDeal dealColours();

// The round clock's start for round r (1 to 10): 1600 up to round 6, then 100 less a round.
int roundLimit(int round);

}  // namespace game::Stage5::rules
