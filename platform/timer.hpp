#pragma once
// Timers serviced once per frame: a timer fires on the first frame at or past its due time; a repeating
// timer fires at most once per frame and is next due at the time of the frame it fired on plus its delay.
#include <functional>

#include "platform/types.hpp"

namespace pf {

struct TimerEvent {
  TimerHandle source;
  int count = 0;  // how many times this timer has fired, this one included
  double time = 0;
};

namespace timer {
// iterations: 1 once, n times, 0 or negative for ever.
TimerHandle performWithDelay(Owner owner, double delayMs, std::function<void(const TimerEvent&)> fn,
                             int iterations = 1);
void cancel(TimerHandle h);
void pause(TimerHandle h);   // keeps the remaining time
void resume(TimerHandle h);  // due after the remaining time; still held while a paused owner holds it
bool isLive(TimerHandle h);
bool isPaused(TimerHandle h);  // by its handle or by a paused owner
double remaining(TimerHandle h);  // ms until due, paused or not; 0 when gone
// Over the owner's tree (its children's timers too). pauseAll / resumeAll work each timer's handle;
// pf::owner::pause holds the tree instead.
void cancelAll(Owner owner);
void pauseAll(Owner owner);
void resumeAll(Owner owner);
int count(Owner owner);  // live timers under owner
int countAll();
}  // namespace timer

}  // namespace pf
