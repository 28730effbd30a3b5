#pragma once
// A play scene with the real win, fail and pause popups, a player record and an unreachable game
// service, for screenshots and popup flows. A win falls back to the stored list.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/common.hpp"
#include "game/global1.hpp"
#include "game/playScene.hpp"
#include "game/registry.hpp"
#include "platform/headless.hpp"
#include "platform/network.hpp"
#include "platform/scene.hpp"
#include "stages/play_support.hpp"
#include "testkit/scoped_env.hpp"
#include "support/screenshots.hpp"

namespace playtest {

// A fresh player record named Lune on the given device, and a game service every request to which fails.
inline void offlinePlayer(const std::string& device) {
  game::G.results = game::PlayerRecord::makeNew(device);
  game::G.results.UserName = "Lune";
  game::G.configs.name = "Lune";
  game::G.topServer = game::emptyTopServer();
  pf::network::setInterceptor([](const std::string&) -> std::optional<pf::network::Scripted> {
    pf::network::Scripted failed;
    failed.isError = true;
    return failed;
  });
}

class RealPopupsTest : public HeadlessTest {
 protected:
  explicit RealPopupsTest(std::string device = "stage-device") : device_(std::move(device)) {}

  void SetUp() override {
    HeadlessTest::SetUp();
    docsEnv = std::make_unique<testsupport::ScopedEnv>("MIRALUNE_DOCUMENTS", docs.path());
    game::resetGlobal();
    offlinePlayer(device_);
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
  // A screenshot kept under name, checked to be a full picture with content.
  testsupport::Picture shoot(const std::string& name) {
    auto p = testsupport::shootPicture(shots, name);
    EXPECT_TRUE(p) << name;
    EXPECT_EQ(p.width(), 360) << name;
    EXPECT_EQ(p.height(), 640) << name;
    EXPECT_GT(p.distinctColours(4), 50u) << name;
    return p;
  }
  // Pixels that differ between two shots of one size, in the box of pixel rows y0..y1.
  static int differing(const testsupport::Picture& a, const testsupport::Picture& b, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < a.width(); ++x) {
        testsupport::Rgb pa = a.at(x, y), pb = b.at(x, y);
        n += pa.r != pb.r || pa.g != pb.g || pa.b != pb.b;
      }
    return n;
  }
  testsupport::TempDir docs, shots;
  std::unique_ptr<testsupport::ScopedEnv> docsEnv;

 private:
  std::string device_;
};

// A stage fixture with the real popups in place of its popup doubles, whose win popup records the
// result and asks the unreachable service.
template <class Base>
class WithRealPopups : public Base {
 protected:
  explicit WithRealPopups(std::string device) : device_(std::move(device)) {}

  void SetUp() override {
    Base::SetUp();
    docsEnv = std::make_unique<testsupport::ScopedEnv>("MIRALUNE_DOCUMENTS", docs.path());
    offlinePlayer(device_);
    game::playScene::resetPopups();
  }
  void TearDown() override {
    pf::network::setInterceptor(nullptr);
    Base::TearDown();
  }
  testsupport::TempDir docs;
  std::unique_ptr<testsupport::ScopedEnv> docsEnv;

 private:
  std::string device_;
};

}  // namespace playtest
