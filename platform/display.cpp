#include "platform/display.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/detail/state.hpp"
#include "platform/transition.hpp"

namespace pf {

// The product applies o first and this second. A move by 10 times a scale by 2 sends x = 3 to 6,
// then to 16.
Affine Affine::operator*(const Affine& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
          a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

// Empty when the matrix is flattened, for instance by a scale of 0, so callers must handle that
// case. The linear part is inverted first because the new translation is the old one sent through
// it and negated: scale 2 with tx 10 gives scale 0.5 with tx -5, which takes 16 back to 3.
std::optional<Affine> Affine::inverse() const {
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return std::nullopt;
  float id = 1.0f / det;
  Affine r{d * id, -b * id, -c * id, a * id, 0, 0};
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

namespace {
// The anchor takes no part here. It shifts localBox instead, which makes x, y both the anchor's
// position in the parent and the pivot for rotation and scale.
Affine localTransform(const DisplayObject& o) {
  double rad = o.rotation * std::numbers::pi / 180.0;
  float cs = static_cast<float>(std::cos(rad)), sn = static_cast<float>(std::sin(rad));
  // translate * rotate * scale; y grows downwards, so a positive angle turns clockwise on screen.
  return {cs * o.xScale, sn * o.xScale, -sn * o.yScale, cs * o.yScale, o.x, o.y};
}

// All four corners are needed because after a rotation any of them can be the extreme one. The
// result encloses the turned shape and may be larger: a 10 by 10 square at 45 degrees gives a box
// about 14.1 wide.
std::optional<Bounds> transformBox(const Affine& m, const Bounds& b) {
  Point pts[4] = {m.apply({b.xMin, b.yMin}), m.apply({b.xMax, b.yMin}), m.apply({b.xMin, b.yMax}),
                  m.apply({b.xMax, b.yMax})};
  Bounds r{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (auto& p : pts) {
    r.xMin = std::min(r.xMin, p.x);
    r.yMin = std::min(r.yMin, p.y);
    r.xMax = std::max(r.xMax, p.x);
    r.yMax = std::max(r.yMax, p.y);
  }
  return r;
}

// The first box is taken as it is; starting from a zero box would pull the point 0, 0 into every
// union.
void unite(std::optional<Bounds>& acc, const Bounds& b) {
  if (!acc) {
    acc = b;
    return;
  }
  acc->xMin = std::min(acc->xMin, b.xMin);
  acc->yMin = std::min(acc->yMin, b.yMin);
  acc->xMax = std::max(acc->xMax, b.xMax);
  acc->yMax = std::max(acc->yMax, b.yMax);
}
}  // namespace

Affine DisplayObject::contentTransform() const {
  Affine m = localTransform(*this);
  // Each ancestor multiplies from the left, so the object's own transform is applied first and the
  // root's last.
  for (const Group* p = parent_; p; p = p->parent_) m = localTransform(*p) * m;
  return m;
}

Point DisplayObject::contentToLocal(float cx, float cy) const {
  auto inv = contentTransform().inverse();
  // A flattened object yields 0, 0, which the caller cannot tell from a real hit on the origin.
  return inv ? inv->apply({cx, cy}) : Point{0, 0};
}

std::optional<Bounds> DisplayObject::localBox() const {
  float w = sizeWidth(), h = sizeHeight();
  // Anchor 0.5 with width 100 spans -50 to 50; anchor 0 spans 0 to 100.
  return Bounds{-anchorX * w, -anchorY * h, (1 - anchorX) * w, (1 - anchorY) * h};
}

std::optional<Bounds> DisplayObject::contentBounds() const {
  auto box = localBox();
  if (!box) return std::nullopt;
  return transformBox(contentTransform(), *box);
}

bool DisplayObject::visibleInEffect() const {
  const DisplayObject* o = this;
  for (; o; o = o->parent_) {
    if (o->removed_ || !o->isVisible || o->alpha <= 0) return false;
    // Stop with o on the topmost object rather than null, so the return can check that this root
    // is the stage. A detached subtree fails there even if all of it is visible.
    if (!o->parent_) break;
  }
  return Runtime::exists() && o == rs().stage.get();
}

float DisplayObject::effectiveAlpha() const {
  float a = 1;
  for (const DisplayObject* o = this; o; o = o->parent_) a *= o->alpha;
  return a;
}

void DisplayObject::markRemoved() {
  removed_ = true;
  onTouch = nullptr;
  onTap = nullptr;
  if (Runtime::exists()) {
    if (kind == ObjKind::Group) ++rs().groupRemovals;
    transition::cancelFor(this);
    releaseFocusOf(rs(), this);
    onRemoved();
  }
  if (kind == ObjKind::Group) {
    auto* g = static_cast<Group*>(this);
    for (auto& c : g->children_) {
      c->parent_ = nullptr;
      c->markRemoved();
    }
    g->children_.clear();
  }
}

void DisplayObject::removeSelf() {
  if (removed_) return;
  // The parent's shared_ptr may be the last one, and detach drops it; without this copy
  // markRemoved would run on a destroyed object.
  auto keep = weak_from_this().lock();  // stay alive while unlinking
  if (parent_) parent_->detach(this);
  markRemoved();
}

void DisplayObject::toFront() {
  if (!parent_ || removed_) return;
  // Detaching instead of removing keeps the listeners, touch focus and transitions. The shared
  // pointer below holds the object while no group does.
  Group* p = parent_;
  auto self = shared_from_this();
  p->detach(this);
  p->insert(self);
}

void DisplayObject::toBack() {
  if (!parent_ || removed_) return;
  Group* p = parent_;
  auto self = shared_from_this();
  p->detach(this);
  p->insert(0, self);
}

// The size is read before obj is unlinked, so for a child already in this group it is one too
// high; the other overload clamps it.
void Group::insert(const std::shared_ptr<DisplayObject>& obj) { insert(children_.size(), obj); }

void Group::insert(size_t index, const std::shared_ptr<DisplayObject>& obj) {
  if (!obj || obj.get() == this || removed_ || obj->removed_) return;
  for (const Group* p = this; p; p = p->parent_)
    if (p == obj.get()) return;  // no cycles
  // obj may refer to the very slot in children_ that detach erases, so only this copy is used
  // after the unlinking.
  auto keep = obj;
  if (obj->parent_) obj->parent_->detach(obj.get());
  // The index counts positions after the unlinking: moving A to 2 in A, B, C leaves B, C, then
  // gives B, C, A.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<long>(index), keep);
  keep->parent_ = this;
}

int Group::indexOf(const DisplayObject* obj) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == obj) return static_cast<int>(i);
  return -1;
}

void Group::detach(DisplayObject* obj) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == obj; });
  if (it == children_.end()) return;
  (*it)->parent_ = nullptr;
  // This may release the last reference, so callers that still need the object hold their own
  // shared_ptr.
  children_.erase(it);
}

