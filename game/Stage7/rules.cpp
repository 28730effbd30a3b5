#include "game/Stage7/rules.hpp"

#include "platform/random.hpp"

namespace game::Stage7::rules {

Question layTiles(int a, int b, int operation, int resultSlot, int random0, int randomResult1, int randomResult2) {
  Question q;
  q.a = a;
  q.b = b;
  q.operation = operation;
  q.result = operation == 1 ? a + b : a - b;
  q.resultSlot = resultSlot;
  q.random0 = random0;
  q.randomResult1 = randomResult1;
  q.randomResult2 = randomResult2;
  int first = resultSlot == 1 ? 2 : 1;
  int second = resultSlot == 3 ? 2 : 3;
  q.tile[resultSlot - 1] = q.result;
  q.tile[first - 1] = random0 == 1 ? randomResult1 : randomResult2;
  q.tile[second - 1] = random0 == 1 ? randomResult2 : randomResult1;
  for (int s = 0; s < 3; ++s) q.owed[s] = q.tile[s] == q.result ? 0 : 1;
  return q;
}

Question dealQuestion() {
  int a = pf::random::integer(1, 9);
  int b = pf::random::integer(1, 9);
  int operation = pf::random::integer(1, 2);
  if (operation == 2)
    while (a < b) b = pf::random::integer(1, 9);
  int result = operation == 1 ? a + b : a - b;
  int slot = pf::random::integer(1, 3);
  int random0 = pf::random::integer(1, 2);
  int r1 = pf::random::integer(1, 19);
  while (r1 == result) r1 = pf::random::integer(1, 19);
  int r2 = pf::random::integer(1, 19);
  while (r2 == r1) r2 = pf::random::integer(1, 19);
  return layTiles(a, b, operation, slot, random0, r1, r2);
}

}  // namespace game::Stage7::rules
