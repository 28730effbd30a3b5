// A short monkey run in the test suite; CI runs many seeds of the full length (.ci/run).
#include "tools/monkey/Monkey.hpp"

#include <gtest/gtest.h>

TEST(Monkey, ShortSeededRunsHold) {
  monkey::Options o;
  o.actions = 1500;
  o.jumpEvery = 100;
  for (uint64_t seed : {11u, 12u}) {
    o.seed = seed;
    const monkey::Result r = monkey::run(o);
    EXPECT_TRUE(r.ok) << monkey::describe(r);
    EXPECT_EQ(r.actions, o.actions);
    EXPECT_GT(r.arrivalsHome, 1);
    EXPECT_GT(r.jumps, 0);
  }
}
