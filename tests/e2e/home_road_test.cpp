// The whole road to the hub and through it, headless, against the local game service over loopback:
// start, sign up by name, home, page to the third page and back, open the settings and switch the
// music off; screenshots of the three pages and of the settings popup. MIRALUNE_TEST_OUTPUT keeps
// the pictures.
#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "game/Home/Home.hpp"
#include "game/Home/popupSetting.hpp"
#include "game/kTextInput.hpp"
#include "game/signUp.hpp"
#include "platform/audio.hpp"
#include "platform/textfield.hpp"
#include "support/screenshots.hpp"
#include "support/startup.hpp"
#include "tools/gameservice/LocalService.hpp"

namespace {

using game::G;
using startup::kDevice;
namespace hl = pf::headless;

class HomeRoad : public startup::StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    auto ports = service.start({});
    ASSERT_TRUE(ports);
    pf::settings::setOverride("ip", "127.0.0.1");
    pf::settings::setOverride("zethBank", "http://127.0.0.1:" + std::to_string(ports->maker) + "/");
    game::setPortOverride(std::to_string(ports->game));
    useRealNetwork = true;
  }
  void TearDown() override {
    service.stop();
    StartupTest::TearDown();
  }

  // Steps frames, waiting a little while requests are out, until pred holds.
  static bool runReal(const std::function<bool()>& pred, int seconds = 20) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!pred() && std::chrono::steady_clock::now() < until) {
      hl::step();
      if (pf::network::pending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
  }

  size_t received(const std::string& method) const { return service.count(method); }

  // Renders the frame, keeps it when asked, and checks it is a full picture with content.
  void shoot(const std::string& name) {
    testsupport::checkScreenshot(name, rt->options().pixelWidth, rt->options().pixelHeight);
  }

  // A drag across an empty part of the stage pages.
  void swipe(float dx) {
    const float x = G.X - 10, y = 2 * G.Y - 140 - (G.H / G.W) * 100 / 1.5f;
    hl::touch(1, "began", x, y);
    hl::step();
    for (int i = 1; i <= 4; ++i) {
      hl::touch(1, "moved", x + dx * static_cast<float>(i) / 4, y);
      hl::step();
    }
    hl::touch(1, "ended", x + dx, y);
    hl::step(10);  // the 250 ms page scroll
  }

  gs::LocalService service;
};

}  // namespace

TEST_F(HomeRoad, StartSignUpPageThroughAndSwitchTheMusicOff) {
  start();
  loading->signUp = [this] {
    ++signUps;
    loading->signUpForm->doSignUp();
  };
  ASSERT_TRUE(runReal([&] { return signUps > 0; }));
  auto* form = loading->signUpForm.get();
  hl::tapObject(form->boxTen->background);
  hl::step(2);
  auto field = form->boxTen->textF;
  ASSERT_TRUE(field);
  pf::textfield::typeText(field, "Lune");
  pf::textfield::submit(field);
  ASSERT_TRUE(runReal([] { return pf::scene::getCurrentSceneName() == "Home.Home" && !pf::scene::isChanging(); }));
  ASSERT_TRUE(runReal([&] { return received("UserDevice") == 1 && pf::network::pending() == 0; }));

  auto h = game::Home::hub();
  ASSERT_TRUE(h);
  EXPECT_EQ(h->nameText->text(), "Lune");
  EXPECT_EQ(h->page, 0);
  EXPECT_FALSE(pf::scene::get("loading")->view) << "the hub purged the start-up scene";
  std::string reversed(kDevice);
  std::reverse(reversed.begin(), reversed.end());
  for (const auto& r : service.requests())
    if (r.method == "UserDevice") {
      EXPECT_TRUE(r.signatureOk);
      EXPECT_EQ(r.fields.at(0), reversed);
    }
  bool themePlaying = false;
  for (int ch = 1; ch <= pf::audio::kChannels; ++ch)
    themePlaying = themePlaying || pf::audio::channelInfo(ch).file == "Sound/global/themeMusic.mp3";
  EXPECT_TRUE(themePlaying);
  hl::step(20);
  shoot("home_page1");

  swipe(-80);
  EXPECT_EQ(h->page, 1);
  shoot("home_page2");
  swipe(-80);
  EXPECT_EQ(h->page, 2);
  EXPECT_FLOAT_EQ(h->scrollView->getContentPosition().x, -600);
  shoot("home_page3");
  swipe(80);
  swipe(80);
  EXPECT_EQ(h->page, 0);
  EXPECT_FLOAT_EQ(h->scrollView->getContentPosition().x, 0);

  hl::step(20);
  hl::tapObject(hl::findByName("btnSetting"));
  hl::step(24);  // release spring, then the 200 ms drop-in
  auto popup = game::Home::popupSetting::current();
  ASSERT_TRUE(popup);
  ASSERT_FALSE(popup->group->isRemoved());
  EXPECT_FLOAT_EQ(popup->group->parent()->y, 0);
  shoot("home_settings");

  ASSERT_TRUE(hl::findByName("on3")->visibleInEffect());
  hl::tapObject(hl::findByName("switch3"));
  EXPECT_FALSE(G.configs.music);
  EXPECT_TRUE(hl::findByName("off3")->visibleInEffect());
  for (int ch = 1; ch <= pf::audio::kChannels; ++ch) EXPECT_FALSE(pf::audio::isChannelActive(ch)) << ch;
  auto saved = file("config");
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["music"], false);
  EXPECT_EQ((*saved)["name"], "Lune");
  EXPECT_EQ(received("UserDevice"), 1u);

  hl::step(20);
  hl::tapObject(hl::findByName("switch5"));
  ASSERT_TRUE(hl::findByName("aboutText")->visibleInEffect());
  shoot("home_settings_about");
}
