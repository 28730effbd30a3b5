/*
 * Shows a text as a label on a picture and swaps in a native field while it is edited. A tap goes
 * through onTextBoxTouch, which hands onInputBegan a function that opens the field, or opens it
 * directly at the parent's origin. openField moves the text into the field, and onFieldEvent
 * brings it back on each edit and at the end. global::var.isTyping is set when the field reports
 * "began" and cleared when editing ends or closeField runs.
 */
#include "game/kTextInput.hpp"

#include "game/global.hpp"
#include "game/textProcess.hpp"
#include "platform/runtime.hpp"
#include "platform/system.hpp"

namespace game::kTextInput {
namespace {
constexpr size_t kWholeBytes = 16;
constexpr size_t kShownBytes = 15;
constexpr float kLabelInset = 6;
constexpr float kFieldExtraHeight = 6;
constexpr float kAndroidDrop = 2.5f;
constexpr float kFieldFontSize = 13;

bool onAndroid() { return pf::system::platformName() == "Android"; }
}  // namespace

std::string shortened(const std::string& text) {
  if (text.size() <= kWholeBytes) return text;
  return textProcess::cutBytes(text, kShownBytes) + "..";
}

void TextBox::showLabel() {
  if (!label) return;
  // Stars are counted on the shortened form, so a 30-byte secret shows at most 17 of them.
  std::string shown = shortened(text);
  label->setText(options_.isSecure ? std::string(shown.size(), '*') : shown);
}

std::shared_ptr<TextBox> make(Options options) {
  auto box = std::make_shared<TextBox>();
  box->options_ = options;
  box->text = options.text;
  box->background = pf::display::newImage(box.get(), options.fn, options.w, options.h);
  // The label's x is measured from the box centre: at w = 180 it is -84, six units inside the left
  // edge. The align option changes only which point of the label sits there.
  box->label = pf::display::newText(box.get(), "", kLabelInset - options.w / 2, 0, options.font, options.fontSize);
  const auto& c = options.fontColor;
  box->label->color = {c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, c[3] / 255.f};
  if (options.align == "left") box->label->anchorX = 0;
  else if (options.align == "center") box->label->anchorX = 0.5f;
  else if (options.align == "right") box->label->anchorX = 1;
  // The first label stars every byte of the starting text; later ones the shortened form.
  if (options.isSecure) box->label->setText(std::string(box->text.size(), '*'));
  else box->showLabel();
  std::weak_ptr<TextBox> weak = box;
  box->background->onTouch = [weak](const pf::TouchEvent& e) {
    auto self = weak.lock();
    return self ? self->onTextBoxTouch(e) : false;
  };
  return box;
}

bool TextBox::onTextBoxTouch(const pf::TouchEvent& e) {
  double now = pf::getTimer();
  if (e.phase == pf::TouchPhase::Began && !active) {
    // A tap starting 999 ms after the last accepted one is refused, one at 1000 ms passes; the
    // tiny tolerance keeps rounding from refusing it.
    if (lastTouch && now - *lastTouch < kTapGuardMs - 1e-6) {
      pf::display::setFocus(nullptr, e.id);
    } else {
      lastTouch = now;
      active = true;
    }
  } else if (e.phase == pf::TouchPhase::Moved && active) {
    float dx = e.x - e.xStart, dy = e.y - e.yStart;
    // Compares squares to avoid a root: a move of (3, 4) gives 25 and stays a tap, (4, 4) gives 32
    // and disarms the box.
    if (dx * dx + dy * dy > kTapSlop * kTapSlop) active = false;
  } else {
    pf::display::setFocus(nullptr, e.id);
  }
  if (e.phase == pf::TouchPhase::Ended && active) {
    active = false;
    // The opener may be kept and called later by onInputBegan, so it holds the box weakly and does
    // nothing once the box is gone.
    std::weak_ptr<TextBox> weak = std::static_pointer_cast<TextBox>(shared_from_this());
    OpenField open = [weak](float x, float y) {
      if (auto self = weak.lock()) self->openField(x, y);
    };
    if (options_.onInputBegan) {
      // Calling a copy keeps the callback alive even if it causes this box to be destroyed.
      auto fn = options_.onInputBegan;
      fn(open);
    } else if (auto* p = parent()) {
      pf::Point o = p->localToContent(0, 0);
      open(o.x, o.y);
    }
  }
  return false;  // the picture never marks a touch as taken
}

void TextBox::focus(float x, float y) { openField(x, y); }

void TextBox::closeField() {
  if (!textF) return;
  // Marking the session done and dropping the handler before removal keeps a late field event from
  // being handled as a submit.
  isDone = true;
  textF->userInput = nullptr;
  textF->removeSelf();
  textF.reset();
  global::var.isTyping = false;
}

void TextBox::openField(float x, float y) {
  if (isRemoved()) return;
  if (textF) {  // one field at a time: a new open replaces the old without handing anything back
    textF->userInput = nullptr;
    textF->removeSelf();
    textF.reset();
  }
  // The label is blanked so that it does not show behind the field.
  label->setText("");
  isDone = false;
  const float w = options_.w, h = options_.h + kFieldExtraHeight;
  // The field is placed in content units, not inside the group, so the box's own offset is added
  // to the given origin.
  float left = x + this->x - w / 2, top = y + this->y - h / 2;
  if (onAndroid()) top += kAndroidDrop;
  auto field = pf::display::newTextField(nullptr, left + w / 2, top + h / 2, w, h);
  field->setAlign(options_.align.value_or("left"));
  field->setSecure(options_.isSecure);
  field->setFont("native.systemFontBold", kFieldFontSize);
  field->setText(text);
  text.clear();
  std::weak_ptr<TextBox> weak = std::static_pointer_cast<TextBox>(shared_from_this());
  field->userInput = [weak](const pf::TextFieldEvent& e) {
    if (auto self = weak.lock()) self->onFieldEvent(e);
  };
  textF = field;
  field->isVisible = true;
  pf::textfield::setKeyboardFocus(field);
}

void TextBox::onFieldEvent(const pf::TextFieldEvent& e) {
  if (e.phase == "began") {
    global::var.isTyping = true;
    isDone = false;
  } else if (e.phase == "editing") {
    text = e.text;
    showLabel();
  } else if ((e.phase == "submitted" || e.phase == "ended") && !isDone) {
    // Set before the field is touched, so an "ended" that follows "submitted" is ignored and the
    // text is handed over once.
    isDone = true;
    // The text must be read before the field is cleared and removed below.
    std::string typed = textF ? textF->text() : e.text;
    if (textF) {
      textF->userInput = nullptr;
      textF->setText("");
      textF->removeSelf();
      textF.reset();
    }
    global::var.isTyping = false;
    text = typed;
    showLabel();
    // A plain "ended" keeps the typed text in the box but does not call onInputEnded.
    if (e.phase == "submitted" && options_.onInputEnded) {
      auto fn = options_.onInputEnded;
      fn(text);
    }
  }
}

}  // namespace game::kTextInput
