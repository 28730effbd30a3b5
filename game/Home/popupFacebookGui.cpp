#include "game/Home/popupFacebookGui.hpp"

#include "game/content.hpp"

namespace game::Home {

popupFacebookGui popupFacebookGui::make() {
  popupFacebookGui g;
  g.bg = {"Images/login/bgFacebook.png", 320, 480, contentSize().X, contentSize().Y};
  g.star = {"Images/login/Star.png", 28, 28, 90, 225};
  g.txtScore = {"native.systemFont", 20, {0, 0, 0, 1}, 100, 235, "20000000"};
  g.btnBack = {"Images/login/back.png", 45, 45, 30, 450, 1.f, 0.86f};
  g.btnNext = {"Images/login/next.png", 45, 45, 280, 450, 1.f, 0.86f};
  return g;
}

}  // namespace game::Home
