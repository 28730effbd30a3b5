// Result recording behind the win popup: the three ways against scripted answers (requests in order
// with their fields, files saved, strip drawn or not), the merge, answers of the wrong shape, an answer
// after Home, and the ways against the local game service over loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/popup/popupWin.hpp"
#include "game/requests.hpp"
#include "platform/log.hpp"
#include "tools/gameservice/LocalService.hpp"
#include "support/popup_harness.hpp"

using namespace game;
using popuptest::PopupTest;
using Fields = std::vector<std::string>;
namespace hl = pf::headless;

namespace {

// Builds a full list answer: 18 stages in order, each with the same single entry. "Extra" is a
// field that storedTop never sets, so a comparison with the saved file shows whether the answer
// was stored whole or rebuilt from known fields.
Json topAnswer(const std::string& leader, double point) {
  Json all = Json::array();
  // StateId counts from 1 while the array counts from 0, so stage 7 sits at index 6. Tests that
  // edit one list use the index.
  for (int n = 1; n <= 18; ++n) {
    Json lst = Json::array();
    lst.push_back(Json{{"UserName", leader}, {"Point", point}, {"Star", 3}, {"IsMe", 0}, {"Extra", "kept"}});
    all.push_back(Json{{"StateId", n}, {"Lst", lst}});
  }
  return all;
}

// Goes through the typed lists and topServerToJson, so the file has the shape the game itself
// writes. The stage is 1-based: stage 3 fills index 2 and the other lists stay empty.
Json storedTop(int stage, const std::vector<std::pair<std::string, double>>& entries) {
  TopServer t = emptyTopServer();
  for (auto& [name, point] : entries) {
    TopEntry e;
    e.UserName = name;
    e.Point = point;
    e.Star = 3;
    t[static_cast<size_t>(stage - 1)].Lst.push_back(e);
  }
  return topServerToJson(t);
}

// Reads the drawn strip back as plain names, in drawing order, so one vector comparison checks who
// is shown, in what order and who is marked. A null popup gives an empty list, the same result as
// a popup without a strip.
std::vector<std::string> stripNames(const std::shared_ptr<pf::Group>& popup) {
  std::vector<std::string> out;
  // A std::function rather than auto, because the lambda calls itself by name for nested groups.
  std::function<void(const pf::Group&)> walk = [&](const pf::Group& g) {
    for (auto& c : g.children()) {
      if (c->name == "topName") {
        auto* t = static_cast<pf::Text*>(c.get());
        // Only the red component is looked at, so the mark tells names apart as long as the other
        // entries are drawn in a colour whose red is not 1.
        out.push_back(t->text() + (t->color.r == 1 ? "(red)" : ""));
      }
      if (c->kind == pf::ObjKind::Group) walk(static_cast<const pf::Group&>(*c));
    }
  };
  if (popup) walk(*popup);
  return out;
}

}  // namespace

// Adds the two helpers that the scripted and the loopback tests share: stepping frames until
// answers are handled, and reading one stage back from disk.
class RecordTest : public PopupTest {
 protected:
  // Runs until no request is pending and no answer is due.
  void settle(int frames = 10) { hl::step(frames); }
  // Reads the file and not G.results, so it proves a save took place. No file and a file that does
  // not parse as a record both give nullopt, which the tables count as "not saved".
  std::optional<StageState> savedStage(int stage) {
    auto j = common::load("dataSave");
    if (!j) return std::nullopt;
    auto r = PlayerRecord::fromJson(*j);
    if (!r) return std::nullopt;
    return r->LstState[static_cast<size_t>(stage - 1)];
  }
};

