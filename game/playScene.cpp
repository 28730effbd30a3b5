#include "game/playScene.hpp"

#include <algorithm>
#include <cmath>

#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "game/content.hpp"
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

// Halves go towards positive infinity: 2.5 gives 3 and -2.5 gives -2. NaN and infinities give 0,
// and a finite x must fit an int, since the cast does not clamp.
int roundHalfUp(double x) {
  if (!std::isfinite(x)) return 0;
  return static_cast<int>(std::floor(x + 0.5));
}

// Takes milliseconds: 12345 splits into 12 seconds and a rest of 345, which becomes (345 + 5) / 10
// = 35, so the text is "12:35".
std::string clockText(int count) {
  if (count < 0) return "00:00";
  int seconds = count / 1000;
  int hundredths = (count % 1000 + 5) / 10;  // rest × 100 / 1000, a half upwards, never carried
  std::string s = seconds < 10 ? "0" + std::to_string(seconds) : std::to_string(seconds);
  return s + ":" + std::to_string(hundredths);
}

// More is better, so the bounds should rise. The loop does not stop at a miss and the last bound
// met decides: 35 against 10, 20, 30, 40, 50 gives 3 stars.
int starsForPoints(int value, const StarBounds& bounds) {
  int stars = 0;
  for (int k = 0; k < 5; ++k)
    if (value >= bounds[k]) stars = k + 1;
  return stars;
}

// Less is better, so the bounds should fall: 25 against 50, 40, 30, 20, 10 meets the first three
// and gives 3 stars.
int starsForTime(int value, const StarBounds& bounds) {
  int stars = 0;
  for (int k = 0; k < 5; ++k)
    if (value <= bounds[k]) stars = k + 1;
  return stars;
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
  // The value comes before the stage number here, the reverse of the win popup's order; both are
  // ints, so the compiler won't catch a swap.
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

// Hands out the runtime's own table by reference, so an entry assigned through it stays in force
// until resetPopups().
Popups& popups() { return pf::Runtime::current().service<PopupSlot>().popups; }
void resetPopups() { popups() = realPopups(); }

// Plain calls go through sfx; looped or quieter ones need a channel of their own, whose number is
// returned so that the caller can stop it. A result of 0 from this path means that sound is off or
// no channel was free.
int playEffect(const pf::audio::Sound& s, EffectOptions o) {
  if (!s) return 0;
  if (o.loops == 0 && o.volume == 1) return sfx::playEffect(s);
  if (!G.configs.sound) return 0;
  int channel = pf::audio::findFreeChannel();
  if (channel == 0) return 0;
  channel = pf::audio::play(s, {.channel = channel, .loops = o.loops});
  // The volume belongs to the channel, so it is set once play() has said which channel it got.
  if (channel > 0 && o.volume != 1) pf::audio::setVolume(o.volume, channel);
  return channel;
}
int playMusic(const pf::audio::Sound& s) { return s ? sfx::playMusic(s) : 0; }

void loadStageSounds(StageSounds& t) {
  t.themeMusic = pf::audio::loadSound("Sound/global/themeMusic.mp3");
  t.actionSound = pf::audio::loadSound("Sound/global/action.mp3");
  t.timeOut = pf::audio::loadSound("Sound/global/timerout.mp3");
  t.timeStop = pf::audio::loadSound("Sound/global/timer-stop.mp3");
}

void vibrate() {
  if (G.configs.vibrate) pf::system::vibrate();
}

// Stops the theme along with the effects, so a caller that wants music afterwards must start it
// again.
void stopAllSound() { pf::audio::stop(0); }

}  // namespace playScene

// ---------------------------------------------------------------------------------------------------
// Shared layout entries

std::string FrameGui::roundFile(int n) { return "Images/gui/txtRound/" + std::to_string(n) + ".png"; }

layout::Image FrameGui::bg(int stage) {
  const ContentSize& c = contentSize();
  return {"Images/Stage" + std::to_string(stage) + "/bg.png", 320, 568, c.X, c.Y};
}

namespace {
struct FrameGuiSlot {
  bool made = false;
  FrameGui gui;
};
}  // namespace

