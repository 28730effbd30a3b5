#pragma once
// A stage's game as the benchmarks play it: a fresh runtime over the build's assets, the random
// numbers seeded with the stage's number, and result popups that are empty groups which only mark the
// game ended (the real ones record and upload, which is not the stage's cost).
#include <functional>
#include <memory>
#include <string>

#include "bench/result_stand_ins.hpp"
#include "game/global1.hpp"
#include "game/playScene.hpp"
#include "game/registry.hpp"
#include "game/sceneNames.hpp"
#include "platform/display.hpp"
#include "platform/files.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace benchsupport {

// The run's table for a player who has opened every stage, with empty top lists, after a fresh
// registration of the scenes; the benchmarks that visit the hub start from it.
inline void everyStageOpen(const std::string& device, const std::string& name) {
  game::resetGlobal();
  game::registerScenes();
  game::G.results = game::PlayerRecord::makeNew(device);
  game::G.results.UserName = name;
  for (auto& s : game::G.results.LstState) s.UnLock = 1;
  game::G.topServer = game::emptyTopServer();
  game::G.configs = game::SettingsRecord::makeNew(name);
}

// Enters the stage's play scene; ended turns true when a result popup opens. The caller resets the
// popups (game::playScene::resetPopups) once the game is done with.
inline std::unique_ptr<pf::Runtime> startStageGame(int stage, bool& ended, const pf::Runtime::Options& options = {},
                                                   const std::function<void()>& beforeScenes = nullptr) {
  pf::files::setResourceDir(MIRALUNE_DEFAULT_ASSETS);
  auto rt = pf::Runtime::create(options);
  if (beforeScenes) beforeScenes();
  game::resetGlobal();
  game::registerScenes();
  pf::random::seed(static_cast<uint64_t>(stage));
  ended = false;
  bench::endAtResultPopups(ended);
  pf::scene::gotoScene(game::scenes::stageHome(stage));
  return rt;
}

}  // namespace benchsupport
