#pragma once
// One generator for the run. Tests seed it or script it: in scripted mode every draw takes the next
// queued value, and a value out of the asked range or an empty queue throws (a test failure).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pf::random {
void seed(uint64_t s);
int integer(int lo, int hi);  // inclusive, like a die
int integer(int hi);          // 1 .. hi
double real();                // [0, 1)
void script(std::vector<double> values);  // enter scripted mode with these values
void unscript();
size_t scriptedLeft();
}  // namespace pf::random
