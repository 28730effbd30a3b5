#pragma once
// Scroll views built from display objects: a group clipped to its size (drawing and hit testing),
// holding an optional background, the content group and an optional scroll bar. The content is
// dragged by touches that reach the view (directly, or handed over by a button through takeFocus),
// glides on with friction when released, springs back inside its limits, and can be moved by code.
//
// Content positions are the content group's x, y in the view: (0, 0) shows the content's origin at
// the view's top-left corner; scrolling right through the content makes x negative.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display.hpp"

namespace pf {

class ScrollView;

struct ScrollEvent {
  // "began", "moved", "ended" for a drag; "" for a limit event.
  std::string phase;
  bool limitReached = false;
  // Limit events: the way the content was moving when it met its end: "up" (the bottom end reached),
  // "down" (the top end), "left" (the right end), "right" (the left end).
  std::string direction;
  float x = 0, y = 0;            // the touch, content units (drag events)
  float xStart = 0, yStart = 0;  // where the drag began
  std::shared_ptr<ScrollView> target;
};

struct ScrollViewOptions {
  float left = 0, top = 0, width = 320, height = 480;
  float scrollWidth = 0, scrollHeight = 0;  // least content size; the content's own bounds count too
  float friction = 0.972f;                  // velocity kept per frame while gliding
  bool horizontalScrollDisabled = false;
  bool verticalScrollDisabled = false;
  bool hideBackground = false;
  Color backgroundColor{1, 1, 1, 1};
  bool hideScrollBar = false;
  Color scrollBarColor{0.3f, 0.3f, 0.3f, 0.5f};
  bool isBounceEnabled = true;
  float topPadding = 0, bottomPadding = 0, leftPadding = 0, rightPadding = 0;
  // The picture the view is masked with, centred on it: the view clips to the part of its rectangle
  // that the mask's lit pixels cover (to the rectangle alone when there is no mask or it cannot be read).
  std::string maskFile;
  std::function<bool(const ScrollEvent&)> listener;
};

class ScrollView : public Group {
 public:
  ScrollView() = default;

  // The group the view's content goes into (factories take it as their parent).
  Group* content() const { return content_.get(); }
  // Inserts into the content, not the view itself.
  void insert(const std::shared_ptr<DisplayObject>& obj) { content_->insert(obj); }
  void insert(size_t index, const std::shared_ptr<DisplayObject>& obj) { content_->insert(index, obj); }

  // Moves the content to (x, y) — a missing coordinate stays — over timeMs with an ease-out, or at
  // once when timeMs <= 0. A drag or a later scroll stops it; onComplete runs when it arrives.
  void scrollToPosition(std::optional<float> x, std::optional<float> y, double timeMs,
                        std::function<void()> onComplete = nullptr);
  Point getContentPosition() const { return {content_->x, content_->y}; }
  // The content position nearest to p that the view's limits allow (its ends and padding).
  Point withinLimits(Point p) const;

  // Takes over a touch another object holds: the view's listener sees "began" at the event's point,
  // then "moved" and "ended" as the touch goes on.
  void takeFocus(const TouchEvent& event);

  // Locks scrolling along "horizontal", "vertical" or both ("" or anything else).
  void setIsLocked(bool locked, const std::string& axis = "");
  bool isLocked(const std::string& axis) const;

  void setScrollWidth(float w) { opts_.scrollWidth = w; }
  void setScrollHeight(float h) { opts_.scrollHeight = h; }
  const ScrollViewOptions& options() const { return opts_; }
  float viewWidth() const { return opts_.width; }
  float viewHeight() const { return opts_.height; }
  bool isDragging() const { return touchId_ >= 0; }
  bool isMoving() const;  // gliding, springing back or scrolling by code

  // Internal: built by newScrollView, stepped by the per-frame animation.
  void build(ScrollViewOptions o);
  void stepFrame(double frameMs);

 private:
  struct Limits {
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
  };
  Limits limits() const;
  bool onViewTouch(const TouchEvent& e);
  void beginDrag(const TouchEvent& e);
  void emit(ScrollEvent ev);
  void emitLimit(const std::string& direction);
  void checkLimits(float oldX, float oldY);
  void startAnimating();
  void updateScrollBar();
  void stopMotion();

  ScrollViewOptions opts_;
  std::shared_ptr<Rect> background_;
  std::shared_ptr<Group> content_;
  std::shared_ptr<Rect> bar_;
  bool lockX_ = false, lockY_ = false;

  // The drag.
  int touchId_ = -1;
  float touchX0_ = 0, touchY0_ = 0, contentX0_ = 0, contentY0_ = 0;
  Limits dragLimits_;
  struct Sample {
    double t;
    float x, y;
  };
  std::vector<Sample> samples_;

  // Motion after a release or by code.
  enum class Motion { None, Glide, Tween };
  Motion motion_ = Motion::None;
  float vx_ = 0, vy_ = 0;  // units per ms
  float fromX_ = 0, fromY_ = 0, toX_ = 0, toY_ = 0;
  double tweenMs_ = 0, tweenElapsed_ = 0;
  std::function<void()> onArrive_;
  bool overX_ = false, overY_ = false;  // past a limit (a limit event was sent)
  std::string frameKey_;
};

namespace display {
// A scroll view at (left, top) of parent (the stage when null).
std::shared_ptr<ScrollView> newScrollView(Group* parent, ScrollViewOptions options);
}  // namespace display

}  // namespace pf
