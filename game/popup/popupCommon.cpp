#include "game/popup/popupCommon.hpp"

#include "platform/owner.hpp"
#include "platform/runtime.hpp"

namespace game::popup {

std::shared_ptr<pf::Rect> modalBackdrop(pf::Group* parent) {
  const float w = pf::display::contentWidth(), h = pf::display::contentHeight();
  auto r = pf::display::newRect(parent, w / 2, h / 2, w, h);
  r->name = "modalBackdrop";
  r->setFillColor(0, 0, 0, 50.0f / 255.0f);
  r->onTouch = [](const pf::TouchEvent&) { return true; };
  r->onTap = [](const pf::TapEvent&) { return true; };
  return r;
}

std::shared_ptr<pf::Image> image(pf::Group* parent, const ImageEntry& e) {
  auto img = pf::display::newImage(parent, e.fn, e.w, e.h);
  img->x = e.x;
  img->y = e.y;
  return img;
}

std::shared_ptr<ui::Button> imageButton(pf::Group* parent, const ButtonEntry& e, pf::Owner popupOwner,
                                        ui::TouchCallback onRelease) {
  ui::ButtonOptions o;
  o.defaultSrc = e.fn;
  o.defaultX = e.w;
  o.defaultY = e.h;
  o.overSrc = e.fn;
  o.overX = e.w;
  o.overY = e.h;
  o.overAlpha = e.overAlpha;
  o.overScale = e.overScale;
  o.x = e.x;
  o.y = e.y;
  o.onRelease = std::move(onRelease);
  o.owner = popupOwner;
  auto b = ui::newButton(std::move(o));
  if (parent && b) parent->insert(b);
  return b;
}

pf::TransitionHandle slideOut(pf::Owner popupOwner, const std::shared_ptr<pf::DisplayObject>& group,
                              std::function<void()> onComplete) {
  pf::TweenParams p;
  p.time = kSlideMs;
  p.ease = pf::easing::outElastic;
  p.x = 0;
  p.y = kSlideToY;
  p.alpha = 1;
  if (onComplete) p.onComplete = [done = std::move(onComplete)](const std::shared_ptr<pf::DisplayObject>&) { done(); };
  return pf::transition::to(popupOwner, group, std::move(p));
}

void PopupGroup::onRemoved() {
  pf::owner::release(owner);
  owner = {};
  if (auto w = wrapper.lock(); w && !w->isRemoved() && w->numChildren() == 0) w->removeSelf();
}

namespace {
struct Opener {
  pf::Owner owner;
};
pf::Owner openerOwner() {
  auto& o = pf::Runtime::current().service<Opener>();
  if (!o.owner) o.owner = pf::Runtime::current().newOwner("popup.opener");
  return o.owner;
}
}  // namespace

pf::TransitionHandle showInPlace(const std::shared_ptr<pf::DisplayObject>& group, std::function<void()> onStart,
                                 pf::Owner owner) {
  pf::TweenParams p;
  p.time = kShowInPlaceMs;
  p.ease = pf::easing::outElastic;
  p.x = 0;
  p.y = 0;
  if (onStart) p.onStart = [f = std::move(onStart)](const std::shared_ptr<pf::DisplayObject>&) { f(); };
  return pf::transition::to(owner ? owner : openerOwner(), group, std::move(p));
}

std::shared_ptr<pf::Group> dropIn(pf::Group* parent, const std::shared_ptr<pf::DisplayObject>& group, double timeMs,
                                  std::function<void()> onStart, pf::Owner owner) {
  auto wrapper = pf::display::newGroup(parent);
  wrapper->name = "popupWrapper";
  wrapper->y = kDropFromY;
  wrapper->insert(group);
  if (auto* popupGroup = dynamic_cast<PopupGroup*>(group.get())) popupGroup->wrapper = wrapper;
  pf::TweenParams p;
  p.time = timeMs;
  p.ease = pf::easing::outElastic;
  p.x = 0;
  p.y = 0;
  if (onStart) p.onStart = [f = std::move(onStart)](const std::shared_ptr<pf::DisplayObject>&) { f(); };
  pf::transition::to(owner ? owner : openerOwner(), wrapper, std::move(p));
  return wrapper;
}

}  // namespace game::popup
