/*
 * Drives the current runtime frame by frame and reads back its display tree. Touches, keys and
 * system events are pushed into the runtime's input queue, so they have no effect until a frame is
 * stepped; the tap and press helpers do that stepping themselves. The find functions share one
 * walk from the stage down, each with its own predicate. The info and dump functions only read the
 * objects.
 */
#include "platform/headless.hpp"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/detail/state.hpp"
#include "platform/log.hpp"

namespace pf::headless {

void step(int frames) {
  auto& rt = Runtime::current();
  for (int i = 0; i < frames; ++i) rt.runFrame();
}

// The predicate is tested once more after the last frame, so a condition met by that frame still
// counts. With maxFrames 0 it is tested once and no frame runs.
bool runUntil(const std::function<bool()>& pred, int maxFrames) {
  auto& rt = Runtime::current();
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    rt.runFrame();
  }
  return pred();
}

int64_t frame() { return Runtime::current().frameIndex(); }
double timeMs() { return Runtime::current().frameTimeMs(); }

void touch(int id, TouchPhase phase, float x, float y) { Runtime::current().pushInput(TouchInput{id, phase, x, y}); }

void touch(int id, const std::string& phase, float x, float y) {
  // Compares with phaseName so that the accepted spellings are the runtime's own; the inner call
  // picks the overload that takes a TouchPhase.
  for (auto p : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled})
    if (phase == phaseName(p)) return touch(id, p, x, y);
  log("headless::touch: no touch phase named \"" + phase + "\"");
  std::abort();
}
void key(const std::string& keyName, const std::string& phase) {
  Runtime::current().pushInput(KeyEvent{keyName, phase});
}
void systemEvent(const std::string& type) { Runtime::current().pushInput(SystemEvent{type}); }

// A null object gives a default Point. An object without bounds gives its origin in content
// coordinates; otherwise bounds from 10 to 30 give 20 on that axis.
Point centreOf(const std::shared_ptr<DisplayObject>& obj) {
  if (!obj) return {};
  auto b = obj->contentBounds();
  if (!b) return obj->localToContent(0, 0);
  return {(b->xMin + b->xMax) / 2, (b->yMin + b->yMax) / 2};
}

void tapAt(float x, float y, int holdFrames, int id) {
  touch(id, TouchPhase::Began, x, y);
  // At least one frame runs between begin and end, even for holdFrames 0, so the two phases arrive
  // in separate frames.
  step(std::max(1, holdFrames));
  touch(id, TouchPhase::Ended, x, y);
  step(1);
}

void tapObject(const std::shared_ptr<DisplayObject>& obj, int holdFrames) {
  // The centre is taken once, before the touch begins; the end is sent to the same spot even if
  // the object has moved since.
  Point p = centreOf(obj);
  tapAt(p.x, p.y, holdFrames);
}

Point pressObject(const std::shared_ptr<DisplayObject>& obj, int id) {
  Point p = centreOf(obj);
  touch(id, TouchPhase::Began, p.x, p.y);
  step(1);
  return p;
}

namespace {
// Adds a parent before its children, and children in list order, which is why the single finders
// can take the front of the result. The predicate must not change the tree, because the children
// are being iterated.
void walk(const std::shared_ptr<DisplayObject>& o, const std::function<bool(const DisplayObject&)>& pred,
          std::vector<std::shared_ptr<DisplayObject>>& out) {
  if (pred(*o)) out.push_back(o);
  if (o->kind == ObjKind::Group)
    for (auto& c : static_cast<Group&>(*o).children()) walk(c, pred, out);
}

// Points into the object, so the result is good only while the object lives. Kinds without a
// picture file give null.
const std::string* fileOf(const DisplayObject& o) {
  if (o.kind == ObjKind::Image) return &static_cast<const Image&>(o).file;
  if (o.kind == ObjKind::Sprite) return &static_cast<const Sprite&>(o).sheet.file;
  return nullptr;
}
}  // namespace

