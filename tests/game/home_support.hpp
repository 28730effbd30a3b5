#pragma once
// A headless run with the records start-up leaves behind (player record, settings saved as "config",
// empty top lists), a fresh documents folder and device identifier, every request answered by a
// scripted interceptor and logged, and the game's scenes registered.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "game/Home/Home.hpp"
#include "game/common.hpp"
#include "game/global1.hpp"
#include "game/registry.hpp"
#include "platform/audio.hpp"
#include "platform/headless.hpp"
#include "platform/network.hpp"
#include "platform/scene.hpp"
#include "support/headless_fixture.hpp"
#include "testkit/scoped_env.hpp"

namespace homeTest {

inline constexpr const char* kDevice = "dev-1234-abcd";

// A scene that does nothing, standing in for a stage intro.
class Empty : public pf::Scene {};

class HubTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    game::resetGlobal();
    pf::network::setInterceptor([this](const std::string& url) -> std::optional<pf::network::Scripted> {
      urls.push_back(url);
      if (!interceptAll) return std::nullopt;
      pf::network::Scripted ok;
      ok.response = "{}";
      return ok;
    });
    game::registerScenes();
    game::G.results = game::PlayerRecord::makeNew(kDevice);
    game::G.results.UserName = "Anna";
    game::G.topServer = game::emptyTopServer();
    game::G.configs = game::SettingsRecord::makeNew("Anna");
    game::common::save("config", game::G.configs.toJson());
  }

  // A stand-in intro scene for stage s.
  static std::string registerIntro(int s) {
    const std::string n = std::to_string(s);
    const std::string name = "Stage" + n + ".Stage" + n + "Intro";
    if (!pf::scene::isRegistered(name)) pf::scene::registerScene(name, [] { return std::make_shared<Empty>(); });
    return name;
  }

  // Enters the hub (no fade) and steps past the image buttons' 500 ms start-up guard.
  std::shared_ptr<game::Home::Home> enterHub() {
    pf::scene::gotoScene("Home.Home");
    pf::headless::step(20);
    return game::Home::hub();
  }

  // Leaves the hub for a blank scene, drops the hub's object and enters a new one (no fade).
  std::shared_ptr<game::Home::Home> rebuildHub() {
    if (!pf::scene::isRegistered("blank")) pf::scene::registerScene("blank", [] { return std::make_shared<Empty>(); });
    if (pf::scene::getCurrentSceneName() == "Home.Home") pf::scene::gotoScene("blank");
    pf::scene::removeScene("Home.Home");
    pf::scene::gotoScene("Home.Home");
    pf::headless::step();
    return game::Home::hub();
  }

  // Steps frames in real time (for loopback requests) until pred holds; false after timeoutMs.
  static bool runUntilReal(const std::function<bool()>& pred, int timeoutMs = 5000) {
    for (int waited = 0; waited < timeoutMs; waited += 2) {
      if (pred()) return true;
      pf::headless::step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pred();
  }

  int requestsTo(const std::string& method) const {
    int n = 0;
    for (const auto& u : urls)
      if (u.find("/" + method + "/") != std::string::npos) ++n;
    return n;
  }

  int plays(const std::string& file) const {
    int n = 0;
    for (const auto& c : pf::audio::recorded())
      if (c.op == "play" && c.file == file) ++n;
    return n;
  }

  testsupport::TempDir docs;
  testsupport::ScopedEnv docsEnv{"MIRALUNE_DOCUMENTS", docs.path()};
  testsupport::ScopedEnv deviceEnv{"MIRALUNE_DEVICE_ID", std::string(kDevice)};
  std::vector<std::string> urls;
  bool interceptAll = true;
};

}  // namespace homeTest
