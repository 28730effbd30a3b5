#pragma once
// The play-scene frame shared by the eighteen stage scenes "StageN.StageNHome".
// A stage derives from GameTickScene or ReadyTickScene and keeps only what is its own; Stage1/ is the
// worked example of a game-tick scene.
//
// Owners. The scene's owner() is the game's owner: everything a stage starts under it, through the
// frame's wrappers or on the platform directly (timers, transitions, per-frame listeners, touch
// listeners set with pf::display::listen, requests), is held by the pause (pf::owner::pause) and
// cancelled by replay, exit and purge (pf::owner::cancel). A listener assigned to onTouch by hand has
// no owner and is not held. Other owners, all cancelled at exit:
//   - makeOwner(label, Hold::ByPause): a child of owner(), for a part the stage pauses or cancels alone;
//   - makeOwner(label, Hold::RunsThroughPause) / runsOnOwner(): not held by the pause, cancelled by
//     replay (a move that must finish, ratings that run on under the pause popup);
//   - cosmeticOwner(): neither held nor cancelled by replay (a crack that goes by itself).
// The pause and replay buttons, the popups' placement and the popups themselves carry owners of their own.
//
// A stage, in short:
//   - the constructor passes the stage number; stageFacts() (game/stageFacts.hpp) gives its row of the
//     frame's table: loop shape, point or time stage, warning bound and sound count, star bounds, popup
//     places, pause at press, controls kept through a pause. The frame reads its defaults from there.
//   - layout: the stage's Gui table holds only its own pieces as layout::Image / Button / Sheet / Text;
//     frameGui() holds the shared ones (background, clock box and text, pts, board, round numbers,
//     ratings, Go, the corner buttons of both loop shapes); layout::image / text / sprite / button make them.
//   - sounds: the stage's sfx Table derives from playScene::StageSounds (theme, action, timeOut,
//     timeStop, loaded for it); its table() is playScene::soundTable<Table>({{&Table::sound, file}, ...}).
//   - buildView(view): pieces bottom first; makeClock / makePoints / makeRatings build the displays;
//     controls through addControl; makePauseButton / makeReplayButton (typed ui::Button, isActive).
//     The frame calls it at every create, then startGame().
//   - state: keep every field of the game in one struct and derive from playScene::Stage<Loop, State>:
//     the frame puts the struct back to its start values at every creation of the view, so a later
//     visit starts afresh; what a replay resets, the stage resets with playScene::resetState<S>(*this)
//     (S the struct or a part of it).
//   - game-tick: init() resets and starts the lead-in and game tick (every / countdown / startLeadIn).
//     ready-tick: dealRound, roundLimit, resetGame, gameOver, finishedGame; the frame runs Init,
//     countdownReady and countdownTime; solveRound, nextRound and loseRound carry a round on.
//   - clearGame(): what replay removes or hides before init / Init runs again.
//   - the end: finishWin(value) (stars by the facts' bounds and rule) or finishWin(value, stars), the
//     popup's labels always the facts' bounds; finishFail(value); once per game, held while paused.
//   - pauseFunction / resumeFunction: override to add the stage's own, calling the PlayScene ones.
//
// Opened rules (defaults are stage 1's): ControlOptions (refuse before vibrate and shrink, the touch
// going to the control under the finger, vibration, press scale); replayClicks() / clickAfterClear;
// pausePopupLayer() / resultPopupLayer(); ReadyTickScene::roundReadyStart and dealClockText;
// nextRound's layer; playEffect's loops and volume; PointsDisplay::rowAt; move(..., MoveStart::Again).
//
// Types at module borders: pf::TouchPhase, ReadyState, game::scenes names, pf::scene::Change.
//
// A stage is its folder and its row of game/stages.cpp (docs/DESIGN.md gives the recipe and what the
// stage count holds to).
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/layout.hpp"
#include "game/stageFacts.hpp"
#include "platform/audio.hpp"
#include "platform/display.hpp"
#include "platform/events.hpp"
#include "platform/owner.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "platform/timer.hpp"
#include "platform/transition.hpp"

