#include "game/loading.hpp"

#include "game/common.hpp"
#include "game/requests.hpp"
#include "game/sfx.hpp"
#include "platform/log.hpp"
#include "platform/system.hpp"
#include "platform/timer.hpp"
#include "game/sceneNames.hpp"

namespace game {
namespace {

// A name of "*" counts as no name, like an empty one.
bool named(const PlayerRecord& r) { return r.hasUserName && !r.UserName.empty() && r.UserName != "*"; }

// The saved record, repaired where it can be read. A file that holds no record at all is kept aside
// before a new record takes its place. The file lives on this device: a record without a device
// identifier is this device's.
std::optional<PlayerRecord> savedPlayer(const std::string& deviceId) {
  auto j = common::load("dataSave");
  if (!j) return std::nullopt;
  auto r = PlayerRecord::fromJson(*j);
  if (!r) {
    common::keepAside("dataSave");
    return std::nullopt;
  }
  if (r->UUID.empty()) r->UUID = deviceId;
  return r;
}

std::shared_ptr<pf::Sprite> endlessSprite(pf::Group* parent, const std::string& file, const std::string& name,
                                          double frameW, double frameH, int frames) {
  pf::SheetOptions sheet;
  sheet.file = file;
  sheet.frameWidth = frameW;
  sheet.frameHeight = frameH;
  sheet.numFrames = frames;
  // The frames lie side by side in one row, so the sheet is as wide as all of them: 4 frames of
  // 456.25 make 1825.
  sheet.sheetContentWidth = frameW * frames;
  sheet.sheetContentHeight = frameH;
  pf::SpriteSequence seq;
  seq.name = name;
  seq.start = 1;
  seq.count = frames;
  seq.time = 600;
  seq.loopCount = 0;
  auto sprite = pf::display::newSprite(parent, sheet, {seq});
  sprite->name = name;
  return sprite;
}

}  // namespace

Loading::Loading() {
  signUpForm = std::make_shared<SignUpForm>(*this);
  signUp = [this] { signUpForm->doSignUp(); };
}

void Loading::create(pf::SceneEvent&) {
  // The new number makes completions still under way from an earlier visit stale.
  ++visit_;
  wentHome_ = false;
  pf::system::setStatusBarHidden(true);
  // The shared sounds are loaded before any later screen plays one.
  sfx::table();
  deviceId = pf::system::deviceId();
  getInfoUrl = requests::gameAddress("GetInfo", requests::getInfoText(deviceId));
  pf::log("GetInfo: " + getInfoUrl);

  pf::Group* g = view.get();
  background = pf::display::newImage(g, "Images/login/bgStage.png", 320, 568);
  background->name = "loadingBackground";
  background->x = G.X;
  background->y = G.Y;
  background->isVisible = false;
  // The background takes touches and taps itself, so they go no further.
  background->onTouch = [](const pf::TouchEvent&) { return true; };
  background->onTap = [](const pf::TapEvent&) { return true; };

  loading = endlessSprite(g, "Images/home/loading.png", "loading", 456.25, 89, 4);
  loading->xScale = loading->yScale = 0.4f;
  loading->x = 180;
  loading->y = 350;
  loading->isVisible = false;
  loading->play();

  loading2 = endlessSprite(g, "Images/home/loading2.png", "loading2", 284.1666666666667, 186, 6);
  loading2->xScale = loading2->yScale = 0.7f;
  loading2->x = 160;
  loading2->y = 250;
  loading2->isVisible = false;
  loading2->play();

  bgLogo = pf::display::newRect(g, G.X, G.Y, G.W, G.H);
  bgLogo->name = "bgLogo";
  bgLogo->setFillColor(1, 1, 1, 1);

  logo = pf::display::newImage(g, "Images/logoTessivo.png", 320, 568);
  logo->name = "logo";
  logo->x = G.X;
  logo->y = G.Y;

  counter = 2500;
  countdown = pf::timer::performWithDelay(owner(), 400, [this](const pf::TimerEvent&) { tick(); }, 0);
}

void Loading::showLoadingLayer() {
  bgLogo->isVisible = false;
  logo->isVisible = false;
  background->isVisible = true;
  loading->isVisible = true;
  loading2->isVisible = true;
}

void Loading::tick() {
  // From 2500 the fourth tick leaves 900 and brings up the loading layer, and the seventh leaves
  // -300 and sends the request.
  counter -= 400;
  if (counter < 1000) showLoadingLayer();
  if (counter <= 0) {
    // The timer repeats without end; left running, it would send the request again at each tick.
    pf::timer::cancel(countdown);
    requests::send(getInfoUrl, whileShown(&Loading::onRegisterTessivo));
  }
}

pf::network::Completion Loading::whileShown(void (Loading::*fn)(const pf::network::Response&)) {
  // A completion after the scene object or its view is gone, or from an earlier visit, has nothing
  // left to settle.
  return [this, fn, visit = visit_, alive = std::weak_ptr<int>(alive_)](const pf::network::Response& r) {
    // alive must be tested first: once the scene object is gone, visit_ and view can no longer be
    // read through this.
    if (alive.expired() || visit != visit_ || !view) return;
    (this->*fn)(r);
  };
}

void Loading::onRegisterTessivo(const pf::network::Response& response) {
  auto decoded = requests::decode(response);
  if (decoded) pf::log("GetInfo answer: " + pf::json::dump(*decoded));
  auto answer = requests::infoAnswer(response, deviceId);

  if (!answer) {
    auto saved = savedPlayer(deviceId);
    if (!saved) {
      G.results = PlayerRecord::makeNew(deviceId);
      common::save("dataSave", G.results.toJson());
      signUp();
    } else if (named(*saved)) {
      G.results = *saved;
      configs(saved->UserName);
      loadToHome(1);
    } else {
      G.results = *saved;
      G.results.UserName = G.configs.name;
      signUp();
    }
    return;
  }

  G.results = *answer;
  const bool starName = answer->hasUserName && answer->UserName == "*";
  auto saved = savedPlayer(deviceId);
  // The record's name goes to the service when the service's record lacks it; the restore carries it too.
  auto tellName = [this, &answer](const PlayerRecord& rec) {
    if (named(rec) && (!answer->hasUserName || answer->UserName != rec.UserName))
      requests::send(requests::gameAddress("SetName", requests::setNameText(deviceId, rec.UserName)),
                     [](const pf::network::Response&) {});
  };
  auto restore = [this, &tellName](const PlayerRecord& rec) {
    requests::send(requests::gameAddress("SentResult", requests::sentResultRestoreText(deviceId, rec)),
                   [](const pf::network::Response&) {});
    tellName(rec);
  };
  if (answer->isNew() && (!starName || (saved && named(*saved) && saved->UUID == deviceId))) {
    // The service does not know the device: a saved record is the player's and is sent to it. A named
    // record of this device is kept also when the service asks for a name.
    if (saved) {
      G.results = *saved;
      restore(*saved);
      if (named(*saved)) {
        configs(saved->UserName);
        loadToHome(1);
      } else {
        // A saved record without a name goes to the sign-up form, as without an answer.
        G.results.UserName = G.configs.name;
        signUp();
      }
    } else {
      common::save("dataSave", answer->toJson());
      signUp();
    }
    return;
  }
  // The answer's record, with the progress this device saved while the service did not hear of it
  // (results won offline, stages opened by a win, a name whose SetName never arrived); the service is
  // told what it lacks.
  const bool answerNamed = answer->hasUserName && !starName;
  if (saved && saved->UUID == deviceId) {
    bool savedAdds = false;
    G.results = mergeProgress(*answer, *saved, &savedAdds);
    const bool keepName = !answerNamed && named(*saved);
    if (keepName) {
      G.results.UserName = saved->UserName;
      G.results.hasUserName = true;
    }
    if (savedAdds) {
      restore(G.results);
    } else {
      tellName(G.results);
    }
  }
  common::save("dataSave", G.results.toJson());
  if (named(G.results) || answerNamed) {
    configs(G.results.UserName);
    loadToHome(1);
  } else {
    signUp();
  }
}

SettingsRecord Loading::configs(const std::string& name) {
  auto file = common::load("config");
  auto rec = file ? SettingsRecord::fromJson(*file) : std::nullopt;
  if (file && !rec) common::keepAside("config");  // no settings record at all: kept before a new one
  SettingsRecord settings = rec ? *rec : SettingsRecord::makeNew(name);
  settings.name = name;
  G.configs = settings;
  common::save("config", settings.toJson());
  return settings;
}

void Loading::loadToHome(int mode) {
  if (mode == 1) {
    requests::send(requests::gameAddress("GetTopServer", requests::getTopServerText(deviceId, 1, 1)),
                   whileShown(&Loading::GetTopServer));
  } else {
    goHome();
  }
}

void Loading::GetTopServer(const pf::network::Response& response) {
  if (auto lists = requests::topServerAnswer(response)) {
    for (const TopList& t : *lists) {
      pf::log("StateId " + std::to_string(t.StateId));
      for (const TopEntry& e : t.Lst) {
        pf::log("  " + e.UserName + " " + requests::number(e.Point) + " " + std::to_string(e.Star));
      }
    }
    common::save("topServer", topServerToJson(*lists));
    G.topServer = std::move(*lists);
  } else {
    auto file = common::load("topServer");
    auto saved = file ? topServerFromJson(*file) : std::nullopt;
    if (file && !saved) common::keepAside("topServer");
    if (saved) {
      G.topServer = std::move(*saved);
    } else {
      G.topServer = emptyTopServer();
      common::save("topServer", topServerToJson(G.topServer));
    }
  }
  goHome();
}

void Loading::coverWithLoadingLayer() {
  for (const auto& obj : {std::static_pointer_cast<pf::DisplayObject>(background),
                          std::static_pointer_cast<pf::DisplayObject>(loading),
                          std::static_pointer_cast<pf::DisplayObject>(loading2)})
    if (obj) obj->toFront();
}

void Loading::goHome() {
  // Only the first call of a visit changes the scene; create clears the flag for the next visit.
  if (wentHome_) return;
  wentHome_ = true;
  pf::scene::gotoScene(scenes::kHome, pf::scene::Change::fade(200));
}

}  // namespace game
