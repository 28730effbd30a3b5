#pragma once
// A play scene with the real popups and a player record, for screenshots of a stage mid-game and of
// its result popup. The game service is unreachable, so a win falls back to the stored list.
#include <memory>
#include <string>

#include "game/common.hpp"
#include "game/global1.hpp"
#include "game/registry.hpp"
#include "platform/headless.hpp"
#include "platform/network.hpp"
#include "stages/play_support.hpp"
#include "support/scoped_env.hpp"
#include "support/screenshots.hpp"

namespace playtest {

class StageShots : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    docsEnv = std::make_unique<testsupport::ScopedEnv>("MIRALUNE_DOCUMENTS", docs.path());
    game::resetGlobal();
    game::G.results = game::PlayerRecord::makeNew("stage-shots-device");
    game::G.results.UserName = "Lune";
    game::G.configs.name = "Lune";
    game::G.topServer = game::emptyTopServer();
    pf::network::setInterceptor([](const std::string&) -> std::optional<pf::network::Scripted> {
      pf::network::Scripted failed;
      failed.isError = true;
      return failed;
    });
    game::registerScenes();
    pf::scene::registerScene("Home.Home", [] { return std::make_shared<HomeStandIn>(); });
  }
  void TearDown() override {
    pf::network::setInterceptor(nullptr);
    HeadlessTest::TearDown();
  }
  template <class T>
  std::shared_ptr<T> open(const std::string& name) {
    pf::scene::gotoScene(name);
    return std::dynamic_pointer_cast<T>(pf::scene::get(name));
  }
  testsupport::Picture shoot(const std::string& name) { return testsupport::shootPicture(shots, name); }

  testsupport::TempDir docs, shots;
  std::unique_ptr<testsupport::ScopedEnv> docsEnv;
};

}  // namespace playtest
