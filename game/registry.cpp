/*
 * Ties scene names to the code that builds each scene: the loading scene, the home scene, and an
 * intro and a home for each of the 18 stages, 38 entries in all. The scene manager receives a
 * small factory per name, so these lines make no scene object themselves. The second function puts
 * shared state back to its starting values: the global module first, then G, which it replaces
 * whole. It leaves the registrations alone.
 */
#include "game/registry.hpp"

#include <memory>

#include "game/Home/Home.hpp"
#include "game/Stage1/Stage1Intro.hpp"
#include "game/Stage2/Stage2Intro.hpp"
#include "game/Stage3/Stage3Intro.hpp"
#include "game/Stage4/Stage4Intro.hpp"
#include "game/Stage5/Stage5Intro.hpp"
#include "game/Stage6/Stage6Intro.hpp"
#include "game/Stage7/Stage7Intro.hpp"
#include "game/Stage8/Stage8Intro.hpp"
#include "game/Stage9/Stage9Intro.hpp"
#include "game/Stage10/Stage10Intro.hpp"
#include "game/Stage11/Stage11Intro.hpp"
#include "game/Stage12/Stage12Intro.hpp"
#include "game/Stage13/Stage13Intro.hpp"
#include "game/Stage14/Stage14Intro.hpp"
#include "game/Stage15/Stage15Intro.hpp"
#include "game/Stage16/Stage16Intro.hpp"
#include "game/Stage17/Stage17Intro.hpp"
#include "game/Stage18/Stage18Intro.hpp"
#include "game/global.hpp"
#include "game/global1.hpp"
#include "game/Stage1/Stage1Home.hpp"
#include "game/Stage2/Stage2Home.hpp"
#include "game/Stage3/Stage3Home.hpp"
#include "game/Stage4/Stage4Home.hpp"
#include "game/Stage5/Stage5Home.hpp"
#include "game/Stage6/Stage6Home.hpp"
#include "game/Stage7/Stage7Home.hpp"
#include "game/Stage8/Stage8Home.hpp"
#include "game/Stage9/Stage9Home.hpp"
#include "game/Stage10/Stage10Home.hpp"
#include "game/Stage11/Stage11Home.hpp"
#include "game/Stage12/Stage12Home.hpp"
#include "game/Stage13/Stage13Home.hpp"
#include "game/Stage14/Stage14Home.hpp"
#include "game/Stage15/Stage15Home.hpp"
#include "game/Stage16/Stage16Home.hpp"
#include "game/Stage17/Stage17Home.hpp"
#include "game/Stage18/Stage18Home.hpp"
#include "game/loading.hpp"
#include "game/sceneNames.hpp"
#include "platform/scene.hpp"

