#pragma once
// Popups opened as a play scene opens them: a small play scene with a clock and a moving piece of its
// own, the win and fail popups tweened to (0, 0) over 200 ms, the pause popup dropped in from y -300
// over 400 ms with the scene paused at the start of the drop. Requests go to scripted answers (or
// through to a real service) and are decoded back into method and fields.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/common.hpp"
#include "game/global1.hpp"
#include "game/popup/popupCommon.hpp"
#include "game/popup/popupFail.hpp"
#include "game/popup/popupPause.hpp"
#include "game/popup/popupWin.hpp"
#include "game/registry.hpp"
#include "platform/audio.hpp"
#include "platform/headless.hpp"
#include "platform/network.hpp"
#include "platform/scene.hpp"
#include "platform/settings.hpp"
#include "platform/timer.hpp"
#include "platform/transition.hpp"
#include "support/headless_fixture.hpp"
#include "testkit/scoped_env.hpp"
#include "support/service_address.hpp"

namespace popuptest {

inline constexpr const char* kDevice = "popup-device";

struct SentRequest {
  std::string method;
  std::vector<std::string> fields;
  bool signatureOk = false;
};

inline std::vector<std::string> splitBar(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t at = s.find('|', start);
    out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

// The method and the payload's fields of a game-service address.
inline SentRequest decodeAddress(const std::string& url) {
  auto d = testsupport::decodeServiceAddress(url);
  SentRequest r{d.method, {}, d.signatureOk};
  if (d.text) r.fields = splitBar(*d.text);
  return r;
}

// The stand-in play scene: a repeating clock and a moving piece, both its own.
class PlayScene : public pf::Scene {
 public:
  int replays = 0, resumes = 0, pauses = 0, clockTicks = 0;
  bool paused = false;
  std::shared_ptr<pf::Rect> piece;

  void create(pf::SceneEvent&) override {
    piece = pf::display::newRect(view.get(), 20, 20, 10, 10);
    piece->name = "stagePiece";
    startGame();
  }
  void startGame() {
    pf::timer::performWithDelay(owner(), 100, [this](const pf::TimerEvent&) { ++clockTicks; }, 0);
    pf::TweenParams p;
    p.time = 5000;
    p.x = 300;
    pf::transition::to(owner(), piece, p);
  }
  // As a stage's onReplayButtonTap: its own timers and moves cancelled, then a new game.
  void onReplayButtonTap() {
    ++replays;
    paused = false;
    pf::timer::cancelAll(owner());
    pf::transition::cancelAll(owner());
    startGame();
  }
  void onStartPopup() {
    ++pauses;
    pf::timer::pauseAll(owner());
    pf::transition::pauseAll(owner());
  }
  void onResumeFromPopup() {
    ++resumes;
    paused = false;
    pf::timer::resumeAll(owner());
    pf::transition::resumeAll(owner());
  }

  std::shared_ptr<pf::Group> openWin(int stage, int value, int stars, std::vector<double> labels) {
    auto g = game::popupWin::make(stage, value, stars, std::move(labels), [this] { onReplayButtonTap(); });
    view->insert(g);
    game::popup::showInPlace(g);
    return g;
  }
  std::shared_ptr<pf::Group> openFail(std::optional<double> value, int stage) {
    auto g = game::popupFail::make(value, stage, [this] { onReplayButtonTap(); });
    view->insert(g);
    game::popup::showInPlace(g);
    return g;
  }
  // The pause button's press: a wrapper at y -300 dropped over 400 ms, the pause at its start.
  std::shared_ptr<pf::Group> openPause() {
    paused = true;
    auto g = game::popupPause::make([this] { onResumeFromPopup(); }, [this] { onReplayButtonTap(); });
    wrapper = game::popup::dropIn(view.get(), g, game::popup::kPauseDropMs, [this] { onStartPopup(); });
    return g;
  }
  std::shared_ptr<pf::Group> wrapper;
};

class PopupTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    docs = std::make_unique<testsupport::TempDir>();
    docsEnv = std::make_unique<testsupport::ScopedEnv>("MIRALUNE_DOCUMENTS", docs->path());
    deviceEnv = std::make_unique<testsupport::ScopedEnv>("MIRALUNE_DEVICE_ID", kDevice);
    game::resetGlobal();
    game::G.results = game::PlayerRecord::makeNew(kDevice);
    game::G.results.UserName = "P";
    game::G.configs = game::SettingsRecord::makeNew("P");
    game::G.topServer = game::emptyTopServer();
    game::G.unlockOneLevel = [this](int n) { unlocked.push_back(n); };
    game::popupWin::facebookLogin() = [this](game::popupWin::Popup& p) { logins.push_back(p.stageNumber); };
    pf::scene::registerScene("Home.Home", [] { return std::make_shared<pf::Scene>(); });
    pf::scene::registerScene("Test.Play", [] { return std::make_shared<PlayScene>(); });
    pf::scene::gotoScene("Test.Play");
    play = std::dynamic_pointer_cast<PlayScene>(pf::scene::get("Test.Play"));
    ASSERT_TRUE(play);
    pf::network::setInterceptor([this](const std::string& url) -> std::optional<pf::network::Scripted> {
      SentRequest r = decodeAddress(url);
      sent.push_back(r);
      auto it = answers.find(r.method);
      if (it == answers.end()) {
        if (realNetwork) return std::nullopt;
        pf::network::Scripted failed;
        failed.isError = true;
        return failed;
      }
      return it->second;
    });
    pf::headless::step(20);  // past the first 500 ms of the buttons' shared guard
    pf::audio::clearRecorded();
  }