std::vector<std::shared_ptr<DisplayObject>> findAll(const std::function<bool(const DisplayObject&)>& pred) {
  std::vector<std::shared_ptr<DisplayObject>> out;
  walk(rs().stage, pred, out);
  return out;
}

std::shared_ptr<DisplayObject> findByName(const std::string& name) {
  auto v = findAllByName(name);
  return v.empty() ? nullptr : v.front();
}

std::vector<std::shared_ptr<DisplayObject>> findAllByName(const std::string& name) {
  return findAll([&](const DisplayObject& o) { return o.name == name; });
}

std::shared_ptr<DisplayObject> findByFile(const std::string& file) {
  auto v = findAllByFile(file);
  return v.empty() ? nullptr : v.front();
}

std::vector<std::shared_ptr<DisplayObject>> findAllByFile(const std::string& file) {
  return findAll([&](const DisplayObject& o) {
    auto* f = fileOf(o);
    return f && *f == file;
  });
}

std::vector<std::shared_ptr<DisplayObject>> visibleByFile(const std::string& file) {
  return findAll([&](const DisplayObject& o) {
    auto* f = fileOf(o);
    return f && *f == file && o.visibleInEffect();
  });
}

std::shared_ptr<Text> findByText(const std::string& text) {
  auto v = findAll([&](const DisplayObject& o) {
    // The kind test must come before the cast, which does no check of its own.
    return o.kind == ObjKind::Text && static_cast<const Text&>(o).text() == text;
  });
  return v.empty() ? nullptr : std::static_pointer_cast<Text>(v.front());
}

int zIndex(const DisplayObject& obj) { return obj.parent() ? obj.parent()->indexOf(&obj) : -1; }

ObjectInfo info(const DisplayObject& obj) {
  ObjectInfo i;
  i.position = obj.localToContent(0, 0);
  i.width = obj.sizeWidth();
  i.height = obj.sizeHeight();
  float rot = 0, xs = 1, ys = 1;
  // Starts at the object itself and climbs to the root: rotations add up and scales multiply, so a
  // scale of 2 inside a group scaled 0.5 gives 1.
  for (const DisplayObject* o = &obj; o; o = o->parent()) {
    rot += o->rotation;
    xs *= o->xScale;
    ys *= o->yScale;
  }
  i.xScale = xs;
  i.yScale = ys;
  i.rotation = rot;
  i.alpha = obj.effectiveAlpha();
  i.visible = obj.visibleInEffect();
  i.zIndex = zIndex(obj);
  if (obj.kind == ObjKind::Text) i.text = static_cast<const Text&>(obj).text();
  return i;
}

namespace {
void dump(const DisplayObject& o, int depth, std::ostringstream& os) {
  // Indexed by the numeric value of ObjKind, so the order must match the enum, and a new kind
  // needs an entry here.
  static const char* kinds[] = {"group", "image", "rect", "roundedRect", "text", "sprite"};
  os << std::string(static_cast<size_t>(depth) * 2, ' ') << kinds[static_cast<int>(o.kind)];
  if (!o.name.empty()) os << " '" << o.name << "'";
  if (auto* f = fileOf(o)) os << " " << *f;
  if (o.kind == ObjKind::Text) os << " \"" << static_cast<const Text&>(o).text() << "\"";
  // Position, visibility and alpha are the object's own values here, not composed with its parents
  // as in info.
  os << " at (" << o.x << ", " << o.y << ")";
  if (!o.isVisible) os << " hidden";
  if (o.alpha != 1) os << " alpha " << o.alpha;
  os << "\n";
  if (o.kind == ObjKind::Group)
    for (auto& c : static_cast<const Group&>(o).children()) dump(*c, depth + 1, os);
}
}  // namespace

std::string dumpTree() {
  std::ostringstream os;
  dump(*rs().stage, 0, os);
  return os.str();
}

}  // namespace pf::headless
