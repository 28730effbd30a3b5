#pragma once
// Speech bubbles: a short text in a bubble whose arrow points at a spot, growing in with a bounce and
// fading after a while. One shows at a time; a touch anywhere removes it and still reaches what lies
// below. Whatever removes a bubble ends its timer and transitions.
#include <memory>
#include <string>

#include "platform/display.hpp"

namespace game::kAlertMessage {

struct Options {
  std::string fnBackground;  // default: path.imageGUI + "imgBgMesInfo(262x117).png"
  std::string fnArrow;       // default: path.imageGUI + "imgArrowMesInfo(31x31).png"
  float wBg = 157, hBg = 78, wAr = 21, hAr = 21;
  std::string font = "Poetsen One";
  float size = 13;
  pf::Color color{87 / 255.f, 59 / 255.f, 48 / 255.f, 230 / 255.f};
  double time = 1800;  // ms before the fade
  // The point in screen coordinates, the bubble kept 30 units from the edges; else the point is
  // measured from the content centre, where the caller places the group.
  bool isPopFriend = false;
};

class Bubble : public pf::Group {
 public:
  std::shared_ptr<pf::Image> background, arrow;
  std::shared_ptr<pf::Text> text;
  std::shared_ptr<pf::Rect> cover;

 protected:
  void onRemoved() override;

 private:
  friend std::shared_ptr<Bubble> make(float x, float y, const std::string& text, Options options);
  pf::TimerHandle fade_;
  pf::TransitionHandle fadeOut_;
};

// Removes the earlier bubbles and builds the new one on the stage.
std::shared_ptr<Bubble> make(float x, float y, const std::string& text, Options options = {});

}  // namespace game::kAlertMessage