namespace game {

namespace ui {
class Button;
}

namespace playScene {

using StarBounds = std::array<int, 5>;

// Nearest whole number, a half upwards (the whole part of x + 0.5); non-finite values give 0.
int roundHalfUp(double x);
// Nominal milliseconds as "SS:h": whole seconds with a "0" in front below 10, ":", the hundredths
// rounded by themselves (never carried into the seconds), not padded. Below 0: "00:00".
std::string clockText(int count);
// Point stages: below bounds[0] 0 stars, at least the k-th bound k stars (bounds ascending).
int starsForPoints(int value, const StarBounds& bounds);
// Time stages: above bounds[0] 0 stars, at most the k-th bound k stars (bounds descending).
int starsForTime(int value, const StarBounds& bounds);
using game::isTimeStage;
int stars(int stageNumber, int value, const StarBounds& bounds);

// The popups a play scene ends or pauses in. By default the real popups; tests may put doubles here.
struct Popups {
  std::function<std::shared_ptr<pf::Group>(int stageNumber, int value, int stars, std::vector<int> labels,
                                           std::function<void()> onReplay)>
      win;
  std::function<std::shared_ptr<pf::Group>(int value, int stageNumber, std::function<void()> onReplay)> fail;
  std::function<std::shared_ptr<pf::Group>(std::function<void()> onResume, std::function<void()> onReplay)>
      pause;
};
Popups& popups();
void resetPopups();  // back to the real popups

// Sound and vibration under the settings gates of G (effects: `sound`, music: `music`, touches:
// `vibrate`), each sound on a free channel. Returns the channel, 0 when nothing plays.
struct EffectOptions {
  int loops = 0;      // further passes after the first (1 plays twice); -1 for ever
  float volume = 1;   // for this play only: the channel is back at 1 for the next one
};
int playEffect(const pf::audio::Sound& s, EffectOptions o = {});
int playMusic(const pf::audio::Sound& s);  // looped endlessly
void vibrate();
void stopAllSound();

// The sounds every stage table holds (the 20-second stages play the last two).
struct StageSounds {
  pf::audio::Sound themeMusic;   // "Sound/global/themeMusic.mp3", looped
  pf::audio::Sound actionSound;  // "Sound/global/action.mp3", the lead-in's
  pf::audio::Sound timeOut;      // "Sound/global/timerout.mp3", the warning tick
  pf::audio::Sound timeStop;     // "Sound/global/timer-stop.mp3", the clock ran out
};
void loadStageSounds(StageSounds& t);
// One of a stage's own sounds and its file.
template <class Table>
struct SoundFile {
  pf::audio::Sound Table::*sound;
  const char* file;
};
// A stage's table (deriving from StageSounds), loaded whole the first time it is asked for in a run:
// the shared sounds, then its own in the order given.
template <class Table>
const Table& soundTable(std::initializer_list<SoundFile<Table>> files) {
  struct Slot {
    bool done = false;
    Table table;
  };
  auto& slot = pf::Runtime::current().service<Slot>();
  if (!slot.done) {
    slot.done = true;
    loadStageSounds(slot.table);
    for (const auto& f : files) slot.table.*f.sound = pf::audio::loadSound(f.file);
  }
  return slot.table;
}

// Puts every field of the stage's state struct back to its start value.
template <class State, class Scene>
void resetState(Scene& scene) {
  static_cast<State&>(scene) = State{};
}

}  // namespace playScene

// The frame's shared layout entries (keys as the layouts name them), made once per run from G.
struct FrameGui {
  layout::Image bgroundTime, pts, ms, cutBoard;
  layout::Image round;  // round 1; roundFile(n) gives the others' files, at the same place and size
  layout::Image perfect, good, ok;  // 100 × 100, at the stage's place (0, 0 here)
  layout::Image goImage;  // game-tick Go, 130 × 50 at (170, 180)
  layout::Image go;       // ready-tick Go, 130 × 48.5, at the stage's place
  layout::Text timer;     // clock text: "Forte" 25, white, (280, 25), first text "20"
  layout::Button pauseButton, replayButton;  // game-tick: pressed pause 60 × 60, replay 50 × 50
  layout::Button btnPause, btnReplay;        // ready-tick: pressed look overAlpha 1, overScale 0.86
  layout::Button btnReplayPlain;             // ready-tick stages 4 and 10: the same picture at 50 × 50