// Way A is a better result with stars, B a better one without, C one that is not better. A has its
// record on disk whatever the answer. B saves only when sending fails or isError is true, and
// those cases skip the list request. C sends no result and asks for the lists alone.
TEST_F(RecordTest, ThreeWaysAgainstScriptedAnswers) {
  // The wrong shapes do not all behave alike: an array or a text counts as answered and the list
  // request follows, while undecodable text and null end the chain with nothing saved and no
  // strip.
  enum class Sent { Ok, NetworkError, Undecodable, IsErrorTrue, IsErrorFalse, IsErrorNull, Array, Text, Null };
  enum class Top { Valid, NetworkError, Seventeen };
  struct Case {
    const char* name;
    int stage;
    double stored;
    int value, stars;
    Sent sent;
    Top top;
    std::vector<Fields> requests;  // method first, then the fields
    std::optional<double> savedPoint;  // Point of the stage in "dataSave", when saved
    bool topSaved;
    std::vector<std::string> strip;
  };
  const std::string d = popuptest::kDevice;
  // A stored 0 means no result yet, so value 0 on stage 3 is still better and is sent. On stage 4
  // lower wins: 810 beats 820, but 820 against 820 is way C. When the lists fail, "P(red)" is the
  // player merged into empty lists; without a star even that entry is missing.
  const std::vector<Case> cases = {
      {"A: better with stars", 3, 0, 30, 2, Sent::Ok, Top::Valid,
       {{"SentResult", d, "3", "30", "2"}, {"GetTopServer", d, "1", "3"}}, 30, true, {"Leader"}},
      {"A: no network", 3, 20, 30, 2, Sent::NetworkError, Top::NetworkError,
       {{"SentResult", d, "3", "30", "2"}, {"GetTopServer", d, "1", "3"}}, 30, true, {"P(red)"}},
      {"A: time stage 810 beats 820", 4, 820, 810, 4, Sent::Ok, Top::Valid,
       {{"SentResult", d, "4", "810", "4"}, {"GetTopServer", d, "1", "4"}}, 810, true, {"Leader"}},
      {"B: answered", 3, 0, 5, 0, Sent::Ok, Top::Valid,
       {{"SentResult", d, "3", "5", "0"}, {"GetTopServer", d, "1", "3"}}, std::nullopt, true, {"Leader"}},
      {"B: first game, value 0, no network", 3, 0, 0, 0, Sent::NetworkError, Top::Valid,
       {{"SentResult", d, "3", "0", "0"}}, 0, false, {}},
      {"B: isError true", 3, 0, 5, 0, Sent::IsErrorTrue, Top::Valid,
       {{"SentResult", d, "3", "5", "0"}}, 5, false, {}},
      {"B: isError false", 3, 0, 5, 0, Sent::IsErrorFalse, Top::Valid,
       {{"SentResult", d, "3", "5", "0"}, {"GetTopServer", d, "1", "3"}}, std::nullopt, true, {"Leader"}},
      {"B: isError null", 3, 0, 5, 0, Sent::IsErrorNull, Top::Valid,
       {{"SentResult", d, "3", "5", "0"}, {"GetTopServer", d, "1", "3"}}, std::nullopt, true, {"Leader"}},
      {"B: undecodable", 3, 0, 5, 0, Sent::Undecodable, Top::Valid,
       {{"SentResult", d, "3", "5", "0"}}, std::nullopt, false, {}},
      {"B: an array answer", 3, 0, 5, 0, Sent::Array, Top::Valid,
       {{"SentResult", d, "3", "5", "0"}, {"GetTopServer", d, "1", "3"}}, std::nullopt, true, {"Leader"}},
      {"B: a text answer", 3, 0, 5, 0, Sent::Text, Top::Valid,
       {{"SentResult", d, "3", "5", "0"}, {"GetTopServer", d, "1", "3"}}, std::nullopt, true, {"Leader"}},
      {"B: a null answer", 3, 0, 5, 0, Sent::Null, Top::Valid,
       {{"SentResult", d, "3", "5", "0"}}, std::nullopt, false, {}},
      {"C: equal time", 4, 820, 820, 3, Sent::Ok, Top::Valid, {{"GetTopServer", d, "1", "4"}}, std::nullopt, true,
       {"Leader"}},
      {"C: worse, list of 17", 1, 40, 30, 3, Sent::Ok, Top::Seventeen, {{"GetTopServer", d, "1", "1"}},
       std::nullopt, true, {"P(red)"}},
      {"C: no star, no network", 1, 40, 30, 0, Sent::Ok, Top::NetworkError, {{"GetTopServer", d, "1", "1"}},
       std::nullopt, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one fixture, so requests, answers, both files and the global state are reset
    // here. A file left by the case before would make savedStage report a save that this case
    // never made.
    sent.clear();
    answers.clear();
    pf::files::remove(*common::savePath("dataSave"));
    pf::files::remove(*common::savePath("topServer"));
    G.results = PlayerRecord::makeNew(popuptest::kDevice);
    G.results.UserName = "P";
    // The stored best decides between better and not better, so it must be in place before the
    // popup opens.
    G.results.LstState[static_cast<size_t>(c.stage - 1)].Point = c.stored;
    G.topServer = emptyTopServer();
    switch (c.sent) {
      case Sent::Ok: answer("SentResult", Json{{"isError", false}, {"Message", "ok"}}); break;
      case Sent::NetworkError: failing("SentResult"); break;
      // answerText passes the body as raw text, which allows bodies that are no JSON at all.
      case Sent::Undecodable: answerText("SentResult", "<html>oops</html>"); break;
      case Sent::IsErrorTrue: answer("SentResult", Json{{"isError", true}}); break;
      case Sent::IsErrorFalse: answer("SentResult", Json{{"isError", false}}); break;
      case Sent::IsErrorNull: answer("SentResult", Json{{"isError", nullptr}}); break;
      case Sent::Array: answerText("SentResult", "[]"); break;
      case Sent::Text: answerText("SentResult", "\"ok\""); break;
      case Sent::Null: answerText("SentResult", "null"); break;
    }
    switch (c.top) {
      case Top::Valid: answer("GetTopServer", topAnswer("Leader", 77)); break;
      case Top::NetworkError: failing("GetTopServer"); break;
      // The 17 lists that remain are well formed, so only the count is wrong. "Leader" must not
      // reach the strip: the whole answer is dropped and the merge is used.
      case Top::Seventeen: {
        Json j = topAnswer("Leader", 77);
        j.erase(j.size() - 1);
        answer("GetTopServer", j);
        break;
      }
    }
    // The last argument holds the five values shown as star labels. The stars are passed on their
    // own, so the labels have no part in what is recorded.
    auto g = play->openWin(c.stage, c.value, c.stars, {1, 2, 3, 4, 5});
    settle();
    std::vector<Fields> got;
    for (auto& r : sent) {
      // The method goes in front of the fields to match the table rows, so one comparison covers
      // the number of requests, their order and their contents.
      Fields f{r.method};
      f.insert(f.end(), r.fields.begin(), r.fields.end());
      got.push_back(f);
      EXPECT_TRUE(r.signatureOk);
    }
    EXPECT_EQ(got, c.requests);
    auto saved = savedStage(c.stage);
    // Compared as present or absent first, so a save that should not have happened fails the case
    // as surely as a missing one.
    EXPECT_EQ(saved.has_value(), c.savedPoint.has_value());
    if (saved && c.savedPoint) {
      EXPECT_EQ(saved->Point, *c.savedPoint);
      EXPECT_EQ(saved->Star, c.stars);
      EXPECT_EQ(saved->UnLock, 1);
      // Memory and file must agree after a save, since the next improvement test reads the stored
      // best from memory.
      EXPECT_EQ(G.results.LstState[static_cast<size_t>(c.stage - 1)].Point, *c.savedPoint);
    }
    auto top = common::load("topServer");
    EXPECT_EQ(top.has_value(), c.topSaved);
    // On the merge path the file holds the merged lists instead, so it is compared only for a
    // valid answer.
    if (top && c.top == Top::Valid) {
      EXPECT_EQ(*top, topAnswer("Leader", 77));  // saved as it came
    }
    EXPECT_EQ(stripNames(g), c.strip);
    // The strip appears exactly in the cases that save the lists. Its three medals do not depend
    // on the entries: "C: no star, no network" has no names and still three medals.
    const bool drawn = c.topSaved;
    EXPECT_EQ(countNamed(g, "topMedal"), drawn ? 3 : 0);
    // Holds for the answer of 17 lists too: code that indexes by stage relies on 18 lists being
    // there.
    EXPECT_EQ(G.topServer.size(), 18u);
    g->removeSelf();
  }
}

// No list answer is scripted, so the saved file is the base of the merge. P with 45 goes between A
// 50 and B 40, which makes four entries; the cut to three drops C 30.
TEST_F(RecordTest, MergeExampleWithoutNetwork) {
  common::save("topServer", storedTop(3, {{"A", 50}, {"B", 40}, {"C", 30}}));
  auto g = play->openWin(3, 45, 2, {20, 22, 24, 26, 28});
  settle();
  EXPECT_EQ(stripNames(g), (std::vector<std::string>{"A", "P(red)", "B"}));
  auto top = common::load("topServer");
  ASSERT_TRUE(top);
  auto lists = topServerFromJson(*top);
  ASSERT_TRUE(lists);
  // Index 2 is stage 3. The own entry must carry the stars of this game and the IsMe mark, which
  // the names on the strip alone would not prove in the file.
  const auto& lst = (*lists)[2].Lst;
  ASSERT_EQ(lst.size(), 3u);
  EXPECT_EQ(lst[1].UserName, "P");
  EXPECT_EQ(lst[1].Point, 45);
  EXPECT_EQ(lst[1].Star, 2);
  EXPECT_EQ(lst[1].IsMe, 1);
  EXPECT_EQ(G.topServer[2].Lst.size(), 3u);
  // The other stages' lists came back from the file unchanged.
  EXPECT_TRUE((*lists)[0].Lst.empty());
}

// With no file the merge starts from empty lists and not from those in memory. "Old" is put in
// memory for stage 6 to show this: had memory been the base, it would still be listed next to P.
TEST_F(RecordTest, MergeWithoutAStoredFileStartsFromEmptyLists) {
  G.topServer[5].Lst.push_back(TopEntry{"Old", 1, 1, 0, Json::object()});
  auto g = play->openWin(6, 8, 3, {6, 7, 8, 9, 10});
  settle();
  EXPECT_EQ(stripNames(g), (std::vector<std::string>{"P(red)"}));
  ASSERT_EQ(G.topServer[5].Lst.size(), 1u);
  EXPECT_EQ(G.topServer[5].Lst[0].UserName, "P");
}

// Without a file, the record in memory is the base of the save. Each value set here exists in
// memory alone, so building a fresh record instead would lose the name, the open stage 5 and the
// result of stage 2.
TEST_F(RecordTest, WayAWithoutASavedRecordKeepsThePlayerRecordInMemory) {
  // The name has letters outside ASCII, so it also checks that text survives the way through the
  // JSON file.
  G.results.UserName = "Ngọc";
  G.results.LstState[4].UnLock = 1;  // stage 5 opened by an earlier win
  G.results.LstState[1].Point = 77;
  G.results.LstState[1].Star = 4;
  auto g = play->openWin(3, 30, 2, {20, 22, 24, 26, 28});
  // No frame is stepped before this read, so a save that waited for the server's answer would fail
  // here.
  auto j = common::load("dataSave");
  ASSERT_TRUE(j);  // saved at opening
  auto r = PlayerRecord::fromJson(*j);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->UserName, "Ngọc");
  EXPECT_EQ(r->UUID, popuptest::kDevice);
  EXPECT_EQ(r->LstState[4].UnLock, 1);
  EXPECT_EQ(r->LstState[1].Point, 77);
  EXPECT_EQ(r->LstState[1].Star, 4);
  EXPECT_EQ(r->LstState[2].Point, 30);
  EXPECT_EQ(r->LstState[2].Star, 2);
  EXPECT_EQ(G.results.UserName, "Ngọc");
}

