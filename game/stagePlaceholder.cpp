/*
 * Builds a bare play scene for a stage number and registers one under each stage's scene name that
 * is still free. The number given at registration chooses the background in create, and enter
 * purges the scene the player came from. Names already registered are skipped, so the real play
 * scenes have to be registered first.
 */
#include "game/stagePlaceholder.hpp"

#include <memory>
#include <string>

#include "game/global1.hpp"
#include "game/popup/popupCommon.hpp"
#include "game/sfx.hpp"
#include "platform/log.hpp"
#include "game/sceneNames.hpp"

namespace game::stagePlaceholder {

void PlayPlaceholder::create(pf::SceneEvent& e) {
  const std::string n = std::to_string(stage_);
  auto bg = pf::display::newImage(view.get(), "Images/Stage" + n + "/bg.png", 320, 568);
  bg->x = G.X;
  bg->y = G.Y;
  bg->name = "bg";
  popup::ButtonEntry home{"Images/gui/home.png", 50, 50, 40, G.H - 30, 1.0f, 0.86f};
  auto b = popup::imageButton(view.get(), home, owner(), [](const pf::TouchEvent&) {
    sfx::playEffect(sfx::table().click);
    pf::scene::gotoScene(scenes::kHome, pf::scene::Change::fade(200));
  });
  b->name = "btnHome";
  pf::log(e.name + ": the play scene is not built yet; showing its background");
}

void PlayPlaceholder::enter(pf::SceneEvent& e) {
  // Like every play scene: the card it came from is built afresh on its next entry.
  if (!e.previous.empty()) pf::scene::purgeScene(e.previous);
}

void registerPlaceholders() {
  for (int n = 1; n <= kStageCount; ++n) {
    const std::string s = std::to_string(n);
    const std::string name = "Stage" + s + ".Stage" + s + "Home";
    if (pf::scene::isRegistered(name)) continue;
    // The factory copies n, so each scene gets its own stage number long after the loop has ended.
    pf::scene::registerScene(name, [n] { return std::make_shared<PlayPlaceholder>(n); });
  }
}

}  // namespace game::stagePlaceholder