const FrameGui& frameGui() {
  auto& slot = pf::Runtime::current().service<FrameGuiSlot>();
  if (slot.made) return slot.gui;
  slot.made = true;
  FrameGui& g = slot.gui;
  g.bgroundTime = {"Images/gui/bgroundTime.png", 80, 25, 270, 25};
  g.pts = {"Images/gui/pts.png", 45, 22, 287, 63};
  g.ms = {"Images/gui/ms.png", 45, 22, 287, 63};
  g.cutBoard = {"Images/gui/cutboard.png", 320, 320, contentSize().X, 160};
  g.round = {FrameGui::roundFile(1), 17, 17, 152, 275};
  g.perfect = {"Images/gui/perfect.png", 100, 100, 0, 0};
  g.good = {"Images/gui/good.png", 100, 100, 0, 0};
  g.ok = {"Images/gui/ok.png", 100, 100, 0, 0};
  g.goImage = {"Images/FONT/Go.png", 130, 50, 170, 180};
  g.go = {"Images/FONT/Go.png", 130, 48.5f, 0, 0};
  g.timer = {"Forte", 25, {1, 1, 1, 1}, 280, 25, "20"};
  g.pauseButton = layout::Button{"Images/gui/pause.png", 50, 50, 25, 100}.pressedSize(60, 60);
  g.replayButton = {"Images/gui/replay.png", 50, 50, 25, 40};
  g.btnPause = {"Images/gui/pause.png", 50, 50, 25, 100, 1.0f, 0.86f};
  g.btnReplay = {"Images/gui/replay.png", 50, 50, 25, 40, 1.0f, 0.86f};
  g.btnReplayPlain = {"Images/gui/replay.png", 50, 50, 25, 40};
  return g;
}

// ---------------------------------------------------------------------------------------------------
// PlayScene

PlayScene::PlayScene(int stageNumber) : stageNumber_(stageNumber) {
  pauseAtPress = facts().pauseAtPress;
  controlsThroughPause = facts().controlsThroughPause;
}

void PlayScene::create(pf::SceneEvent&) {
  if (!frame_) {
    auto& rt = pf::Runtime::current();
    frame_ = rt.newOwner(sceneName() + ".frame");
    place_ = rt.newOwner(sceneName() + ".popupPlace", frame_);
    buttons_ = rt.newOwner(sceneName() + ".buttons", frame_);
    runsOn_ = rt.newOwner(sceneName() + ".runsOn", frame_);
    cosmetic_ = rt.newOwner(sceneName() + ".cosmetic", frame_);
  }
  cancelEverything();
  clearControls();
  paused_ = ended_ = endBegun_ = false;
  heldEnd_ = nullptr;
  themeChannel_ = 0;
  resetVisit();
  buildView(*view);
  startGame();
}

void PlayScene::enter(pf::SceneEvent& e) {
  // A scene that follows itself must not be purged, as that would take down the scene just
  // entered.
  if (!e.previous.empty() && e.previous != sceneName()) pf::scene::purgeScene(e.previous);
}

void PlayScene::exit(pf::SceneEvent&) {
  cancelEverything();
  clearControls();
  pf::owner::cancel(owner());
  pf::owner::cancel(frame_);
  // This group sits on the stage and not in the view, so it does not go away with the view and has
  // to be removed by hand.
  if (overView_) overView_->removeSelf();
  overView_ = nullptr;
  heldEnd_ = nullptr;
  paused_ = false;
  // Makes the landing callback of a pause popup that is still dropping miss its serial, so it
  // can't hold the stage later.
  ++pauseSerial_;
}

void PlayScene::destroy(pf::SceneEvent&) {
  pf::owner::cancel(frame_);
  if (overView_) overView_->removeSelf();
  overView_ = nullptr;
}

pf::Group& PlayScene::overView() {
  // Made on first need and again after a removal; otherwise it is raised, so that a popup put in
  // it covers what was added to the stage since.
  if (!overView_ || overView_->isRemoved()) {
    overView_ = pf::display::newGroup(&pf::display::stage());
    overView_->name = sceneName() + ".over";
  } else {
    overView_->toFront();
  }
  return *overView_;
}

pf::Group& PlayScene::popupLayer() { return *view; }
pf::Group& PlayScene::pausePopupLayer() {
  return facts().pausePopup == PopupPlace::OverView ? overView() : popupLayer();
}
pf::Group& PlayScene::resultPopupLayer() {
  return facts().resultPopup == PopupPlace::OverView ? overView() : popupLayer();
}