  static std::string roundFile(int n);  // "Images/gui/txtRound/n.png"
  static layout::Image bg(int stage);   // "Images/StageN/bg.png", 320 × 568 at the content centre
};
const FrameGui& frameGui();

// The clock text over its box, with the last-seconds warning (red, four ticks on and four off, a tick
// sound every soundEvery-th warning tick).
struct ClockDisplay {
  std::shared_ptr<pf::Image> box;
  std::shared_ptr<pf::Text> text;
  pf::Color normal{1, 1, 1, 1};
  int warnBelow = -1;  // no warning
  int soundEvery = 10;         // 0: no warning sound
  pf::audio::Sound warnSound;  // `timeOut`
  int soundTicks = 0, shownTicks = 0, hiddenTicks = 0;

  void reset();               // normal colour again, counters 0
  void hide();
  void show(int count);       // box and text shown, text in the clock format, warning below warnBelow
  void showOut();             // "00:00"
};

// The points digit row at rowAt in its layer, with the unit picture beside it.
struct PointsDisplay {
  std::shared_ptr<pf::Group> layer;  // the row's z-place in the view
  std::shared_ptr<pf::Image> pts;
  std::shared_ptr<pf::Group> row;
  pf::Point rowAt{-50, 60};
  void show(int points);  // the old row removed, a new one drawn, `pts` shown
  void hide();            // row removed, `pts` hidden
};

// The three rating pictures; exactly one shows after a rated round.
struct Ratings {
  std::shared_ptr<pf::Image> perfect, good, ok;
  enum class Kind { Perfect, Good, Ok, None };
  void hideAll();
  void show(Kind k);  // None hides all
  // perfect up to perfectMax, good up to goodMax, ok up to okMax (none above it; no okMax: ok always).
  static Kind rate(int time, int perfectMax, int goodMax, std::optional<int> okMax = std::nullopt);
};

namespace playScene {
template <class Loop, class State>
class Stage;
}

// Which owner a stage's own owner hangs under (see the top of this file).
enum class Hold { ByPause, RunsThroughPause };
// Whether a move's onStart runs again when the resume restarts it.
enum class MoveStart { Once, Again };

class PlayScene : public pf::Scene {
 public:
  explicit PlayScene(int stageNumber);

  void create(pf::SceneEvent& e) override;
  void enter(pf::SceneEvent& e) override;
  void exit(pf::SceneEvent& e) override;
  void destroy(pf::SceneEvent& e) override;

  // Restart the game from its lead-in, from the replay button or any popup's Replay.
  // Virtual so that a stage may guard it (stage 18: a replay while paused after the game has ended).
  virtual void onReplayButtonTap();
  // The pause button's press: clicks and opens the pause popup; while paused it only clicks, and once
  // the game has ended (a result popup is coming or standing) it does nothing.
  void onPauseButtonPress();

  int stageNumber() const { return stageNumber_; }
  const StageFacts& facts() const { return stageFacts(stageNumber_); }
  bool isPaused() const { return paused_; }
  bool hasEnded() const { return ended_ || endBegun_; }
  bool controlsAttached() const { return controlsAttached_; }
  // The game's timers that are live (running or paused), under owner() and its children.
  int liveTimers() const;
  pf::Owner runsOnOwner() const { return runsOn_; }
  pf::Owner cosmeticOwner() const { return cosmetic_; }

