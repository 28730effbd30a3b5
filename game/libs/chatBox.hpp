#pragma once
// Chat bubble: a text in a small pink box that removes itself after four seconds.
#include <array>
#include <memory>
#include <string>

#include "platform/display.hpp"

namespace game::libs::chatBox {

class ChatBubble : public pf::Group {
 public:
  std::shared_ptr<pf::RoundedRect> textBox;
  std::shared_ptr<pf::Text> text;

 protected:
  void onRemoved() override;

 private:
  friend std::shared_ptr<ChatBubble> wrapText(const std::string&, int, double, const std::string&,
                                              std::array<float, 3>);
  pf::TimerHandle life_;
};

// The text always wraps at 120 units and shows at size 11; limit and size are accepted and not applied.
// The group is on the stage; the caller places it.
std::shared_ptr<ChatBubble> wrapText(const std::string& text, int limit = 30, double size = 14,
                                     const std::string& font = "Helvetica",
                                     std::array<float, 3> color = {1, 1, 1});

}  // namespace game::libs::chatBox
