/*
 * Holds the arithmetic and judgements that Stage17Home plays by, with no scene state. Only the
 * deal and the food draw use chance; judge alone changes its argument, closing the target it hits.
 */
#include "game/Stage17/rules.hpp"

#include <algorithm>
#include <vector>

#include "platform/random.hpp"

namespace game::Stage17::rules {

std::array<int, 3> dealButtons() {
  std::vector<int> left{1, 2, 3, 4, 5, 6};
  std::array<int, 3> kinds{};
  for (int b = 0; b < 3; ++b) {
    // Drawing 4 first gives kind 4 and leaves 1, 2, 3, 5, 6; drawing 4 again then gives kind 5, so
    // no kind comes twice.
    int i = b == 0 ? pf::random::integer(1, kButtonKinds) - 1
                   : pf::random::integer(1, static_cast<int>(left.size())) - 1;
    kinds[b] = left[i];
    left.erase(left.begin() + i);
  }
  return kinds;
}

int drawFood() { return pf::random::integer(1, kFoodKinds); }

float foodX(int i, float contentWidth) { return i * contentWidth / 4 + 20.0f * (i - 1); }
// Puts food n at screen x −20, so the last food leads the rows in from the left.
float slideFromX(int n, float contentWidth) { return -(n / 4.0f) * contentWidth - 20.0f * n; }
float slideToX(float contentCentreX) { return contentCentreX + 50; }
int slideTime(int n) { return 1500 * n; }

bool inLitZone(float screenX, float frameX, float frameWidth) {
  return screenX >= frameX - frameWidth / 2 && screenX <= frameX + frameWidth / 2;
}

// For n = 8 the lead-in is ticks 1 to 10, the pass 11 to 110, and tick 111 ends the round.
TickPhase tickPhase(int t, int n) {
  if (t >= -1000) return TickPhase::LeadIn;
  if (t >= -(1500 * n - 1000)) return TickPhase::Pass;
  return TickPhase::End;
}

int endTick(int n) { return 15 * n - 9; }

int litKind(int foodKind) { return foodKind >= 1 && foodKind <= kButtonKinds ? foodKind : kNone; }

Targets countItem(int litLower, int litUpper, const std::array<int, 3>& buttons) {
  auto shown = [&](int k) { return k != kNone && std::find(buttons.begin(), buttons.end(), k) != buttons.end(); };
  return {shown(litLower) ? litLower : kNone, shown(litUpper) ? litUpper : kNone};
}

// When both targets are of one kind, the first press closes the lower and a second is needed for
// the upper.
Press judge(Targets& t, int kind) {
  if (kind != kNone && kind == t.lower) {
    t.lower = kNone;
    return Press::ClosedLower;
  }
  if (kind != kNone && kind == t.upper) {
    t.upper = kNone;
    return Press::ClosedUpper;
  }
  return Press::Wrong;
}

Ratings::Kind rate(double reactionMs) {
  if (reactionMs < 1000) return Ratings::Kind::Perfect;
  if (reactionMs < 2000) return Ratings::Kind::Good;
  return Ratings::Kind::Ok;
}

int roundMean(double roundSum, int n) { return playScene::roundHalfUp(roundSum / n); }

// Round 8 gives 7 points and 2 stars; up to round 6 there are none.
Result lostIn(int round) { return {round - 1, std::max(0, round - 6)}; }
Result survived() { return {kRounds, 5}; }

}  // namespace game::Stage17::rules
