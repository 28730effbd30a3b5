#pragma once
// The play-scene frame shared by the eighteen stage scenes "StageN.StageNHome".
//
// A stage derives from GameTickScene or ReadyTickScene and keeps only what is its own. The frame gives:
//   - the pure rules: clock format, star rule, rounding half up;
//   - the stage's game timers (`every`, `after`), piece moves (`move`), per-frame handlers and game
//     controls, all tracked so that the pause function holds exactly what runs and the resume function
//     restarts it, replay cancels it, and exit leaves nothing running;
//   - sound and vibration under the settings gates, the looped theme on its own channel;
//   - the pause and replay buttons, the pause flow through the pause popup, replay from anywhere;
//   - the clock display with the 20-second warning, the points digit row, the rating pictures;
//   - the end in the win or fail popup, once per game.
//
// Ownership: every timer, move and listener of the stage carries the scene's owner(); the popups and
// their placement carry owners of their own, so nothing the stage pauses or cancels touches them.
//
// A stage, in short (Stage1/Stage1Home is the worked example of a game-tick scene):
//   - buildView(view): the pictures from the layout, bottom first; game controls through addControl;
//     makePauseButton / makeReplayButton last. The frame calls it at every create, then startGame().
//   - game-tick: init() resets the game and starts its lead-in and game tick (`every`); a stage whose
//     lead-in has its own 100 ms timer uses startLeadIn. ready-tick: dealRound, roundLimit, resetGame,
//     gameOver, finishedGame; the frame runs Init, countdownReady and countdownTime; solveRound,
//     nextRound and loseRound carry a round to its next step.
//   - clearGame(): what replay removes or hides before init / Init runs again.
//   - the end: finishWin(value, stars, bounds) or finishFail(value); once per game, held while paused.
//   - pauseFunction / resumeFunction: override only to add the stage's own extras, and call the
//     PlayScene ones (pauseStage / resumeStage do the common work).
// Everything started through every / after / move / addFrameHandler / attachControls is held by the
// pause and resumed, cancelled by replay and exit; nothing else needs handles of the stage's own for it.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio.hpp"
#include "platform/display.hpp"
#include "platform/events.hpp"
#include "platform/scene.hpp"
#include "platform/timer.hpp"
#include "platform/transition.hpp"

namespace game {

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
bool isTimeStage(int stageNumber);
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
int playEffect(const pf::audio::Sound& s);
int playMusic(const pf::audio::Sound& s);  // looped endlessly
void vibrate();
void stopAllSound();

}  // namespace playScene

// A button of a play scene's corner: the pause or replay image button, acting on press.
struct CornerButton {
  std::string file;
  float w = 50, h = 50;
  float overW = 50, overH = 50;
  std::optional<float> overAlpha, overScale;
  float x = 0, y = 0;
};

class PlayScene : public pf::Scene {
 public:
  explicit PlayScene(int stageNumber);

  void create(pf::SceneEvent& e) override;
  void enter(pf::SceneEvent& e) override;
  void exit(pf::SceneEvent& e) override;

  // Restart the game from its lead-in, from the replay button or any popup's Replay.
  void onReplayButtonTap();
  // The pause button's press: clicks and opens the pause popup; while paused it only clicks, and once
  // the game has ended (a result popup is coming or standing) it does nothing.
  void onPauseButtonPress();

  int stageNumber() const { return stageNumber_; }
  bool isPaused() const { return paused_; }
  bool hasEnded() const { return ended_; }
  bool controlsAttached() const { return controlsAttached_; }
  // The stage's game timers that are live (running or paused).
  int liveTimers() const;

 protected:
  // --- what a stage gives ---
  virtual void buildView(pf::Group& view) = 0;  // the create event's building, from the layout
  virtual void startGame() = 0;                  // ends the create event: the first game starts
  virtual void restartGame() = 0;                // replay step 6: `init` or `Init`
  virtual void clearGame() {}                    // replay step 5: pieces removed, displays hidden
  virtual void pauseFunction() { pauseStage(); }
  virtual void resumeFunction() { resumeStage(); }
  virtual bool mayReattachControls() const { return true; }
  // Where the pause popup's drop group and the result popups go; the view by default.
  virtual pf::Group& popupLayer();
  // The pause function runs at the press, before the popup is built, instead of as its drop starts.
  bool pauseAtPress = false;

