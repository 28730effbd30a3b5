/*
 * Turns entries of the layout tables into display objects inside a given parent. Images, texts and
 * sprites go straight to pf::display, while buttons are translated into ui::ButtonOptions first.
 * An empty name leaves the object's name untouched.
 */
#include "game/layout.hpp"

#include "game/ui.hpp"

namespace game::layout {

// Maps 0 to 255 onto 0 to 1, so 51 becomes 0.2; values outside the range are not clamped.
pf::Color layout255(float r, float g, float b, float a) { return {r / 255, g / 255, b / 255, a / 255}; }

std::shared_ptr<pf::Image> image(pf::Group& parent, const Image& e, const std::string& name) {
  auto img = pf::display::newImage(&parent, e.fn, e.w, e.h);
  img->x = e.x;
  img->y = e.y;
  if (!name.empty()) img->name = name;
  return img;
}

std::shared_ptr<pf::Text> text(pf::Group& parent, const Text& e, const std::string& name) {
  auto t = pf::display::newText(&parent, e.text, e.x, e.y, e.font, e.size);
  t->color = e.color;
  if (!name.empty()) t->name = name;
  return t;
}

std::shared_ptr<pf::Sprite> sprite(pf::Group& parent, const Sheet& e, float x, float y, const SpriteOptions& o,
                                   const std::string& name) {
  pf::SheetOptions sheet;
  sheet.file = e.fn;
  sheet.frameWidth = e.frameW;
  sheet.frameHeight = e.frameH;
  sheet.numFrames = e.f;
  pf::SpriteSequence seq;
  seq.name = o.sequence;
  seq.start = o.start;
  // A count of 0 or less takes the sheet's full frame count, which fits a sequence starting at
  // frame 1; a later start needs its own count.
  seq.count = o.count > 0 ? o.count : e.f;
  seq.time = o.time;
  seq.loopCount = o.loopCount;
  auto s = pf::display::newSprite(&parent, sheet, {seq});
  // The sequence is selected before play so that playing starts on the named one.
  s->setSequence(o.sequence);
  if (o.play) s->play();
  s->xScale = o.xScale;
  s->yScale = o.yScale;
  s->x = x;
  s->y = y;
  if (!name.empty()) s->name = name;
  return s;
}

std::shared_ptr<ui::Button> button(pf::Group& parent, const Button& e, pf::Owner owner, ButtonCallbacks cb,
                                   const std::string& name) {
  ui::ButtonOptions o;
  o.defaultSrc = e.fn;
  o.defaultX = e.w;
  o.defaultY = e.h;
  // Without overFn the pressed look reuses the rest picture, and each pressed dimension falls back
  // to the rest size on its own.
  o.overSrc = e.overFn.empty() ? e.fn : e.overFn;
  o.overX = e.overW ? *e.overW : e.w;
  o.overY = e.overH ? *e.overH : e.h;
  o.overAlpha = e.overAlpha;
  o.overScale = e.overScale;
  o.x = e.x;
  o.y = e.y;
  o.owner = owner;
  o.onPress = std::move(cb.onPress);
  o.onRelease = std::move(cb.onRelease);
  auto b = ui::newButton(std::move(o));
  // newButton may give nothing; the caller then gets a null pointer and the parent is left
  // unchanged.
  if (!b) return b;
  parent.insert(b);
  if (!name.empty()) b->name = name;
  return b;
}

}  // namespace game::layout
