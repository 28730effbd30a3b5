#pragma once
// Start-up runs on a headless runtime: a fresh documents folder and device identifier, the game
// started through its entry module, and the requests the game sent, decoded.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/common.hpp"
#include "game/global1.hpp"
#include "game/loading.hpp"
#include "game/main.hpp"
#include "platform/headless.hpp"
#include "platform/network.hpp"
#include "platform/scene.hpp"
#include "platform/settings.hpp"
#include "platform/system.hpp"
#include "platform/timer.hpp"
#include "support/headless_fixture.hpp"
#include "testkit/scoped_env.hpp"
#include "support/service_address.hpp"

namespace startup {

inline constexpr const char* kDevice = "device-under-test";

struct SentRequest {
  std::string method;
  std::string text;  // the payload's fields joined by "|"
  bool signatureOk = false;
};

// Reads the method and payload text back out of a game-service address.
inline SentRequest decodeAddress(const std::string& url) {
  auto d = testsupport::decodeServiceAddress(url);
  return {d.method, d.text.value_or(""), d.signatureOk};
}

inline game::Json stageJson(int n, int unlock, double point = 0, int star = 0) {
  return game::Json{{"StateId", n}, {"UnLock", unlock}, {"Point", point}, {"Star", star}};
}

inline game::Json playerJson(const std::string& name, const std::string& uuid = kDevice, int open = 4) {
  game::Json lst = game::Json::array();
  for (int n = 1; n <= 18; ++n) lst.push_back(stageJson(n, n <= open ? 1 : 0));
  return game::Json{{"UserName", name}, {"UUID", uuid}, {"Error", 0}, {"LstState", lst}};
}

inline game::Json topJson(const std::string& leader) {
  game::Json all = game::Json::array();
  for (int n = 1; n <= 18; ++n) {
    game::Json lst = game::Json::array();
    lst.push_back(game::Json{{"UserName", leader}, {"Point", 100 * n}, {"Star", 3}, {"IsMe", 0}});
    all.push_back(game::Json{{"StateId", n}, {"Lst", lst}});
  }
  return all;
}

class StartupTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    fresh(false);
  }
  void TearDown() override {
    loading.reset();
    pf::settings::clearOverrides();
    game::setPortOverride(std::nullopt);
    HeadlessTest::TearDown();
  }

  // A new run on a new device: fresh runtime (unless just made) and documents folder.
  void fresh(bool newRuntime = true) {
    docsEnv.reset();
    docsPtr = std::make_unique<testsupport::TempDir>();
    docsEnv = std::make_unique<testsupport::ScopedEnv>("MIRALUNE_DOCUMENTS", docsPtr->path());
    answers.clear();
    newRun(newRuntime);
  }

  // The app started again on the same device: a fresh runtime, the documents folder kept.
  void newRun(bool newRuntime = true) {
    if (newRuntime) {
      loading.reset();
      rt.reset();
      rt = pf::Runtime::create(options());
    }
    sent.clear();
    signUps = 0;
    onSignUp = nullptr;
    loading.reset();
    pf::network::setInterceptor([this](const std::string& url) -> std::optional<pf::network::Scripted> {
      SentRequest r = decodeAddress(url);
      sent.push_back(r);
      auto it = answers.find(r.method);
      if (it == answers.end()) {
        if (useRealNetwork) return std::nullopt;
        pf::network::Scripted failed;
        failed.isError = true;
        return failed;
      }
      return it->second;
    });
  }

  // Starts the game as the entry module does; signUp records its calls.
  void start() {
    game::main::start();
    loading = std::dynamic_pointer_cast<game::Loading>(pf::scene::get("loading"));
    ASSERT_TRUE(loading);
    loading->signUp = [this] {
      ++signUps;
      if (onSignUp) onSignUp();
    };
  }

  // Runs until the home scene has been entered, or the sign-up form was asked for.
  bool runToEnd(int maxFrames = 600) {
    return pf::headless::runUntil(
        [&] { return signUps > 0 || (pf::scene::getCurrentSceneName() == "Home.Home" && !pf::scene::isChanging()); },
        maxFrames);
  }

  void answer(const std::string& method, const game::Json& j) { answerText(method, j.dump()); }
  void answerText(const std::string& method, std::string text) {
    pf::network::Scripted a;
    a.response = std::move(text);
    answers[method] = a;
  }

  std::vector<SentRequest> sentOf(const std::string& method) const {
    std::vector<SentRequest> out;
    for (const auto& r : sent)
      if (r.method == method) out.push_back(r);
    return out;
  }

  std::optional<game::Json> file(const char* name) { return game::common::load(name); }
  // Writes a save file before the game starts (G's keys are those of the settings).
  void preSave(const char* name, const game::Json& j) {
    game::resetGlobal();
    ASSERT_TRUE(game::common::save(name, j));
  }
  void preWrite(const char* name, const std::string& bytes) {
    ASSERT_TRUE(pf::files::writeFileAtomic(docsPtr->file(std::string(name) + ".json"), bytes));
  }

  std::unique_ptr<testsupport::TempDir> docsPtr;
  std::unique_ptr<testsupport::ScopedEnv> docsEnv;
  testsupport::ScopedEnv deviceEnv{"MIRALUNE_DEVICE_ID", std::string(kDevice)};
  std::map<std::string, pf::network::Scripted> answers;
  std::vector<SentRequest> sent;
  bool useRealNetwork = false;
  std::shared_ptr<game::Loading> loading;
  int signUps = 0;
  std::function<void()> onSignUp;
};

}  // namespace startup