// The file wins over memory as the base. Only stage 1 takes the new 30; stage 10 goes back to the
// file's 1000, and the name becomes the file's.
TEST_F(RecordTest, WayAStartsFromTheSavedRecordWhenThereIsOne) {
  PlayerRecord saved = PlayerRecord::makeNew(popuptest::kDevice);
  saved.UserName = "Saved";
  saved.LstState[9].Point = 1000;
  Json j = saved.toJson();
  // A key that the record type does not name must survive being read, changed and written again.
  j["Custom"] = "kept";
  common::save("dataSave", j);
  G.results.LstState[9].Point = 5;  // what memory holds is replaced by the file's record
  auto g = play->openWin(1, 30, 1, {24, 28, 32, 36, 40});
  auto back = common::load("dataSave");
  ASSERT_TRUE(back);
  EXPECT_EQ((*back)["Custom"], "kept");
  EXPECT_EQ((*back)["UserName"], "Saved");
  EXPECT_EQ(G.results.UserName, "Saved");
  EXPECT_EQ(G.results.LstState[9].Point, 1000);
  EXPECT_EQ(G.results.LstState[0].Point, 30);
}

// Here the answer as a whole is unusable, so the merge runs on empty lists and leaves P with 30
// alone. A point of 1e999 lies outside the range of a double and costs the entire answer, unlike
// the bad entries of the next test, which cost only themselves.
TEST_F(RecordTest, TopListAnswersOfTheWrongShapeTakeTheMergePath) {
  const std::vector<std::pair<const char*, std::string>> bad = {
      {"point 1e999", R"([{"StateId":1,"Lst":[{"UserName":"X","Point":1e999,"Star":1}]}])"},
      {"object", R"({"Lst":[]})"},
      {"empty", ""},
      {"null", "null"},
      {"nineteen", [] {
         // One list more than the 18 stages: too many is refused just like too few.
         Json j = topAnswer("Leader", 77);
         j.push_back(j[0]);
         return j.dump();
       }()},
  };
  for (auto& [name, text] : bad) {
    SCOPED_TRACE(name);
    // Without this the lists merged and saved by the case before would be the base of the next
    // merge.
    pf::files::remove(*common::savePath("topServer"));
    G.results.LstState[0].Point = 99;  // not better: way C
    G.topServer = emptyTopServer();
    answers.clear();
    answerText("GetTopServer", text);
    auto g = play->openWin(1, 30, 2, {24, 28, 32, 36, 40});
    settle();
    EXPECT_EQ(stripNames(g), (std::vector<std::string>{"P(red)"}));
    EXPECT_EQ(countNamed(g, "winTopThree"), 1);
    ASSERT_EQ(G.topServer.size(), 18u);
    EXPECT_EQ(G.topServer[0].Lst.size(), 1u);
    // The merged lists are saved as well, so the file exists although no usable answer came.
    EXPECT_TRUE(common::load("topServer"));
    g->removeSelf();
  }
}