 protected:
  // --- what a stage gives ---
  virtual void buildView(pf::Group& view) = 0;  // the create event's building, from the layout
  virtual void startGame() = 0;                  // ends the create event: the first game starts
  virtual void restartGame() = 0;                // replay step 6: `init` or `Init`
  virtual void clearGame() {}                    // replay step 5: pieces removed, displays hidden
  virtual void pauseFunction() { pauseStage(); }
  virtual void resumeFunction() { resumeStage(); }
  virtual bool mayReattachControls() const { return true; }
  // Whether a replay plays the shared click (stage 11: only during its lead-in).
  virtual bool replayClicks() const { return true; }
  // Whether a replay, once it has clicked, restarts the game (stage 11: not during its lead-in outside a
  // pause, where the button only clicks).
  virtual bool replayActs() const { return true; }
  // Where the pause popup's drop group and the result popups go; by the facts' places: the view, or a
  // group of the frame's over the view. popupLayer() is both unless one is overridden.
  virtual pf::Group& popupLayer();
  virtual pf::Group& pausePopupLayer();
  virtual pf::Group& resultPopupLayer();
  // From the facts; a stage may set them in its constructor.
  bool pauseAtPress = false;          // the pause function runs at the press, before the popup is built
  bool controlsThroughPause = false;  // the pause leaves the controls attached (held by the owner's pause)
  bool clickAfterClear = false;       // a replay clicks after clearGame (stage 9), not first

  // --- owners (from buildView on: the frame makes its owners at the first create) ---
  // Made once per scene object: a later call with the same label gives the same owner.
  pf::Owner makeOwner(const std::string& label, Hold hold = Hold::ByPause);

  // --- game timers under owner(): held by the pause, cancelled by replay and exit ---
  pf::TimerHandle every(double ms, std::function<void(const pf::TimerEvent&)> fn);
  pf::TimerHandle after(double ms, std::function<void()> fn);
  void cancelTimer(pf::TimerHandle& h);
  // A countdown: every periodMs the count drops by step and onTick(count) runs; on the tick the count
  // falls below 0 the timer cancels itself and onDone runs (a 100 ms one from 1000: the 11th tick).
  pf::TimerHandle countdown(int from, int step, double periodMs, std::function<void()> onDone,
                            std::function<void(int count)> onTick = nullptr);

  // --- piece moves: stopped by the pause function keeping the time they still had; the resume function
  // restarts each from where its piece stands towards the same target over that time, same callbacks
  // (onStart again only with MoveStart::Again). The handle stays valid across restarts. ---
  pf::TransitionHandle move(const std::shared_ptr<pf::DisplayObject>& obj, pf::TweenParams params,
                            MoveStart start = MoveStart::Once);
  void cancelMove(pf::TransitionHandle& h);
  bool isMoving(pf::TransitionHandle h) const;

  // --- per-frame handlers under owner(): skipped while paused, removed by replay and exit ---
  void addFrameHandler(const std::string& key, std::function<void(const pf::FrameEvent&)> fn);
  void removeFrameHandler(const std::string& key);
  bool hasFrameHandler(const std::string& key) const;

  // --- game controls: plain pictures with a touch handler, attached and removed through one flag ---
  enum class Vibrate { OnBegan, OnEveryEvent, Never };
  struct ControlOptions {
    Vibrate vibrate = Vibrate::OnBegan;
    // True: the touch is taken and nothing more happens (no vibration, no shrink, no handler).
    std::function<bool(const pf::TouchEvent&)> refuses;
    // True: no touch focus, each phase goes to the control under the finger (an end on another
    // control is that control's); the control a touch began on takes its size back when the touch
    // ends, wherever it ends, or with keepShrunk only when a touch ends on it.
    bool followFinger = false;
    bool keepShrunk = false;
    float pressScale = 0.86f;  // 1: no shrink
  };
  // The handler gets every phase; the frame vibrates, shrinks the control to pressScale of w × h when a
  // touch begins and gives w × h back when it ends, is cancelled, or the handler comes off meanwhile.
  void addControl(const std::shared_ptr<pf::DisplayObject>& obj, float w, float h,
                  std::function<void(const pf::TouchEvent&)> handler, ControlOptions options);
  void addControl(const std::shared_ptr<pf::DisplayObject>& obj, float w, float h,
                  std::function<void(const pf::TouchEvent&)> handler, Vibrate vib = Vibrate::OnBegan);
  void clearControls();  // forget every control (their handlers come off first)
  void attachControls();  // does nothing once the game has ended
  void detachControls();

  // --- sound ---
  void startTheme(const pf::audio::Sound& s);  // looped, music gate; keeps the channel
  void pauseTheme();
  void resumeTheme();
  int themeChannel() const { return themeChannel_; }