void Group::removeChild(DisplayObject* obj) {
  if (obj && obj->parent_ == this) obj->removeSelf();
}

void Group::removeAll() {
  // The list is emptied before the children are marked, so code reached from there sees a group
  // without children. The group itself stays usable.
  auto kids = std::move(children_);
  children_.clear();
  for (auto& c : kids) {
    c->parent_ = nullptr;
    c->markRemoved();
  }
}

// Children with isVisible off are skipped, but those with alpha 0 still count. A group with
// nothing to measure has no bounds, as opposed to a zero box.
std::optional<Bounds> Group::contentBounds() const {
  std::optional<Bounds> acc;
  for (auto& c : children_) {
    if (!c->isVisible) continue;
    if (auto b = c->contentBounds()) unite(acc, *b);
  }
  if (acc && clip) {
    if (auto cb = transformBox(contentTransform(), *clip)) {
      acc->xMin = std::max(acc->xMin, cb->xMin);
      acc->yMin = std::max(acc->yMin, cb->yMin);
      acc->xMax = std::min(acc->xMax, cb->xMax);
      acc->yMax = std::min(acc->yMax, cb->yMax);
      // The clip misses the children altogether: children at 0 to 40 and a clip at 50 to 120
      // intersect to 50 to 40.
      if (acc->xMax < acc->xMin || acc->yMax < acc->yMin) return std::nullopt;
    }
  }
  return acc;
}