  void answer(const std::string& method, const game::Json& j, int afterFrames = 1) {
    answerText(method, j.dump(), afterFrames);
  }
  void answerText(const std::string& method, std::string text, int afterFrames = 1) {
    pf::network::Scripted a;
    a.response = std::move(text);
    a.afterFrames = afterFrames;
    answers[method] = a;
  }
  void failing(const std::string& method, int afterFrames = 1) {
    pf::network::Scripted a;
    a.isError = true;
    a.afterFrames = afterFrames;
    answers[method] = a;
  }

  // Steps frames until the frame time has reached ms after t0 (frames are 33.3 ms apart).
  void stepTo(double t0, double ms) {
    while (pf::headless::timeMs() < t0 + ms - 0.5) pf::headless::step();
  }

  // Steps frames, giving a real service wall-clock time to answer, until pred holds.
  static bool runUntilReal(const std::function<bool()>& pred, int timeoutMs = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      pf::headless::step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // A tap on a named button of the popup group: press, lift a frame later, then the 400 ms spring.
  void tapButton(const std::shared_ptr<pf::Group>& popup, const std::string& name) {
    auto b = find(popup, name);
    ASSERT_TRUE(b) << name;
    pf::headless::tapObject(b);
  }
  static std::shared_ptr<pf::DisplayObject> find(const std::shared_ptr<pf::Group>& g, const std::string& name) {
    if (!g) return nullptr;
    for (auto& c : g->children()) {
      if (c->name == name) return c;
      if (c->kind == pf::ObjKind::Group) {
        if (auto f = find(std::static_pointer_cast<pf::Group>(c), name)) return f;
      }
    }
    return nullptr;
  }
  static int countNamed(const std::shared_ptr<pf::Group>& g, const std::string& name) {
    int n = 0;
    if (!g) return 0;
    for (auto& c : g->children()) {
      if (c->name == name) ++n;
      if (c->kind == pf::ObjKind::Group) n += countNamed(std::static_pointer_cast<pf::Group>(c), name);
    }
    return n;
  }

  std::vector<std::string> soundsPlayed() const {
    std::vector<std::string> out;
    for (const auto& c : pf::audio::recorded())
      if (c.op == "play") out.push_back(c.file);
    return out;
  }
  int stops() const {
    int n = 0;
    for (const auto& c : pf::audio::recorded())
      if (c.op == "stop") ++n;
    return n;
  }

  std::vector<std::string> methods() const {
    std::vector<std::string> out;
    for (const auto& r : sent) out.push_back(r.method);
    return out;
  }

  std::unique_ptr<testsupport::TempDir> docs;
  std::unique_ptr<testsupport::ScopedEnv> docsEnv, deviceEnv;
  std::shared_ptr<PlayScene> play;
  std::map<std::string, pf::network::Scripted> answers;
  std::vector<SentRequest> sent;
  bool realNetwork = false;
  std::vector<int> unlocked;
  std::vector<int> logins;
};

}  // namespace popuptest