// Each case appends one damaged entry after "Leader" in stage 1's list. The other entry and the
// other stages must come through, both in memory and when the file is read back.
TEST_F(RecordTest, ABadEntryCostsThatEntryAloneNotTheEighteenLists) {
  struct Case {
    const char* what;
    Json entry;
    std::vector<std::string> strip;
  };
  const Case cases[] = {
      {"star 6: five stars", Json{{"UserName", "X"}, {"Point", 5}, {"Star", 6}}, {"Leader", "X"}},
      {"point text: dropped", Json{{"UserName", "X"}, {"Point", "5"}, {"Star", 1}}, {"Leader"}},
      {"name null: dropped", Json{{"UserName", nullptr}, {"Point", 5}, {"Star", 1}}, {"Leader"}},
      {"not an object: dropped", Json(7), {"Leader"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // "Stale" would be the base if the answer were refused and the merge ran, so its absence from
    // the strip shows that the answer itself was used.
    common::save("topServer", storedTop(1, {{"Stale", 10}}));
    G.results.LstState[0].Point = 99;  // not better: way C
    answers.clear();
    Json ans = topAnswer("Leader", 77);
    ans[0]["Lst"].push_back(c.entry);
    ans[6]["Lst"] = "broken";  // a list that is no list reads as empty
    answer("GetTopServer", ans);
    auto g = play->openWin(1, 30, 2, {24, 28, 32, 36, 40});
    settle();
    EXPECT_EQ(stripNames(g), c.strip);
    ASSERT_EQ(G.topServer.size(), 18u);
    // Index 5 lies right before the broken list at index 6: the damage must not spread to its
    // neighbour.
    EXPECT_EQ(G.topServer[5].Lst.at(0).UserName, "Leader");
    EXPECT_TRUE(G.topServer[6].Lst.empty());
    // Only the first case keeps its entry, and there the 6 stars must have been brought down to 5.
    if (c.strip.size() == 2) {
      EXPECT_EQ(G.topServer[0].Lst[1].Star, 5);
    }
    // The file is read through topServerFromJson, so the sizes compared are those the game would
    // see on loading, after bad entries are dropped.
    auto saved = topServerFromJson(*common::load("topServer"));
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)[0].Lst.size(), c.strip.size());
    EXPECT_EQ((*saved)[17].Lst.at(0).UserName, "Leader");
    g->removeSelf();
  }
}