  // --- builders from the shared entries ---
  std::shared_ptr<ui::Button> makePauseButton(pf::Group& parent, const layout::Button& b);
  std::shared_ptr<ui::Button> makeReplayButton(pf::Group& parent, const layout::Button& b);
  // The clock box and text (both hidden), warning bound and sound count from the facts.
  ClockDisplay makeClock(pf::Group& parent, const layout::Text& style, const pf::audio::Sound& warnSound,
                         const layout::Image& box = frameGui().bgroundTime);
  // `pts` (hidden) in parent; the row's layer is made where rowLayer says (a new group on parent's top
  // when null), so a stage may put the row in a layer of its own.
  PointsDisplay makePoints(pf::Group& parent, std::shared_ptr<pf::Group> rowLayer = nullptr,
                           const layout::Image& pts = frameGui().pts);
  Ratings makeRatings(pf::Group& parent, pf::Point perfectAt, pf::Point goodAt, pf::Point okAt);

  // --- the pause function's and resume function's common work ---
  void pauseStage();   // theme, moves, controls (unless kept), then owner() paused
  void resumeStage();  // the same back; clears the paused flag; runs an end held by the pause

  // --- the end of a game, once per game: stop all sound, open the popup, bring it into place ---
  // The win popup's labels are always the facts' star bounds. Stars by those bounds and the point or
  // time rule; stages 6 and 17, whose stars follow the rounds won, give theirs with the second form.
  void finishWin(int value);
  void finishWin(int value, int stars);
  // The fail popup moves to (0, 0) over 200 ms; with fromY it starts there (set as the move starts).
  void finishFail(int value, std::optional<float> fromY = std::nullopt);
  // The game counts as ended from now, before its popup: the pause button does nothing and the controls
  // stay off until a replay; the popup follows with finishWin / finishFail (a fall that ends the game).
  void beginEnd();
  // Cancels owner()'s tree and the runs-on owner's, forgets moves, controls' handlers (replay, exit).
  void cancelEverything();

 private:
  struct Move {
    std::weak_ptr<pf::DisplayObject> obj;
    pf::TweenParams params;
    pf::TransitionHandle origin;  // the handle the stage holds
    pf::TransitionHandle handle;  // the one running now
    MoveStart start = MoveStart::Once;
    bool started = false;
    bool stopped = false;  // by the pause function
    double rest = 0;
  };
  struct Control {
    std::weak_ptr<pf::DisplayObject> obj;
    float w = 0, h = 0;
    std::function<void(const pf::TouchEvent&)> handler;
    ControlOptions options;
    int pressedBy = -1;  // touch id holding it, -1 none
  };

  // The stage's game state back to its start values; Stage<Loop, State> gives it.
  virtual void resetVisit() {}
  template <class Loop, class State>
  friend class playScene::Stage;

  void endGame(std::function<void()> openPopup);
  void placeResult(const std::shared_ptr<pf::Group>& g, std::optional<float> fromY);
  void startMove(const std::shared_ptr<Move>& m);
  void listenControl(const std::shared_ptr<Control>& c);
  void releaseControl(Control& c);
  bool controlTouch(const std::shared_ptr<Control>& c, const pf::TouchEvent& e);
  pf::Group& overView();
  void prune();

  int stageNumber_;
  bool paused_ = false;
  bool ended_ = false;
  bool endBegun_ = false;
  bool controlsAttached_ = false;
  bool controlsHeldByPause_ = false;
  bool stageHeld_ = false;  // the pause function has run and the resume function not yet
  int pauseSerial_ = 0;     // a pause drop that a replay or exit overtook pauses nothing
  std::weak_ptr<pf::Group> pauseWrap_;
  std::shared_ptr<pf::Group> overView_;  // the frame's group over the view (OverView places)
  std::function<void()> heldEnd_;  // an end that came while paused, opened on resume
  pf::Owner frame_;     // root of the frame's own owners
  pf::Owner place_;     // popup placement, untouched by the stage's pause and cancel
  pf::Owner buttons_;   // the corner buttons' springs
  pf::Owner runsOn_;    // the stage's things that run through a pause; cancelled by replay
  pf::Owner cosmetic_;  // neither paused nor cancelled by replay
  int themeChannel_ = 0;
  std::vector<std::pair<std::string, pf::Owner>> owners_;  // the stage's own, by label
  std::vector<std::shared_ptr<Move>> moves_;
  std::vector<std::shared_ptr<Control>> controls_;
};

// Game-tick scenes (stages 1, 2, 6, 8, 9, 11, 12, 14, 15, 17, 18): `init` resets and starts the game
// from its lead-in, at creation and at every replay.
class GameTickScene : public PlayScene {
 public:
  using PlayScene::PlayScene;
  virtual void init() = 0;