int PlayScene::liveTimers() const { return owner() ? pf::timer::count(owner()) : 0; }

pf::Owner PlayScene::makeOwner(const std::string& label, Hold hold) {
  for (const auto& [l, o] : owners_)
    if (l == label) return o;
  auto o = pf::Runtime::current().newOwner(sceneName() + "." + label, hold == Hold::ByPause ? owner() : runsOn_);
  owners_.emplace_back(label, o);
  return o;
}

void PlayScene::prune() {
  std::erase_if(moves_, [](const std::shared_ptr<Move>& m) {
    // A move stopped by a pause has a dead handle too, but must stay listed or resumeStage() could
    // not restart it.
    return !m->stopped && !pf::transition::isLive(m->handle);
  });
}

// --- timers -----------------------------------------------------------------------------------------

pf::TimerHandle PlayScene::every(double ms, std::function<void(const pf::TimerEvent&)> fn) {
  // A count of 0 repeats without end, so the timer runs until it is cancelled, directly or through
  // its owner.
  return pf::timer::performWithDelay(owner(), ms, std::move(fn), 0);
}

pf::TimerHandle PlayScene::after(double ms, std::function<void()> fn) {
  return pf::timer::performWithDelay(owner(), ms, [fn = std::move(fn)](const pf::TimerEvent&) { fn(); }, 1);
}

void PlayScene::cancelTimer(pf::TimerHandle& h) {
  if (h) pf::timer::cancel(h);
  h = {};
}

// Ends when the count falls below zero, not at zero: from 300 in steps of 100, onTick gets 200,
// 100, 0 and -100, and onDone follows on that fourth tick. The caller's onTick must therefore
// accept a negative value.
pf::TimerHandle PlayScene::countdown(int from, int step, double periodMs, std::function<void()> onDone,
                                     std::function<void(int)> onTick) {
  struct Count {
    int left, step;
    std::function<void()> onDone;
    std::function<void(int)> onTick;
  };
  auto c = std::make_shared<Count>(Count{from, step, std::move(onDone), std::move(onTick)});
  return every(periodMs, [c](const pf::TimerEvent& e) {
    c->left -= c->step;
    if (c->onTick) c->onTick(c->left);
    if (c->left >= 0) return;
    // Cancelled before onDone runs, so onDone may start another countdown without this one ticking
    // on.
    pf::timer::cancel(e.source);
    if (c->onDone) c->onDone();
  });
}

// --- moves ------------------------------------------------------------------------------------------

void PlayScene::startMove(const std::shared_ptr<Move>& m) {
  auto obj = m->obj.lock();
  if (!obj || obj->isRemoved()) return;
  // Works on a copy, so m->params keeps the caller's own callbacks and a restart after a pause
  // wraps those, not earlier wrappers.
  pf::TweenParams p = m->params;
  std::weak_ptr<Move> wm = m;
  p.onStart = [wm, userStart = m->params.onStart](const std::shared_ptr<pf::DisplayObject>& o) {
    auto mm = wm.lock();
    // A restart after a pause triggers onStart again; with MoveStart::Once the caller's callback
    // must not run a second time. A move already dropped from the list has no start to report.
    if (!mm || (mm->started && mm->start == MoveStart::Once)) return;
    mm->started = true;
    if (userStart) userStart(o);
  };
  p.onComplete = [this, wm, userDone = m->params.onComplete](const std::shared_ptr<pf::DisplayObject>& o) {
    // Taken off the list before the caller's callback, so isMoving() is already false there and
    // the callback may start a new move.
    if (auto mm = wm.lock()) std::erase(moves_, mm);
    if (userDone) userDone(o);
  };
  m->stopped = false;
  m->handle = pf::transition::to(owner(), obj, std::move(p));
  // The first handle is the one the caller holds. Each restart changes handle, while origin stays,
  // so cancelMove() and isMoving() still recognise the move after a pause.
  if (!m->origin) m->origin = m->handle;
}

pf::TransitionHandle PlayScene::move(const std::shared_ptr<pf::DisplayObject>& obj, pf::TweenParams params,
                                     MoveStart start) {
  prune();
  auto m = std::make_shared<Move>();
  m->obj = obj;
  m->params = std::move(params);
  m->start = start;
  moves_.push_back(m);
  startMove(m);
  return m->origin;
}

