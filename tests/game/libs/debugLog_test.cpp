#include <functional>
#include <string>
#include <vector>

#include "game/common.hpp"
#include "game/libs/common.hpp"
#include "game/libs/dumb.hpp"
#include "game/global1.hpp"
#include "platform/files.hpp"
#include "support/headless_fixture.hpp"
#include "testkit/scoped_env.hpp"

namespace {

class DebugLog : public HeadlessTest {
 protected:
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    // The cast is unchecked, so this holds only while each child of the group is a Text.
    for (const auto& c : game::libs::dumb::g().lines->children())
      out.push_back(std::static_pointer_cast<pf::Text>(c)->text());
    return out;
  }
};

TEST_F(DebugLog, ValuesShowAsTheirKind) {
  auto& log = game::libs::dumb::g();
  log.addValue("score");
  log.addValue("name", "Mai");
  log.addValue("points", 42);
  log.addValue("ratio", 2.5);
  log.addValue("record", pf::json::Json::object());
  log.addValue("list", pf::json::Json::array({1, 2}));
  log.addValue("done", true);
  log.addValue("callback", std::function<void()>([] {}));
  EXPECT_EQ(lines(), (std::vector<std::string>{"score = null", "name = Mai", "points = 42", "ratio = 2.5",
                                               "record = table, can't show value",
                                               "list = table, can't show value", "done = true",
                                               "callback = function, can't show value"}));
}

TEST_F(DebugLog, LinesStandInOrderWithTheNewestInView) {
  auto& log = game::libs::dumb::g();
  for (int i = 0; i < 40; ++i) log.addText("line " + std::to_string(i));
  auto ls = log.lines->children();
  for (size_t i = 1; i < ls.size(); ++i) EXPECT_GT(ls[i]->y, ls[i - 1]->y);
  auto last = ls.back();
  auto box = last->contentBounds();
  // The panel starts hidden, so it is shown before the bounds that the checks use are taken.
  log.panel->isVisible = true;
  box = last->contentBounds();
  ASSERT_TRUE(box);
  EXPECT_LE(box->yMax, 400.5f);
  EXPECT_GE(box->yMin, 0);
}

TEST_F(DebugLog, ToggleShowsAndHidesAndDoesNothingAfterClean) {
  auto& log = game::libs::dumb::g();
  auto toggle = game::libs::dumb::toggleButton();
  EXPECT_FALSE(log.panel->isVisible);
  pf::headless::tapAt(160, 15);
  EXPECT_TRUE(log.panel->isVisible);
  pf::headless::tapAt(160, 15);
  EXPECT_FALSE(log.panel->isVisible);
  game::libs::dumb::clean();
  // log is still read after clean(), so the removed object has to stay alive. The toggle outlives
  // it too, and a tap on it must leave the panel hidden.
  EXPECT_TRUE(log.isRemoved());
  pf::headless::tapAt(160, 15);
  EXPECT_FALSE(toggle->isRemoved());
  EXPECT_FALSE(log.panel->isVisible);
}

class PlainFiles : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    game::resetGlobal();
  }
  // The order of these two members matters: the folder must exist before its path goes into the
  // environment, and the variable is restored before the folder goes. Both are in place before
  // SetUp() runs.
  testsupport::TempDir docs;
  testsupport::ScopedEnv env{"MIRALUNE_DOCUMENTS", docs.path()};
};

TEST_F(PlainFiles, RoundTripAndWhatReadsAsNothing) {
  game::resetGlobal();
  pf::json::Json t = {{"a", 1}, {"b", {"x", "y"}}};
  game::libs::common::save("notes", t);
  auto text = pf::files::readFile(docs.file("notes.json"));
  ASSERT_TRUE(text);
  EXPECT_EQ(pf::json::parse(*text), t);  // plain JSON on disk
  EXPECT_EQ(game::libs::common::load("notes"), t);
  EXPECT_FALSE(game::libs::common::load("missing"));

  // A scrambled save file is no JSON: nothing, and no throw.
  game::common::save("scrambled", t);
  EXPECT_FALSE(game::libs::common::load("scrambled"));

  // The game's own records are never written plainly.
  game::common::save("dataSave", t);
  // The raw file is compared, so even a rewrite that still loads would show; the load below then
  // confirms the record itself.
  const auto before = pf::files::readFile(docs.file("dataSave.json"));
  game::libs::common::save("dataSave", {{"UserName", "x"}});
  EXPECT_EQ(pf::files::readFile(docs.file("dataSave.json")), before);
  EXPECT_EQ(game::common::load("dataSave"), t);
}

TEST(PlainBytes, XorLeavesTheTailAndUndoesItself) {
  const std::string text = "hello world", key = "k3y";
  auto once = game::libs::common::xorString(text, key);
  // The key is not repeated over the text: with 3 key bytes and 11 of text, "hel" changes and "lo
  // world" stays. A second pass with the same key restores the start.
  EXPECT_EQ(once.substr(3), text.substr(3));
  EXPECT_NE(once.substr(0, 3), text.substr(0, 3));
  EXPECT_EQ(game::libs::common::xorString(once, key), text);
  EXPECT_EQ(game::libs::common::convertBytesToString(game::libs::common::convertStringToBytes(text)), text);
}

}  // namespace