namespace {
// Measures in g's own units, so g's scale and rotation are left out while those of its descendants
// count. Unlike contentBounds, it ignores clip.
std::optional<Bounds> groupLocalBounds(const Group& g) {
  std::optional<Bounds> acc;
  for (auto& c : g.children()) {
    if (!c->isVisible) continue;
    std::optional<Bounds> b;
    if (c->kind == ObjKind::Group) {
      auto inner = groupLocalBounds(static_cast<const Group&>(*c));
      if (inner) b = transformBox(localTransform(*c), *inner);
    } else if (auto box = c->localBox()) {
      b = transformBox(localTransform(*c), *box);
    }
    if (b) unite(acc, *b);
  }
  return acc;
}
}  // namespace

float Group::sizeWidth() const {
  auto b = groupLocalBounds(*this);
  return b ? b->width() : 0;
}
float Group::sizeHeight() const {
  auto b = groupLocalBounds(*this);
  return b ? b->height() : 0;
}

void Text::setText(std::string t) {
  text_ = std::move(t);
  remeasure();
}

// fontSize, font and wrapWidth are plain fields: after changing one, width and height stay stale
// until this runs again. An installed measurer takes precedence over the estimate.
void Text::remeasure() {
  if (Runtime::exists() && rs().measurer) {
    Point p = rs().measurer(*this);
    width = p.x;
    height = p.y;
    return;
  }
  // Estimate: half an em per code point, one line per wrap width.
  size_t cps = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte letter adds
  // one.
  for (unsigned char ch : text_) cps += (ch & 0xC0) != 0x80;
  // Ten code points at size 20 give 110. With a wrap width of 50 that becomes 3 lines, 50 wide and
  // 72 high.
  float w = 0.55f * fontSize * static_cast<float>(cps);
  float lines = 1;
  if (wrapWidth > 0 && w > wrapWidth) {
    lines = std::ceil(w / wrapWidth);
    w = wrapWidth;
  }
  width = w;
  height = lines * fontSize * 1.2f;
}

int SheetOptions::columns() const {
  if (frameWidth <= 0) return 1;
  if (sheetContentWidth <= 0) return std::max(1, numFrames);
  // The small addend keeps a fractional frame width from losing a column when the quotient lands
  // just under a whole number. At least 1 is returned, as frameRect divides by it.
  return std::max(1, static_cast<int>(std::floor(sheetContentWidth / frameWidth + 1e-6)));
}

const SpriteSequence* Sprite::currentSequence() const {
  if (sequences.empty()) return nullptr;
  // sequences is public and may have shrunk since seq_ was set, hence the clamp.
  return &sequences[static_cast<size_t>(std::clamp(seq_, 0, static_cast<int>(sequences.size()) - 1))];
}

const std::string& Sprite::sequence() const {
  static const std::string none;
  auto* s = currentSequence();
  return s ? s->name : none;
}

int Sprite::sheetFrame() const {
  auto* s = currentSequence();
  return s ? s->sheetFrame(frame_) : frame_;
}

Bounds Sprite::frameRect() const {
  // Clamped to the sheet, then made 0-based. Frame 6 of 8 with 4 columns becomes 5: column 1, row
  // 1, so 32 by 32 frames start at 32, 32.
  int f = std::clamp(sheetFrame(), 1, std::max(1, sheet.numFrames)) - 1;
  int cols = sheet.columns();
  double x0 = (f % cols) * sheet.frameWidth, y0 = (f / cols) * sheet.frameHeight;
  return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x0 + sheet.frameWidth),
          static_cast<float>(y0 + sheet.frameHeight)};
}

