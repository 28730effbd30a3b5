/*
 * Drives the text box from its label to the field that a touch opens over it. A tap reaches the
 * form's began callback, which empties the box and calls the opener; typing then flows from the
 * field into the box's text and its shortened label. A submit hands the text to the ended
 * callback, while losing focus only closes the field. Both callbacks leave their trace in the
 * fixture, which the tests read after extra frames.
 */
#include "game/kTextInput.hpp"

#include <string>
#include <vector>

#include "game/global.hpp"
#include "game/global1.hpp"
#include "platform/display.hpp"
#include "platform/textfield.hpp"
#include "support/headless_fixture.hpp"

using namespace pf;
namespace kt = game::kTextInput;

namespace {
class TextBoxTest : public HeadlessTest {
 protected:
  std::shared_ptr<Group> form;
  std::shared_ptr<kt::TextBox> box;
  int began = 0;
  std::vector<std::string> ended;

  void SetUp() override {
    HeadlessTest::SetUp();
    game::resetGlobal();
  }

  // The sign-up form's name box: emptied before the field opens, the form at (0, 0).
  void build(std::string text = "Welcome", bool secure = false) {
    form = display::newGroup();
    box = kt::make({.text = text, .fn = "Images/login/textbox.png", .w = 200, .h = 40,
                    .font = "native.systemFont", .fontSize = 16, .fontColor = {87, 59, 48, 230}, .align = "left",
                    .isSecure = secure,
                    .onInputBegan = [this](const kt::OpenField& open) {
                      // The lambda reaches the box through the fixture, because the member is not
                      // yet assigned while make() runs. The text has to be emptied before open(),
                      // since the field starts with whatever the box holds.
                      ++began;
                      box->text = "";
                      open(form->x, form->y);
                    },
                    .onInputEnded = [this](const std::string& t) { ended.push_back(t); }});
    box->x = 160;
    box->y = 250;
    form->insert(box);
  }
  std::string label() const { return box->label->text(); }
  // Stops one frame short of ms, so the step after a queued touch lands on it: for 600 it stops at
  // frame 17, and frame 18 is 600 ms. The 1e-3 absorbs rounding.
  void stepTo(double ms) {
    while ((headless::frame() + 1) * 100.0 / 3.0 < ms - 1e-3) headless::step();
  }
  // A touch on the box that begins at ms, moves by (dx, dy) and ends there.
  void tap(double ms, float dx = 0, float dy = 0) {
    stepTo(ms);
    headless::touch(1, "began", 160, 250);
    headless::step();
    if (dx != 0 || dy != 0) {
      headless::touch(1, "moved", 160 + dx, 250 + dy);
      headless::step();
    }
    headless::touch(1, "ended", 160 + dx, 250 + dy);
    headless::step(2);  // the field's "began" arrives a frame later
  }
  void close() {
    textfield::setKeyboardFocus(nullptr);
    headless::step(2);
  }
};
}  // namespace

TEST_F(TextBoxTest, LabelShowsWholeUpToSixteenBytesElseFifteenAndDots) {
  struct Row {
    std::string text, shown;
  };
  // The limit counts bytes, not letters: "Nguyễn Thị Hoa" has 14 characters but 18 bytes, so it is
  // cut after byte 15, the second space.
  const std::vector<Row> rows = {
      {"Welcome", "Welcome"},
      {"abcdefghijklmnop", "abcdefghijklmnop"},
      {"abcdefghijklmnopq", "abcdefghijklmno.."},
      {"Nguy\xE1\xBB\x85n Th\xE1\xBB\x8B Hoa", "Nguy\xE1\xBB\x85n Th\xE1\xBB\x8B .."},
      // "ỳ" takes bytes 15 to 17: the label stops before it.
      {"\xC4\x90\xE1\xBB\x97 Th\xE1\xBB\x8B Qu\xE1\xBB\xB3nh Anh", "\xC4\x90\xE1\xBB\x97 Th\xE1\xBB\x8B Qu.."},
      {"abcdefghijklmn\xC3\xA9xyz", "abcdefghijklmn.."},  // é would straddle byte 15
      {"", ""},
  };
  for (const auto& r : rows) EXPECT_EQ(kt::shortened(r.text), r.shown) << r.text;

  build();
  EXPECT_EQ(label(), "Welcome");
  EXPECT_EQ(box->label->anchorX, 0);
  // x counts from the centre of a box 200 wide, so the label starts 6 inside the left edge.
  EXPECT_FLOAT_EQ(box->label->x, 6 - 100);
  EXPECT_NEAR(box->label->color.r, 87 / 255.f, 1e-6);
  EXPECT_NEAR(box->label->color.a, 230 / 255.f, 1e-6);
}