// A stage number with no place in the record is refused: the popup shows the result, logs the refusal
// and leaves the files, the record, the service and the other stages alone. Stage 18 is the control.
TEST_F(RecordTest, AStageWithNoPlaceInTheRecordIsShownButNeitherSavedNorSent) {
  struct Case {
    int stage;
    bool recorded;
  };
  for (const Case c : {Case{0, false}, Case{19, false}, Case{-1, false}, Case{18, true}}) {
    SCOPED_TRACE("stage " + std::to_string(c.stage));
    sent.clear();
    unlocked.clear();
    logins.clear();
    G.results = PlayerRecord::makeNew(popuptest::kDevice);
    G.results.UserName = "P";
    G.results.LstState[17].Point = 900;  // stage 18's best, which a clamped stage number would overwrite
    G.results.LstState[17].Star = 2;
    common::save("dataSave", G.results.toJson());
    common::save("topServer", storedTop(18, {{"A", 800}}));
    const Json recordBefore = G.results.toJson();
    const auto saveBefore = common::load("dataSave"), topBefore = common::load("topServer");
    pf::setLogCapture(true);
    pf::clearCapturedLog();
    auto g = play->openWin(c.stage, 600, 3, {680, 620, 560, 500, 440});
    settle(6 * 21 + 10);  // every star shown, the buttons in, any answer in
    const auto log = pf::capturedLog();
    pf::setLogCapture(false);
    ASSERT_TRUE(popupWin::latest());
    EXPECT_EQ(popupWin::latest()->recorded, c.recorded);
    const std::string refusal = "popupWin: stage " + std::to_string(c.stage) + " has no place in the record";
    const bool logged = std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(refusal) != l.npos; });
    EXPECT_EQ(logged, !c.recorded);
    EXPECT_EQ(sent.empty(), !c.recorded);
    EXPECT_EQ(common::load("dataSave") == saveBefore, !c.recorded);
    EXPECT_EQ(G.results.toJson() == recordBefore, !c.recorded);
    if (!c.recorded) {
      EXPECT_EQ(common::load("topServer"), topBefore);
      EXPECT_TRUE(unlocked.empty());
      EXPECT_EQ(countNamed(g, "animationStar"), 3);  // the result is still shown, with its stars
      EXPECT_TRUE(PopupTest::find(g, "btnHome")->isVisible);
      EXPECT_FALSE(PopupTest::find(g, "btnShareFace")->isVisible);
      popupWin::latest()->shareFacebook();
      EXPECT_TRUE(logins.empty());
      EXPECT_TRUE(sent.empty());
    }
    g->removeSelf();
  }
}

