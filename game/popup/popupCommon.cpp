#include "game/popup/popupCommon.hpp"
#include "game/layout.hpp"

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

std::shared_ptr<pf::Image> image(pf::Group* parent, const layout::Image& e) {
  return layout::image(parent ? *parent : pf::display::stage(), e);
}

std::shared_ptr<ui::Button> imageButton(pf::Group* parent, const layout::Button& e, pf::Owner popupOwner,
                                        ui::TouchCallback onRelease) {
  return layout::button(parent ? *parent : pf::display::stage(), e, popupOwner, {nullptr, std::move(onRelease)});
}

// Only moves the group; taking it off the display is left to onComplete.
pf::TransitionHandle slideOut(pf::Owner popupOwner, const std::shared_ptr<pf::DisplayObject>& group,
                              std::function<void()> onComplete) {
  pf::TweenParams p;
  p.time = kSlideMs;
  p.ease = pf::easing::outElastic;
  p.x = 0;
  p.y = kSlideToY;
  p.alpha = 1;
  // An empty function is not wrapped, because calling one throws.
  if (onComplete) p.onComplete = [done = std::move(onComplete)](const std::shared_ptr<pf::DisplayObject>&) { done(); };
  return pf::transition::to(popupOwner, group, std::move(p));
}

void PopupGroup::onRemoved() {
  // Released while the handle is still valid, then cleared so nothing more is started under it.
  pf::owner::release(owner);
  owner = {};
  // A wrapper that is already removed, or still holds something else, is left alone.
  if (auto w = wrapper.lock(); w && !w->isRemoved() && w->numChildren() == 0) w->removeSelf();
}

namespace {
struct Opener {
  pf::Owner owner;
};
// Created on first use and then reused, so the tweens of different openers share one owner.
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
  // The offset is on the wrapper, so the popup's group keeps its own position and can be slid out
  // separately later.
  wrapper->y = kDropFromY;
  wrapper->insert(group);
  // A weak link back, as the wrapper already holds the group.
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
