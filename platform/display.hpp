#pragma once
// Display list in content units. Objects are shared-owned by their parent group; a handle kept after
// removal names a detached object on which every call is harmless.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.hpp"
#include "platform/types.hpp"

namespace pf {

class Group;
class DisplayObject;
struct RuntimeState;
class Sprite;
struct SheetOptions;
struct SpriteSequence;
namespace display {
std::shared_ptr<Sprite> newSprite(Group* parent, SheetOptions sheet, std::vector<SpriteSequence> sequences);
}

enum class ObjKind { Group, Image, Rect, RoundedRect, Text, Sprite };

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  int id = 0;
  float x = 0, y = 0, xStart = 0, yStart = 0;
  double time = 0;  // getTimer() at dispatch
  std::shared_ptr<DisplayObject> target;  // the object the event is offered to
};

struct TapEvent {
  float x = 0, y = 0;
  int numTaps = 1;
  std::shared_ptr<DisplayObject> target;
};

// 2D affine transform: content = [a c tx; b d ty] * local.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine operator*(const Affine& o) const;
  std::optional<Affine> inverse() const;
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  explicit DisplayObject(ObjKind k) : kind(k) {}
  virtual ~DisplayObject() = default;
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  const ObjKind kind;
  float x = 0, y = 0;
  float xScale = 1, yScale = 1;
  float rotation = 0;  // degrees, clockwise
  float alpha = 1;
  bool isVisible = true;
  float anchorX = 0.5f, anchorY = 0.5f;  // ignored by groups, whose origin is their 0, 0
  float width = 0, height = 0;           // a group's size is its children's bounds (see size())
  Color tint;                            // multiplies the object's colours
  std::string name;                      // for tests and diagnostics

  // Touch and tap listeners; answering true stops the event there. Set through display::listen they
  // carry an owner: skipped while it is paused (the event goes on below), removed when it is cancelled.
  std::function<bool(const TouchEvent&)> onTouch;
  std::function<bool(const TapEvent&)> onTap;
  Owner listenerOwner;
  bool listenerListed = false;  // the platform's: listed among the objects with owned listeners

  Group* parent() const { return parent_; }
  bool isRemoved() const { return removed_; }
  void removeSelf();
  void toFront();
  void toBack();

  // Transform from this object's local space to content units, parents included.
  Affine contentTransform() const;
  Point localToContent(float lx, float ly) const { return contentTransform().apply({lx, ly}); }
  Point contentToLocal(float cx, float cy) const;
  // Axis-aligned on-screen box in content units (for a group: its visible children's).
  virtual std::optional<Bounds> contentBounds() const;
  // Own box in local units, anchors applied; empty for groups.
  virtual std::optional<Bounds> localBox() const;
  // Width and height as the game reads them (a group measures its children).
  virtual float sizeWidth() const { return width; }
  virtual float sizeHeight() const { return height; }
  // Visible in effect: it and all its ancestors visible with alpha above 0, and attached to the stage.
  bool visibleInEffect() const;
  float effectiveAlpha() const;

 protected:
  friend class Group;
  // Runs once when the object is removed (by itself or with an ancestor), after its transitions and
  // touch focus have gone: what the object started on timers of its own ends here.
  virtual void onRemoved() {}
  void markRemoved();
  Group* parent_ = nullptr;
  bool removed_ = false;
};

class Group : public DisplayObject {
 public:
  Group() : DisplayObject(ObjKind::Group) {}
  // Inserts (or moves) obj to the top of this group; a child of another group leaves that group.
  void insert(const std::shared_ptr<DisplayObject>& obj);
  void insert(size_t index, const std::shared_ptr<DisplayObject>& obj);
  size_t numChildren() const { return children_.size(); }
  std::shared_ptr<DisplayObject> child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }
  int indexOf(const DisplayObject* obj) const;
  void removeChild(DisplayObject* obj);  // removes and releases it
  void removeAll();

  // Clipping in local units: drawing and hit testing of the children stop at this rectangle.
  std::optional<Bounds> clip;

  std::optional<Bounds> contentBounds() const override;
  std::optional<Bounds> localBox() const override { return std::nullopt; }
  float sizeWidth() const override;
  float sizeHeight() const override;

 private:
  friend class DisplayObject;
  void detach(DisplayObject* obj);  // unlink without marking removed
  std::vector<std::shared_ptr<DisplayObject>> children_;
};

class Image : public DisplayObject {
 public:
  Image() : DisplayObject(ObjKind::Image) {}
  std::string file;  // relative to its folder, e.g. "Images/gui/pause.png"
  files::Base base = files::Base::Resource;  // the folder: pictures downloaded at run time lie elsewhere
};

class Rect : public DisplayObject {
 public:
  Rect() : DisplayObject(ObjKind::Rect) {}
  Color fill{1, 1, 1, 1};
  Color stroke{0, 0, 0, 0};
  float strokeWidth = 0;
  void setFillColor(float r, float g, float b, float a = 1) { fill = {r, g, b, a}; }
 protected:
  explicit Rect(ObjKind k) : DisplayObject(k) {}
};

class RoundedRect : public Rect {
 public:
  RoundedRect() : Rect(ObjKind::RoundedRect) {}
  float cornerRadius = 0;
};

