#pragma once
// Image buttons: a rest picture and a pressed picture in a group that answers touches with one feel
// everywhere. One 500 ms guard shared by every image button of the run (lastClick), a 10-unit drag
// that hands the touch to onMove, and a release that shrinks the picture to 0.85, springs it back to
// full size over 400 ms and only then runs onRelease.
#include <any>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.hpp"
#include "platform/types.hpp"

namespace game::ui {

// A picture given either as an image file or as a ready display object used unchanged.
struct Source {
  std::string file;
  std::shared_ptr<pf::DisplayObject> object;
  Source() = default;
  Source(const char* f) : file(f ? f : "") {}
  Source(std::string f) : file(std::move(f)) {}
  template <class T>
  Source(std::shared_ptr<T> o) : object(std::move(o)) {}
  bool empty() const { return file.empty() && !object; }
};

class Button;

struct ButtonEvent {
  std::any id;
  bool isActive = true;
  std::shared_ptr<Button> target;
  std::string phase;  // "press" or "release"
  float x = 0, y = 0;  // touch position minus the left and top of the button's on-screen box
};

using TouchCallback = std::function<void(const pf::TouchEvent&)>;
using EventCallback = std::function<void(const ButtonEvent&)>;

// Colour on the 0 to 255 scale: red, green, blue, alpha.
using Color255 = std::array<float, 4>;

// How a button answers touches. Guarded: the shared 500 ms guard, the release spring and the
// hand-over of a dragged touch. Plain (the older button library): every press accepted, onMove
// first and the touch kept, the release action run during the lift, no shrink or spring.
enum class Policy { Guarded, Plain };

struct ButtonOptions {
  Source defaultSrc{};  // required
  std::optional<float> defaultX{}, defaultY{};  // size of a default picture made from a file
  Source overSrc{};
  std::optional<float> overX{}, overY{};
  std::optional<float> overAlpha{};
  std::optional<float> overScale{};
  std::optional<float> x{}, y{};
  TouchCallback onPress{};
  // Called when a held touch has moved more than 10 units; the receiver takes the touch over
  // (a scroll view's takeFocus). From then on the button no longer counts the touch as its press.
  TouchCallback onMove{};
  TouchCallback onRelease{};
  EventCallback onEvent{};  // when given, onPress and onRelease are not called
  std::any id{};
  std::optional<std::string> text{};
  float size = 20;
  std::string font = "native.systemFontBold";
  Color255 textColor{255, 255, 255, 255};
  float offset = 0;
  bool emboss = false;
  // newBlinkButton: pulse period in 100 ms; newSpriteButton: frame count of the sheet.
  int vibrate = 0;
  double timer = 0;  // newSpriteButton: ms for one run of the frames
  // The scene or popup the button belongs to: its release spring and pulse timer are owned by it, so
  // a purge cancels them.
  pf::Owner owner{};
  Policy policy = Policy::Guarded;
};

class Button : public pf::Group {
 public:
  bool isActive = true;
  bool isFocus = false;
  float x0 = 0, y0 = 0;

  TouchCallback _onPress, _onMove, _onRelease;
  EventCallback _onEvent;
  std::any _id;

  std::shared_ptr<pf::Text> text, shadow, highlight;  // the label texts

  std::shared_ptr<pf::DisplayObject> defaultPicture() const { return default_; }
  std::shared_ptr<pf::DisplayObject> overPicture() const { return over_; }

  void setText(const std::string& label);
  // newButton buttons only (no-ops on blink and sprite buttons).
  void setActive(bool flag);
  void Light(bool flag);  // not on Plain newButton buttons

 private:
  friend struct ButtonBuilder;
  friend std::shared_ptr<Button> newBlinkButton(ButtonOptions options);
  friend std::shared_ptr<Button> newSpriteButton(ButtonOptions options);
  bool handleTouch(const pf::TouchEvent& e);
  bool handlePlainTouch(const pf::TouchEvent& e);
  void runPress(const pf::TouchEvent& e);
  void showPressed(bool pressed);
  void pressLabels(bool pressed);
  void startSpring(const pf::TouchEvent& e, bool runRelease);
  void tint(bool on);

  std::shared_ptr<pf::DisplayObject> default_, over_;
  ButtonOptions options_;
  bool hasActiveMethods_ = true;
  bool labelsPressed_ = false;
  std::shared_ptr<pf::DisplayObject> pulse_;  // newBlinkButton's current top copy
};

// The shared guard: the frame clock (the clock of transitions) at the last touch event any image
// button handled (0 at start).
double& lastClick();
inline constexpr double kGuardMs = 500;
inline constexpr float kMoveThreshold = 10;
inline constexpr float kReleaseScale = 0.85f;
inline constexpr double kSpringMs = 400;

// Null without a defaultSrc.
std::shared_ptr<Button> newButton(ButtonOptions options);
std::shared_ptr<Button> newBlinkButton(ButtonOptions options);
std::shared_ptr<Button> newSpriteButton(ButtonOptions options);

struct LabelOptions {
  std::optional<std::array<float, 4>> bounds{};  // left, top, width, height
  std::optional<std::string> text{};
  std::string font = "native.systemFontBold";
  float size = 20;
  Color255 textColor{255, 255, 255, 255};
  std::string align = "center";  // "left", "right", anything else centres
};

class Label : public pf::Group {
 public:
  std::shared_ptr<pf::Text> text;
  // Replaces the text when one is given and aligns it again across.
  void setText(const std::optional<std::string>& t);
  // Channels on the 0 to 255 scale; a missing channel counts as 255.
  void setTextColor(std::optional<float> r, std::optional<float> g = {}, std::optional<float> b = {},
                    std::optional<float> a = {});

 private:
  friend std::shared_ptr<Label> newLabel(LabelOptions options);
  void alignAcross();
  LabelOptions options_;
};

std::shared_ptr<Label> newLabel(LabelOptions options);

}  // namespace game::ui
