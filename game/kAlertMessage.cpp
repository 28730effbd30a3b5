#include "game/kAlertMessage.hpp"

#include <sstream>
#include <vector>

#include "game/global.hpp"
#include "game/content.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/timer.hpp"
#include "platform/transition.hpp"

namespace game::kAlertMessage {
namespace {
struct Bubbles {
  std::vector<std::weak_ptr<Bubble>> shown;
  pf::Owner owner;
};
Bubbles& bubbles() {
  auto& b = pf::Runtime::current().service<Bubbles>();
  if (!b.owner) b.owner = pf::Runtime::current().newOwner("kAlertMessage");
  return b;
}
std::string num(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
}  // namespace

void Bubble::onRemoved() {
  // fadeOut_ is assigned only once the timer has fired, so a bubble touched away earlier gets here
  // with it still unset.
  pf::timer::cancel(fade_);
  pf::transition::cancel(fadeOut_);
}

std::shared_ptr<Bubble> make(float x, float y, const std::string& text, Options o) {
  auto& module = bubbles();
  for (auto& w : module.shown)
    if (auto b = w.lock()) b->removeSelf();
  module.shown.clear();
  if (o.fnBackground.empty()) o.fnBackground = global::path.imageGUI + "imgBgMesInfo(262x117).png";
  if (o.fnArrow.empty()) o.fnArrow = global::path.imageGUI + "imgArrowMesInfo(31x31).png";

  const float W = contentSize().W, H = contentSize().H, b = o.wBg / 2;
  auto g = std::make_shared<Bubble>();
  pf::display::stage().insert(g);

  float cx = x;
  if (o.isPopFriend) {
    if (x - b < 30) cx = b + 30;
    else if (x + b > W - 30) cx = W - b - 30;
  } else if (W / 2 + x - b < 0) {
    cx = -W / 2 + b + 5;
    pf::log("xV " + num(cx));
  } else if (W / 2 + x + b > W) {
    cx = W / 2 - b - 5;
  }
  const float cy = y - o.hBg / 2 - 3.5f;
  pf::log("xV,yV " + num(cx) + "," + num(cy));

  g->background = pf::display::newImage(g.get(), o.fnBackground, o.wBg, o.hBg);
  g->background->x = cx;
  g->background->y = cy;
  g->arrow = pf::display::newImage(g.get(), o.fnArrow, o.wAr, o.hAr);
  g->arrow->x = x;
  g->arrow->y = y;
  g->text = pf::display::newText(g.get(), text, cx, cy, o.font, o.size, o.wBg - 16);
  g->text->align = "center";
  g->text->color = o.color;

  g->cover = o.isPopFriend ? pf::display::newRect(g.get(), W / 2, H / 2, W, H) : pf::display::newRect(g.get(), 0, 0, W, H);
  g->cover->fill = {0, 0, 0, 0};
  std::weak_ptr<Bubble> weak = g;
  g->cover->onTouch = [weak](const pf::TouchEvent&) {
    if (auto self = weak.lock()) self->removeSelf();
    return false;  // the touch goes on to what lies below
  };

  // Both axes grow over 1000 ms; the vertical one is carried by the second, 600 ms transition.
  g->xScale = g->yScale = 0.3f;
  pf::TweenParams grow;
  grow.time = 1000;
  grow.ease = pf::easing::outElastic;
  grow.xScale = 1;
  pf::transition::to(module.owner, g, grow);
  pf::TweenParams rise;
  rise.time = 600;
  rise.ease = pf::easing::outElastic;
  rise.yScale = 1;
  pf::transition::to(module.owner, g, rise);

  g->fade_ = pf::timer::performWithDelay(module.owner, o.time, [weak](const pf::TimerEvent&) {
    auto self = weak.lock();
    if (!self || self->isRemoved()) return;
    pf::TweenParams out;
    out.time = 500;
    out.alpha = 0;
    out.onComplete = [](const std::shared_ptr<pf::DisplayObject>& d) { d->removeSelf(); };
    self->fadeOut_ = pf::transition::to(bubbles().owner, self, out);
  });
  module.shown.push_back(g);
  return g;
}

}  // namespace game::kAlertMessage