 protected:
  void startGame() override { init(); }
  void restartGame() override { init(); }
  // The lead-in on a 100 ms timer of its own: 1000 down by 100, `onPlay` on the tick that falls below 0
  // (the 11th, 1.1 s later); the timer is a game timer.
  void startLeadIn(std::function<void()> onPlay, int from = 1000);
  int leadInCount() const { return leadInCount_; }
  pf::TimerHandle leadInTimer;

 private:
  int leadInCount_ = 0;
};

// The ready-tick state word.
enum class ReadyState { Start, Play, Wait };

// Ready-tick scenes (stages 3, 4, 5, 7, 10, 13, 16): a 100 ms ready tick leads into each round (or the
// one game) and a 10 ms play clock runs it.
class ReadyTickScene : public PlayScene {
 public:
  using PlayScene::PlayScene;

  ReadyState state = ReadyState::Start;
  int readyCount = 0;
  int playClock = 0;
  bool actionPlayed = false;
  pf::TimerHandle timer_countdownReady, timer_countdown, timeOver, timefinish;

 protected:
  // What the frame's ready tick and play clock need of the stage.
  std::shared_ptr<pf::Image> goImage;
  std::shared_ptr<pf::Image> board;        // the between-round board, when the stage has one
  std::shared_ptr<pf::Image> roundNumber;  // prepared by nextRound, removed at the deal
  Ratings ratings;
  ClockDisplay clock;
  int readyStart = 1000;                 // the ready count of the lead-in
  std::optional<int> roundReadyStart;    // between rounds (stage 5: 800); readyStart when not given
  int goThreshold = 600;
  int playStep = 31;                     // the play clock's step per 10 ms tick
  // The clock text shown on the deal's frame; the clock format of the round's limit when not given.
  std::optional<std::string> dealClockText;
  pf::audio::Sound actionSound, themeMusic;

  virtual void dealRound() = 0;            // the round's pieces; the state word becomes Play after it
  virtual int roundLimit() const = 0;      // the play clock's start for the round dealt
  virtual void resetGame() {}              // Init's own counters and pieces
  virtual void onClockOut();               // default: the fail function after 300 ms (`timeOver`)
  virtual void gameOver() = 0;             // the fail function
  virtual void finishedGame() = 0;

  // Creation's start: the theme and the ready tick at readyStart with state Start.
  void startGame() override;
  void restartGame() override { Init(); }
  bool mayReattachControls() const override { return state == ReadyState::Play && !lost_; }

 public:
  virtual void Init();
  void countdownReady();
  void countdownTime();

 protected:
  void startReadyTick();
  // After a solved round: state Wait, controls off, play clock cancelled; returns the round time.
  int solveRound();
  // Rounds 1 to 9: prepare the next round's number (hidden) in layer (the view when null) and run the
  // ready phase again from roundReadyStart.
  void nextRound(const std::string& roundNumberFile, float x, float y, float w, float h,
                 pf::Group* layer = nullptr);
  void nextRound(int round, pf::Group* layer = nullptr);  // frameGui().round's place, roundFile(round)
  // A lost answer: clocks stopped, controls off, the fail function after 300 ms.
  void loseRound();
  bool lost_ = false;
  int dealtLimit_ = 0;
};

namespace playScene {

// A stage scene of either loop shape with its game state: State is put back to its start values at
// every creation of the view, before buildView.
template <class Loop, class State>
class Stage : public Loop, public State {
 public:
  using Loop::Loop;

 private:
  void resetVisit() final { static_cast<State&>(*this) = State{}; }
};

}  // namespace playScene

}  // namespace game
