#include "game/playScene.hpp"

#include <algorithm>
#include <cmath>

#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "game/global1.hpp"
#include "game/popup/popupCommon.hpp"
#include "game/popup/popupFail.hpp"
#include "game/popup/popupPause.hpp"
#include "game/popup/popupWin.hpp"
#include "game/sfx.hpp"
#include "game/textProcess.hpp"
#include "game/ui.hpp"
#include "platform/system.hpp"

namespace game {

namespace playScene {

int roundHalfUp(double x) {
  if (!std::isfinite(x)) return 0;
  return static_cast<int>(std::floor(x + 0.5));
}

std::string clockText(int count) {
  if (count < 0) return "00:00";
  int seconds = count / 1000;
  int hundredths = (count % 1000 + 5) / 10;  // rest × 100 / 1000, a half upwards, never carried
  std::string s = seconds < 10 ? "0" + std::to_string(seconds) : std::to_string(seconds);
  return s + ":" + std::to_string(hundredths);
}

int starsForPoints(int value, const StarBounds& bounds) {
  int stars = 0;
  for (int k = 0; k < 5; ++k)
    if (value >= bounds[k]) stars = k + 1;
  return stars;
}

int starsForTime(int value, const StarBounds& bounds) {
  int stars = 0;
  for (int k = 0; k < 5; ++k)
    if (value <= bounds[k]) stars = k + 1;
  return stars;
}

bool isTimeStage(int stageNumber) {
  switch (stageNumber) {
    case 4: case 5: case 7: case 8: case 9: case 10: case 12: case 15: case 18: return true;
    default: return false;
  }
}

int stars(int stageNumber, int value, const StarBounds& bounds) {
  return isTimeStage(stageNumber) ? starsForTime(value, bounds) : starsForPoints(value, bounds);
}

namespace {
Popups realPopups() {
  Popups p;
  p.win = [](int stageNumber, int value, int stars, std::vector<int> labels, std::function<void()> onReplay) {
    return popupWin::make(stageNumber, value, stars, std::vector<double>(labels.begin(), labels.end()),
                          std::move(onReplay));
  };
  p.fail = [](int value, int stageNumber, std::function<void()> onReplay) {
    return popupFail::make(value, stageNumber, std::move(onReplay));
  };
  p.pause = [](std::function<void()> onResume, std::function<void()> onReplay) {
    return popupPause::make(std::move(onResume), std::move(onReplay));
  };
  return p;
}

struct PopupSlot {
  Popups popups = realPopups();
};
}  // namespace

Popups& popups() { return pf::Runtime::current().service<PopupSlot>().popups; }
void resetPopups() { popups() = realPopups(); }

int playEffect(const pf::audio::Sound& s) { return s ? sfx::playEffect(s) : 0; }
int playMusic(const pf::audio::Sound& s) { return s ? sfx::playMusic(s) : 0; }

void vibrate() {
  if (G.configs.vibrate) pf::system::vibrate();
}

void stopAllSound() { pf::audio::stop(0); }

}  // namespace playScene

// ---------------------------------------------------------------------------------------------------
// PlayScene

PlayScene::PlayScene(int stageNumber) : stageNumber_(stageNumber) {}

void PlayScene::create(pf::SceneEvent&) {
  cancelEverything();
  clearControls();
  paused_ = ended_ = false;
  heldEnd_ = nullptr;
  if (!placeOwner_) placeOwner_ = pf::Runtime::current().newOwner(sceneName() + ".popupPlace");
  themeChannel_ = 0;
  buildView(*view);
  startGame();
}

void PlayScene::enter(pf::SceneEvent& e) {
  if (!e.previous.empty() && e.previous != sceneName()) pf::scene::purgeScene(e.previous);
}

void PlayScene::exit(pf::SceneEvent&) {
  cancelEverything();
  clearControls();
  pf::timer::cancelAll(owner());
  pf::transition::cancelAll(owner());
  pf::events::removeAll(owner());
  if (placeOwner_) {
    pf::transition::cancelAll(placeOwner_);
    pf::timer::cancelAll(placeOwner_);
  }
  heldEnd_ = nullptr;
  paused_ = false;
  ++pauseSerial_;
}

pf::Group& PlayScene::popupLayer() { return *view; }

int PlayScene::liveTimers() const {
  int n = 0;
  for (auto h : timers_) n += pf::timer::isLive(h) ? 1 : 0;
  return n;
}

void PlayScene::prune() {
  std::erase_if(timers_, [](pf::TimerHandle h) { return !pf::timer::isLive(h); });
  std::erase_if(moves_, [](const std::shared_ptr<Move>& m) {
    return !m->stopped && !pf::transition::isLive(m->handle);
  });
}

// --- timers -----------------------------------------------------------------------------------------

pf::TimerHandle PlayScene::every(double ms, std::function<void(const pf::TimerEvent&)> fn) {
  prune();
  auto h = pf::timer::performWithDelay(owner(), ms, std::move(fn), 0);
  timers_.push_back(h);
  return h;
}

pf::TimerHandle PlayScene::after(double ms, std::function<void()> fn) {
  prune();
  auto h = pf::timer::performWithDelay(owner(), ms, [fn = std::move(fn)](const pf::TimerEvent&) { fn(); }, 1);
  timers_.push_back(h);
  return h;
}

void PlayScene::cancelTimer(pf::TimerHandle& h) {
  if (h) pf::timer::cancel(h);
  h = {};
}

// --- moves ------------------------------------------------------------------------------------------

void PlayScene::startMove(const std::shared_ptr<Move>& m) {
  auto obj = m->obj.lock();
  if (!obj || obj->isRemoved()) return;
  pf::TweenParams p = m->params;
  std::weak_ptr<Move> wm = m;
  p.onStart = [wm, userStart = m->params.onStart](const std::shared_ptr<pf::DisplayObject>& o) {
    auto mm = wm.lock();
    if (!mm || mm->started) return;
    mm->started = true;
    if (userStart) userStart(o);
  };
  p.onComplete = [this, wm, userDone = m->params.onComplete](const std::shared_ptr<pf::DisplayObject>& o) {
    if (auto mm = wm.lock()) std::erase(moves_, mm);
    if (userDone) userDone(o);
  };
  m->stopped = false;
  m->handle = pf::transition::to(owner(), obj, std::move(p));
}

pf::TransitionHandle PlayScene::move(const std::shared_ptr<pf::DisplayObject>& obj, pf::TweenParams params) {
  prune();
  auto m = std::make_shared<Move>();
  m->obj = obj;
  m->params = std::move(params);
  moves_.push_back(m);
  startMove(m);
  return m->handle;
}

void PlayScene::cancelMove(pf::TransitionHandle& h) {
  std::erase_if(moves_, [&](const std::shared_ptr<Move>& m) {
    if (!(m->handle == h)) return false;
    pf::transition::cancel(m->handle);
    return true;
  });
  h = {};
}

// --- per-frame handlers -------------------------------------------------------------------------------

void PlayScene::addFrameHandler(const std::string& key, std::function<void(const pf::FrameEvent&)> fn) {
  if (hasFrameHandler(key)) return;
  frameHandlers_.push_back({key, std::move(fn), true, false});
  auto& fh = frameHandlers_.back();
  pf::events::addEnterFrame(owner(), key, fh.fn);
}

void PlayScene::removeFrameHandler(const std::string& key) {
  std::erase_if(frameHandlers_, [&](const FrameHandler& fh) {
    if (fh.key != key) return false;
    if (fh.attached) pf::events::removeEnterFrame(owner(), key);
    return true;
  });
}

bool PlayScene::hasFrameHandler(const std::string& key) const {
  return std::any_of(frameHandlers_.begin(), frameHandlers_.end(),
                     [&](const FrameHandler& fh) { return fh.key == key; });
}

// --- controls ---------------------------------------------------------------------------------------

void PlayScene::addControl(const std::shared_ptr<pf::DisplayObject>& obj, float w, float h,
                           std::function<void(const pf::TouchEvent&)> handler, Vibrate vib) {
  auto c = std::make_shared<Control>();
  c->obj = obj;
  c->w = w;
  c->h = h;
  c->handler = std::move(handler);
  c->vib = vib;
  controls_.push_back(c);
  if (controlsAttached_) {
    std::weak_ptr<Control> wc = c;
    obj->onTouch = [this, wc](const pf::TouchEvent& e) {
      auto cc = wc.lock();
      return cc && controlTouch(cc, e);
    };
  }
}

void PlayScene::clearControls() {
  detachControls();
  controls_.clear();
}

void PlayScene::attachControls() {
  if (controlsAttached_ || ended_) return;
  controlsAttached_ = true;
  for (auto& c : controls_) {
    auto obj = c->obj.lock();
    if (!obj) continue;
    std::weak_ptr<Control> wc = c;
    obj->onTouch = [this, wc](const pf::TouchEvent& e) {
      auto cc = wc.lock();
      return cc && controlTouch(cc, e);
    };
  }
}

void PlayScene::releaseControl(Control& c) {
  if (c.pressedBy < 0) return;
  auto obj = c.obj.lock();
  if (obj) {
    obj->width = c.w;
    obj->height = c.h;
    if (pf::display::focusOf(c.pressedBy) == obj) pf::display::setFocus(nullptr, c.pressedBy);
  }
  c.pressedBy = -1;
}

void PlayScene::detachControls() {
  if (!controlsAttached_) return;
  controlsAttached_ = false;
  for (auto& c : controls_) {
    if (auto obj = c->obj.lock()) obj->onTouch = nullptr;
    releaseControl(*c);  // a control let go while pressed takes its layout size back
  }
}

bool PlayScene::controlTouch(const std::shared_ptr<Control>& c, const pf::TouchEvent& e) {
  if (!controlsAttached_ || paused_) return true;  // no answers while paused; the touch stops here
  auto obj = c->obj.lock();
  if (!obj) return false;
  bool began = e.phase == pf::TouchPhase::Began;
  if (c->vib == Vibrate::OnEveryEvent || began) playScene::vibrate();
  if (began) {
    obj->width = c->w * 0.86f;
    obj->height = c->h * 0.86f;
    c->pressedBy = e.id;
    pf::display::setFocus(obj, e.id);
  }
  auto handler = c->handler;  // the handler may detach or clear the controls
  if (handler) handler(e);
  if (e.phase == pf::TouchPhase::Ended || e.phase == pf::TouchPhase::Cancelled) releaseControl(*c);
  return true;
}

// --- sound ------------------------------------------------------------------------------------------

void PlayScene::startTheme(const pf::audio::Sound& s) { themeChannel_ = playScene::playMusic(s); }

// Channel 0 would name every channel: only the theme's own is paused and resumed.
void PlayScene::pauseTheme() {
  if (themeChannel_ > 0 && G.configs.music) pf::audio::pause(themeChannel_);
}

void PlayScene::resumeTheme() {
  if (themeChannel_ > 0 && G.configs.music) pf::audio::resume(themeChannel_);
}

// --- buttons ----------------------------------------------------------------------------------------

namespace {
// The same picture for the rest and the pressed look; acts as soon as a touch begins.
std::shared_ptr<pf::Group> pressButton(pf::Group& parent, const CornerButton& b, pf::Owner owner,
                                       std::function<void()> onPress) {
  ui::ButtonOptions o;
  o.defaultSrc = b.file;
  o.defaultX = b.w;
  o.defaultY = b.h;
  o.overSrc = b.file;
  o.overX = b.overW;
  o.overY = b.overH;
  o.overAlpha = b.overAlpha;
  o.overScale = b.overScale;
  o.x = b.x;
  o.y = b.y;
  o.owner = owner;
  o.onPress = [onPress = std::move(onPress)](const pf::TouchEvent&) { onPress(); };
  auto button = ui::newButton(std::move(o));
  parent.insert(button);
  return button;
}
}  // namespace

std::shared_ptr<pf::Group> PlayScene::makePauseButton(pf::Group& parent, const CornerButton& b) {
  auto g = pressButton(parent, b, owner(), [this] { onPauseButtonPress(); });
  g->name = "pauseButton";
  return g;
}

std::shared_ptr<pf::Group> PlayScene::makeReplayButton(pf::Group& parent, const CornerButton& b) {
  auto g = pressButton(parent, b, owner(), [this] { onReplayButtonTap(); });
  g->name = "replayButton";
  return g;
}

// --- pause and resume -------------------------------------------------------------------------------

void PlayScene::onPauseButtonPress() {
  if (ended_ || !view) return;  // the result popup is coming or standing
  playScene::playEffect(sfx::table().click);
  if (paused_) return;
  paused_ = true;
  if (pauseAtPress) pauseFunction();
  if (auto old = pauseWrap_.lock(); old && old->numChildren() == 0) old->removeSelf();
  auto& make = playScene::popups().pause;
  if (!make) {
    pf::log("pause popup unavailable");
    pauseFunction();
    return;
  }
  auto popup = make([this] { resumeFunction(); }, [this] { onReplayButtonTap(); });
  int serial = ++pauseSerial_;
  auto wrap = popup::dropIn(&popupLayer(), popup, popup::kPauseDropMs, [this, serial] {
    if (paused_ && serial == pauseSerial_ && !pauseAtPress) pauseFunction();
  }, placeOwner_);
  wrap->name = "pauseDrop";
  pauseWrap_ = wrap;
}

void PlayScene::pauseStage() {
  if (stageHeld_) return;
  stageHeld_ = true;
  pauseTheme();
  prune();
  timersHeldByPause_.clear();
  for (auto h : timers_) {
    if (pf::timer::isLive(h) && !pf::timer::isPaused(h)) {
      pf::timer::pause(h);
      timersHeldByPause_.push_back(h);
    }
  }
  for (auto& m : moves_) {
    if (m->stopped || !pf::transition::isLive(m->handle)) continue;
    m->rest = pf::transition::remaining(m->handle);
    pf::transition::cancel(m->handle);
    m->stopped = true;
  }
  for (auto& fh : frameHandlers_) {
    if (!fh.attached) continue;
    pf::events::removeEnterFrame(owner(), fh.key);
    fh.attached = false;
    fh.heldByPause = true;
  }
  controlsHeldByPause_ = controlsAttached_;
  detachControls();
}

void PlayScene::resumeStage() {
  paused_ = false;
  if (stageHeld_) {
    stageHeld_ = false;
    resumeTheme();
    for (auto h : timersHeldByPause_) pf::timer::resume(h);
    timersHeldByPause_.clear();
    auto stopped = moves_;
    for (auto& m : stopped) {
      if (!m->stopped) continue;
      m->params.time = m->rest;
      m->params.delay = 0;
      startMove(m);
    }
    for (auto& fh : frameHandlers_) {
      if (!fh.heldByPause) continue;
      fh.heldByPause = false;
      fh.attached = true;
      pf::events::addEnterFrame(owner(), fh.key, fh.fn);
    }
    if (controlsHeldByPause_ && mayReattachControls()) attachControls();
    controlsHeldByPause_ = false;
  }
  if (heldEnd_) {
    auto end = std::move(heldEnd_);
    heldEnd_ = nullptr;
    end();
  }
}

// --- replay -----------------------------------------------------------------------------------------

void PlayScene::cancelEverything() {
  for (auto h : timers_) pf::timer::cancel(h);
  timers_.clear();
  timersHeldByPause_.clear();
  for (auto& m : moves_) pf::transition::cancel(m->handle);
  moves_.clear();
  for (auto& fh : frameHandlers_)
    if (fh.attached) pf::events::removeEnterFrame(owner(), fh.key);
  frameHandlers_.clear();
  detachControls();
  controlsHeldByPause_ = false;
  stageHeld_ = false;
}

void PlayScene::onReplayButtonTap() {
  playScene::playEffect(sfx::table().click);
  paused_ = false;
  ended_ = false;
  heldEnd_ = nullptr;
  ++pauseSerial_;
  cancelEverything();
  if (!view) return;
  clearGame();
  restartGame();
}

// --- the end ----------------------------------------------------------------------------------------

void PlayScene::endGame(std::function<void()> openPopup) {
  if (ended_) return;
  ended_ = true;
  detachControls();
  if (paused_) {
    // The pause popup is coming or standing: the result waits for the resume.
    heldEnd_ = std::move(openPopup);
    return;
  }
  openPopup();
}

void PlayScene::placeResult(const std::shared_ptr<pf::Group>& g, std::optional<float> fromY) {
  if (!g || !view) return;
  popupLayer().insert(g);
  std::function<void()> onStart;
  if (fromY) onStart = [weak = std::weak_ptr<pf::Group>(g), y0 = *fromY] {
    if (auto o = weak.lock()) o->y = y0;
  };
  popup::showInPlace(g, std::move(onStart), placeOwner_);
}

void PlayScene::finishWin(int value, int stars, const playScene::StarBounds& labels) {
  endGame([this, value, stars, labels] {
    playScene::stopAllSound();
    auto& make = playScene::popups().win;
    if (!make) {
      pf::log("win popup unavailable");
      return;
    }
    placeResult(make(stageNumber_, value, stars, std::vector<int>(labels.begin(), labels.end()),
                     [this] { onReplayButtonTap(); }),
                std::nullopt);
  });
}

void PlayScene::finishFail(int value, std::optional<float> fromY) {
  endGame([this, value, fromY] {
    playScene::stopAllSound();
    auto& make = playScene::popups().fail;
    if (!make) {
      pf::log("fail popup unavailable");
      return;
    }
    placeResult(make(value, stageNumber_, [this] { onReplayButtonTap(); }), fromY);
  });
}

// ---------------------------------------------------------------------------------------------------
// Displays

void ClockDisplay::reset() {
  soundTicks = shownTicks = hiddenTicks = 0;
  if (text) text->color = normal;
}

void ClockDisplay::hide() {
  if (box) box->isVisible = false;
  if (text) text->isVisible = false;
}

void ClockDisplay::show(int count) {
  if (box) box->isVisible = true;
  if (!text) return;
  text->setText(playScene::clockText(count));
  if (count >= warnBelow) {
    text->isVisible = true;
    return;
  }
  text->color = pf::Color{1, 0, 0, 1};
  if (text->isVisible) {
    if (++shownTicks >= 4) {
      text->isVisible = false;
      shownTicks = 0;
    }
  } else if (++hiddenTicks >= 4) {
    text->isVisible = true;
    hiddenTicks = 0;
  }
  if (soundEvery > 0 && ++soundTicks >= soundEvery) {
    soundTicks = 0;
    playScene::playEffect(warnSound);
  }
}

void ClockDisplay::showOut() {
  if (!text) return;
  text->setText("00:00");
  text->isVisible = true;
}

void PointsDisplay::show(int points) {
  if (row) row->removeSelf();
  row = textProcess::exchange(points);
  if (layer && row) {
    layer->insert(row);
    row->x = -50;
    row->y = 60;
  }
  if (pts) pts->isVisible = true;
}

void PointsDisplay::hide() {
  if (row) row->removeSelf();
  row = nullptr;
  if (pts) pts->isVisible = false;
}

void Ratings::hideAll() {
  for (auto* p : {&perfect, &good, &ok})
    if (*p) (*p)->isVisible = false;
}

void Ratings::show(Kind k) {
  hideAll();
  std::shared_ptr<pf::Image> pic = k == Kind::Perfect ? perfect : k == Kind::Good ? good : k == Kind::Ok ? ok : nullptr;
  if (pic) {
    pic->isVisible = true;
    pic->toFront();
  }
}

Ratings::Kind Ratings::rate(int time, int perfectMax, int goodMax, std::optional<int> okMax) {
  if (time <= perfectMax) return Kind::Perfect;
  if (time <= goodMax) return Kind::Good;
  if (!okMax || time <= *okMax) return Kind::Ok;
  return Kind::None;
}

// ---------------------------------------------------------------------------------------------------
// Loop shapes

void GameTickScene::startLeadIn(std::function<void()> onPlay, int from) {
  leadInCount_ = from;
  cancelTimer(leadInTimer);
  leadInTimer = every(100, [this, onPlay = std::move(onPlay)](const pf::TimerEvent&) {
    leadInCount_ -= 100;
    if (leadInCount_ < 0) {
      cancelTimer(leadInTimer);
      onPlay();
    }
  });
}

void ReadyTickScene::startGame() {
  state = "start";
  actionPlayed = false;
  lost_ = false;
  resetGame();
  startTheme(themeMusic);
  readyCount = readyStart;
  startReadyTick();
}

void ReadyTickScene::Init() {
  playScene::stopAllSound();
  actionPlayed = false;
  startTheme(themeMusic);
  if (goImage) goImage->isVisible = false;
  if (board) board->isVisible = false;
  if (roundNumber) roundNumber->removeSelf();
  roundNumber = nullptr;
  ratings.hideAll();
  readyCount = readyStart;
  state = "start";
  clock.hide();
  clock.reset();
  lost_ = false;
  cancelTimer(timer_countdown);
  cancelTimer(timer_countdownReady);
  cancelTimer(timeOver);
  cancelTimer(timefinish);
  resetGame();
  startReadyTick();
}

void ReadyTickScene::startReadyTick() {
  cancelTimer(timer_countdownReady);
  timer_countdownReady = every(100, [this](const pf::TimerEvent&) { countdownReady(); });
}

void ReadyTickScene::countdownReady() {
  readyCount -= 100;
  if (readyCount < goThreshold) {
    ratings.hideAll();
    if (state == "start") {
      if (goImage) goImage->isVisible = true;
      if (!actionPlayed) {
        actionPlayed = true;
        playScene::playEffect(actionSound);
      }
    } else if (state == "wait") {
      if (board) {
        board->toFront();
        board->isVisible = true;
      }
      if (roundNumber) {
        roundNumber->toFront();
        roundNumber->isVisible = true;
      }
    }
  }
  if (readyCount < 0) {
    if (goImage) goImage->isVisible = false;
    if (board) board->isVisible = false;
    if (roundNumber) roundNumber->removeSelf();
    roundNumber = nullptr;
    cancelTimer(timer_countdownReady);
    dealRound();
    state = "play";
    playClock = roundLimit();
    dealtLimit_ = playClock;
    clock.show(playClock);
    cancelTimer(timer_countdown);
    timer_countdown = every(10, [this](const pf::TimerEvent&) { countdownTime(); });
    attachControls();
  }
}

void ReadyTickScene::countdownTime() {
  playClock -= 31;
  if (playClock >= 0) {
    clock.show(playClock);
    return;
  }
  clock.showOut();
  cancelTimer(timer_countdown);
  detachControls();
  onClockOut();
}

void ReadyTickScene::onClockOut() {
  lost_ = true;
  timeOver = after(300, [this] { gameOver(); });
}

int ReadyTickScene::solveRound() {
  cancelTimer(timer_countdown);
  state = "wait";
  detachControls();
  return dealtLimit_ - playClock;
}

void ReadyTickScene::nextRound(const std::string& roundNumberFile, float x, float y, float w, float h) {
  if (roundNumber) roundNumber->removeSelf();
  roundNumber = pf::display::newImage(view.get(), roundNumberFile, w, h);
  roundNumber->x = x;
  roundNumber->y = y;
  roundNumber->isVisible = false;
  readyCount = readyStart;
  startReadyTick();
}

void ReadyTickScene::loseRound() {
  cancelTimer(timer_countdown);
  cancelTimer(timer_countdownReady);
  detachControls();
  lost_ = true;
  timeOver = after(300, [this] { gameOver(); });
}

}  // namespace game
