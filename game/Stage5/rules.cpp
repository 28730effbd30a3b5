#include "game/Stage5/rules.hpp"

#include "platform/random.hpp"

namespace game::Stage5::rules {

ColourDeal layColours(int random0, int random1, int random2, int random3, int random4) {
  ColourDeal d;
  d.random0 = random0;
  d.random1 = random1;
  d.random2 = random2;
  d.random3 = random3;
  d.random4 = random4;
  // The two free slots in slot order; random0 1 gives them (random4, random3) when the shown colour
  // is in slot 1 and (random3, random4) otherwise, random0 2 the other way round.
  int first = random2 == 1 ? 2 : 1;
  int second = random2 == 3 ? 2 : 3;
  bool lowGetsR3 = (random2 == 1) == (random0 == 2);
  d.colour[random2 - 1] = random1;
  d.colour[first - 1] = lowGetsR3 ? random3 : random4;
  d.colour[second - 1] = lowGetsR3 ? random4 : random3;
  if (random4 == random1) {
    d.owed[random2 - 1] = 1;
    d.owed[(d.colour[first - 1] == random4 ? first : second) - 1] = 1;
  } else {
    d.owed[random2 - 1] = 2;
  }
  return d;
}

ColourDeal dealColours() {
  int random1 = pf::random::integer(1, kColours);
  int random0 = pf::random::integer(1, 2);
  int random2 = pf::random::integer(1, 3);
  int random3 = pf::random::integer(1, kColours);
  while (random3 == random1) random3 = pf::random::integer(1, kColours);
  int random4 = pf::random::integer(1, kColours);
  while (random4 == random3) random4 = pf::random::integer(1, kColours);
  return layColours(random0, random1, random2, random3, random4);
}

int roundLimit(int round) { return round <= 6 ? 1600 : 1600 - 100 * (round - 6); }

}  // namespace game::Stage5::rules
