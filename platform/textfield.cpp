/*
 * Implements a one-line text field drawn as a box, a label and a caret, with keyboard focus shared
 * through one FieldState per runtime. Typed text, key presses and pointer presses are queued as
 * operations, and serviceFrame applies them in order during the network phase, editing the field
 * and calling its userInput handler. Focus set through setKeyboardFocus changes at once, while its
 * "began" and "ended" events go through the same queue. Each edit ends in refresh, which lays out
 * the text and caret again from the stored string and byte offset.
 */
#include "platform/textfield.hpp"

#include <SDL.h>

#include <deque>
#include <variant>

#include "platform/runtime.hpp"
#include "platform/system.hpp"

namespace pf {
namespace {

constexpr float kPadding = 4;

// Queued operations hold weak pointers, so they do not keep a field alive; one whose field has
// gone by delivery is dropped.
struct FieldEvent {
  std::weak_ptr<TextField> field;
  std::string phase;
};
struct TypedText {
  std::weak_ptr<TextField> field;
  std::string text;
};
struct KeyPress {
  std::weak_ptr<TextField> field;
  std::string key;
};
struct PointerDown {
  float x, y;
};
using Op = std::variant<FieldEvent, TypedText, KeyPress, PointerDown>;

struct FieldState {
  bool hooked = false;
  std::weak_ptr<TextField> focused;
  std::deque<Op> ops;
};

void serviceFrame();

FieldState& state() {
  auto& rt = Runtime::current();
  auto& s = rt.service<FieldState>();
  if (!s.hooked) {
    s.hooked = true;
    rt.addHook(Hook::Network, [] { serviceFrame(); });
  }
  return s;
}

// A field taken off the display counts as gone even while someone still holds a pointer to it.
std::shared_ptr<TextField> live(const std::weak_ptr<TextField>& w) {
  auto f = w.lock();
  return f && !f->isRemoved() ? f : nullptr;
}

void textInput(bool on) {
  if (!system::isDesktop()) return;
  if (on) SDL_StartTextInput();
  else SDL_StopTextInput();
}

void dispatch(const std::shared_ptr<TextField>& f, TextFieldEvent ev) {
  if (!f || f->isRemoved() || !f->userInput) return;
  ev.target = f;
  // Called through a copy, because the handler may replace or clear userInput while it runs.
  auto fn = f->userInput;
  fn(ev);
}

void dispatchPhase(const std::shared_ptr<TextField>& f, const std::string& phase) {
  if (!f) return;
  TextFieldEvent ev;
  ev.phase = phase;
  // The text is read at delivery, so it includes edits applied since the phase was queued.
  ev.text = f->text();
  dispatch(f, std::move(ev));
}

bool isFocused(FieldState& s, const std::shared_ptr<TextField>& f) {
  // The null test is needed: with no focus and no field, both sides would be null and compare
  // equal.
  return f && live(s.focused) == f;
}

void serviceFrame() {
  auto& s = Runtime::current().service<FieldState>();
  // Uses lock rather than live, which would hide exactly the removed field looked for here. Such a
  // field gets no "ended" event.
  if (auto f = s.focused.lock(); f && f->isRemoved()) {
    s.focused.reset();
    textInput(false);
  }
  // Operations that handlers add, such as a focus change, wait for the next pass instead of
  // altering the queue being walked.
  auto ops = std::move(s.ops);
  s.ops.clear();
  for (auto& op : ops) {
    if (auto* e = std::get_if<FieldEvent>(&op)) {
      dispatchPhase(live(e->field), e->phase);
    } else if (auto* t = std::get_if<TypedText>(&op)) {
      auto f = live(t->field);
      // Input queued for a field that has since lost the focus is discarded, not passed to the new
      // one.
      if (!isFocused(s, f)) continue;
      std::string old = f->text();
      f->insertText(t->text);
      // Input made only of control characters changes nothing, so no "editing" event is sent.
      if (f->text() == old) continue;
      TextFieldEvent ev;
      ev.phase = "editing";
      ev.text = f->text();
      ev.oldText = old;
      ev.newCharacters = t->text;
      dispatch(f, std::move(ev));
    } else if (auto* k = std::get_if<KeyPress>(&op)) {
      auto f = live(k->field);
      if (!isFocused(s, f)) continue;
      if (k->key == "return") {
        dispatchPhase(f, "submitted");
        continue;
      }
      std::string old = f->text();
      f->editKey(k->key);
      // Caret keys, or backspace at the start, leave the text as it was and send no event.
      if (f->text() == old) continue;
      TextFieldEvent ev;
      ev.phase = "editing";
      ev.text = f->text();
      ev.oldText = old;
      dispatch(f, std::move(ev));
    } else if (auto* p = std::get_if<PointerDown>(&op)) {
      // The focus is read now, not when the press was queued. If a touch has already moved it to
      // the field under the pointer, that field keeps it.
      auto f = live(s.focused);
      if (!f) continue;
      auto b = f->contentBounds();
      if (b && b->contains(p->x, p->y)) continue;
      f->setFocused(false);
      // Cleared before the handler is called, so it finds no focused field and may focus another.
      s.focused.reset();
      textInput(false);
      dispatchPhase(f, "ended");
    }
  }
}

// Steps back over UTF-8 continuation bytes (10xxxxxx) to the start of a character: in "né", three
// bytes long, offset 3 gives 1.
size_t prevChar(const std::string& s, size_t i) {
  if (i == 0) return 0;
  --i;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return i;
}

size_t nextChar(const std::string& s, size_t i) {
  if (i >= s.size()) return s.size();
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

// Counts the bytes that begin a character, so "né" gives 2 although it has three bytes.
size_t countChars(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Uses a temporary Text with the same font and size, leaving the visible label untouched.
float measure(const Text& like, const std::string& s) {
  Text t;
  t.font = like.font;
  t.fontSize = like.fontSize;
  t.setText(s);
  return t.width;
}

}  // namespace

void TextField::build(float w, float h) {
  w_ = w;
  h_ = h;
  clip = Bounds{-w / 2, -h / 2, w / 2, h / 2};
  box_ = display::newRect(this, 0, 0, w, h);
  box_->name = "textFieldBox";
  box_->fill = Color{1, 1, 1, 1};
  box_->stroke = Color{0.5f, 0.5f, 0.5f, 1};
  box_->strokeWidth = 1;
  // A shared pointer in the handler would let the box keep its own field alive.
  std::weak_ptr<DisplayObject> weak = weak_from_this();
  box_->onTouch = [weak](const TouchEvent& e) {
    auto self = std::static_pointer_cast<TextField>(weak.lock());
    if (!self || self->isRemoved()) return false;
    if (e.phase == TouchPhase::Began) textfield::setKeyboardFocus(self);
    return true;
  };
  label_ = display::newText(this, "", 0, 0, "native.systemFont", 14);
  label_->name = "textFieldText";
  label_->color = Color{0, 0, 0, 1};
  caret_ = display::newRect(this, 0, 0, 1.5f, 16);
  caret_->name = "textFieldCaret";
  caret_->fill = Color{0, 0, 0, 1};
  refresh();
}

void TextField::refresh() {
  // Setters may run before build; the text, alignment and secure flag are stored and take effect
  // at build's own refresh.
  if (!label_) return;
  std::string shown = secure_ ? std::string(countChars(text_), '*') : text_;
  label_->setText(shown);
  float textW = label_->width;
  float left = -w_ / 2 + kPadding, right = w_ / 2 - kPadding;
  float start;  // x of the text's left edge
  if (align_ == "center") start = -textW / 2;
  else if (align_ == "right") start = right - textW;
  else start = left;
  std::string before = text_.substr(0, cursor_);
  // The caret stands after the measured width of the text before it, with stars measured in place
  // of hidden characters.
  float caretAt = start + measure(*label_, secure_ ? std::string(countChars(before), '*') : before);
  // Keep the caret inside the box when the text is wider than it.
  if (focused_ && caretAt > right) {
    // In a box 100 wide the limits are -46 and 46. Left-aligned text 120 wide with the caret at
    // its end puts the caret at 74, so the text moves left by 28 to start at -74.
    start -= caretAt - right;
    caretAt = right;
  } else if (focused_ && caretAt < left && textW > right - left) {
    // The opposite case: the same text right-aligned starts at -74, and a caret at its beginning
    // moves it right by 28 to -46. Text that fits is not shifted.
    start += left - caretAt;
    caretAt = left;
  }
  label_->anchorX = 0;
  label_->x = start;
  label_->y = 0;
  caret_->isVisible = focused_;
  caret_->x = caretAt;
  caret_->height = label_->fontSize * 1.2f;
}

void TextField::setText(std::string t) {
  text_ = std::move(t);
  cursor_ = text_.size();
  refresh();
}

void TextField::setAlign(std::string align) {
  align_ = std::move(align);
  refresh();
}

void TextField::setSecure(bool secure) {
  secure_ = secure;
  refresh();
}

void TextField::setFont(std::string font, float size) {
  if (!label_) return;
  label_->font = std::move(font);
  label_->fontSize = size;
  refresh();
}

void TextField::setTextColor(Color c) {
  if (label_) label_->color = c;
}

// Changes only what the field shows. The keyboard focus itself lives in FieldState, so use
// setKeyboardFocus to move it.
void TextField::setFocused(bool on) {
  focused_ = on;
  refresh();
}

void TextField::insertText(const std::string& s) {
  std::string clean;
  for (unsigned char c : s)
    if (c >= 0x20 && c != 0x7f) clean += static_cast<char>(c);  // one line: no control characters
  // cursor_ is a byte offset and must stay on a character boundary, or this would split a
  // character; the caret keys move it by whole characters.
  text_.insert(cursor_, clean);
  cursor_ += clean.size();
  refresh();
}

// Returns whether the key is known, not whether the text changed; "return" is not an editing key
// and gives false.
bool TextField::editKey(const std::string& key) {
  if (key == "backspace") {
    size_t p = prevChar(text_, cursor_);
    text_.erase(p, cursor_ - p);
    cursor_ = p;
  } else if (key == "delete") {
    text_.erase(cursor_, nextChar(text_, cursor_) - cursor_);
  } else if (key == "left") {
    cursor_ = prevChar(text_, cursor_);
  } else if (key == "right") {
    cursor_ = nextChar(text_, cursor_);
  } else if (key == "home") {
    cursor_ = 0;
  } else if (key == "end") {
    cursor_ = text_.size();
  } else {
    return false;
  }
  refresh();
  return true;
}

namespace display {
std::shared_ptr<TextField> newTextField(Group* parent, float x, float y, float w, float h) {
  auto f = std::make_shared<TextField>();
  f->x = x;
  f->y = y;
  (parent ? *parent : stage()).insert(f);
  // Must follow make_shared, because build takes a weak pointer to the field, which a constructor
  // could not do.
  f->build(w, h);
  return f;
}
}  // namespace display

namespace textfield {

void setKeyboardFocus(const std::shared_ptr<TextField>& field) {
  auto& s = state();
  auto old = live(s.focused);
  auto next = field && !field->isRemoved() ? field : nullptr;
  // Focusing the same field again sends no events. A null or removed field clears the focus.
  if (old == next) return;
  if (old) {
    old->setFocused(false);
    // Queued before "began", so the old field hears of its end before the new one starts.
    s.ops.push_back(FieldEvent{old, "ended"});
  }
  s.focused = next;
  if (next) {
    next->setFocused(true);
    s.ops.push_back(FieldEvent{next, "began"});
  }
  textInput(next != nullptr);
}

std::shared_ptr<TextField> keyboardFocus() { return live(state().focused); }

bool handleTextInput(const std::string& utf8) {
  auto& s = state();
  auto f = live(s.focused);
  if (!f) return false;
  s.ops.push_back(TypedText{f, utf8});
  return true;
}

bool handleKeyDown(const std::string& key) {
  // "return" plus the keys editKey knows; a new editing key has to be added in both places. Other
  // keys give false, leaving them to the caller.
  static const char* keys[] = {"return", "backspace", "delete", "left", "right", "home", "end"};
  auto& s = state();
  auto f = live(s.focused);
  if (!f) return false;
  for (const char* k : keys)
    if (key == k) {
      s.ops.push_back(KeyPress{f, key});
      return true;
    }
  return false;
}

// Queued even without a focused field, since the focus is looked up only when the press is
// handled.
void handlePointerDown(float x, float y) { state().ops.push_back(PointerDown{x, y}); }

bool typeText(const std::shared_ptr<TextField>& field, const std::string& text) {
  auto& s = state();
  if (!field || live(s.focused) != field) return false;
  s.ops.push_back(TypedText{field, text});
  return true;
}

bool submit(const std::shared_ptr<TextField>& field) {
  auto& s = state();
  if (!field || live(s.focused) != field) return false;
  // Takes the path of a real Return key, so the "submitted" event comes after any typing queued
  // earlier.
  s.ops.push_back(KeyPress{field, "return"});
  return true;
}

}  // namespace textfield
}  // namespace pf
