#pragma once
// A headless run with every scene registered, fresh records in G and the image-button guard open: for
// driving the stage cards and the scenes around them.
#include <gtest/gtest.h>

#include <string>

#include "game/global1.hpp"
#include "game/registry.hpp"
#include "game/stageIntro.hpp"
#include "game/ui.hpp"
#include "platform/headless.hpp"
#include "platform/scene.hpp"
#include "support/headless_fixture.hpp"
#include "testkit/scoped_env.hpp"

class CardTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    game::resetGlobal();
    game::registerScenes();
    game::G.results = game::PlayerRecord::makeNew("device-1");
    game::G.topServer = game::emptyTopServer();
    game::ui::lastClick() = -1e9;
  }

  static std::string cardName(int n) { return "Stage" + std::to_string(n) + ".Stage" + std::to_string(n) + "Intro"; }
  static std::string playName(int n) { return "Stage" + std::to_string(n) + ".Stage" + std::to_string(n) + "Home"; }

  // Goes straight to stage n's card, without a fade; times of its demonstration count from here.
  game::StageIntro& open(int n) {
    pf::scene::gotoScene(cardName(n));
    startFrame = pf::headless::frame();
    return card(n);
  }
  static game::StageIntro& card(int n) {
    return *std::static_pointer_cast<game::StageIntro>(pf::scene::get(cardName(n)));
  }
  // Runs the frames up to the one ms after the card was opened (ms a multiple of 100 / 3).
  void runToMs(double ms) {
    const int64_t target = startFrame + static_cast<int64_t>(ms * 3 / 100 + 0.5);
    while (pf::headless::frame() < target) pf::headless::step();
  }
  // Taps an image button and waits out its release spring.
  static void press(const std::shared_ptr<pf::DisplayObject>& button) {
    pf::headless::tapObject(button);
    pf::headless::step(13);
  }

  testsupport::TempDir docs;
  testsupport::ScopedEnv docsEnv{"MIRALUNE_DOCUMENTS", docs.path()};
  int64_t startFrame = 0;
};