namespace game {

// The list is written out by hand because every stage has its own classes in its own namespace,
// which a loop over stage numbers could not name. A further stage needs its two headers above and
// one line in each of the two stage blocks below.
void registerScenes() {
  // The lambda captures nothing, so it stays valid after this function returns, and each call
  // makes a fresh scene with no state carried in its members from an earlier one.
  pf::scene::registerScene(scenes::kLoading, [] { return std::make_shared<Loading>(); });
  pf::scene::registerScene(scenes::kHome, [] { return std::make_shared<Home::Home>(); });
  // The number in the name and the number in the class are written separately, and the compiler
  // does not compare them: stageIntro(7) paired with Stage8Intro would build and then open the
  // wrong stage. Change both together.
  pf::scene::registerScene(scenes::stageIntro(1), [] { return std::make_shared<Stage1::Stage1Intro>(); });
  pf::scene::registerScene(scenes::stageIntro(2), [] { return std::make_shared<Stage2::Stage2Intro>(); });
  pf::scene::registerScene(scenes::stageIntro(3), [] { return std::make_shared<Stage3::Stage3Intro>(); });
  pf::scene::registerScene(scenes::stageIntro(4), [] { return std::make_shared<Stage4::Stage4Intro>(); });
  pf::scene::registerScene(scenes::stageIntro(5), [] { return std::make_shared<Stage5::Stage5Intro>(); });
  pf::scene::registerScene(scenes::stageIntro(6), [] { return std::make_shared<Stage6::Stage6Intro>(); });
  pf::scene::registerScene(scenes::stageIntro(7), [] { return std::make_shared<Stage7::Stage7Intro>(); });
  pf::scene::registerScene(scenes::stageIntro(8), [] { return std::make_shared<Stage8::Stage8Intro>(); });
  pf::scene::registerScene(scenes::stageIntro(9), [] { return std::make_shared<Stage9::Stage9Intro>(); });
  pf::scene::registerScene(scenes::stageIntro(10), [] { return std::make_shared<Stage10::Stage10Intro>(); });
  pf::scene::registerScene(scenes::stageIntro(11), [] { return std::make_shared<Stage11::Stage11Intro>(); });
  pf::scene::registerScene(scenes::stageIntro(12), [] { return std::make_shared<Stage12::Stage12Intro>(); });
  pf::scene::registerScene(scenes::stageIntro(13), [] { return std::make_shared<Stage13::Stage13Intro>(); });
  pf::scene::registerScene(scenes::stageIntro(14), [] { return std::make_shared<Stage14::Stage14Intro>(); });
  pf::scene::registerScene(scenes::stageIntro(15), [] { return std::make_shared<Stage15::Stage15Intro>(); });
  pf::scene::registerScene(scenes::stageIntro(16), [] { return std::make_shared<Stage16::Stage16Intro>(); });
  pf::scene::registerScene(scenes::stageIntro(17), [] { return std::make_shared<Stage17::Stage17Intro>(); });
  pf::scene::registerScene(scenes::stageIntro(18), [] { return std::make_shared<Stage18::Stage18Intro>(); });
  // The same stage numbers run again under a second set of names. stageHome(n) has to differ from
  // stageIntro(n), or two classes would compete for one name.
  pf::scene::registerScene(scenes::stageHome(1), [] { return std::make_shared<Stage1::Stage1Home>(); });
  pf::scene::registerScene(scenes::stageHome(2), [] { return std::make_shared<Stage2::Stage2Home>(); });
  pf::scene::registerScene(scenes::stageHome(3), [] { return std::make_shared<Stage3::Stage3Home>(); });
  pf::scene::registerScene(scenes::stageHome(4), [] { return std::make_shared<Stage4::Stage4Home>(); });
  pf::scene::registerScene(scenes::stageHome(5), [] { return std::make_shared<Stage5::Stage5Home>(); });
  pf::scene::registerScene(scenes::stageHome(6), [] { return std::make_shared<Stage6::Stage6Home>(); });
  pf::scene::registerScene(scenes::stageHome(7), [] { return std::make_shared<Stage7::Stage7Home>(); });
  pf::scene::registerScene(scenes::stageHome(8), [] { return std::make_shared<Stage8::Stage8Home>(); });
  pf::scene::registerScene(scenes::stageHome(9), [] { return std::make_shared<Stage9::Stage9Home>(); });
  pf::scene::registerScene(scenes::stageHome(10), [] { return std::make_shared<Stage10::Stage10Home>(); });
  pf::scene::registerScene(scenes::stageHome(11), [] { return std::make_shared<Stage11::Stage11Home>(); });
  pf::scene::registerScene(scenes::stageHome(12), [] { return std::make_shared<Stage12::Stage12Home>(); });
  pf::scene::registerScene(scenes::stageHome(13), [] { return std::make_shared<Stage13::Stage13Home>(); });
  pf::scene::registerScene(scenes::stageHome(14), [] { return std::make_shared<Stage14::Stage14Home>(); });
  pf::scene::registerScene(scenes::stageHome(15), [] { return std::make_shared<Stage15::Stage15Home>(); });
  pf::scene::registerScene(scenes::stageHome(16), [] { return std::make_shared<Stage16::Stage16Home>(); });
  pf::scene::registerScene(scenes::stageHome(17), [] { return std::make_shared<Stage17::Stage17Home>(); });
  pf::scene::registerScene(scenes::stageHome(18), [] { return std::make_shared<Stage18::Stage18Home>(); });
}

// Code holding a pointer or reference into G's strings or lists must fetch it again after this
// call, because the assignment replaces their contents.
void resetGlobal() {
  // Runs ahead of makeGlobal, so anything makeGlobal reads from this module is already back at its
  // reset state.
  global::reset();
  // Assigning a whole new value leaves no field behind from the earlier run, and that holds for
  // fields added to G later.
  G = makeGlobal();
}

}  // namespace game