  // --- game timers: paused by the pause function, cancelled by replay and exit ---
  pf::TimerHandle every(double ms, std::function<void(const pf::TimerEvent&)> fn);
  pf::TimerHandle after(double ms, std::function<void()> fn);
  void cancelTimer(pf::TimerHandle& h);
  // Cosmetic timers (a crack's removal) use pf::timer::performWithDelay(owner(), ...) directly: they are
  // neither paused nor cancelled by replay, only by exit.

  // --- piece moves: stopped by the pause function keeping the time they still had; the resume function
  // restarts each from where its piece stands towards the same target over that time, same callbacks ---
  pf::TransitionHandle move(const std::shared_ptr<pf::DisplayObject>& obj, pf::TweenParams params);
  void cancelMove(pf::TransitionHandle& h);

  // --- per-frame handlers: removed by the pause function and put back by the resume function ---
  void addFrameHandler(const std::string& key, std::function<void(const pf::FrameEvent&)> fn);
  void removeFrameHandler(const std::string& key);
  bool hasFrameHandler(const std::string& key) const;

  // --- game controls: plain pictures with a touch handler, attached and removed through one flag ---
  enum class Vibrate { OnBegan, OnEveryEvent };
  // The handler gets every phase; the frame vibrates, shrinks the control to 0.86 of w × h when a touch
  // begins and gives w × h back when it ends, is cancelled, or the handler comes off meanwhile.
  void addControl(const std::shared_ptr<pf::DisplayObject>& obj, float w, float h,
                  std::function<void(const pf::TouchEvent&)> handler, Vibrate vib = Vibrate::OnBegan);
  void clearControls();  // forget every control (their handlers come off first)
  void attachControls();  // does nothing once the game has ended
  void detachControls();

  // --- sound ---
  void startTheme(const pf::audio::Sound& s);  // looped, music gate; keeps the channel
  void pauseTheme();
  void resumeTheme();

  // --- corner buttons ---
  std::shared_ptr<pf::Group> makePauseButton(pf::Group& parent, const CornerButton& b);
  std::shared_ptr<pf::Group> makeReplayButton(pf::Group& parent, const CornerButton& b);

  // --- the pause function's and resume function's common work ---
  void pauseStage();   // theme, game timers, moves, frame handlers, controls
  void resumeStage();  // the same back; clears the paused flag; runs an end held by the pause

  // --- the end of a game, once per game: stop all sound, open the popup, bring it into place ---
  void finishWin(int value, int stars, const playScene::StarBounds& labels);
  // The fail popup moves to (0, 0) over 200 ms; with fromY it starts there (set as the move starts).
  void finishFail(int value, std::optional<float> fromY = std::nullopt);
  // Removes every game timer, move, frame handler and control handler (replay step 3 and 4, exit).
  void cancelEverything();

 private:
  struct Move {
    std::weak_ptr<pf::DisplayObject> obj;
    pf::TweenParams params;
    pf::TransitionHandle handle;
    bool started = false;
    bool stopped = false;  // by the pause function
    double rest = 0;
  };
  struct Control {
    std::weak_ptr<pf::DisplayObject> obj;
    float w = 0, h = 0;
    std::function<void(const pf::TouchEvent&)> handler;
    Vibrate vib = Vibrate::OnBegan;
    int pressedBy = -1;  // touch id holding it, -1 none
  };
  struct FrameHandler {
    std::string key;
    std::function<void(const pf::FrameEvent&)> fn;
    bool attached = false;
    bool heldByPause = false;
  };

  void endGame(std::function<void()> openPopup);
  void placeResult(const std::shared_ptr<pf::Group>& g, std::optional<float> fromY);
  void startMove(const std::shared_ptr<Move>& m);
  void releaseControl(Control& c);
  bool controlTouch(const std::shared_ptr<Control>& c, const pf::TouchEvent& e);
  void prune();