// The request outlives the popup that sent it. Its answer must still update memory and file, but
// must not touch the display of a popup that has been removed.
TEST_F(RecordTest, AnAnswerAfterHomeStillStoresAndSavesAndDrawsNothing) {
  G.results.LstState[0].Point = 99;
  answer("GetTopServer", topAnswer("Late", 88), 90);  // three seconds after the request
  auto g = play->openWin(1, 30, 0, {24, 28, 32, 36, 40});
  auto home = PopupTest::find(g, "btnHome");
  // With no stars the buttons appear after 700 ms, 21 frames at 30 a second, well before the
  // answer is due at frame 90.
  hl::runUntil([&] { return home->isVisible; }, 60);
  tapButton(g, "btnHome");
  hl::runUntil([&] { return g->isRemoved(); }, 30);
  ASSERT_EQ(pf::scene::getCurrentSceneName(), "Home.Home");
  // Shows that the answer is still outstanding after the change of scene; otherwise the checks
  // below would not test a late one.
  EXPECT_FALSE(common::load("topServer"));
  hl::step(90);
  auto top = common::load("topServer");
  ASSERT_TRUE(top);
  EXPECT_EQ(*top, topAnswer("Late", 88));
  EXPECT_EQ(G.topServer[0].Lst.at(0).UserName, "Late");
  // Searches everything on display, because the popup group itself is gone and a late strip could
  // have been drawn elsewhere.
  EXPECT_TRUE(hl::findAllByName("topName").empty());
  EXPECT_TRUE(hl::findAllByName("topMedal").empty());
}

// Both a direct call and a second, failed answer lead to drawing the strip. After the first
// drawing they must add nothing, or two strips would lie on top of each other.
TEST_F(RecordTest, TheStripIsDrawnOnceWhateverComesLater) {
  G.results.LstState[0].Point = 99;
  answer("GetTopServer", topAnswer("Leader", 77));
  auto g = play->openWin(1, 30, 1, {24, 28, 32, 36, 40});
  settle();
  auto p = popupWin::latest();
  ASSERT_TRUE(p);
  p->viewTopServer();
  pf::network::Response err;
  err.isError = true;
  p->GetTopServer(err);
  EXPECT_EQ(countNamed(g, "winTopThree"), 1);
}

