/*
 * Assembles the share panel in drawing order, from backdrop and background to stars, score and
 * buttons, and returns it unplaced. Back slides the panel out and removes it when the slide has
 * ended.
 */
#include "game/Home/popupFacebook.hpp"

#include "game/Home/popupFacebookGui.hpp"
#include "game/popup/popupCommon.hpp"
#include "platform/runtime.hpp"

namespace game::Home::popupFacebook {

std::shared_ptr<pf::Group> make() {
  const auto gui = popupFacebookGui::make();
  const pf::Owner owner = pf::Runtime::current().newOwner("Home.popupFacebook");
  auto g = std::make_shared<popup::PopupGroup>(owner);
  g->name = "popupFacebook";
  popup::modalBackdrop(g.get());
  layout::image(*g, gui.bg, "bg");
  for (int k = 0; k < 5; ++k) {
    auto star = gui.star;
    // Works on a copy made in each pass, so the steps do not add up: the stars stand at x 90, 125,
    // 160, 195 and 230.
    star.x += 35.f * k;
    layout::image(*g, star, "star");
  }
  // The score's place is its top-left corner, under the stars.
  auto score = layout::text(*g, gui.txtScore, "txtScore");
  score->anchorX = score->anchorY = 0;
  // The buttons belong to the group, so a strong pointer in their callbacks would form a cycle and
  // keep the panel alive after removal.
  std::weak_ptr<popup::PopupGroup> weak = g;
  layout::button(*g, gui.btnBack, owner, {nullptr, [weak, owner](const pf::TouchEvent&) {
                                            auto self = weak.lock();
                                            if (!self) return;
                                            popup::slideOut(owner, self, [weak] {
                                              if (auto s = weak.lock()) s->removeSelf();
                                            });
                                          }},
                 "btnBack");
  layout::button(*g, gui.btnNext, owner, {}, "btnNext");
  return g;
}

}  // namespace game::Home::popupFacebook