void Sprite::play() {
  if (removed_) return;
  auto* s = currentSequence();
  if (!s) return;
  if (finished_) {
    finished_ = false;
    frame_ = 1;
    loopsDone_ = 0;
  }
  if (playing_) return;
  playing_ = true;
  if (Runtime::exists()) listPlayingSprite(*this);
  Thirds now = Runtime::exists() ? rs().now() : 0;
  double frameDur = msToThirds(s->time) / double(std::max(1, s->frameCount()));
  playStart_ = now - static_cast<Thirds>((frame_ - 1) * frameDur);
  if (onSprite) onSprite({"began", shared_from_this()});
}

void Sprite::pause() { playing_ = false; }

// Playback stops, so play must follow. An unknown name changes nothing, and among duplicates the
// first match wins.
void Sprite::setSequence(const std::string& n) {
  for (size_t i = 0; i < sequences.size(); ++i)
    if (sequences[i].name == n) {
      seq_ = static_cast<int>(i);
      frame_ = 1;
      playing_ = false;
      finished_ = false;
      loopsDone_ = 0;
      return;
    }
}

void Sprite::setFrame(int f) {
  auto* s = currentSequence();
  if (!s) return;
  frame_ = std::clamp(f, 1, s->frameCount());
  finished_ = false;
  // While playing, the start time has to move too, or the next animate would compute the old
  // position again.
  if (playing_) {
    double frameDur = msToThirds(s->time) / double(std::max(1, s->frameCount()));
    playStart_ = (Runtime::exists() ? rs().now() : 0) - static_cast<Thirds>((frame_ - 1) * frameDur);
    loopsDone_ = 0;
  }
}

// The frame comes from elapsed time, not from stepping, so a slow sequence holds frames, a fast
// one skips them, and a call sends at most one event. With 4 frames in 1000 ms, 1300 ms gives
// index 5: one loop done, frame 2.
void Sprite::animate(Thirds now) {
  if (!playing_ || removed_) return;
  auto* s = currentSequence();
  if (!s) return;
  int n = std::max(1, s->frameCount());
  double frameDur = msToThirds(s->time) / double(n);
  long long idx = frameDur <= 0 ? 0 : static_cast<long long>(double(now - playStart_) / frameDur);
  if (idx < 0) idx = 0;
  long long loops = idx / n;
  int prevFrame = frame_;
  long long prevLoops = loopsDone_;
  // The sprite rests on its last frame. The state is settled before the event goes out, so a
  // handler that calls play() restarts from frame 1.
  if (s->loopCount > 0 && loops >= s->loopCount) {
    frame_ = n;
    playing_ = false;
    finished_ = true;
    if (onSprite) onSprite({"ended", shared_from_this()});
    return;
  }
  frame_ = static_cast<int>(idx % n) + 1;
  loopsDone_ = static_cast<int>(loops);
  if (onSprite) {
    // A wrap reports "loop" in place of "next", even if several loops passed since the last call.
    if (loops != prevLoops) onSprite({"loop", shared_from_this()});
    else if (frame_ != prevFrame) onSprite({"next", shared_from_this()});
  }
}

namespace {
void insertBySerial(std::vector<RuntimeState::PlayingSprite>& v, RuntimeState::PlayingSprite e) {
  auto at = std::upper_bound(v.begin(), v.end(), e.serial,
                             [](uint64_t serial, const RuntimeState::PlayingSprite& p) { return serial < p.serial; });
  v.insert(at, std::move(e));
}
}  // namespace

void listPlayingSprite(Sprite& sp) {
  if (sp.listed_ || sp.removed_) return;
  sp.listed_ = true;
  auto& s = rs();
  RuntimeState::PlayingSprite e{sp.serial_, std::static_pointer_cast<Sprite>(sp.shared_from_this())};
  if (s.spritesRunning) s.spritesStarted.push_back(std::move(e));
  else insertBySerial(s.sprites, std::move(e));
}

