/*
 * Builds a chat bubble whose box is sized from its wrapped text, and puts it on the stage with a
 * timer that removes it. The timer belongs to an owner created once per runtime, and removing the
 * bubble earlier cancels it.
 */
#include "game/libs/chatBox.hpp"

#include "platform/runtime.hpp"
#include "platform/timer.hpp"

namespace game::libs::chatBox {
namespace {
struct ChatOwner {
  pf::Owner owner;
};
pf::Owner chatOwner() {
  auto& c = pf::Runtime::current().service<ChatOwner>();
  if (!c.owner) c.owner = pf::Runtime::current().newOwner("libs.chatBox");
  return c.owner;
}
}  // namespace

void ChatBubble::onRemoved() { pf::timer::cancel(life_); }

std::shared_ptr<ChatBubble> wrapText(const std::string& text, int, double, const std::string& font,
                                     std::array<float, 3> color) {
  auto g = std::make_shared<ChatBubble>();
  pf::display::stage().insert(g);
  // The text is made without a parent so that it can be measured before the box exists. Inserting
  // it after the box draws it on top.
  auto t = std::make_shared<pf::Text>();
  t->font = font;
  t->fontSize = 11;
  t->wrapWidth = 120;
  t->color = {color[0], color[1], color[2], 1};
  t->anchorX = t->anchorY = 0;
  t->x = 5;
  t->y = 1;
  t->setText(text);
  // A text 100 wide and 14 high gets a box of 110 by 20.
  auto box = pf::display::newRoundedRect(g.get(), 0, 0, t->width + 10, t->height + 6, 5);
  box->anchorX = box->anchorY = 0;
  box->fill = {196 / 255.f, 114 / 255.f, 151 / 255.f, 1};
  g->insert(t);
  g->textBox = box;
  g->text = t;
  std::weak_ptr<ChatBubble> weak = g;
  g->life_ = pf::timer::performWithDelay(chatOwner(), 4000, [weak](const pf::TimerEvent&) {
    if (auto self = weak.lock()) self->removeSelf();
  });
  return g;
}

}  // namespace game::libs::chatBox
