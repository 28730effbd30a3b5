// The rules of result recording: the improvement test, the stage kind, the exchange sort, the
// duplicate removal and the merge of one result into a stage's list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/popup/popupWin.hpp"

using namespace game;
using game::popupWin::Way;

namespace {

TopEntry entry(const std::string& name, double point, int star = 3, int isMe = 0) {
  TopEntry e;
  e.UserName = name;
  e.Point = point;
  e.Star = star;
  e.IsMe = isMe;
  return e;
}

std::vector<std::string> names(const std::vector<TopEntry>& l) {
  std::vector<std::string> out;
  for (auto& e : l) out.push_back(e.UserName + ":" + std::to_string(static_cast<int>(e.Point)));
  return out;
}

}  // namespace

TEST(PopupWinRules, StageKindSplitsTimeStagesFromPointStages) {
  std::vector<int> time;
  for (int s = 1; s <= 18; ++s)
    if (popupWin::checkScore(s) == 2) time.push_back(s);
    else EXPECT_EQ(popupWin::checkScore(s), 1) << s;
  EXPECT_EQ(time, (std::vector<int>{4, 5, 7, 8, 9, 10, 12, 15, 18}));
}

TEST(PopupWinRules, CheckUpdateTable) {
  struct Case {
    int stage;
    double stored, value;
    int better;
  };
  // Stage 4 is a time stage (lower wins), stage 1 a point stage (higher wins); a stored 0 is no result.
  const Case cases[] = {
      {4, 0, 0, 1},     {4, 0, 5000, 1},  {1, 0, 0, 1},    {1, 0, 30, 1},
      {4, 820, 810, 1}, {4, 820, 820, 0}, {4, 820, 830, 0},
      {1, 30, 29, 0},   {1, 30, 30, 0},   {1, 30, 31, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(popupWin::checkUpdate(c.stage, c.value, c.stored), c.better)
        << "stage " << c.stage << " stored " << c.stored << " value " << c.value;
}

TEST(PopupWinRules, ChooseWay) {
  EXPECT_EQ(popupWin::chooseWay(true, 1), Way::A);
  EXPECT_EQ(popupWin::chooseWay(true, 5), Way::A);
  EXPECT_EQ(popupWin::chooseWay(true, 0), Way::B);
  EXPECT_EQ(popupWin::chooseWay(false, 0), Way::C);
  EXPECT_EQ(popupWin::chooseWay(false, 4), Way::C);
}

TEST(PopupWinRules, SortDataFollowsTheExchangeRuleOnTies) {
  // Point stage: A 5, B 5, C 7 becomes C 7, B 5, A 5 (the exchange moves A behind B).
  std::vector<TopEntry> l{entry("A", 5), entry("B", 5), entry("C", 7)};
  popupWin::sortData(l, 1);
  EXPECT_EQ(names(l), (std::vector<std::string>{"C:7", "B:5", "A:5"}));
  // Equal points alone never exchange.
  std::vector<TopEntry> eq{entry("A", 5), entry("B", 5), entry("C", 5)};
  popupWin::sortData(eq, 1);
  EXPECT_EQ(names(eq), (std::vector<std::string>{"A:5", "B:5", "C:5"}));
  // Time stage: lowest first.
  std::vector<TopEntry> t{entry("A", 900), entry("B", 700), entry("C", 800), entry("D", 700)};
  popupWin::sortData(t, 2);
  EXPECT_EQ(names(t), (std::vector<std::string>{"B:700", "D:700", "C:800", "A:900"}));
  std::vector<TopEntry> empty;
  EXPECT_TRUE(popupWin::sortData(empty, 1).empty());
}

TEST(PopupWinRules, RemoveDuplicateKeepsTheFirstOfEachExactName) {
  std::vector<TopEntry> l{entry("P", 60), entry("A", 50), entry("P", 45), entry("p", 40), entry("A", 10)};
  popupWin::removeDuplicate(l);
  EXPECT_EQ(names(l), (std::vector<std::string>{"P:60", "A:50", "p:40"}));
}

TEST(PopupWinRules, MergeAddsTheOwnEntryKeepsTheBestThree) {
  // The example: A 50, B 40, C 30 and the player P with 45 and 2 stars on point stage 3.
  std::vector<TopEntry> l{entry("A", 50), entry("B", 40), entry("C", 30)};
  popupWin::mergeEntry(l, 3, 45, 2, "P");
  ASSERT_EQ(names(l), (std::vector<std::string>{"A:50", "P:45", "B:40"}));
  EXPECT_EQ(l[1].IsMe, 1);
  EXPECT_EQ(l[1].Star, 2);
  EXPECT_EQ(l[0].IsMe, 0);

  // The stored list holds the player's name with a better value: the name shows once, the better one.
  std::vector<TopEntry> own{entry("P", 60, 4, 1), entry("A", 50)};
  popupWin::mergeEntry(own, 3, 45, 2, "P");
  EXPECT_EQ(names(own), (std::vector<std::string>{"P:60", "A:50"}));
  EXPECT_EQ(own[0].Star, 4);

  // No star: nothing is added, the list is only sorted and cut.
  std::vector<TopEntry> lost{entry("C", 30), entry("A", 50), entry("B", 40), entry("D", 20)};
  popupWin::mergeEntry(lost, 3, 99, 0, "P");
  EXPECT_EQ(names(lost), (std::vector<std::string>{"A:50", "B:40", "C:30"}));

  // Time stage: lowest first, an empty list takes the own entry alone.
  std::vector<TopEntry> t;
  popupWin::mergeEntry(t, 4, 2650, 4, "P");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].Point, 2650);
  std::vector<TopEntry> t2{entry("A", 2600), entry("B", 2700)};
  popupWin::mergeEntry(t2, 4, 2650, 4, "P");
  EXPECT_EQ(names(t2), (std::vector<std::string>{"A:2600", "P:2650", "B:2700"}));
}
