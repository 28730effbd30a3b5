#pragma once
// Frame animation: a group that shows one of its still pictures at a time and steps through them at one
// frame per second, plays ranges a number of times, jumps by number or label, and can be dragged.
// Frames are numbered 1 to N; numbers outside that range, and every call on an animation without
// frames, change nothing. Removing the animation ends its playback.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/display.hpp"
#include "platform/types.hpp"

namespace game::libs::movieclipRect {

struct FrameDesc {
  std::string fn;
  float w = 0, h = 0;
};

struct PlayOptions {
  std::optional<int> startFrame, endFrame, loop;
  std::optional<bool> remove;
};

using DragCallback = std::function<void(const pf::TouchEvent&)>;
struct DragOptions {
  bool drag = false;
  bool limitX = false, limitY = false, transpose = false;
  DragCallback onPress, onDrag, onRelease;       // each replaces the earlier one only when given
  std::optional<std::array<float, 4>> bounds;    // left, top, width, height
};

// A frame named by its number or by a text label.
using FrameRef = std::variant<int, std::string>;

class Anim : public pf::Group {
 public:
  ~Anim() override;

  void play(const std::optional<PlayOptions>& options = std::nullopt);
  void reverse(const std::optional<PlayOptions>& options = std::nullopt);
  void nextFrame();
  void previousFrame();
  int currentFrame() const { return current_; }
  int totalFrames() const { return static_cast<int>(frames_.size()); }
  void stop();
  void stopAtFrame(const FrameRef& frame);
  void playAtFrame(const FrameRef& frame);
  void setDrag(const std::optional<DragOptions>& options);
  void setLabels(const std::map<std::string, int>& labels);

  bool isPlaying() const;
  int passesPlayed() const { return passes_; }

 protected:
  void onRemoved() override { cancelTimer(); }

 private:
  friend std::shared_ptr<Anim> newAnim(const std::vector<FrameDesc>& frames, pf::Owner owner);
  void show(int frame);
  void hideShown();
  void step();
  void startTimer();
  void cancelTimer();
  void begin(const std::optional<PlayOptions>& options, bool forward);
  bool jump(const FrameRef& frame);
  bool onDragTouch(const pf::TouchEvent& e);

  std::vector<std::shared_ptr<pf::Image>> frames_;
  std::vector<std::optional<std::string>> labels_;  // none: the frame's own number
  pf::Owner owner_;
  int current_ = 1, shown_ = 0;
  int start_ = 1, end_ = 1, loop_ = 0, passes_ = 0;
  bool removeAtEnd_ = false, settingsInForce_ = false, forward_ = true;
  pf::TimerHandle timer_;
  DragOptions drag_;
  float grabX_ = 0, grabY_ = 0;
};

// The timer of the playback belongs to owner (a scene's, so that its purge ends it).
std::shared_ptr<Anim> newAnim(const std::vector<FrameDesc>& frames, pf::Owner owner = {});

}  // namespace game::libs::movieclipRect
