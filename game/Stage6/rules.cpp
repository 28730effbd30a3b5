#include "game/Stage6/rules.hpp"

#include "platform/random.hpp"

namespace game::Stage6::rules {

namespace {
// The idx-th (1-based) kind of 1..6 that is none of `not_`.
int nthFree(int idx, std::initializer_list<int> not_) {
  for (int k = 1; k <= kKinds; ++k) {
    bool taken = false;
    for (int t : not_) taken = taken || t == k;
    if (!taken && --idx == 0) return k;
  }
  return 1;
}
}  // namespace

std::array<int, 3> dealButtons() {
  int a = pf::random::integer(1, kKinds);
  int b = nthFree(pf::random::integer(1, kKinds - 1), {a});
  int c = nthFree(pf::random::integer(1, kKinds - 2), {a, b});
  return {a, b, c};
}

std::vector<int> dealRow(const std::array<int, 3>& buttons, int n) {
  std::vector<int> row;
  for (int i = 1; i <= n; ++i) row.push_back(i <= 2 ? buttons[i - 1] : pf::random::integer(1, kKinds));
  return row;
}

std::array<int, kKinds + 1> owedPresses(const std::array<int, 3>& buttons, const std::vector<int>& row) {
  std::array<int, kKinds + 1> owed{};
  for (int kind : buttons) {
    int c = 0;
    for (int f : row) c += f == kind;
    owed[kind] = c;
  }
  return owed;
}

float foodX(int i, float w) { return static_cast<float>(i) * w / 4 + 15.f * static_cast<float>(i - 1); }
float rowStartX(int n, float w) { return -(static_cast<float>(n) / 4) * w; }
float rowEndX(float w) { return w - 30; }

Phase phaseAt(int k, int n) {
  if (k <= 10) return Phase::LeadIn;
  if (k < firstWindowTick(n)) return Phase::Pass;
  if (k < firstWindowTick(n) + 30) return Phase::Window;
  return Phase::Lost;
}

Rating rate(double reactionMs) {
  if (reactionMs < 1000) return Rating::Perfect;
  if (reactionMs < 2000) return Rating::Good;
  return Rating::Ok;
}

End endFor(int roundsWon) {
  if (roundsWon < 6) return {false, roundsWon, 0};
  return {true, roundsWon, roundsWon - 5};
}

}  // namespace game::Stage6::rules
