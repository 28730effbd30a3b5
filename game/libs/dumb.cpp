/*
 * An on-screen log: a scrolling panel of text lines, shown and hidden by a small button. The first
 * call of g builds the button, the panel and the line group, and keeps them in per-runtime state;
 * later calls return the same log. The add methods turn a value into text and pass it to addLine,
 * which stacks it below the earlier lines. After clean the log takes no more lines.
 */
#include "game/libs/dumb.hpp"

#include <sstream>

#include "game/libs/ui.hpp"
#include "platform/runtime.hpp"

namespace game::libs::dumb {
namespace {
struct State {
  std::shared_ptr<Log> log;
  std::shared_ptr<game::ui::Button> toggle;
  bool cleaned = false;
};
State& state() { return pf::Runtime::current().service<State>(); }
}  // namespace

Log& g() {
  auto& st = state();
  // The button marks that everything is built. It stays set after clean, so g then returns the
  // removed log and does not build a second one.
  if (st.toggle) return *st.log;
  game::ui::ButtonOptions bo;
  bo.defaultSrc = "images/coup/btn_Close2.png";
  bo.defaultX = 30;
  bo.defaultY = 30;
  bo.x = 160;
  bo.y = 15;
  bo.onRelease = [](const pf::TouchEvent&) {
    auto& s = state();
    // clean leaves the button on the stage, so a later tap must do nothing.
    if (s.cleaned || !s.log || !s.log->panel) return;
    s.log->panel->isVisible = !s.log->panel->isVisible;
  };
  st.toggle = libs::ui::newButton(std::move(bo));
  st.toggle->name = "dumbToggle";
  pf::display::stage().insert(st.toggle);

  st.log = std::make_shared<Log>();
  st.log->name = "dumb";
  pf::display::stage().insert(st.log);
  pf::ScrollViewOptions so;
  so.left = 0;
  so.top = 0;
  so.width = 320;
  so.height = 400;
  so.backgroundColor = {0, 0, 0, 100 / 255.f};
  so.scrollBarColor = {1, 0, 0, 60 / 255.f};
  so.listener = [](const pf::ScrollEvent&) { return true; };
  st.log->panel = pf::display::newScrollView(st.log.get(), so);
  st.log->panel->isVisible = false;
  // Lines go into a group of their own inside the scrolled content, so the 5-unit margin is set
  // once for all of them.
  st.log->lines = pf::display::newGroup(st.log->panel->content());
  st.log->lines->x = 5;
  st.log->lines->y = 5;
  st.toggle->toFront();  // above the panel, so that it can hide it again
  return *st.log;
}

void clean() {
  auto& st = state();
  if (st.log) st.log->removeSelf();
  st.cleaned = true;
}

std::shared_ptr<pf::DisplayObject> toggleButton() { return state().toggle; }

void Log::addLine(const std::string& text) {
  // Callers may go on logging after clean; their lines are dropped here.
  if (isRemoved() || !lines) return;
  float below = 0;
  // Takes the lowest bottom edge, since wrapped lines differ in height. Anchors at 0 make y the
  // top of each line.
  for (const auto& c : lines->children()) below = std::max(below, c->y + c->height);
  auto t = pf::display::newText(lines.get(), text, 0, below, "native.systemFont", 13, 320);
  t->anchorX = t->anchorY = 0;
  // Newest line in view: the content's bottom at the panel's bottom.
  const float bottom = lines->y + t->y + t->height;
  // With a view of 400, a bottom at 450 scrolls to -50, while one at 200 would give +200 and is
  // held at 0, so a short log stays at the top.
  panel->scrollToPosition(std::nullopt, std::min(0.f, panel->viewHeight() - bottom), 0);
}

void Log::addText(const std::string& text) { addLine(text); }

void Log::addValue(const std::string& name, const pf::json::Json& value) {
  std::string shown;
  if (value.is_null()) {
    shown = "null";
  } else if (value.is_object() || value.is_array()) {
    shown = "table, can't show value";
  } else if (value.is_string()) {
    shown = value.get<std::string>();
  } else if (value.is_boolean()) {
    shown = value.get<bool>() ? "true" : "false";
  } else {
    std::ostringstream s;
    // Fourteen digits hide binary rounding: 0.1 shows as 0.1, and 1234 shows without a decimal
    // point.
    s.precision(14);
    s << value.get<double>();
    shown = s.str();
  }
  addLine(name + " = " + shown);
}

// The function is neither called nor stored; only its name is logged.
void Log::addValue(const std::string& name, const std::function<void()>&) {
  addLine(name + " = function, can't show value");
}

}  // namespace game::libs::dumb
