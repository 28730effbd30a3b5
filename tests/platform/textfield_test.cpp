/*
 * Exercises the native-style text field through the keyboard focus: text and keys act on the
 * focused field, and each change queues a phase event (began, editing, submitted, ended) that the
 * next step delivers to the field's userInput. The fixture logs those events as strings in one
 * shared list, so tests can check their order even across two fields.
 */
#include "platform/textfield.hpp"

#include <gtest/gtest.h>

#include "platform/headless.hpp"
#include "support/headless_fixture.hpp"

namespace {

namespace hl = pf::headless;
namespace tf = pf::textfield;

class TextFieldTest : public HeadlessTest {
 protected:
  std::vector<std::string> seen;  // "phase:text"
  // The handler keeps this, so a field must not deliver events after the fixture is gone.
  std::shared_ptr<pf::TextField> field(float x = 160, float y = 250) {
    auto f = pf::display::newTextField(nullptr, x, y, 200, 46);
    f->userInput = [this](const pf::TextFieldEvent& e) { seen.push_back(e.phase + ":" + e.text); };
    return f;
  }
  // Reads what is drawn rather than f->text(); the two differ for a secure field. A field without
  // the text child gives "?".
  std::string shown(const std::shared_ptr<pf::TextField>& f) {
    for (auto& c : f->children())
      if (c->name == "textFieldText") return std::static_pointer_cast<pf::Text>(c)->text();
    return "?";
  }
};

TEST_F(TextFieldTest, PhasesFromFocusToSubmitAndEnd) {
  auto f = field();
  EXPECT_FALSE(tf::typeText(f, "x"));  // no keyboard yet
  tf::setKeyboardFocus(f);
  EXPECT_EQ(tf::keyboardFocus(), f);
  EXPECT_TRUE(tf::typeText(f, "Anna"));
  EXPECT_TRUE(tf::handleKeyDown("backspace"));
  EXPECT_TRUE(tf::submit(f));
  EXPECT_TRUE(seen.empty());  // delivered in the next frame
  hl::step();
  EXPECT_EQ(seen, (std::vector<std::string>{"began:", "editing:Anna", "editing:Ann", "submitted:Ann"}));
  EXPECT_EQ(tf::keyboardFocus(), f);  // a submit keeps the keyboard
  tf::setKeyboardFocus(nullptr);
  hl::step();
  EXPECT_EQ(seen.back(), "ended:Ann");
  EXPECT_EQ(f->text(), "Ann");
  // Without the keyboard there is nothing to submit, although the text is still there.
  EXPECT_FALSE(tf::submit(f));
}

TEST_F(TextFieldTest, FocusMovesBetweenFieldsByTouchAndEndsOnAPressElsewhere) {
  auto a = field(160, 100);
  auto b = field(160, 300);
  hl::tapAt(160, 100);
  EXPECT_EQ(tf::keyboardFocus(), a);
  hl::tapAt(160, 300);
  EXPECT_EQ(tf::keyboardFocus(), b);
  hl::step();
  // The first field ends before the second begins; nothing was typed, so the text part is empty.
  EXPECT_EQ(seen, (std::vector<std::string>{"began:", "ended:", "began:"}));
  tf::handlePointerDown(160, 305);  // on the field: stays
  hl::step();
  EXPECT_EQ(tf::keyboardFocus(), b);
  tf::handlePointerDown(10, 10);
  hl::step();
  EXPECT_EQ(tf::keyboardFocus(), nullptr);
  EXPECT_EQ(seen.back(), "ended:");
}

TEST_F(TextFieldTest, EditsWholeCharactersAndHidesSecureText) {
  auto f = field();
  f->setSecure(true);
  tf::setKeyboardFocus(f);
  // The last character takes three bytes, so the text is five bytes long but three characters,
  // which is why three stars are shown.
  tf::typeText(f, "pa\xE1\xBA\xAF");  // "paắ"
  tf::typeText(f, "\n\t");           // control characters are not typed
  hl::step();
  EXPECT_EQ(f->text(), "pa\xE1\xBA\xAF");
  EXPECT_EQ(shown(f), "***");
  // Backspace removes the whole three-byte character, leaving "pa". Home and delete then take the
  // "p", and end puts the "!" after the "a". Moving the cursor sends no event, nor did the refused
  // control characters.
  tf::handleKeyDown("backspace");
  tf::handleKeyDown("home");
  tf::handleKeyDown("delete");
  tf::handleKeyDown("end");
  tf::typeText(f, "!");
  hl::step();
  EXPECT_EQ(f->text(), "a!");
  EXPECT_EQ(seen, (std::vector<std::string>{"began:", "editing:pa\xE1\xBA\xAF", "editing:pa", "editing:a",
                                            "editing:a!"}));
  EXPECT_FALSE(tf::handleKeyDown("a"));  // not a field key: left to the key events
}

TEST_F(TextFieldTest, RemovedFieldLosesTheKeyboardSilently) {
  auto f = field();
  tf::setKeyboardFocus(f);
  hl::step();
  // This edit is still queued when the field is removed, so it is dropped, and no "ended" follows
  // either.
  tf::typeText(f, "late");
  f->removeSelf();
  hl::step();
  EXPECT_EQ(tf::keyboardFocus(), nullptr);
  EXPECT_EQ(seen, std::vector<std::string>{"began:"});
}

}  // namespace