class Text : public DisplayObject {
 public:
  Text() : DisplayObject(ObjKind::Text) {}
  const std::string& text() const { return text_; }
  void setText(std::string t);  // remeasures width and height
  std::string font;             // a font name of the settings' font map
  float fontSize = 14;
  Color color{1, 1, 1, 1};
  float wrapWidth = 0;  // 0: one line
  std::string align = "left";  // "left", "center", "right" inside the wrap width
  void setFillColor(float r, float g, float b, float a = 1) { color = {r, g, b, a}; }
  void remeasure();

 private:
  std::string text_;
};

struct SheetOptions {
  std::string file;
  double frameWidth = 0, frameHeight = 0;  // may be fractional
  int numFrames = 1;
  // Sheet size in the same units; 0 means one row of numFrames frames.
  double sheetContentWidth = 0, sheetContentHeight = 0;
  int columns() const;
};

struct SpriteSequence {
  std::string name;
  int start = 1;            // first frame of the sheet, 1-based
  int count = 1;            // frames in the sequence
  std::vector<int> frames;  // explicit sheet frames, overrides start/count when given
  double time = 1000;       // ms for one loop
  int loopCount = 0;        // 0: endless
  int frameCount() const { return frames.empty() ? count : static_cast<int>(frames.size()); }
  int sheetFrame(int frame) const { return frames.empty() ? start + frame - 1 : frames[frame - 1]; }
};

struct SpriteEvent {
  std::string phase;  // "began", "next", "loop", "ended"
  std::shared_ptr<DisplayObject> target;
};

class Sprite : public DisplayObject {
 public:
  Sprite() : DisplayObject(ObjKind::Sprite) {}
  SheetOptions sheet;
  std::vector<SpriteSequence> sequences;
  std::function<void(const SpriteEvent&)> onSprite;

  void play();   // from the current frame; a finished sprite plays again from frame 1
  void pause();
  void setSequence(const std::string& name);  // frame 1, paused
  void setFrame(int frame);                   // 1-based within the sequence
  bool isPlaying() const { return playing_; }
  int frame() const { return frame_; }                 // 1-based within the sequence
  int sheetFrame() const;                              // 1-based frame of the sheet
  const std::string& sequence() const;
  const SpriteSequence* currentSequence() const;
  // Source rectangle of the current frame in sheet units.
  Bounds frameRect() const;

  void animate(Thirds now);  // called once per frame by the runtime while it plays

 private:
  friend void listPlayingSprite(Sprite& sp);
  friend void runSprites(RuntimeState& s);
  friend std::shared_ptr<Sprite> display::newSprite(Group*, SheetOptions, std::vector<SpriteSequence>);
  uint64_t serial_ = 0;  // creation order in the runtime
  bool listed_ = false;  // among the runtime's playing sprites
  int seq_ = 0;
  int frame_ = 1;
  bool playing_ = false;
  bool finished_ = false;
  Thirds playStart_ = 0;  // time at which frame 1 of the current loop run started
  int loopsDone_ = 0;
};

namespace display {
// The root group; scenes and overlays live in it. Factories insert into parent, or the stage when null.
Group& stage();
float contentWidth();
float contentHeight();

std::shared_ptr<Group> newGroup(Group* parent = nullptr);
std::shared_ptr<Image> newImage(Group* parent, std::string file, float w, float h);
std::shared_ptr<Rect> newRect(Group* parent, float x, float y, float w, float h);
std::shared_ptr<RoundedRect> newRoundedRect(Group* parent, float x, float y, float w, float h, float radius);
std::shared_ptr<Text> newText(Group* parent, std::string text, float x, float y, std::string font, float size,
                              float wrapWidth = 0);
std::shared_ptr<Sprite> newSprite(Group* parent, SheetOptions sheet, std::vector<SpriteSequence> sequences);

// A touch listener (and optionally a tap listener) held by owner: see DisplayObject::listenerOwner.
void listen(Owner owner, const std::shared_ptr<DisplayObject>& obj, std::function<bool(const TouchEvent&)> onTouch,
            std::function<bool(const TapEvent&)> onTap = nullptr);
void unlisten(const std::shared_ptr<DisplayObject>& obj);  // both listeners off, the owner forgotten

// Touch focus: the events of touch id go to obj alone until released (obj null) or obj is removed.
void setFocus(const std::shared_ptr<DisplayObject>& obj, int touchId);
// Another object takes over a touch another holds; the old holder is not told.
void takeFocus(const std::shared_ptr<DisplayObject>& obj, int touchId);
std::shared_ptr<DisplayObject> focusOf(int touchId);
// fn runs once when touch id ends or is cancelled, wherever the finger is, after the event's delivery;
// nothing when no such touch is down.
void whenTouchEnds(int touchId, std::function<void(const TouchEvent&)> fn);

// Text measurement; the desktop backend installs one over its fonts, the default estimates.
using TextMeasurer = std::function<Point(const Text&)>;
void setTextMeasurer(TextMeasurer m);

// Groups removed so far in this runtime: what they held may no longer be drawn.
uint64_t groupRemovals();

// Hit list at a content point, topmost first (leaves before their groups).
std::vector<std::shared_ptr<DisplayObject>> hitList(float x, float y);
}  // namespace display

}  // namespace pf
