/*
 * Draws integers and reals from the generator in the runtime state or, once scripted, from a queue
 * of prepared values. A scripted value must fit the range asked for; a misfit or an empty queue
 * throws, so a script out of step with its caller shows up at once.
 */
#include "platform/random.hpp"

#include <stdexcept>
#include <string>

#include "platform/detail/state.hpp"

namespace pf::random {

void seed(uint64_t s) { rs().random.gen.seed(s); }

namespace {
double next(double lo, double hi, bool isInt) {
  auto& r = rs().random;
  if (r.queue.empty()) throw std::logic_error("scripted random numbers ran out");
  double v = r.queue.front();
  r.queue.pop_front();
  // Integers include the upper bound, reals do not: for 1 to 6, 6 passes and 2.5 throws; for
  // real(), 0 passes and 1 throws.
  bool bad = isInt ? (v < lo || v > hi || v != static_cast<double>(static_cast<long long>(v))) : (v < lo || v >= hi);
  if (bad)
    throw std::logic_error("scripted random value " + std::to_string(v) + " is outside [" + std::to_string(lo) +
                           ", " + std::to_string(hi) + (isInt ? "]" : ")"));
  return v;
}
}  // namespace

int integer(int lo, int hi) {
  // The distribution requires ordered bounds, so (6, 1) is drawn as (1, 6).
  if (hi < lo) std::swap(lo, hi);
  auto& r = rs().random;
  if (r.scripted) return static_cast<int>(next(lo, hi, true));
  std::uniform_int_distribution<int> d(lo, hi);
  return d(r.gen);
}

int integer(int hi) { return integer(1, hi); }

double real() {
  auto& r = rs().random;
  if (r.scripted) return next(0, 1, false);
  std::uniform_real_distribution<double> d(0.0, 1.0);
  return d(r.gen);
}

void script(std::vector<double> values) {
  auto& r = rs().random;
  r.scripted = true;
  r.queue.assign(values.begin(), values.end());
}

void unscript() {
  auto& r = rs().random;
  r.scripted = false;
  r.queue.clear();
}

size_t scriptedLeft() { return rs().random.queue.size(); }

}  // namespace pf::random
