/*
 * Builds message popups, speech bubbles and chat bubbles in a headless run and checks their
 * layout, their touches and how they end. Time moves in steps of a thirtieth of a second, so each
 * deadline is tested by counting frames on both sides of it. The shared state G is reset before
 * each test. Popup buttons ignore taps until a guard time has passed, so a test steps past it
 * before tapping. The last test hands two rendered scenes to the screenshot check.
 */
#include <string>
#include <vector>

#include "game/global1.hpp"
#include "game/kAlertMessage.hpp"
#include "game/libs/chatBox.hpp"
#include "game/pupInfo.hpp"
#include "game/global1.hpp"
#include "platform/display.hpp"
#include "platform/screenshot.hpp"
#include "platform/timer.hpp"
#include "platform/transition.hpp"
#include "support/headless_fixture.hpp"
#include "support/screenshots.hpp"

using game::G;

namespace {

class Notices : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    game::resetGlobal();
  }
  // Taps the centre of a shown button and lets its 400 ms spring run.
  void release(const std::shared_ptr<pf::DisplayObject>& b) {
    pf::headless::tapObject(b);
    // 15 frames are 500 ms, which leaves some room after the spring.
    pf::headless::step(15);
  }
};

TEST_F(Notices, ModeDecidesTheButtonsAndEachCallsItsOwnCallbackAfterTheRemoval) {
  struct Case {
    std::string mode;
    bool confirm;
  };
  // The third mode is an unknown word: it must give the same two buttons as "question".
  for (const Case& c : {Case{"confirm", true}, Case{"question", false}, Case{"anything", false}}) {
    std::vector<std::string> calls;
    game::pupInfo::Options o;
    o.mode = c.mode;
    // Declared before the callbacks, which capture it by reference. They read it only when a
    // button is released, and by then make has filled it in.
    std::shared_ptr<game::pupInfo::Notice> n;
    // The recorded text tells whether the popup was already gone when the callback ran, so the
    // order of removal and callback is tested too.
    o.onOK = [&] { calls.push_back(n->isRemoved() ? "ok after removal" : "ok"); };
    o.onCancel = [&] { calls.push_back(n->isRemoved() ? "cancel after removal" : "cancel"); };
    n = game::pupInfo::make(&pf::display::stage(), "Hello", o);
    EXPECT_EQ(n->btnConfirm->isVisible, c.confirm) << c.mode;
    EXPECT_EQ(n->btnDongY->isVisible, !c.confirm) << c.mode;
    EXPECT_EQ(n->btnTuChoi->isVisible, !c.confirm) << c.mode;
    // 20 frames are about 667 ms.
    pf::headless::step(20);  // past the shared guard
    release(c.confirm ? n->btnConfirm : n->btnTuChoi);
    EXPECT_EQ(calls, std::vector<std::string>{c.confirm ? "ok after removal" : "cancel after removal"}) << c.mode;
  }
}

TEST_F(Notices, TheLayerSwallowsTouchesAndATallMessageScrolls) {
  int below = 0;
  auto under = pf::display::newRect(nullptr, 20, 20, 40, 40);
  // The comma expression counts the touch and then returns true, so a touch that got through would
  // show up in the count.
  under->onTouch = [&](const pf::TouchEvent&) { return ++below, true; };
  auto shortOne = game::pupInfo::make(&pf::display::stage(), "Short", {});
  EXPECT_EQ(shortOne->scroll, nullptr);
  EXPECT_FLOAT_EQ(shortOne->message->x, 40);
  EXPECT_FLOAT_EQ(shortOne->message->y, 188);
  // The point is the centre of the rectangle below, so a layer that let touches through would
  // raise the count.
  pf::headless::tapAt(20, 20);
  EXPECT_EQ(below, 0);
  shortOne->removeSelf();

  std::string tall;
  // Forty copies make the text higher than the 120 units of the view, and that is what brings in
  // the scroll view. A short text is placed directly.
  for (int i = 0; i < 40; ++i) tall += "A long notice line that wraps. ";
  auto tallOne = game::pupInfo::make(&pf::display::stage(), tall, {});
  ASSERT_NE(tallOne->scroll, nullptr);
  EXPECT_GT(tallOne->message->height, 120);
  EXPECT_FLOAT_EQ(tallOne->scroll->viewWidth(), 236);
  EXPECT_FLOAT_EQ(tallOne->scroll->viewHeight(), 120);
  EXPECT_EQ(tallOne->scroll->options().maskFile, "Images/gui/mask236x120.png");
  EXPECT_TRUE(tallOne->scroll->options().horizontalScrollDisabled);
}

