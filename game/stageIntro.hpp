#pragma once
// The stage card, one template for Stage1.Stage1Intro … Stage18.Stage18Intro: the stage picture in its
// frame, the best stars and value, the stage's top-three strip, the help overlay with the finger
// demonstration, and the help, home and play buttons. The card only reads G.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/stageIntroGui.hpp"
#include "platform/display.hpp"
#include "platform/scene.hpp"
#include "platform/types.hpp"

namespace game {

// A stage's finger demonstration: the fingers made with the card and the steps that show, hide and play
// them (and swap the pictures of stages 5, 10 and 15) at fixed times after each start.
namespace introDemo {

struct Finger {
  float dx = 0, dy = 0;  // from the layout's anchor
  double timeMs = 500;   // the two-frame sequence
  int loops = 1;         // 0: endless
  float scale = 0.4f;
};

struct Action {
  enum Kind { PlayFinger, HideFinger, ShowPicture, HidePicture };
  Kind kind = PlayFinger;
  int finger = 0;        // index into Demo::fingers
  std::string picture;   // a role of the layout: "intro1", "intro2", "dogLie", "dogSit", "dogStand"
};
Action play(int finger);
Action hide(int finger);
Action show(std::string picture);
Action conceal(std::string picture);

struct Step {
  double atMs = 0;  // after the start
  std::vector<Action> actions;
};

struct Demo {
  std::vector<Finger> fingers;
  std::vector<int> shownAtBuild;   // shown at rest from the build
  std::vector<int> playAtStart;    // played as the demonstration starts, with no step
  bool replayOnHelp = true;        // false: a restart leaves playAtStart alone
  std::vector<Step> steps;
  // Steps whose timers start with the demonstration; each later step's timer is started by the step
  // before it, with the difference of their times as delay.
  int stepsAtStart = 1;
  std::vector<Action> reset;       // what a restart puts back before it starts
};

}  // namespace introDemo

class StageIntro : public pf::Scene {
 public:
  using LayoutFactory = std::function<StageIntroGui()>;
  StageIntro(int stage, LayoutFactory layout, introDemo::Demo demo);

  void create(pf::SceneEvent&) override;
  void enter(pf::SceneEvent&) override;
  void exit(pf::SceneEvent&) override;

  // Draws the stage's top-three strip into the view; once per build.
  void viewTopServer();
  // Opens the help overlay and starts the demonstration again.
  void viewHelp();

  int stage() const { return stage_; }
  std::string playSceneName() const;
  const StageIntroGui& gui();  // built on first use in the run and kept
  const introDemo::Demo& demo() const { return demo_; }

  // The card's objects, for the stage modules and tests; null while the card is not built.
  std::shared_ptr<pf::Group> helpOverlay() const { return overlay_; }
  const std::vector<std::shared_ptr<pf::Sprite>>& fingers() const { return fingers_; }
  std::shared_ptr<pf::DisplayObject> picture(const std::string& role) const;
  // Step timers still pending, of every start.
  std::vector<pf::TimerHandle> pendingSteps() const;

 private:
  void startDemo(bool fromHelp);
  void scheduleStep(size_t index, double delayMs);
  void runStep(size_t index);
  void apply(const introDemo::Action& a);
  void cancelSteps();
  void click();

  int stage_;
  LayoutFactory layoutFactory_;
  introDemo::Demo demo_;
  std::unique_ptr<StageIntroGui> gui_;

  std::shared_ptr<pf::Group> overlay_;
  std::shared_ptr<pf::DisplayObject> introText_, introTextVn_;
  std::map<std::string, std::shared_ptr<pf::DisplayObject>> pictures_;
  std::vector<std::shared_ptr<pf::Sprite>> fingers_;
  std::vector<pf::TimerHandle> steps_;
};

}  // namespace game
