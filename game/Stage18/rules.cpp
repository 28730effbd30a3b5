#include "game/Stage18/rules.hpp"

#include <cmath>
#include <vector>

#include "platform/random.hpp"

namespace game::Stage18::rules {

int startCount(int P, int Q) { return kFlight + kLanded + P + Q + 100; }

// With P 300 and Q 600 the count starts at 3000: Approach1 holds down to 2300, Approach2 to 2000,
// Landed to 500 and Flying to 0.
Phase phaseAt(int T, int P) {
  if (T >= kFlight + kLanded + P) return Phase::Approach1;
  if (T >= kFlight + kLanded) return Phase::Approach2;
  if (T >= kFlight) return Phase::Landed;
  if (T >= 0) return Phase::Flying;
  return Phase::Escaped;
}

int drawApproach() { return 300 * pf::random::integer(1, 3); }

std::array<int, 3> columnOrder() {
  std::vector<int> left{1, 2, 3};
  std::array<int, 3> order{};
  for (int k = 0; k < 3; ++k) {
    // The last column left is taken without a draw.
    int i = left.size() > 1 ? pf::random::integer(1, static_cast<int>(left.size())) - 1 : 0;
    order[k] = left[i];
    left.erase(left.begin() + i);
  }
  return order;
}

float columnX(int column) { return 60.0f + 100.0f * (column - 1); }

float drawColumnY(int column, float Y) {
  if (column == 2) return Y + 60 - 110.0f * (pf::random::integer(1, 3) - 1);
  if (column == 3) return Y + 60 - 50.0f * (pf::random::integer(1, 2) - 1);
  return Y + 60;
}

Ratings::Kind rateTurn(double mean) {
  if (mean < 600) return Ratings::Kind::Perfect;
  if (mean < 800) return Ratings::Kind::Good;
  return Ratings::Kind::Ok;
}

int turnMeanShown(double turnSum) { return static_cast<int>(std::floor(turnSum / 3)); }

int value(double gameSum) { return playScene::roundHalfUp(gameSum / 30 + 0.5); }

}  // namespace game::Stage18::rules