TEST_F(Notices, BubbleStaysInsideTheScreen) {
  struct Case {
    float x;
    bool popFriend;
    float centre;
  };
  // The background's centre is held to -76.5..76.5, or to 108.5..211.5 for popFriend: -200 becomes
  // -76.5 and 315 becomes 211.5, while 0 and 160 stay. The arrow is not held back, so it still
  // points at the given x.
  for (const Case& c : {Case{-200, false, -76.5f}, Case{200, false, 76.5f}, Case{0, false, 0},
                        Case{10, true, 108.5f}, Case{315, true, 211.5f}, Case{160, true, 160}}) {
    game::kAlertMessage::Options o;
    o.isPopFriend = c.popFriend;
    auto b = game::kAlertMessage::make(c.x, 100, "Hi", o);
    EXPECT_FLOAT_EQ(b->background->x, c.centre) << c.x;
    EXPECT_FLOAT_EQ(b->arrow->x, c.x) << c.x;
    EXPECT_FLOAT_EQ(b->background->y, 100 - 39 - 3.5f) << c.x;
  }
}

TEST_F(Notices, ANewerBubbleOrATouchEndsTheOldOneAndItsTimers) {
  auto first = game::kAlertMessage::make(0, 0, "first", {});
  first->x = G.X;
  first->y = G.Y;
  pf::headless::step(10);
  auto second = game::kAlertMessage::make(0, 0, "second", {});
  // Making the second bubble removes the first at once, in the middle of its life, and its
  // transitions must go with it.
  EXPECT_TRUE(first->isRemoved());
  EXPECT_EQ(pf::transition::countFor(first.get()), 0);
  EXPECT_EQ(pf::timer::countAll(), 1);  // the second bubble's fade

  // A touch 1 s in removes the bubble and still reaches the button beneath.
  second->x = G.X;
  second->y = G.Y;
  int pressed = 0;
  auto button = pf::display::newRect(nullptr, 60, 500, 80, 40);
  button->onTouch = [&](const pf::TouchEvent& e) { return e.phase == pf::TouchPhase::Began ? (++pressed, true) : true; };
  // The order matters: the button goes to the front first and the bubble above it, so the tap
  // meets the bubble before the button.
  button->toFront();
  second->toFront();
  pf::headless::step(30);
  pf::headless::tapAt(60, 500);
  EXPECT_TRUE(second->isRemoved());
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(pf::timer::countAll(), 0);
  EXPECT_EQ(pf::transition::countAll(), 0);

  // Left alone, a bubble fades at 1800 ms and is gone 500 ms later; a bubble after it removes nothing.
  auto third = game::kAlertMessage::make(0, 0, "third", {});
  // 54 frames are exactly 1800 ms, with the bubble still opaque. Two more reach 1867 ms, inside
  // the fade, and another 15 reach 2367 ms, past the end at 2300.
  pf::headless::step(54);
  EXPECT_FLOAT_EQ(third->alpha, 1);
  pf::headless::step(2);
  EXPECT_FALSE(third->isRemoved());
  EXPECT_LT(third->alpha, 1);
  pf::headless::step(15);
  EXPECT_TRUE(third->isRemoved());
}

TEST_F(Notices, ChatBubbleIsAPinkBoxAroundItsTextForFourSeconds) {
  auto c = game::libs::chatBox::wrapText("Hello there, this is a chat line");
  EXPECT_FLOAT_EQ(c->text->fontSize, 11);
  EXPECT_FLOAT_EQ(c->text->wrapWidth, 120);
  EXPECT_FLOAT_EQ(c->textBox->width, c->text->width + 10);
  EXPECT_FLOAT_EQ(c->textBox->height, c->text->height + 6);
  // Index 0 puts the box behind the text. In front of it, the box would cover the words.
  EXPECT_EQ(c->indexOf(c->textBox.get()), 0);
  // 119 frames are 3967 ms and two more make 4033, one check on each side of the four seconds.
  pf::headless::step(119);
  EXPECT_FALSE(c->isRemoved());
  pf::headless::step(2);
  EXPECT_TRUE(c->isRemoved());
}

TEST_F(Notices, Screenshots) {
  auto bg = pf::display::newRect(nullptr, G.X, G.Y, G.W, G.H);
  bg->setFillColor(0.6f, 0.75f, 0.9f);
  game::pupInfo::Options o;
  o.mode = "question";
  game::pupInfo::make(&pf::display::stage(), "Do you want to play the next stage now?", o);
  pf::headless::step();
  testsupport::checkScreenshot("notice_popup", rt->options().pixelWidth, rt->options().pixelHeight, 10);
  // Clears the popup and the backdrop, so a fresh backdrop has to be made for the second picture.
  pf::display::stage().removeAll();
  bg = pf::display::newRect(nullptr, G.X, G.Y, G.W, G.H);
  bg->setFillColor(0.6f, 0.75f, 0.9f);
  // An x of -100 is past the limit of 76.5, so the picture shows the box shifted against its
  // arrow.
  auto b = game::kAlertMessage::make(-100, 0, "Tap the alarm clock quickly!", {});
  b->x = G.X;
  b->y = G.Y;
  // 40 frames are 1333 ms, before the fade at 1800 ms starts.
  pf::headless::step(40);
  testsupport::checkScreenshot("speech_bubble", rt->options().pixelWidth, rt->options().pixelHeight, 10);
}

}  // namespace