TEST_F(TextBoxTest, SecureLabelStarsEveryByteAtFirstThenTheShortenedForm) {
  const std::string pass = "abcdefghijklmnopqrst";  // 20 bytes
  build(pass, true);
  EXPECT_EQ(label(), std::string(20, '*'));
  tap(600);
  ASSERT_TRUE(box->textF);
  EXPECT_TRUE(box->textF->isSecure());
  textfield::typeText(box->textF, pass);
  textfield::submit(box->textF);
  headless::step(2);
  // The shortened form is 15 bytes and two dots, hence 17 stars, while the callback gets all 20
  // bytes.
  EXPECT_EQ(label(), std::string(17, '*'));
  EXPECT_EQ(ended, std::vector<std::string>{pass});
}

TEST_F(TextBoxTest, FieldOpensEmptyOverTheBoxAndHandsBackTheWholeSubmit) {
  build();
  tap(600);
  EXPECT_EQ(began, 1);
  ASSERT_TRUE(box->textF);
  auto field = box->textF;
  EXPECT_EQ(textfield::keyboardFocus(), field);
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(label(), "");
  EXPECT_TRUE(game::global::var.isTyping);
  // Centred on the box, 6 higher; 2.5 lower on Android (the shipped platform name).
  EXPECT_FLOAT_EQ(field->fieldWidth(), 200);
  EXPECT_FLOAT_EQ(field->fieldHeight(), 46);
  EXPECT_FLOAT_EQ(field->x, 160);
  EXPECT_FLOAT_EQ(field->y, 252.5f);

  const std::string thirty = "abcdefghijklmnopqrstuvwxyz0123";
  textfield::typeText(field, thirty);
  headless::step(2);
  EXPECT_EQ(box->text, thirty);
  EXPECT_EQ(label(), "abcdefghijklmno..");
  // Taken before the submit, so that an end report can be sent by hand afterwards; ended must
  // still hold one entry.
  auto report = field->userInput;
  textfield::submit(field);
  headless::step(2);
  report({.phase = "ended", .text = thirty, .oldText = "", .newCharacters = "", .target = nullptr});  // a late end report after the submit is ignored
  headless::step();
  EXPECT_EQ(ended, std::vector<std::string>{thirty});
  EXPECT_FALSE(box->textF);
  EXPECT_TRUE(field->isRemoved());
  EXPECT_FALSE(game::global::var.isTyping);
  EXPECT_EQ(box->text, thirty);
}

TEST_F(TextBoxTest, AnEmptySubmitHandsBackTheEmptyText) {
  build();
  tap(600);
  ASSERT_TRUE(box->textF);
  textfield::submit(box->textF);
  headless::step(2);
  EXPECT_EQ(ended, std::vector<std::string>{""});
}

TEST_F(TextBoxTest, LosingFocusKeepsTheTextAndHandsNothingBack) {
  build();
  tap(600);
  ASSERT_TRUE(box->textF);
  textfield::typeText(box->textF, "Mira");
  headless::step(2);
  close();
  EXPECT_TRUE(ended.empty());
  EXPECT_FALSE(box->textF);
  EXPECT_EQ(label(), "Mira");
  EXPECT_EQ(box->text, "Mira");
  // This is 1100 ms after the first accepted start, late enough for the tap guard to let it
  // through.
  tap(1700);
  EXPECT_EQ(began, 2);
  ASSERT_TRUE(box->textF);
  EXPECT_EQ(box->textF->text(), "");  // the form empties the box before the field opens
}

TEST_F(TextBoxTest, TapGuardAndDragSlop) {
  struct Row {
    std::string name;
    double secondAt;
    float dx, dy;
    int opens;
  };
  // opens counts both taps, the first being accepted at 600 ms. The drag rows use 1600, a time the
  // guard accepts, so only the distance decides: (3, 4) is exactly 5 long and still a tap.
  const std::vector<Row> rows = {
      {"800 ms after the last accepted start", 1400, 0, 0, 1},
      {"1000 ms after it", 1600, 0, 0, 2},
      {"a move of 6 units", 1600, 6, 0, 1},
      {"a move of exactly 5 units", 1600, 3, 4, 2},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // stepTo() needs the frame count to start afresh for each row, hence a new runtime. The
    // fixture's own counter outlives it and is cleared by hand.
    rt.reset();
    rt = Runtime::create({});
    game::resetGlobal();
    began = 0;
    build();
    tap(600);
    close();  // the first field has closed before the second tap
    tap(r.secondAt, r.dx, r.dy);
    EXPECT_EQ(began, r.opens);
  }
}

TEST_F(TextBoxTest, FocusOpensWithoutGuardOrCallback) {
  build();
  // The began callback is what empties the box; focus() bypasses it, so the field keeps the text.
  box->focus(0, 0);
  headless::step(2);
  EXPECT_EQ(began, 0);
  ASSERT_TRUE(box->textF);
  EXPECT_EQ(box->textF->text(), "Welcome");
}
