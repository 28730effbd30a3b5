#pragma once
// The text box: a one-line text on a background picture, an ordinary display group at rest, with a
// native text field laid over it only while the user edits. Only a submit hands the text back.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display.hpp"
#include "platform/textfield.hpp"

namespace game::kTextInput {

// Opens the native field; (x, y) is the content position of the origin of the group holding the box.
using OpenField = std::function<void(float x, float y)>;

struct Options {
  std::string text{};  // the starting text
  std::string fn{};    // the background picture (required)
  float w = 180, h = 30;
  std::string font = "native.systemFontBold";
  float fontSize = 20;
  // Red, green, blue, alpha on the 0 to 255 scale. By default black at alpha 0: no label is seen.
  std::array<float, 4> fontColor{0, 0, 0, 0};
  std::optional<std::string> align{};  // "left", "center", "right": the label's anchor and the field's alignment
  bool isSecure = false;
  // Called with openField when a tap asks for editing. Without it the tap opens the field over the box.
  std::function<void(const OpenField& openField)> onInputBegan{};
  // Called with the box's full text when the user submits.
  std::function<void(const std::string& text)> onInputEnded{};
};

class TextBox : public pf::Group {
 public:
  std::string text;     // the full current text, never shortened
  bool isDone = true;   // the open field's editing has ended
  std::shared_ptr<pf::TextField> textF;  // the native field while one is open
  std::optional<double> lastTouch;      // the clock at the last accepted tap start
  bool active = false;  // the background picture is armed: a tap is in progress

  std::shared_ptr<pf::Image> background;
  std::shared_ptr<pf::Text> label;

  // Opens the field at once, as openField (x, y), without the tap guard and without onInputBegan.
  void focus(float x, float y);
  void openField(float x, float y);
  // Closes an open field without handing its text back (for a screen that goes while it is open).
  void closeField();

 private:
  friend std::shared_ptr<TextBox> make(Options options);
  bool onTextBoxTouch(const pf::TouchEvent& e);
  void onFieldEvent(const pf::TextFieldEvent& e);
  void showLabel();
  Options options_;
};

std::shared_ptr<TextBox> make(Options options);

// The label rule: more than 16 bytes show their first 15 (cut at a whole character) and "..".
std::string shortened(const std::string& text);

inline constexpr double kTapGuardMs = 1000;
inline constexpr float kTapSlop = 5;

}  // namespace game::kTextInput