void PlayScene::cancelMove(pf::TransitionHandle& h) {
  // Erasing the entry also keeps resumeStage() from restarting a move that was cancelled while the
  // stage was paused.
  std::erase_if(moves_, [&](const std::shared_ptr<Move>& m) {
    if (!(m->origin == h) && !(m->handle == h)) return false;
    pf::transition::cancel(m->handle);
    return true;
  });
  h = {};
}

bool PlayScene::isMoving(pf::TransitionHandle h) const {
  // A move stopped by a pause still counts as moving, since it will go on after the resume.
  for (auto& m : moves_)
    if ((m->origin == h || m->handle == h) && (m->stopped || pf::transition::isLive(m->handle))) return true;
  return false;
}

// --- per-frame handlers -------------------------------------------------------------------------------

void PlayScene::addFrameHandler(const std::string& key, std::function<void(const pf::FrameEvent&)> fn) {
  pf::events::addEnterFrame(owner(), key, std::move(fn));
}

void PlayScene::removeFrameHandler(const std::string& key) { pf::events::removeEnterFrame(owner(), key); }

bool PlayScene::hasFrameHandler(const std::string& key) const { return pf::events::hasEnterFrame(owner(), key); }

// --- controls ---------------------------------------------------------------------------------------

void PlayScene::addControl(const std::shared_ptr<pf::DisplayObject>& obj, float w, float h,
                           std::function<void(const pf::TouchEvent&)> handler, Vibrate vib) {
  ControlOptions o;
  o.vibrate = vib;
  addControl(obj, w, h, std::move(handler), std::move(o));
}

void PlayScene::addControl(const std::shared_ptr<pf::DisplayObject>& obj, float w, float h,
                           std::function<void(const pf::TouchEvent&)> handler, ControlOptions options) {
  auto c = std::make_shared<Control>();
  c->obj = obj;
  c->w = w;
  c->h = h;
  c->handler = std::move(handler);
  c->options = std::move(options);
  controls_.push_back(c);
  // Controls added earlier start listening in attachControls(); one added while the others are
  // live would miss that and is hooked up here.
  if (controlsAttached_) listenControl(c);
}

void PlayScene::listenControl(const std::shared_ptr<Control>& c) {
  auto obj = c->obj.lock();
  if (!obj) return;
  std::weak_ptr<Control> wc = c;
  pf::display::listen(owner(), obj, [this, wc](const pf::TouchEvent& e) {
    auto cc = wc.lock();
    // The listener holds the control weakly: once clearControls() has dropped it, the touch is
    // reported as not handled.
    return cc && controlTouch(cc, e);
  });
}

void PlayScene::clearControls() {
  detachControls();
  controls_.clear();
}

void PlayScene::attachControls() {
  if (controlsAttached_ || ended_ || endBegun_) return;
  controlsAttached_ = true;
  for (auto& c : controls_) listenControl(c);
}

// A pressedBy of -1 means not pressed, which makes a second release harmless. Otherwise the layout
// size returns, and the focus is given up only if this object still has it.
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
    if (auto obj = c->obj.lock()) pf::display::unlisten(obj);
    releaseControl(*c);  // a control let go while pressed takes its layout size back
  }
}

