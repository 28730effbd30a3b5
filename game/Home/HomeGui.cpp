#include "game/Home/HomeGui.hpp"

namespace game::Home {
namespace {

constexpr const char* kDir = "Images/home/";

struct Offset {
  float dx, dy;
};
constexpr std::array<Offset, kSlotsPerPage> kRing{{{0, -105}, {95, -45}, {95, 45}, {0, 105}, {-95, 45}, {-95, -45}}};

layout::Image image(const std::string& file, float w, float h, float x, float y) {
  return {kDir + file, w, h, x, y};
}

layout::Button bottomButton(const std::string& file, float x) {
  return {kDir + file, 70, 70, x, contentSize().H - 50, 1.f, 0.86f};
}

}  // namespace

layout::Image ringPlace(int stage) {
  const Offset& o = kRing[static_cast<size_t>(ringOf(stage))];
  return {"", 70, 70, contentSize().X + o.dx, contentSize().Y + o.dy};
}

HomeGui HomeGui::make() {
  HomeGui g;
  g.bg = image("bg1.png", 320, 568, contentSize().X, contentSize().Y);
  g.bgName = image("bgName.png", 130, 40, contentSize().X, 32);
  g.moreGame = image("moreGame.png", 40, 40, 30, 30);
  g.btnRank = bottomButton("rank.png", 60);
  g.btnFacebook = bottomButton("facebook.png", 160);
  g.btnSetting = bottomButton("setting.png", 260);
  g.circle = image("candy_.png", 283, 283, contentSize().X, contentSize().Y);
  g.buttonTouch = image("lock-yel.png", 70, 70, 0, 0);
  for (int k = 1; k <= kStageCount; ++k) {
    layout::Image e = ringPlace(k);
    e.fn = kDir + std::to_string(k) + ".png";
    g.stage[static_cast<size_t>(k - 1)] = e;
  }
  g.scrvGame = {20, contentSize().Y - 140, 284, 300, 0.9f, std::string(kDir) + "mask284x300.png"};
  g.ar = contentSize().H / contentSize().W;
  return g;
}

}  // namespace game::Home
