#pragma once
// Notice popup: a panel with a message and either one confirming button or two buttons to agree or
// refuse, over an invisible full-screen layer that swallows every tap and touch beneath it.
#include <functional>
#include <memory>
#include <string>

#include "game/ui.hpp"
#include "platform/display.hpp"
#include "platform/scrollview.hpp"

namespace game::pupInfo {

struct Options {
  std::function<void()> onOK, onCancel;
  std::string mode = "confirm";  // "confirm": the centre button; anything else: agree and refuse
  std::string font = "native.systemFont";
  float size = 17;
  pf::Color color{0, 0, 0, 1};
  pf::Owner owner;  // of the buttons' release springs
};

class Notice : public pf::Group {
 public:
  std::shared_ptr<ui::Button> btnDongY, btnTuChoi, btnConfirm;
  std::shared_ptr<pf::Text> message;
  std::shared_ptr<pf::ScrollView> scroll;  // holds the message when it is taller than 120
  void clear() {}
};

// Builds the popup, inserted into parent when one is given.
std::shared_ptr<Notice> make(pf::Group* parent, const std::string& text, Options options = {});

}  // namespace game::pupInfo