bool PlayScene::controlTouch(const std::shared_ptr<Control>& c, const pf::TouchEvent& e) {
  if (!controlsAttached_ || paused_) return true;  // no answers while paused; the touch stops here
  auto obj = c->obj.lock();
  if (!obj) return false;
  const auto& o = c->options;
  if (o.refuses && o.refuses(e)) return true;
  bool began = e.phase == pf::TouchPhase::Began;
  if (o.vibrate == Vibrate::OnEveryEvent || (o.vibrate == Vibrate::OnBegan && began)) playScene::vibrate();
  if (began) {
    obj->width = c->w * o.pressScale;
    obj->height = c->h * o.pressScale;
    c->pressedBy = e.id;
    if (!o.followFinger) {
      pf::display::setFocus(obj, e.id);
    } else if (!o.keepShrunk) {
      // The end may come on another control or on none: the size comes back either way.
      std::weak_ptr<Control> wc = c;
      pf::display::whenTouchEnds(e.id, [this, wc](const pf::TouchEvent& end) {
        if (auto cc = wc.lock(); cc && cc->pressedBy == end.id) releaseControl(*cc);
      });
    }
  }
  if (c->handler) c->handler(e);  // c is held here, so the handler may detach or clear the controls
  if (pf::endsTouch(e.phase)) releaseControl(*c);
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

// --- builders ---------------------------------------------------------------------------------------

std::shared_ptr<ui::Button> PlayScene::makePauseButton(pf::Group& parent, const layout::Button& b) {
  // Hangs on buttons_ and not on owner(), so neither a pause nor the clearing for a replay takes
  // the button away.
  return layout::button(parent, b, buttons_, {[this](const pf::TouchEvent&) { onPauseButtonPress(); }, nullptr},
                        "pauseButton");
}

std::shared_ptr<ui::Button> PlayScene::makeReplayButton(pf::Group& parent, const layout::Button& b) {
  return layout::button(parent, b, buttons_, {[this](const pf::TouchEvent&) { onReplayButtonTap(); }, nullptr},
                        "replayButton");
}

ClockDisplay PlayScene::makeClock(pf::Group& parent, const layout::Text& style, const pf::audio::Sound& warnSound,
                                  const layout::Image& box) {
  ClockDisplay c;
  c.box = layout::image(parent, box, "bgroundTime");
  c.box->isVisible = false;
  c.text = layout::text(parent, style, "timer");
  c.normal = style.color;
  c.text->isVisible = false;
  c.warnBelow = facts().warnBelow;
  c.soundEvery = facts().warnSoundEvery;
  c.warnSound = warnSound;
  return c;
}

PointsDisplay PlayScene::makePoints(pf::Group& parent, std::shared_ptr<pf::Group> rowLayer, const layout::Image& pts) {
  PointsDisplay p;
  p.pts = layout::image(parent, pts, "pts");
  p.pts->isVisible = false;
  p.layer = rowLayer ? std::move(rowLayer) : pf::display::newGroup(&parent);
  return p;
}

Ratings PlayScene::makeRatings(pf::Group& parent, pf::Point perfectAt, pf::Point goodAt, pf::Point okAt) {
  const auto& g = frameGui();
  // Takes the entry by value, so moving it leaves the shared frameGui() entry as it was.
  auto at = [](layout::Image e, pf::Point p) {
    e.x = p.x;
    e.y = p.y;
    return e;
  };
  Ratings r;
  r.perfect = layout::image(parent, at(g.perfect, perfectAt), "perfect");
  r.good = layout::image(parent, at(g.good, goodAt), "good");
  r.ok = layout::image(parent, at(g.ok, okAt), "ok");
  r.hideAll();
  return r;
}

// --- pause and resume -------------------------------------------------------------------------------

void PlayScene::onPauseButtonPress() {
  if (ended_ || endBegun_ || !view) return;  // the result popup is coming or standing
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
  auto wrap = popup::dropIn(&pausePopupLayer(), popup, popup::kPauseDropMs, [this, serial] {
    if (paused_ && serial == pauseSerial_ && !pauseAtPress) pauseFunction();
  }, place_);
  wrap->name = "pauseDrop";
  pauseWrap_ = wrap;
}

void PlayScene::pauseStage() {
  // The press and the landing may both ask for the hold; a second pass would overwrite
  // controlsHeldByPause_ with false, and the controls would stay off after the resume.
  if (stageHeld_) return;
  stageHeld_ = true;
  pauseTheme();
  prune();
  for (auto& m : moves_) {
    if (m->stopped || !pf::transition::isLive(m->handle)) continue;
    // The time left must be read while the transition is live, before the cancel.
    m->rest = pf::transition::remaining(m->handle);
    pf::transition::cancel(m->handle);
    m->stopped = true;
  }
  if (!controlsThroughPause) {
    // Remembers whether controls were on, so a pause during a ready count does not switch them on
    // early at the resume.
    controlsHeldByPause_ = controlsAttached_;
    detachControls();
  }
  pf::owner::pause(owner());
}

void PlayScene::resumeStage() {
  // Cleared even if the stage was never held, as when the player resumes before the popup has
  // landed.
  paused_ = false;
  if (stageHeld_) {
    stageHeld_ = false;
    // The owner must run again before the moves restart, because startMove() puts them on it.
    pf::owner::resume(owner());
    resumeTheme();
    // Walks a copy, since callbacks of a restarted move may add to or erase from moves_.
    auto stopped = moves_;
    for (auto& m : stopped) {
      if (!m->stopped) continue;
      // A move with 300 ms left gets 300 as its whole time, and no delay, so a wait already served
      // is not repeated.
      m->params.time = m->rest;
      m->params.delay = 0;
      startMove(m);
    }
    if (controlsHeldByPause_ && mayReattachControls()) attachControls();
    controlsHeldByPause_ = false;
  }
  if (heldEnd_) {
    // Emptied before the call, so the result opens once and the callback finds no held end. The
    // explicit null is needed because a moved-from function has no guaranteed state.
    auto end = std::move(heldEnd_);
    heldEnd_ = nullptr;
    end();
  }
}

// --- replay -----------------------------------------------------------------------------------------

void PlayScene::cancelEverything() {
  for (auto& m : moves_) pf::transition::cancel(m->handle);
  moves_.clear();
  detachControls();
  controlsHeldByPause_ = false;
  stageHeld_ = false;
  if (owner()) pf::owner::cancel(owner());
  if (runsOn_) pf::owner::cancel(runsOn_);
}

void PlayScene::onReplayButtonTap() {
  const bool click = replayClicks();
  if (click && !clickAfterClear) playScene::playEffect(sfx::table().click);
  if (!replayActs()) return;
  paused_ = false;
  ended_ = endBegun_ = false;
  heldEnd_ = nullptr;
  ++pauseSerial_;
  cancelEverything();
  if (!view) return;
  clearGame();
  if (click && clickAfterClear) playScene::playEffect(sfx::table().click);
  restartGame();
}

// --- the end ----------------------------------------------------------------------------------------

void PlayScene::beginEnd() {
  endBegun_ = true;
  detachControls();
}

void PlayScene::endGame(std::function<void()> openPopup) {
  // The first end wins: a clock running out just after a win is ignored until a replay or create()
  // clears ended_.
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
  resultPopupLayer().insert(g);
  std::function<void()> onStart;
  // The start height is applied when the popup's showing begins, and the weak pointer lets the
  // popup be gone by then.
  if (fromY) onStart = [weak = std::weak_ptr<pf::Group>(g), y0 = *fromY] {
    if (auto o = weak.lock()) o->y = y0;
  };
  popup::showInPlace(g, std::move(onStart), place_);
}

void PlayScene::finishWin(int value) { finishWin(value, playScene::stars(stageNumber_, value, facts().bounds)); }

void PlayScene::finishWin(int value, int stars) {
  endGame([this, value, stars] {
    const auto& labels = facts().bounds;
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
  // Restores the colour too, because show() turns the text red and never back.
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
  // From here up the text is steadily visible; below, it turns red and flips its visibility on
  // every fourth call. With a call each 10 ms that is 40 ms on and 40 ms off.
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
  // Counted in calls, not in time: a soundEvery of 100 with a call each 10 ms warns once a second,
  // and 0 keeps it silent.
  if (soundEvery > 0 && ++soundTicks >= soundEvery) {
    soundTicks = 0;
    playScene::playEffect(warnSound);
  }
}

void ClockDisplay::showOut() {
  if (!text) return;
  text->setText("00:00");
  // The blinking may have left the text hidden at the last tick, so it is shown explicitly.
  text->isVisible = true;
}

void PointsDisplay::show(int points) {
  // Each number gets a new row of its own, so the old one must go first or the two would overlap.
  if (row) row->removeSelf();
  row = textProcess::exchange(points);
  if (layer && row) {
    layer->insert(row);
    row->x = rowAt.x;
    row->y = rowAt.y;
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

// Bounds are inclusive: with 600, 900 and 1200, a time of 900 is Good, 1200 is Ok and 1201 is
// None. Without okMax, any time above goodMax is Ok.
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
  // A lead-in still running would otherwise go on beside the new one and call its own onPlay as
  // well.
  cancelTimer(leadInTimer);
  leadInTimer = countdown(from, 100, 100, [this, onPlay = std::move(onPlay)] {
    leadInTimer = {};
    onPlay();
  }, [this](int left) { leadInCount_ = left; });
}

void ReadyTickScene::startGame() {
  state = ReadyState::Start;
  actionPlayed = false;
  lost_ = false;
  resetGame();
  startTheme(themeMusic);
  readyCount = readyStart;
  startReadyTick();
}

void ReadyTickScene::Init() {
  // Has to come before startTheme(), or it would silence the theme just started.
  playScene::stopAllSound();
  actionPlayed = false;
  startTheme(themeMusic);
  if (goImage) goImage->isVisible = false;
  if (board) board->isVisible = false;
  if (roundNumber) roundNumber->removeSelf();
  roundNumber = nullptr;
  ratings.hideAll();
  readyCount = readyStart;
  state = ReadyState::Start;
  clock.hide();
  clock.reset();
  lost_ = false;
  cancelTimer(timer_countdown);
  cancelTimer(timer_countdownReady);
  // An end still waiting out its delay would otherwise break into the new game.
  cancelTimer(timeOver);
  cancelTimer(timefinish);
  resetGame();
  startReadyTick();
}

void ReadyTickScene::startReadyTick() {
  cancelTimer(timer_countdownReady);
  timer_countdownReady = every(100, [this](const pf::TimerEvent&) { countdownReady(); });
}

// Drives both the opening count and the gap between rounds, with state telling them apart: Start
// shows the go picture, Wait shows the board and the round number. From a readyCount of 300 the
// round is dealt on the fourth tick, at -100.
void ReadyTickScene::countdownReady() {
  readyCount -= 100;
  if (readyCount < goThreshold) {
    ratings.hideAll();
    if (state == ReadyState::Start) {
      if (goImage) goImage->isVisible = true;
      // This branch runs on each tick below the threshold, so the flag limits the sound to one per
      // game.
      if (!actionPlayed) {
        actionPlayed = true;
        playScene::playEffect(actionSound);
      }
    } else if (state == ReadyState::Wait) {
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
    // Set after the deal, so dealRound() can still tell the first round (Start) from later ones
    // (Wait).
    state = ReadyState::Play;
    playClock = roundLimit();
    // Kept beside the running clock so that solveRound() can work out the time used.
    dealtLimit_ = playClock;
    clock.show(playClock);
    // Replaces the clock's text just until the first clock tick, which writes the real count
    // again.
    if (dealClockText && clock.text) clock.text->setText(*dealClockText);
    cancelTimer(timer_countdown);
    timer_countdown = every(10, [this](const pf::TimerEvent&) { countdownTime(); });
    // Last, so no touch can reach a round that is only partly dealt.
    attachControls();
  }
}

void ReadyTickScene::countdownTime() {
  playClock -= playStep;
  // Zero still counts as playing time; the round runs out on the first tick below it.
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
  // The short delay is a timer on owner(), so a pause holds it and a replay cancels it.
  timeOver = after(300, [this] { gameOver(); });
}

// Returns the time used, in clock units: a round dealt 20000 and solved at 18500 gives 1500. Call
// it before the next deal, which overwrites both values. The Wait state it sets makes the next
// ready count show the round number.
int ReadyTickScene::solveRound() {
  cancelTimer(timer_countdown);
  state = ReadyState::Wait;
  detachControls();
  return dealtLimit_ - playClock;
}

void ReadyTickScene::nextRound(const std::string& roundNumberFile, float x, float y, float w, float h,
                               pf::Group* layer) {
  if (roundNumber) roundNumber->removeSelf();
  roundNumber = pf::display::newImage(layer ? layer : view.get(), roundNumberFile, w, h);
  roundNumber->x = x;
  roundNumber->y = y;
  // Hidden until the ready count drops below goThreshold, which leaves the rating of the last
  // round on view first.
  roundNumber->isVisible = false;
  readyCount = roundReadyStart.value_or(readyStart);
  startReadyTick();
}

void ReadyTickScene::nextRound(int round, pf::Group* layer) {
  const auto& r = frameGui().round;
  nextRound(FrameGui::roundFile(round), r.x, r.y, r.w, r.h, layer);
}

void ReadyTickScene::loseRound() {
  cancelTimer(timer_countdown);
  // The ready tick is stopped as well, so no further round can be dealt while the game over is
  // pending.
  cancelTimer(timer_countdownReady);
  detachControls();
  lost_ = true;
  timeOver = after(300, [this] { gameOver(); });
}

}  // namespace game
