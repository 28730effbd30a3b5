#include "game/pupInfo.hpp"

#include "game/content.hpp"

namespace game::pupInfo {

std::shared_ptr<Notice> make(pf::Group* parent, const std::string& text, Options o) {
  auto n = std::make_shared<Notice>();
  if (parent) parent->insert(n);

  // Full alpha with a clear fill: it takes touches and shows nothing.
  auto layer = pf::display::newRect(n.get(), contentSize().X, contentSize().Y, contentSize().W, contentSize().H);
  layer->fill = {0, 0, 0, 0};
  layer->onTouch = [](const pf::TouchEvent&) { return true; };
  layer->onTap = [](const pf::TapEvent&) { return true; };
  layer->name = "layer";

  auto panel = pf::display::newImage(n.get(), "Images/gui/bgPopThongBao.png", 290, 215);
  panel->x = contentSize().X;
  panel->y = contentSize().Y;
  panel->name = "panel";

  auto msg = std::make_shared<pf::Text>();
  msg->font = o.font;
  msg->fontSize = o.size;
  msg->wrapWidth = 230;
  msg->color = o.color;
  msg->anchorX = msg->anchorY = 0;
  msg->setText(text);
  msg->name = "message";
  n->message = msg;
  if (msg->height > 120) {
    pf::ScrollViewOptions so;
    so.left = 40;
    so.top = 182;
    so.width = 236;
    so.height = 120;
    so.friction = 0.1f;
    so.horizontalScrollDisabled = true;
    so.leftPadding = so.rightPadding = 1;
    so.maskFile = "Images/gui/mask236x120.png";
    so.hideBackground = true;
    n->scroll = pf::display::newScrollView(n.get(), so);
    n->scroll->insert(msg);
  } else {
    msg->x = 40;
    msg->y = 188;
    n->insert(msg);
  }

  std::weak_ptr<Notice> weak = n;
  auto button = [&](float x, const char* name, bool ok) {
    ui::ButtonOptions bo;
    bo.defaultSrc = "Images/gui/btnDongY.png";
    bo.defaultX = 92;
    bo.defaultY = 32;
    bo.overSrc = "Images/gui/btnDongY.png";
    bo.overX = 92;
    bo.overY = 32;
    bo.overAlpha = 1;
    bo.overScale = 1.2f;
    bo.x = x;
    bo.y = 327;
    bo.owner = o.owner;
    auto then = ok ? o.onOK : o.onCancel;
    bo.onRelease = [weak, then](const pf::TouchEvent&) {
      if (auto self = weak.lock()) self->removeSelf();
      if (then) then();
    };
    auto b = ui::newButton(std::move(bo));
    b->name = name;
    b->isVisible = false;
    n->insert(b);
    return b;
  };
  n->btnDongY = button(92, "btnDongY", true);
  n->btnTuChoi = button(223, "btnTuChoi", false);
  n->btnConfirm = button(158, "btnConfirm", true);
  if (o.mode == "confirm") {
    n->btnConfirm->isVisible = true;
  } else {
    n->btnDongY->isVisible = true;
    n->btnTuChoi->isVisible = true;
  }
  return n;
}

}  // namespace game::pupInfo
