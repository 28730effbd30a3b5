/*
 * Builds picture buttons and text labels and carries a button's touch from press to release. The
 * three button factories go through ButtonBuilder::build, which makes the pictures and the label
 * and connects onTouch to handleTouch. That method checks the shared guard time, shows the pressed
 * picture and takes the focus; on the lift it calls startSpring, which runs the release callback
 * once the spring has ended. Labels stand apart: newLabel makes the text and alignAcross places it
 * within its bounds.
 */
#include "ui.hpp"

#include <algorithm>
#include <cmath>

#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/timer.hpp"
#include "platform/transition.hpp"

namespace game::ui {
namespace {

struct UiState {
  double lastClick = 0;
};

// Frame times are thirds of a millisecond, so two clock readings 500 ms apart may differ by a hair
// under 500 in floating point; the guard compares with that slack.
constexpr double kClockSlack = 1e-6;

pf::Color fromScale255(const Color255& c) { return {c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, c[3] / 255.f}; }

// Content units per screen pixel below 1 on either axis: texts are made at twice their size.
bool highResolution() {
  auto& rt = pf::Runtime::current();
  const auto& o = rt.options();
  // 320 content units on 640 pixels give 0.5, so high resolution; an unknown pixel size counts as
  // 1.
  float sx = o.pixelWidth > 0 ? rt.contentWidth() / static_cast<float>(o.pixelWidth) : 1;
  float sy = o.pixelHeight > 0 ? rt.contentHeight() / static_cast<float>(o.pixelHeight) : 1;
  return sx < 1 || sy < 1;
}

std::shared_ptr<pf::DisplayObject> makePicture(pf::Group* parent, const Source& src, std::optional<float> w,
                                               std::optional<float> h) {
  // A ready object moves into the parent as it is, and the sizes given are ignored. With neither
  // object nor file the button simply has no such picture.
  if (src.object) {
    parent->insert(src.object);
    return src.object;
  }
  if (src.file.empty()) return nullptr;
  return pf::display::newImage(parent, src.file, w.value_or(0), h.value_or(0));
}

// The button's on-screen box counts both pictures, shown or hidden, so that the smaller pressed
// picture does not shrink the area a press may be lifted in.
std::optional<pf::Bounds> box(const Button& b) {
  auto acc = b.contentBounds();
  for (const auto& pic : {b.defaultPicture(), b.overPicture()}) {
    auto pb = pic ? pic->contentBounds() : std::nullopt;
    if (!pb) continue;
    if (!acc) {
      acc = pb;
      continue;
    }
    acc->xMin = std::min(acc->xMin, pb->xMin);
    acc->yMin = std::min(acc->yMin, pb->yMin);
    acc->xMax = std::max(acc->xMax, pb->xMax);
    acc->yMax = std::max(acc->yMax, pb->yMax);
  }
  return acc;
}

// False when neither the group nor its pictures have bounds.
bool inside(const Button& b, float x, float y) {
  auto bb = box(b);
  return bb && bb->contains(x, y);
}

}  // namespace

// The time lives in a service of the current runtime, so all buttons there read and write one
// value.
double& lastClick() { return pf::Runtime::current().service<UiState>().lastClick; }

struct ButtonBuilder {
  // Pictures, label and touch handling shared by every button of the module.
  static std::shared_ptr<Button> build(ButtonOptions options, bool withDefault) {
    auto b = std::make_shared<Button>();
    if (withDefault) b->default_ = makePicture(b.get(), options.defaultSrc, options.defaultX, options.defaultY);
    b->over_ = makePicture(b.get(), options.overSrc, options.overX, options.overY);
    if (b->over_) {
      if (options.overAlpha) b->over_->alpha = *options.overAlpha;
      if (options.overScale) {
        b->over_->xScale *= *options.overScale;
        b->over_->yScale *= *options.overScale;
      }
      b->over_->isVisible = false;
    }
    b->_onPress = options.onPress;
    b->_onMove = options.onMove;
    b->_onRelease = options.onRelease;
    b->_onEvent = options.onEvent;
    b->_id = options.id;
    b->isActive = true;
    // The text is copied out before options is moved, and setText comes after the move because it
    // reads font, size and colours from options_.
    auto text = options.text;
    b->options_ = std::move(options);
    if (text) b->setText(*text);
    // A strong pointer here would make the button own itself through its handler and never be
    // freed.
    std::weak_ptr<Button> weak = b;
    b->onTouch = [weak](const pf::TouchEvent& e) {
      auto self = weak.lock();
      return self ? self->handleTouch(e) : false;
    };
    if (b->options_.x) b->x = *b->options_.x;
    if (b->options_.y) b->y = *b->options_.y;
    return b;
  }
};

void Button::setText(const std::string& label) {
  for (auto* t : {&highlight, &shadow, &text}) {
    if (*t) (*t)->removeSelf();
    t->reset();
  }
  // The new texts start at rest size. If the button is held at this moment, the next
  // showPressed(true) scales them.
  labelsPressed_ = false;
  const auto& o = options_;
  bool hiRes = highResolution();
  // Size 20 is made at 40 and scaled by 0.5: the same size on screen, with finer glyphs.
  float fontSize = hiRes ? o.size * 2 : o.size;
  float scale = hiRes ? 0.5f : 1.f;
  auto make = [&](float dx, float dy, pf::Color color) {
    auto t = pf::display::newText(this, label, dx, dy + o.offset, o.font, fontSize);
    t->xScale = t->yScale = scale;
    t->color = color;
    return t;
  };
  if (o.emboss) {
    // White text averages 255 and gets a faint highlight (20) and a strong shadow (128); black
    // text gets 140 and 20.
    bool light = (o.textColor[0] + o.textColor[1] + o.textColor[2]) / 3 > 127;
    highlight = make(1.5f, 1.5f, {1, 1, 1, (light ? 20.f : 140.f) / 255.f});
    shadow = make(-1, -1, {0, 0, 0, (light ? 128.f : 20.f) / 255.f});
  }
  text = make(0, 0, fromScale255(o.textColor));
}

void Button::tint(bool on) {
  if (!default_) return;
  default_->tint = on ? pf::Color{1, 1, 1, 1} : pf::Color{50 / 255.f, 50 / 255.f, 50 / 255.f, 50 / 255.f};
}

// An inactive button still swallows its touches in handleTouch, and each of them renews the shared
// guard.
void Button::setActive(bool flag) {
  if (!hasActiveMethods_) return;
  isActive = flag;
  tint(flag);
}

// Changes the look only: isActive stays as it is, so a dimmed button still answers presses.
void Button::Light(bool flag) {
  if (!hasActiveMethods_) return;
  tint(flag);
}

void Button::pressLabels(bool pressed) {
  // showPressed runs on every move, so the flag keeps the scale from being applied twice.
  if (!over_ || !default_ || pressed == labelsPressed_) return;
  if (default_->xScale == 0 || default_->yScale == 0 || over_->xScale == 0 || over_->yScale == 0) return;
  // With a rest scale of 1 and a pressed scale of 0.8, a label at 0.5 goes to 0.4 on the press and
  // back by 1 / 0.8. The zero check above protects these divisions.
  float rx = over_->xScale / default_->xScale, ry = over_->yScale / default_->yScale;
  for (auto* t : {&highlight, &shadow, &text}) {
    if (!*t) continue;
    (*t)->xScale *= pressed ? rx : 1 / rx;
    (*t)->yScale *= pressed ? ry : 1 / ry;
    (*t)->alpha = pressed ? over_->alpha : default_->alpha;
  }
  labelsPressed_ = pressed;
}

void Button::showPressed(bool pressed) {
  // Without a pressed picture the rest picture stays visible throughout.
  if (!over_) return;
  if (default_) default_->isVisible = !pressed;
  over_->isVisible = pressed;
  pressLabels(pressed);
}

void Button::startSpring(const pf::TouchEvent& e, bool runRelease) {
  std::weak_ptr<Button> weak = std::static_pointer_cast<Button>(shared_from_this());
  // The event is copied because it is used after the touch has ended. The weak pointer lets the
  // button go away during the spring, in which case no callback runs.
  auto release = [weak, e, runRelease](float left, float top) {
    auto self = weak.lock();
    if (!runRelease || !self || self->isRemoved()) return;
    if (self->_onEvent) {
      ButtonEvent ev{self->_id, self->isActive, self, "release", e.x - left, e.y - top};
      // Calling a copy keeps the function alive even if the callback replaces the button's own;
      // the other callbacks are called the same way.
      auto fn = self->_onEvent;
      fn(ev);
    } else if (self->_onRelease) {
      auto fn = self->_onRelease;
      fn(e);
    }
  };
  float left = 0, top = 0;
  // Measured now, so the release event's position refers to the box at the lift, not 400 ms later.
  if (auto b = box(*this)) left = b->xMin, top = b->yMin;
  if (!default_) {
    // No rest picture to spring: the release still waits the spring's time.
    pf::timer::performWithDelay(options_.owner, kSpringMs,
                                [release, left, top](const pf::TimerEvent&) { release(left, top); });
    return;
  }
  pf::TweenParams p;
  p.time = kSpringMs;
  p.ease = pf::easing::outElastic;
  // The spring ends at scale 1, whatever scale the rest picture had before. Without a pressed
  // picture there was no shrink, and the tween starts from the current scale.
  p.xScale = 1;
  p.yScale = 1;
  p.onComplete = [release, left, top](const std::shared_ptr<pf::DisplayObject>&) { release(left, top); };
  pf::transition::to(options_.owner, default_, std::move(p));
}

bool Button::handleTouch(const pf::TouchEvent& e) {
  double now = pf::getTimer();
  // Keeps the button alive through this call even if a callback drops the last other reference.
  auto self = std::static_pointer_cast<Button>(shared_from_this());
  if (!isActive) {
    lastClick() = now;
    return true;
  }
  if (e.phase == pf::TouchPhase::Began) {
    // With the last event at 1000, a press at 1499 is refused and one at 1500 accepted. The
    // refusal itself leaves lastClick alone. Since lastClick begins at 0, a press is also refused
    // while the clock reads less than 500.
    if (now - lastClick() < kGuardMs - kClockSlack) return false;
    showPressed(true);
    if (_onEvent) {
      float left = 0, top = 0;
      if (auto b = box(*this)) left = b->xMin, top = b->yMin;
      auto fn = _onEvent;
      fn(ButtonEvent{_id, isActive, self, "press", e.x - left, e.y - top});
    } else if (_onPress) {
      auto fn = _onPress;
      fn(e);
    }
    // Set before the removal check, so the guard also holds when the press has changed the scene.
    lastClick() = now;
    if (isRemoved()) return true;  // the press took the button away with its view
    pf::display::setFocus(self, e.id);
    isFocus = true;
    x0 = e.x;
    y0 = e.y;
    return true;
  }
  // A move or lift without an accepted press still renews the guard: if a refused press is lifted
  // here at 1350, the next press has to wait until 1850.
  if (!isFocus) {
    lastClick() = now;
    return true;
  }
  if (e.phase == pf::TouchPhase::Moved) {
    // The picture follows the finger: sliding off the button shows the rest picture, sliding back
    // the pressed one.
    showPressed(inside(*this, e.x, e.y));
    // Either axis is enough. From x0 = 100, a move to 110 stays a press and one to 111 is handed
    // over.
    if ((std::fabs(e.x - x0) > kMoveThreshold || std::fabs(e.y - y0) > kMoveThreshold) && _onMove) {
      showPressed(false);
      // The touch now belongs to the receiver: a later lift over this button is no end of a press.
      isFocus = false;
      auto fn = _onMove;
      fn(e);
      return false;
    }
    lastClick() = now;
    return true;
  }
  if (e.phase == pf::TouchPhase::Ended || e.phase == pf::TouchPhase::Cancelled) {
    // Tested before the shrink below, which could make the box smaller than the one the player
    // saw.
    bool in = inside(*this, e.x, e.y);
    if (over_) {
      // Must come before the shrink: pressLabels divides by the rest picture's scale, and 0.85
      // there would bring the labels back at a wrong size.
      showPressed(false);
      if (default_) {
        default_->xScale = kReleaseScale;
        default_->yScale = kReleaseScale;
      }
    }
    // A cancelled touch or a lift outside the box still springs, but runs no release callback.
    startSpring(e, e.phase == pf::TouchPhase::Ended && in);
    pf::display::setFocus(nullptr, e.id);
    isFocus = false;
  }
  lastClick() = now;
  return true;
}

std::shared_ptr<Button> newButton(ButtonOptions options) {
  if (options.defaultSrc.empty()) {
    pf::log("ui.newButton: no defaultSrc, no button made");
    return nullptr;
  }
  return ButtonBuilder::build(std::move(options), true);
}

std::shared_ptr<Button> newBlinkButton(ButtonOptions options) {
  if (options.defaultSrc.empty()) {
    pf::log("ui.newBlinkButton: no defaultSrc, no button made");
    return nullptr;
  }
  // Without onMove a drag is never handed over, so the touch stays with the button until it is
  // lifted.
  options.onMove = nullptr;
  int vibrate = options.vibrate;
  auto b = ButtonBuilder::build(std::move(options), true);
  b->hasActiveMethods_ = false;
  const auto& o = b->options_;
  // vibrate 5 gives a tick every 500 ms, repeated without end. Each tick makes an image from the
  // file, so a button built on a ready object has no pulse.
  if (vibrate > 0 && !o.defaultSrc.file.empty()) {
    std::weak_ptr<Button> weak = b;
    // The callback needs the handle that the call creating it returns, so both share a slot filled
    // afterwards.
    auto handle = std::make_shared<pf::TimerHandle>();
    *handle = pf::timer::performWithDelay(
        o.owner, vibrate * 100.0,
        [weak, handle](const pf::TimerEvent& ev) {
          auto self = weak.lock();
          if (!self || self->isRemoved()) {
            pf::timer::cancel(*handle);
            return;
          }
          const auto& so = self->options_;
          // Removing the last copy first keeps at most one pulse picture in the button.
          if (self->pulse_) self->pulse_->removeSelf();
          // Copies alternate 100 % and 104 %, starting at 100 % on the first tick.
          float k = ev.count % 2 == 1 ? 1.f : 1.04f;
          self->pulse_ = pf::display::newImage(self.get(), so.defaultSrc.file, so.defaultX.value_or(0) * k,
                                               so.defaultY.value_or(0) * k);
        },
        0);
  }
  return b;
}

std::shared_ptr<Button> newSpriteButton(ButtonOptions options) {
  if (options.defaultSrc.empty()) {
    pf::log("ui.newSpriteButton: no defaultSrc, no button made");
    return nullptr;
  }
  options.onMove = nullptr;
  // A ready object serves as the rest picture as it is; a file is taken as a sprite sheet, and
  // build then leaves the rest picture out.
  bool ready = options.defaultSrc.object != nullptr;
  // Passed as a copy, because the sheet settings below are still read from options.
  auto b = ButtonBuilder::build(options, ready);
  b->hasActiveMethods_ = false;
  if (!ready && options.vibrate > 0) {
    pf::SheetOptions sheet;
    sheet.file = options.defaultSrc.file;
    sheet.frameWidth = options.defaultX.value_or(0);
    sheet.frameHeight = options.defaultY.value_or(0);
    sheet.numFrames = options.vibrate;
    pf::SpriteSequence seq;
    seq.name = "default";
    seq.start = 1;
    seq.count = options.vibrate;
    // The time covers the whole run: 8 frames with timer 800 show for 100 ms each.
    seq.time = options.timer;
    seq.loopCount = 0;
    auto sprite = pf::display::newSprite(b.get(), sheet, {seq});
    // newSprite put the sprite behind the pressed picture and label in child order, so it is moved
    // to the front of the list.
    b->insert(0, sprite);  // the default picture comes first
    b->default_ = sprite;
    sprite->play();
  }
  return b;
}

// The anchor moves with the side, so longer texts grow away from it. Bounds with left 10 and width
// 200 give x = 10 for left, 210 for right and 110 for centre.
void Label::alignAcross() {
  if (!text || !options_.bounds) return;
  const auto& bd = *options_.bounds;
  if (options_.align == "left") {
    text->anchorX = 0;
    text->x = bd[0];
  } else if (options_.align == "right") {
    text->anchorX = 1;
    text->x = bd[0] + bd[2];
  } else {
    text->anchorX = 0.5f;
    text->x = bd[0] + bd[2] / 2;
  }
}

void Label::setText(const std::optional<std::string>& t) {
  if (!text) return;
  if (t) text->setText(*t);
  // Runs even without a new text, so an empty call just restores the alignment.
  alignAcross();
}

void Label::setTextColor(std::optional<float> r, std::optional<float> g, std::optional<float> b,
                         std::optional<float> a) {
  if (!text) return;
  // 51 becomes 0.2; a value that is not finite counts as 255, like a missing one.
  auto ch = [](std::optional<float> v) { return (v && std::isfinite(*v) ? *v : 255.f) / 255.f; };
  text->color = {ch(r), ch(g), ch(b), ch(a)};
}

// Without bounds or text the label comes back with no text object, and setText and setTextColor
// then do nothing.
std::shared_ptr<Label> newLabel(LabelOptions options) {
  auto l = std::make_shared<Label>();
  l->options_ = options;
  if (!options.bounds) return l;
  if (!options.text) {
    pf::log("ui.newLabel: bounds without text, the label stays empty");
    return l;
  }
  const auto& bd = *options.bounds;
  auto t = pf::display::newText(l.get(), *options.text, 0, 0, options.font, options.size * 2);
  t->xScale = t->yScale = 0.5f;
  t->color = fromScale255(options.textColor);
  t->anchorY = 0;  // top edge at top
  t->y = bd[1];
  l->text = t;
  // Needs options_ and text to be set already, since it reads both.
  l->alignAcross();
  return l;
}

}  // namespace game::ui
