#pragma once
// Transitions of display properties. onStart runs on the first frame the transition advances (after
// its delay), before that frame's values; onComplete runs after the final values are set.
#include <functional>
#include <memory>
#include <optional>

#include "platform/types.hpp"

namespace pf {

class DisplayObject;

using Easing = double (*)(double t);  // t in [0, 1]

namespace easing {
double linear(double t);
double outElastic(double t);  // amplitude 1, period 0.3 of the duration
double inQuad(double t);
double outQuad(double t);
double inOutQuad(double t);
}  // namespace easing

struct TweenParams {
  double time = 500;  // ms; 0 or less completes on the first frame
  double delay = 0;
  Easing ease = easing::linear;
  std::optional<float> x, y, xScale, yScale, rotation, alpha, width, height;
  std::function<void(const std::shared_ptr<DisplayObject>&)> onStart;
  std::function<void(const std::shared_ptr<DisplayObject>&)> onComplete;
};

namespace transition {
TransitionHandle to(Owner owner, const std::shared_ptr<DisplayObject>& target, TweenParams params);
// Like to(), but the given values are the starting ones and the current ones the targets.
TransitionHandle from(Owner owner, const std::shared_ptr<DisplayObject>& target, TweenParams params);
void cancel(TransitionHandle h);  // onComplete does not run
void pause(TransitionHandle h);
void resume(TransitionHandle h);
bool isLive(TransitionHandle h);
// Time in ms the transition still has to run (its time minus what has run; the delay not counted).
double remaining(TransitionHandle h);
// Over the owner's tree; pauseAll / resumeAll work each transition's handle (see pf::owner).
void cancelAll(Owner owner);
void pauseAll(Owner owner);
void resumeAll(Owner owner);
void cancelFor(const DisplayObject* target);  // every transition on target
int count(Owner owner);
int countFor(const DisplayObject* target);
int countAll();
}  // namespace transition

}  // namespace pf
