/*
 * Covers the text helpers (wrapping, splitting, the tag tree and its attributes), the display text
 * built from them, tappable links, and the link button that sits in a scrolling list. The pure
 * functions are tested directly, and what needs a stage uses the headless fixture. In the list
 * tests one finger does two jobs: it moves the list and may also release the button, so drag
 * distance, holding time and list speed are checked on their own.
 */
#include "game/libs/util.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "platform/events.hpp"
#include "platform/log.hpp"
#include "platform/system.hpp"
#include "support/headless_fixture.hpp"

using namespace game::libs::util;

namespace {

TEST(TextUtil, WrapCountsBytesAndNeverSplitsAWord) {
  struct Case {
    const char* text;
    int limit;
    const char* indent;
    const char* indent1;
    const char* wrapped;
  };
  // A line may be exactly as long as the limit: "aaa bbb" is 7 bytes, so it fits 7 but breaks at
  // 6. Indents count too: "  aaaa bbbb" is 11 bytes and breaks at 10. A word longer than the limit
  // gets its own line. Double spaces survive inside a line and vanish at a break.
  const Case cases[] = {
      {"aaa bbb ccc", 7, "", nullptr, "aaa bbb\nccc"},
      {"aaa bbb ccc", 6, "", nullptr, "aaa\nbbb\nccc"},
      {"tiny enormousword x", 5, "", nullptr, "tiny\nenormousword\nx"},
      {"aaaa bbbb cc", 10, "", "  ", "  aaaa\nbbbb cc"},
      {"aa  bb cc", 6, "> ", nullptr, "> aa\n> bb\n> cc"},
      {"aa  bb", 9, "", nullptr, "aa  bb"},
  };
  for (const auto& c : cases) {
    // An absent first indent differs from an empty one: when it is absent, the first line takes
    // the general indent, as in the "> " row.
    std::optional<std::string_view> i1;
    if (c.indent1) i1 = c.indent1;
    EXPECT_EQ(wrap(c.text, c.limit, c.indent, i1), c.wrapped) << c.text << " @" << c.limit;
  }
}

TEST(TextUtil, ExplodeIsAPlainSplit) {
  EXPECT_EQ(*explode(",", "a,,b"), (std::vector<std::string>{"a", "", "b"}));
  // The separator is taken literally, so ".*" is no pattern.
  EXPECT_EQ(*explode(".*", "x.*y"), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(*explode(",", ""), (std::vector<std::string>{""}));
  // An empty separator gives no result at all, whereas an empty text gives one empty piece.
  EXPECT_FALSE(explode("", "abc"));
}

TEST(TextUtil, CollectBuildsTheTreeOrSaysWhyNot) {
  auto one = collect("<b>bold</b>");
  ASSERT_TRUE(one);
  ASSERT_EQ(one.root->children.size(), 1u);
  // A child is either a piece of text or a node, so the test picks the alternative by type, and
  // std::get throws if it is the other one.
  auto b = std::get<std::shared_ptr<Node>>(one.root->children[0]);
  EXPECT_EQ(b->label, "b");
  ASSERT_EQ(b->children.size(), 1u);
  EXPECT_EQ(std::get<std::string>(b->children[0]), "bold");

  auto self = collect("x <img src=\"a.png\" alt='A'/> <!-- note --> y");
  ASSERT_TRUE(self);
  // The three children are "x ", the img node and the rest of the text. A comment is not treated
  // as a tag and stays in the text.
  ASSERT_EQ(self.root->children.size(), 3u);
  auto img = std::get<std::shared_ptr<Node>>(self.root->children[1]);
  EXPECT_TRUE(img->empty);
  EXPECT_TRUE(img->children.empty());
  EXPECT_EQ(img->xarg, (std::map<std::string, std::string>{{"src", "a.png"}, {"alt", "A"}}));
  EXPECT_EQ(std::get<std::string>(self.root->children[2]), " <!-- note --> y");

  EXPECT_EQ(collect("text</p>").error, "nothing to close with p");
  // The message names the innermost open tag first and then the tag that tried to close it.
  EXPECT_EQ(collect("<a><b></a>").error, "trying to close b with a");
  EXPECT_EQ(collect("<ns:a>open").error, "unclosed ns:a");
  // A failed parse hands back no partial tree.
  EXPECT_FALSE(collect("<ns:a>open").root);
}

TEST(TextUtil, ParseargsKeepsTheLastOfANameAndNeedsQuotes) {
  // The second a replaces the first. c has no quotes and d has spaces around its equals sign, so
  // neither is taken.
  EXPECT_EQ(parseargs(" a=\"1\" b='two words' a='3' c=4 d = \"5\""),
            (std::map<std::string, std::string>{{"a", "3"}, {"b", "two words"}}));
}

class TextUtilScene : public HeadlessTest {};

TEST_F(TextUtilScene, WrappedTextRowsStandARowStepApart) {
  WrappedTextOptions o;
  o.size = 20;
  auto g = wrappedText("word", o);
  // A single word still gives two rows: an empty one at y 0 and the word one row step below, which
  // is 26 for a size of 20.
  ASSERT_EQ(g->numChildren(), 2u);
  auto first = std::static_pointer_cast<pf::Text>(g->child(0));
  auto second = std::static_pointer_cast<pf::Text>(g->child(1));
  EXPECT_EQ(first->text(), "");
  EXPECT_FLOAT_EQ(first->y, 0);
  EXPECT_EQ(second->text(), "word");
  EXPECT_FLOAT_EQ(second->y, 26);
  EXPECT_FLOAT_EQ(second->x, std::floor(second->width / 2));  // left edge at 0
  EXPECT_DOUBLE_EQ(sizeFromText("18"), 18);
  // Text that is not a number falls back to size 12.
  EXPECT_DOUBLE_EQ(sizeFromText("big"), 12);
}

TEST_F(TextUtilScene, ALinkOpensTheAttachedAddressAndNeverConsumes) {
  pf::setLogCapture(true);
  auto r = pf::display::newRect(nullptr, 160, 100, 100, 40);
  auto plain = pf::display::newRect(nullptr, 160, 300, 100, 40);
  setLink(r, "https://example.org/page");
  EXPECT_FALSE(aLink(pf::TapEvent{160, 100, 1, r}));
  EXPECT_FALSE(aLink(pf::TapEvent{160, 300, 1, plain}));
  // The log is copied before capturing is switched off again for later tests.
  auto log = pf::capturedLog();
  pf::setLogCapture(false);
  EXPECT_NE(std::find(log.begin(), log.end(), "no link found"), log.end());
  // Exactly one address was opened, so the tap on the object without a link opened nothing.
  EXPECT_EQ(pf::system::record().openedUrls, std::vector<std::string>{"https://example.org/page"});
}

// One button in one list, with the button's releases counted. The list is on the stage before the
// button goes in, so touches travel the same way as in a running scene.
class LinkButtonTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    list = std::make_shared<ScrollList>();
    pf::display::stage().insert(list);
    list->height = 1000;
    list->top = 1000;
    LinkOptions o;
    o.defaultFile = "Images/gui/btnDongY.png";
    o.overFile = "Images/gui/btnDongY.png";
    o.onRelease = [this](const pf::TouchEvent&) {
      ++released;
      return true;
    };
    o.x = 160;
    o.y = 200;
    o.owner = owner("list");
    button = newLink(o);
    list->insert(button);
    // Pictures of a missing file have no natural size: give them one for the hit test.
    for (auto& p : {button->defaultPicture, button->overPicture}) p->width = 92, p->height = 32;
  }
  std::shared_ptr<ScrollList> list;
  std::shared_ptr<LinkButton> button;
  int released = 0;
};

