#pragma once
// On-screen debug log, built into debug builds only: a button at the top of the screen shows or hides
// a scrolling panel of text lines and name = value pairs. Lines are never removed.
#include <functional>
#include <memory>
#include <string>

#include "platform/display.hpp"
#include "platform/json.hpp"
#include "platform/scrollview.hpp"

namespace game::libs::dumb {

class Log : public pf::Group {
 public:
  void addText(const std::string& text);
  // "name = value": null for a missing value, objects and arrays by their kind, texts and numbers as
  // they are, true and false as words.
  void addValue(const std::string& name, const pf::json::Json& value = nullptr);
  void addValue(const std::string& name, const std::function<void()>& fn);

  std::shared_ptr<pf::ScrollView> panel;
  std::shared_ptr<pf::Group> lines;

 private:
  void addLine(const std::string& text);
};

// The log group, built with its toggle button the first time it is asked for in a run.
Log& g();
// Removes the log group; the toggle button stays and does nothing from then on.
void clean();
// The toggle button, for tests; null before the first g().
std::shared_ptr<pf::DisplayObject> toggleButton();

}  // namespace game::libs::dumb