// Runs the same ways with real requests to a service in this process. Waiting therefore goes by
// real time and conditions, not by a fixed number of frames.
class LocalServiceRecordTest : public RecordTest {
 protected:
  void SetUp() override {
    RecordTest::SetUp();
    // The port is taken from what start returns, so the address of the game service is set
    // afterwards and before the first request.
    auto ports = service.start({});
    ASSERT_TRUE(ports);
    G.ip = "127.0.0.1";
    G.port = std::to_string(ports->game);
    realNetwork = true;
    // The player is known to the service by name.
    bool done = false;
    requests::send(requests::gameAddress("SetName", requests::setNameText(popuptest::kDevice, "P")),
                   [&](const pf::network::Response&) { done = true; });
    // The callback holds a reference to the local variable done, so SetUp must not return before
    // the answer has come.
    ASSERT_TRUE(runUntilReal([&] { return done; }));
    // The SetName request is cleared on both sides, so the tests can count requests from zero.
    service.clearRequests();
    sent.clear();
  }
  // The service stops before the base class cleans up. One test stops it by itself, so stop is
  // then called a second time here.
  void TearDown() override {
    service.stop();
    RecordTest::TearDown();
  }
  // Counting requests is not enough: the service can have noted a request whose answer has not
  // reached the client yet. Waiting until nothing is pending covers that gap.
  bool runUntilRequests(size_t n) {
    return runUntilReal([&] { return service.requests().size() >= n && pf::network::pending() == 0; });
  }
  gs::LocalService service;
};

TEST_F(LocalServiceRecordTest, WayARecordsUploadsAndShowsTheNewTopThree) {
  auto g = play->openWin(1, 30, 2, {24, 28, 32, 36, 40});
  ASSERT_TRUE(runUntilRequests(2));
  // Gives the popup two more frames to finish its work before the strip is read.
  hl::step(2);
  auto got = service.requests();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].method, "SentResult");
  EXPECT_EQ(got[0].fields, (Fields{popuptest::kDevice, "1", "30", "2"}));
  EXPECT_TRUE(got[0].signatureOk);
  EXPECT_EQ(got[1].method, "GetTopServer");
  EXPECT_EQ(got[1].fields, (Fields{popuptest::kDevice, "1", "1"}));
  // Here the red mark comes by way of the service's answer, not the local merge: the service knows
  // the device as "P".
  EXPECT_EQ(stripNames(g), (std::vector<std::string>{"P(red)"}));
  ASSERT_TRUE(common::load("topServer"));
  EXPECT_EQ(G.topServer[0].Lst.at(0).Point, 30);
  EXPECT_EQ(savedStage(1)->Point, 30);
}

TEST_F(LocalServiceRecordTest, WayBAndWayCAgainstTheService) {
  // B: a first game without a star is sent, answered, and the top lists follow; nothing is saved.
  auto g = play->openWin(2, 12, 0, {28, 31, 34, 37, 40});
  ASSERT_TRUE(runUntilRequests(2));
  hl::step(2);
  auto got = service.requests();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].fields, (Fields{popuptest::kDevice, "2", "12", "0"}));
  EXPECT_EQ(got[1].method, "GetTopServer");
  EXPECT_FALSE(savedStage(2));
  EXPECT_EQ(stripNames(g), (std::vector<std::string>{"P(red)"}));  // the service keeps the 0-star result
  g->removeSelf();

  // C: not better than the stored best: only the top lists.
  service.clearRequests();
  // Stage 2 is a point stage, so 12 against a stored 40 is not better. The same game as above now
  // takes way C.
  G.results.LstState[1].Point = 40;
  auto g2 = play->openWin(2, 12, 0, {28, 31, 34, 37, 40});
  ASSERT_TRUE(runUntilRequests(1));
  hl::step(2);
  got = service.requests();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "GetTopServer");
  EXPECT_EQ(got[0].fields, (Fields{popuptest::kDevice, "1", "2"}));
}

// The wait is for the strip, because a stopped service counts no requests. Sending and asking for
// the lists both fail, yet the record is on disk and the strip shows P merged into empty lists.
TEST_F(LocalServiceRecordTest, ServiceDownTakesTheFallbacks) {
  service.stop();
  auto g = play->openWin(3, 45, 2, {20, 22, 24, 26, 28});
  ASSERT_TRUE(runUntilReal([&] { return countNamed(g, "winTopThree") == 1; }));
  EXPECT_EQ(stripNames(g), (std::vector<std::string>{"P(red)"}));
  EXPECT_EQ(savedStage(3)->Point, 45);
  EXPECT_TRUE(common::load("topServer"));
}