TEST_F(LinkButtonTest, ReleasesOnlyAfterADragOfLessThanTenUnits) {
  // The distance counts in both directions: 9 and -9 still release, while 10 and -12 are drags.
  // The list moves in all four cases, whether or not the button releases.
  for (float dy : {9.f, 10.f, -9.f, -12.f}) {
    released = 0;
    // Put back to 0, since the last pass left the list where the finger took it.
    list->y = 0;
    pf::headless::touch(1, "began", 160, 200);
    pf::headless::step();
    pf::headless::touch(1, "moved", 160, 200 + dy);
    pf::headless::step();
    pf::headless::touch(1, "ended", 160, 200 + dy);
    pf::headless::step();
    EXPECT_EQ(released, std::abs(dy) < 10 ? 1 : 0) << dy;
    EXPECT_FLOAT_EQ(list->y, dy) << "the list follows the finger";
  }
}

TEST_F(LinkButtonTest, HighlightShowsAfterAHoldOfOverATenthOfASecond) {
  pf::headless::touch(1, "began", 160, 200);
  pf::headless::step(4);  // the press's frame and 100 ms after it
  EXPECT_TRUE(button->defaultPicture->isVisible);
  // The fifth frame is 133 ms after the press, the first one past the tenth of a second.
  pf::headless::step(1);
  EXPECT_FALSE(button->defaultPicture->isVisible);
  EXPECT_TRUE(button->overPicture->isVisible);
  pf::headless::touch(1, "ended", 160, 200);
  pf::headless::step();
  EXPECT_TRUE(button->defaultPicture->isVisible);

  // A move before then: the pressed picture never shows.
  pf::headless::touch(1, "began", 160, 200);
  pf::headless::step();
  // 3 units are far too few to count as a drag for the release, but any such move is enough to
  // call off the highlight.
  pf::headless::touch(1, "moved", 160, 203);
  pf::headless::step(10);
  EXPECT_TRUE(button->defaultPicture->isVisible);
  EXPECT_FALSE(button->overPicture->isVisible);
  pf::headless::touch(1, "ended", 160, 203);
  pf::headless::step();
}

TEST_F(LinkButtonTest, RemovalStopsTheHighlightCheck) {
  pf::headless::touch(1, "began", 160, 200);
  pf::headless::step();
  // The hold is watched by one listener while the finger is down. If it outlived the button, it
  // would go on working on a removed object.
  EXPECT_EQ(pf::events::countAll(), 1);
  button->removeSelf();
  EXPECT_EQ(pf::events::countAll(), 0);
  pf::headless::step(10);
}

TEST_F(LinkButtonTest, TwoMovesAtOneTimeKeepTheSpeed) {
  // Events go straight to the button here, because the exact times matter and stepping frames
  // would set its own.
  pf::TouchEvent e{pf::TouchPhase::Began, 1, 160, 200, 160, 200, 1000, button};
  button->onTouch(e);
  list->prevTime = 1000;
  e.phase = pf::TouchPhase::Moved;
  e.y = 220;
  e.time = 1040;
  button->onTouch(e);  // prevY set, no speed yet
  e.y = 240;
  e.time = 1080;
  // 20 units in 40 ms give a speed of 0.5.
  button->onTouch(e);
  EXPECT_FLOAT_EQ(list->velocity, 0.5f);
  e.y = 260;
  // The time is still 1080, so the elapsed time is 0. Dividing by it would spoil the list's speed,
  // so the old value is kept.
  button->onTouch(e);  // no time has passed since the last move
  EXPECT_FLOAT_EQ(list->velocity, 0.5f);
}

}  // namespace