void runSprites(RuntimeState& s) {
  // Only playing sprites are visited: one that has finished or stopped costs nothing per frame.
  const Thirds now = s.now();
  s.spritesRunning = true;
  for (const auto& e : s.sprites)
    if (auto sp = e.sprite.lock()) sp->animate(now);
  s.spritesRunning = false;
  std::erase_if(s.sprites, [](const RuntimeState::PlayingSprite& e) {
    auto sp = e.sprite.lock();
    if (sp && !sp->isRemoved() && sp->isPlaying()) return false;
    if (sp) sp->listed_ = false;
    return true;
  });
  for (auto& e : s.spritesStarted) insertBySerial(s.sprites, std::move(e));
  s.spritesStarted.clear();
}

namespace display {

uint64_t groupRemovals() { return rs().groupRemovals; }

Group& stage() { return *rs().stage; }
float contentWidth() { return rs().contentW; }
float contentHeight() { return rs().contentH; }

namespace {
// A removed parent refuses the insert without a word; the object is still returned, but attached
// to nothing.
template <class T>
std::shared_ptr<T> adopt(Group* parent, std::shared_ptr<T> obj) {
  (parent ? *parent : stage()).insert(obj);
  return obj;
}
}  // namespace

std::shared_ptr<Group> newGroup(Group* parent) { return adopt(parent, std::make_shared<Group>()); }

std::shared_ptr<Image> newImage(Group* parent, std::string file, float w, float h) {
  auto img = std::make_shared<Image>();
  img->file = std::move(file);
  img->width = w;
  img->height = h;
  return adopt(parent, img);
}

// x, y place the anchor, by default the centre: 100, 50 with size 40 by 20 covers 80 to 120 and 40
// to 60.
std::shared_ptr<Rect> newRect(Group* parent, float x, float y, float w, float h) {
  auto r = std::make_shared<Rect>();
  r->x = x;
  r->y = y;
  r->width = w;
  r->height = h;
  return adopt(parent, r);
}

std::shared_ptr<RoundedRect> newRoundedRect(Group* parent, float x, float y, float w, float h, float radius) {
  auto r = std::make_shared<RoundedRect>();
  r->x = x;
  r->y = y;
  r->width = w;
  r->height = h;
  r->cornerRadius = radius;
  return adopt(parent, r);
}

std::shared_ptr<Text> newText(Group* parent, std::string text, float x, float y, std::string font, float size,
                              float wrapWidth) {
  auto t = std::make_shared<Text>();
  t->x = x;
  t->y = y;
  t->font = std::move(font);
  t->fontSize = size;
  t->wrapWidth = wrapWidth;
  // Must come after font, size and wrap width, since it measures with them.
  t->setText(std::move(text));
  return adopt(parent, t);
}

std::shared_ptr<Sprite> newSprite(Group* parent, SheetOptions sheet, std::vector<SpriteSequence> sequences) {
  auto sp = std::make_shared<Sprite>();
  sp->width = static_cast<float>(sheet.frameWidth);
  sp->height = static_cast<float>(sheet.frameHeight);
  sp->sheet = std::move(sheet);
  if (sequences.empty()) sequences.push_back({"default", 1, sp->sheet.numFrames, {}, 1000, 0});
  sp->sequences = std::move(sequences);
  sp->serial_ = rs().id();
  return adopt(parent, sp);
}

void listen(Owner owner, const std::shared_ptr<DisplayObject>& obj, std::function<bool(const TouchEvent&)> onTouch,
            std::function<bool(const TapEvent&)> onTap) {
  if (!obj) return;
  auto& s = rs();
  // The flag keeps an object from being listed twice. unlisten leaves both flag and entry in
  // place, so listening again only replaces the owner and the callbacks.
  if (!obj->listenerListed) {
    std::erase_if(s.ownedTouch, [](const std::weak_ptr<DisplayObject>& w) { return w.expired(); });
    s.ownedTouch.push_back(obj);
    obj->listenerListed = true;
  }
  obj->listenerOwner = owner;
  obj->onTouch = std::move(onTouch);
  // Both listeners are replaced, so a call without onTap clears an earlier tap listener.
  obj->onTap = std::move(onTap);
}

void unlisten(const std::shared_ptr<DisplayObject>& obj) {
  if (!obj) return;
  obj->onTouch = nullptr;
  obj->onTap = nullptr;
  obj->listenerOwner = {};
}

void setFocus(const std::shared_ptr<DisplayObject>& obj, int touchId) {
  auto& s = rs();
  auto it = s.touches.find(touchId);
  if (it == s.touches.end()) {
    // Releasing a touch that has no track must not create one.
    if (!obj) return;
    it = s.touches.emplace(touchId, TouchTrack{}).first;
  }
  it->second.focus = obj;
}

void takeFocus(const std::shared_ptr<DisplayObject>& obj, int touchId) { setFocus(obj, touchId); }

void whenTouchEnds(int touchId, std::function<void(const TouchEvent&)> fn) {
  auto& s = rs();
  auto it = s.touches.find(touchId);
  if (it != s.touches.end() && fn) it->second.onEnd.push_back(std::move(fn));
}

std::shared_ptr<DisplayObject> focusOf(int touchId) {
  auto& s = rs();
  auto it = s.touches.find(touchId);
  if (it == s.touches.end()) return nullptr;
  auto f = it->second.focus.lock();
  // A removed object may still be alive through someone's handle, but it no longer counts as
  // holding the focus.
  return f && !f->isRemoved() ? f : nullptr;
}

void setTextMeasurer(TextMeasurer m) { rs().measurer = std::move(m); }

namespace {
// Reverse z-order walk: children top to bottom, a group after its hit children.
bool collect(const std::shared_ptr<DisplayObject>& o, const Affine& parentM, float x, float y,
             std::vector<std::shared_ptr<DisplayObject>>& out) {
  // Ends the walk for the whole subtree, so children of a hidden group are not tested.
  if (!o->isVisible || o->alpha <= 0 || o->isRemoved()) return false;
  Affine m = parentM * localTransform(*o);
  if (o->kind == ObjKind::Group) {
    auto g = std::static_pointer_cast<Group>(o);
    if (g->clip) {
      auto inv = m.inverse();
      if (!inv) return false;
      // The test runs in local units, so a rotated clip is matched exactly and not by its
      // enclosing box.
      Point lp = inv->apply({x, y});
      if (!g->clip->contains(lp.x, lp.y)) return false;
    }
    bool any = false;
    const auto& kids = g->children();
    // The |= evaluates collect for each child even after a hit, so overlapped siblings are listed
    // too and an event can go on to them. Decrementing inside the condition lets the unsigned
    // index reach 0 without wrapping.
    for (size_t i = kids.size(); i-- > 0;) any |= collect(kids[i], m, x, y, out);
    if (any) out.push_back(o);
    return any;
  }
  auto box = o->localBox();
  auto inv = m.inverse();
  if (!box || !inv) return false;
  Point lp = inv->apply({x, y});
  if (!box->contains(lp.x, lp.y)) return false;
  out.push_back(o);
  return true;
}
}  // namespace

// The list holds shared pointers, so its objects stay alive for the caller even if a listener
// removes them midway.
std::vector<std::shared_ptr<DisplayObject>> hitList(float x, float y) {
  std::vector<std::shared_ptr<DisplayObject>> out;
  collect(rs().stage, Affine{}, x, y, out);
  // The stage itself is not a listener target.
  if (!out.empty() && out.back() == rs().stage) out.pop_back();
  return out;
}

}  // namespace display
}  // namespace pf
