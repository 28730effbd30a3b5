#pragma once
// Single-line text field drawn with display objects: a box, the text (stars when hidden) and a caret
// while it has the keyboard focus. Typing reaches it through SDL's text input on the desktop (the event
// loop calls handleTextInput / handleKeyDown / handlePointerDown) and through typeText / submit in
// headless runs. The field's events are delivered in the network phase of the next frame, in order:
//   "began"     the field got the keyboard focus (also by a touch on it);
//   "editing"   its text changed (text, oldText, newCharacters);
//   "submitted" Return was pressed (the field keeps the focus);
//   "ended"     it lost the keyboard focus (to another field, to nothing, or a touch elsewhere).
// A field removed while focused loses the focus without an event.
#include <functional>
#include <memory>
#include <string>

#include "platform/display.hpp"

namespace pf {

class TextField;

struct TextFieldEvent {
  std::string phase;
  std::string text;           // the field's text
  std::string oldText;        // "editing": the text before the change
  std::string newCharacters;  // "editing": what was typed ("" for a deletion)
  std::shared_ptr<TextField> target;
};

class TextField : public Group {
 public:
  TextField() = default;

  const std::string& text() const { return text_; }
  void setText(std::string t);  // sends no event; the caret goes to the end
  const std::string& align() const { return align_; }
  void setAlign(std::string align);  // "left", "center", "right"
  bool isSecure() const { return secure_; }
  void setSecure(bool secure);
  void setFont(std::string font, float size);
  void setTextColor(Color c);
  size_t cursor() const { return cursor_; }  // byte offset of the caret in text()
  float fieldWidth() const { return w_; }
  float fieldHeight() const { return h_; }

  std::function<void(const TextFieldEvent&)> userInput;

  // Internal.
  void build(float w, float h);
  void refresh();
  void insertText(const std::string& s);  // at the caret
  bool editKey(const std::string& key);   // caret keys and deletion; true when handled
  void setFocused(bool on);

 private:
  std::string text_;
  std::string align_ = "left";
  bool secure_ = false;
  size_t cursor_ = 0;
  bool focused_ = false;
  float w_ = 0, h_ = 0;
  std::shared_ptr<Rect> box_;
  std::shared_ptr<Text> label_;
  std::shared_ptr<Rect> caret_;
};

namespace display {
// A field centred at (x, y) of parent (the stage when null), w × h.
std::shared_ptr<TextField> newTextField(Group* parent, float x, float y, float w, float h);
}  // namespace display

namespace textfield {
// Gives the keyboard to field (null: to none); the one that had it gets "ended", field "began".
void setKeyboardFocus(const std::shared_ptr<TextField>& field);
std::shared_ptr<TextField> keyboardFocus();

// Desktop event loop. Text typed (SDL_TEXTINPUT); false when no field has the keyboard.
bool handleTextInput(const std::string& utf8);
// Keys: "return", "backspace", "delete", "left", "right", "home", "end". True when the focused field
// took the key (the loop then does not pass it on as a key event).
bool handleKeyDown(const std::string& key);
// A press at a content point: outside the focused field it ends the editing.
void handlePointerDown(float x, float y);

// Headless: type into or submit the field that has the keyboard; false when field does not have it.
bool typeText(const std::shared_ptr<TextField>& field, const std::string& text);
bool submit(const std::shared_ptr<TextField>& field);
}  // namespace textfield

}  // namespace pf
