// Stage 13, float hopping: the row and its gifts, and the scene played to its ends.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <set>

#include "game/Stage13/row.hpp"
#include "game/playScene.hpp"

using namespace game::Stage13;

namespace {
// Draws from a queue first, then always the low end of the range.
struct Scripted {
  std::deque<int> values;
  int operator()(int lo, int hi) {
    if (values.empty()) return lo == 1 && hi == 2 ? 2 : lo;
    int v = values.front();
    values.pop_front();
    EXPECT_GE(v, lo);
    EXPECT_LE(v, hi);
    return v;
  }
};
}  // namespace

TEST(Stage13Rules, ScriptedDrawsGiveTheExactRow) {
  // i = 5: gap + red at 6; i = 7: blue; i = 8: gap + red at 9; then blue to the end.
  Scripted s;
  s.values = {1, 2, 1};
  // 94 more row draws of blue follow by the default; then the gifts.
  Row row = makeRow([&](int lo, int hi) { return s(lo, hi); });
  ASSERT_EQ(row.size(), 100);
  EXPECT_TRUE(row.cells[0].gap);
  for (int k : {2, 3, 4, 7, 10}) EXPECT_EQ(row.at(k)->color, "blue") << k;
  for (int k : {5, 8}) EXPECT_TRUE(row.isGap(k)) << k;
  for (int k : {6, 9}) EXPECT_EQ(row.at(k)->color, "red") << k;
  EXPECT_EQ(row.at(101), nullptr);
  EXPECT_EQ(row.at(0), nullptr);
}

TEST(Stage13Rules, AGapAt100GivesCell101AndGiftsMoveOffGaps) {
  // One draw for each of i = 5 to 100 but 26, made by the gap at 25.
  std::vector<int> rowDraws(95, 2);
  rowDraws[20] = 1;  // i = 25: gap at 25, red at 26
  rowDraws[94] = 1;  // i = 100: gap, red at 101
  std::deque<int> q(rowDraws.begin(), rowDraws.end());
  q.push_back(15);  // first gift: 15, then 25 (a gap) → 26, 35, ...
  for (int i = 0; i < 9; ++i) q.push_back(i % 6 + 1);
  Scripted s;
  s.values = q;
  Row row = makeRow([&](int lo, int hi) { return s(lo, hi); });
  EXPECT_EQ(row.size(), 101);
  EXPECT_EQ(row.at(101)->color, "red");
  ASSERT_EQ(row.giftCells.size(), 9u);
  EXPECT_EQ(row.giftCells[0], 15);
  EXPECT_EQ(row.giftCells[1], 26);
  EXPECT_EQ(row.giftCells[2], 35);
  EXPECT_EQ(row.at(26)->giftPicture, 2);
  EXPECT_TRUE(s.values.empty());
}

TEST(Stage13Rules, EveryRowKeepsItsShape) {
  std::mt19937 rng(13);
  for (int seed = 0; seed < 300; ++seed) {
    Row row = makeRow([&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); });
    ASSERT_GE(row.size(), 100);
    ASSERT_LE(row.size(), 101);
    for (int k = 1; k <= row.size(); ++k) {
      if (!row.isGap(k)) continue;
      if (k == 1) continue;
      ASSERT_NE(row.at(k + 1), nullptr);
      EXPECT_EQ(row.at(k + 1)->color, "red");  // a gap is always followed by a red float
    }
    std::set<int> gifts(row.giftCells.begin(), row.giftCells.end());
    EXPECT_EQ(gifts.size(), 9u);
    for (int k : row.giftCells) {
      EXPECT_GE(k, 10);
      EXPECT_LE(k, 84);
      EXPECT_FALSE(row.isGap(k));
      EXPECT_TRUE(row.at(k)->gift);
    }
  }
}

TEST(Stage13Rules, StarBounds) {
  const game::playScene::StarBounds b{42, 46, 50, 54, 58};
  EXPECT_EQ(game::playScene::starsForPoints(41, b), 0);
  EXPECT_EQ(game::playScene::starsForPoints(42, b), 1);
  EXPECT_EQ(game::playScene::starsForPoints(57, b), 4);
  EXPECT_EQ(game::playScene::starsForPoints(58, b), 5);
}