  int stageNumber_;
  bool paused_ = false;
  bool ended_ = false;
  bool controlsAttached_ = false;
  bool controlsHeldByPause_ = false;
  bool stageHeld_ = false;  // the pause function has run and the resume function not yet
  int pauseSerial_ = 0;     // a pause drop that a replay or exit overtook pauses nothing
  std::weak_ptr<pf::Group> pauseWrap_;
  std::function<void()> heldEnd_;  // an end that came while paused, opened on resume
  pf::Owner placeOwner_;           // popup placement, untouched by the stage's pause and cancel
  int themeChannel_ = 0;
  std::vector<pf::TimerHandle> timers_;
  std::vector<pf::TimerHandle> timersHeldByPause_;
  std::vector<std::shared_ptr<Move>> moves_;
  std::vector<std::shared_ptr<Control>> controls_;
  std::vector<FrameHandler> frameHandlers_;
};

// The clock text over its box, with the last-seconds warning (red, four ticks on and four off, a tick
// sound every tenth warning tick). Only the 20-second stages warn: they set warnBelow to their bound.
struct ClockDisplay {
  std::shared_ptr<pf::Image> box;
  std::shared_ptr<pf::Text> text;
  pf::Color normal{1, 1, 1, 1};
  int warnBelow = -1;  // no warning
  int soundEvery = 10;         // 0: no warning sound
  pf::audio::Sound warnSound;  // `timeOut`
  int soundTicks = 0, shownTicks = 0, hiddenTicks = 0;

  void reset();               // white again, counters 0
  void hide();
  void show(int count);       // box and text shown, text in the clock format, warning below warnBelow
  void showOut();             // "00:00"
};

// The points digit row at (-50, 60) in its layer, with the unit picture beside it.
struct PointsDisplay {
  std::shared_ptr<pf::Group> layer;  // the row's z-place in the view
  std::shared_ptr<pf::Image> pts;
  std::shared_ptr<pf::Group> row;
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

// Game-tick scenes (stages 1, 2, 6, 8, 9, 11, 12, 14, 15, 17, 18): `init` resets and starts the game
// from its lead-in, at creation and at every replay.
class GameTickScene : public PlayScene {
 public:
  using PlayScene::PlayScene;
  virtual void init() = 0;
  void onStartPopup() { pauseFunction(); }
  void onResumeFromPopup() { resumeFunction(); }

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

// Ready-tick scenes (stages 3, 4, 5, 7, 10, 13, 16): a 100 ms ready tick leads into each round (or the
// one game) and a 10 ms play clock runs it.
class ReadyTickScene : public PlayScene {
 public:
  using PlayScene::PlayScene;
  void Pause() { onPauseButtonPress(); }
  void onStartPopupPause() { pauseFunction(); }
  void onResumePopup() { resumeFunction(); }

  std::string state = "start";  // "start", "play", "wait"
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
  int readyStart = 1000;
  int goThreshold = 600;
  pf::audio::Sound actionSound, themeMusic;

  virtual void dealRound() = 0;            // sets state "play"; the clock and controls follow
  virtual int roundLimit() const = 0;      // the play clock's start for the round dealt
  virtual void resetGame() {}              // Init's own counters and pieces
  virtual void onClockOut();               // default: the fail function after 300 ms (`timeOver`)
  virtual void gameOver() = 0;             // the fail function
  virtual void finishedGame() = 0;

  // Creation's start: the theme and the ready tick at readyStart with state "start".
  void startGame() override;
  void restartGame() override { Init(); }
  bool mayReattachControls() const override { return state == "play" && !lost_; }

 public:
  virtual void Init();
  void countdownReady();
  void countdownTime();

 protected:
  void startReadyTick();
  // After a solved round: state "wait", controls off, play clock cancelled; returns the round time.
  int solveRound();
  // Rounds 1 to 9: prepare the next round's number (hidden) and run the ready phase again.
  void nextRound(const std::string& roundNumberFile, float x, float y, float w, float h);
  // A lost answer: clocks stopped, controls off, the fail function after 300 ms.
  void loseRound();
  bool lost_ = false;
  int dealtLimit_ = 0;
};

}  // namespace game
