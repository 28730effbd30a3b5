#pragma once
// The stage card, one template for Stage1.Stage1Intro … Stage18.Stage18Intro: the stage picture in its
// frame, the best stars and value, the stage's top-three strip, the help overlay with the finger
// demonstration, and the help, home and play buttons. The card only reads G.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/introDemo.hpp"
#include "game/stageIntroGui.hpp"
#include "platform/display.hpp"
#include "platform/scene.hpp"
#include "platform/types.hpp"

namespace game {

class StageIntro : public pf::Scene {
 public:
  // Stage 1 to 18: its layout and demonstration from the stage table.
  explicit StageIntro(int stage);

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
  introDemo::Demo demo_;
  std::unique_ptr<StageIntroGui> gui_;

  std::shared_ptr<pf::Group> overlay_;
  std::shared_ptr<pf::DisplayObject> introText_, introTextVn_;
  std::map<std::string, std::shared_ptr<pf::DisplayObject>> pictures_;
  std::vector<std::shared_ptr<pf::Sprite>> fingers_;
  std::vector<pf::TimerHandle> steps_;
};

}  // namespace game
