/*
 * Lays out long texts, parses tagged text and runs link buttons. wrappedText splits its text with
 * explode, wraps each paragraph and places one text object per row; collect builds its tree from
 * the tags nextTag finds, with attributes read by parseargs. A link button handles its own touches
 * and also moves the ScrollList it sits in, so a list can be dragged by its rows. Link buttons
 * share the press time and the last touched pictures through LinkState, which also holds the
 * attached links.
 */
#include "game/libs/util.hpp"

#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "platform/events.hpp"
#include "platform/imagesize.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/system.hpp"
#include "platform/transition.hpp"

namespace game::libs::util {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

struct LinkState {
  // The weak pointer beside the link tells whether the object still lives; the address alone could
  // by then belong to a new object.
  std::unordered_map<const pf::DisplayObject*, std::pair<std::weak_ptr<pf::DisplayObject>, std::string>> links;
  // The pictures of the link button that handled the last touch event.
  std::weak_ptr<pf::Image> linkCurrentDefault, linkCurrentRollover;
  // Time of the latest press on a button with an over picture, compared with pf::getTimer by the
  // highlight check.
  double startTime = 0;
  // Numbers the buttons' enter-frame keys, so that stopping one button's check leaves the others
  // running.
  uint64_t nextKey = 1;
};
LinkState& linkState() { return pf::Runtime::current().service<LinkState>(); }

}  // namespace

std::string wrap(std::string_view text, int limit, std::string_view indent, std::optional<std::string_view> indent1) {
  const std::string_view first = indent1.value_or(indent);
  std::string out(first);
  // Positions count from 1, as the line start does.
  long here = 1 - static_cast<long>(first.size());
  size_t i = 0;
  while (i < text.size() && !isSpace(text[i])) out += text[i++];
  while (i < text.size()) {
    size_t spaceStart = i;
    while (i < text.size() && isSpace(text[i])) ++i;
    size_t wordStart = i;
    while (i < text.size() && !isSpace(text[i])) ++i;
    if (wordStart == i) {  // trailing white space
      // White space at the end is kept as it is and not measured against the limit.
      out.append(text.substr(spaceStart));
      break;
    }
    const long st = static_cast<long>(wordStart) + 1, fi = static_cast<long>(i) + 1;
    // here is the position where the current line would begin in the text, so fi - here is its
    // length with this word. With limit 10 and no indent, "hello big world" measures 9 after big
    // and 15 after world, so world moves to a new line. Words are not cut: one longer than the
    // limit runs past it.
    if (fi - here > limit) {
      // Moving the start back by the indent makes the indent count: a word at position 11 with an
      // indent of 4 gives 7.
      here = st - static_cast<long>(indent.size());
      out += '\n';
      out.append(indent);
      out.append(text.substr(wordStart, i - wordStart));
    } else {
      out.append(text.substr(spaceStart, i - spaceStart));
    }
  }
  return out;
}

std::optional<std::vector<std::string>> explode(std::string_view separator, std::string_view text) {
  // An empty separator would be found at the same place again and again, and the loop below would
  // not end.
  if (separator.empty()) return std::nullopt;
  std::vector<std::string> pieces;
  size_t from = 0;
  for (size_t at; (at = text.find(separator, from)) != std::string_view::npos; from = at + separator.size())
    pieces.emplace_back(text.substr(from, at - from));
  pieces.emplace_back(text.substr(from));
  return pieces;
}

// The whole text must be a finite number: "14" gives 14, while "14px" and "inf" give 12.
double sizeFromText(std::string_view size) {
  std::string s(size);
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  return end != s.c_str() && *end == '\0' && std::isfinite(v) ? v : 12;
}

std::shared_ptr<pf::Group> wrappedText(std::string_view text, const WrappedTextOptions& o) {
  std::string joined;
  // The separator is not empty, so this result and the one for the rows below hold a value and can
  // be dereferenced.
  const auto paragraphs = explode("\n", text);
  for (const auto& paragraph : *paragraphs) {
    std::optional<std::string_view> i1;
    if (o.indent1) i1 = *o.indent1;
    // The break goes before each paragraph and not between them, which is what makes row 1 empty.
    joined += "\n" + wrap(paragraph, o.limit, o.indent, i1);
  }
  auto g = std::make_shared<pf::Group>();
  int k = 1;
  const auto rows = explode("\n", joined);
  for (const auto& row : *rows) {
    auto t = pf::display::newText(g.get(), row, 0, 0, o.font, static_cast<float>(o.size));
    t->setFillColor(o.color[0] / 255.f, o.color[1] / 255.f, o.color[2] / 255.f);
    // x is the text's centre, so half the width brings the left edge to 0, or half a unit left of
    // it for an odd width.
    t->x = std::floor(t->width / 2);
    // Each row is floored from its own product, so rounding does not add up: size 12 gives 0, 15,
    // 31 and 46.
    t->y = static_cast<float>(std::floor(1.3 * o.size * (k - 1)));
    ++k;
  }
  return g;
}

std::map<std::string, std::string> parseargs(std::string_view s) {
  std::map<std::string, std::string> args;
  for (size_t i = 0; i < s.size(); ++i) {
    // A name starts at a letter or digit that does not follow another one. In a-b="1" the hyphen
    // splits the word, and the name is b.
    if (!isAlnum(s[i]) || (i > 0 && isAlnum(s[i - 1]))) continue;
    size_t n = i;
    while (n < s.size() && isAlnum(s[n])) ++n;
    // The equals sign and the quote must follow the name directly, with no space between; other
    // words are passed over.
    if (n + 1 >= s.size() || s[n] != '=' || (s[n + 1] != '"' && s[n + 1] != '\'')) continue;
    const char q = s[n + 1];
    size_t close = s.find(q, n + 2);
    if (close == std::string_view::npos) continue;
    args[std::string(s.substr(i, n - i))] = std::string(s.substr(n + 2, close - n - 2));
    // Scanning goes on after the closing quote, so text inside a value is not read as a name.
    i = close;
  }
  return args;
}

namespace {
struct Tag {
  size_t begin = 0, end = 0;  // '<' and one past '>'
  bool closing = false, selfClosing = false;
  std::string name, attributes;
};

// The next tag at or after from: '<', an optional '/', a name of letters, digits and colons, any text,
// an optional '/', and the next '>'.
std::optional<Tag> nextTag(std::string_view s, size_t from) {
  for (size_t lt = s.find('<', from); lt != std::string_view::npos; lt = s.find('<', lt + 1)) {
    Tag t;
    t.begin = lt;
    size_t p = lt + 1;
    if (p < s.size() && s[p] == '/') t.closing = true, ++p;
    size_t nameStart = p;
    while (p < s.size() && (isAlnum(s[p]) || s[p] == ':')) ++p;
    // A '<' without a name after it is no tag and stays part of the text, as in "a < b".
    if (p == nameStart) continue;
    size_t gt = s.find('>', p);
    if (gt == std::string_view::npos) return std::nullopt;
    t.name = std::string(s.substr(nameStart, p - nameStart));
    size_t attrEnd = gt;
    // The slash is cut off before the attributes are stored.
    if (attrEnd > p && s[attrEnd - 1] == '/') t.selfClosing = true, --attrEnd;
    t.attributes = std::string(s.substr(p, attrEnd - p));
    t.end = gt + 1;
    return t;
  }
  return std::nullopt;
}

bool onlySpace(std::string_view s) {
  for (char c : s)
    if (!isSpace(c)) return false;
  return true;
}
}  // namespace

// The stack holds the open elements with the root at the bottom, and an element joins its parent
// only when it closes. For a<b>c</b> the root takes "a", b is pushed and takes "c", and the
// closing tag moves b into the root. Text of white space alone is dropped; other text keeps its
// spaces.
Collected collect(std::string_view s) {
  std::vector<std::shared_ptr<Node>> stack{std::make_shared<Node>()};
  size_t i = 0;
  while (auto tag = nextTag(s, i)) {
    auto text = s.substr(i, tag->begin - i);
    if (!onlySpace(text)) stack.back()->children.emplace_back(std::string(text));
    if (tag->selfClosing) {
      auto node = std::make_shared<Node>();
      node->label = tag->name;
      node->xarg = parseargs(tag->attributes);
      node->empty = true;
      stack.back()->children.emplace_back(node);
    } else if (!tag->closing) {
      auto node = std::make_shared<Node>();
      node->label = tag->name;
      node->xarg = parseargs(tag->attributes);
      stack.push_back(node);
    } else {
      // With only the root left on the stack no element is open.
      if (stack.size() < 2) return {nullptr, "nothing to close with " + tag->name};
      auto closed = stack.back();
      if (closed->label != tag->name) return {nullptr, "trying to close " + closed->label + " with " + tag->name};
      stack.pop_back();
      stack.back()->children.emplace_back(closed);
    }
    i = tag->end;
  }
  auto rest = s.substr(i);
  if (!onlySpace(rest)) stack.back()->children.emplace_back(std::string(rest));
  if (stack.size() > 1) return {nullptr, "unclosed " + stack.back()->label};
  return {stack.front(), ""};
}

void setLink(const std::shared_ptr<pf::DisplayObject>& obj, std::string link) {
  if (!obj) return;
  auto& links = linkState().links;
  // Entries of dead objects are swept out on each call, so the map does not grow with objects long
  // gone.
  for (auto it = links.begin(); it != links.end();) it = it->second.first.expired() ? links.erase(it) : std::next(it);
  links[obj.get()] = {obj, std::move(link)};
}

std::optional<std::string> linkOf(const pf::DisplayObject* obj) {
  auto& links = linkState().links;
  auto it = links.find(obj);
  if (it == links.end() || it->second.first.expired()) return std::nullopt;
  return it->second.second;
}

namespace {
bool openLinkOf(const pf::DisplayObject* target) {
  if (auto link = linkOf(target)) {
    pf::log(*link);
    pf::system::openURL(*link);
  } else {
    pf::log("no link found");
  }
  return false;
}
}  // namespace

bool aLink(const pf::TapEvent& e) { return openLinkOf(e.target.get()); }
bool aLink(const pf::TouchEvent& e) { return openLinkOf(e.target.get()); }

// With a content height of 480, a list height of 1000 and a bottom of 40 this is -560, which
// leaves the list's end 40 above the screen's lower edge.
float ScrollList::lowest() const { return pf::display::contentHeight() - height - bottom; }

// Waits frame by frame until more than 100 has passed since the press, then swaps the pictures
// once and ends. A move or lift before that stops the check, so a quick swipe over a row does not
// highlight it.
void LinkButton::startCheck() {
  stopCheck();
  std::weak_ptr<LinkButton> weak = std::static_pointer_cast<LinkButton>(shared_from_this());
  pf::events::addEnterFrame(owner_, checkKey_, [weak](const pf::FrameEvent&) {
    auto self = weak.lock();
    if (!self || self->isRemoved()) return;
    auto& st = linkState();
    double passed = pf::getTimer() - st.startTime;
    pf::log("timePassed: " + std::to_string(static_cast<long long>(std::lround(passed))));
    if (passed > 100) {
      pf::log("highlight");
      if (auto d = st.linkCurrentDefault.lock()) d->isVisible = false;
      if (auto o = st.linkCurrentRollover.lock()) o->isVisible = true;
      self->stopCheck();
    }
  });
}

void LinkButton::stopCheck() {
  if (pf::Runtime::exists()) pf::events::removeEnterFrame(owner_, checkKey_);
}

void LinkButton::onRemoved() { stopCheck(); }

// isFocus is set by a press and cleared by the lift, so moves and lifts without a press of this
// button change nothing. A callback's answer becomes the result; without one the touch is taken.
bool LinkButton::handle(const pf::TouchEvent& e) {
  auto self = std::static_pointer_cast<LinkButton>(shared_from_this());
  auto& st = linkState();
  pf::log(std::string("newButtonHandler: ") + pf::phaseName(e.phase));
  if (overPicture) {
    st.linkCurrentDefault = defaultPicture;
    st.linkCurrentRollover = overPicture;
  }
  // Null when the button sits in another kind of group; it then works as a plain button.
  auto* list = dynamic_cast<ScrollList*>(parent());
  auto unhighlight = [&] {
    if (!overPicture) return;
    stopCheck();
    defaultPicture->isVisible = true;
    overPicture->isVisible = false;
  };
  bool result = true;
  if (e.phase == pf::TouchPhase::Began) {
    if (list) {
      // A press catches a gliding list: speed and tween are dropped before the drag begins.
      list->startPos = list->prevPos = e.y;
      list->delta = list->velocity = 0;
      pf::transition::cancel(list->tween);
      if (auto stopMotion = list->stopMotion) stopMotion();
    }
    if (overPicture) {
      st.startTime = e.time;
      startCheck();
    }
    if (auto fn = onPress) result = fn(e);
    // onPress may remove the button, and a removed one must not take the focus.
    if (isRemoved()) return result;
    pf::display::setFocus(self, e.id);
    isFocus = true;
  } else if (e.phase == pf::TouchPhase::Moved && isFocus) {
    if (list) {
      list->delta = e.y - list->prevPos;
      list->prevPos = e.y;
      // Beyond its limits the list follows at half pace: a finger move of 20 shifts it by 10.
      const bool past = list->y > list->top || list->y < list->lowest();
      list->y += past ? list->delta / 2 : list->delta;
      const double dt = e.time - list->prevTime;
      list->prevTime = e.time;
      // Two moves at one time carry no speed: the last one stays.
      if (list->prevY && dt > 0) list->velocity = static_cast<float>((list->y - *list->prevY) / dt);
      list->prevY = list->y;
    }
    unhighlight();
  } else if ((e.phase == pf::TouchPhase::Ended || e.phase == pf::TouchPhase::Cancelled) && isFocus) {
    float dragged = 0;
    if (list) {
      dragged = e.y - list->startPos;
      list->lastTime = e.time;
      if (auto startMotion = list->startMotion) startMotion();
    }
    unhighlight();
    auto box = contentBounds();
    // A release counts as a click only inside the button and less than 10 up or down from the
    // press, so lifting after a scroll of 12 opens nothing. Outside a list dragged stays 0 and
    // only the box decides.
    if (box && box->contains(e.x, e.y) && dragged > -10 && dragged < 10)
      if (auto fn = onRelease) result = fn(e);
    pf::display::setFocus(nullptr, e.id);
    isFocus = false;
  }
  return result;
}

std::shared_ptr<LinkButton> newLink(LinkOptions o) {
  if (o.defaultFile.empty() || !o.onRelease) return nullptr;
  auto b = std::make_shared<LinkButton>();
  auto picture = [&](const std::string& file) {
    // A picture whose size cannot be found is made 0 by 0.
    auto size = pf::display::naturalSize(file).value_or(pf::Point{0, 0});
    return pf::display::newImage(b.get(), file, size.x, size.y);
  };
  b->defaultPicture = picture(o.defaultFile);
  if (!o.overFile.empty()) {
    b->overPicture = picture(o.overFile);
    b->overPicture->isVisible = false;
  }
  b->buttonID = o.buttonID;
  b->onPress = o.onPress;
  b->onRelease = o.onRelease;
  b->owner_ = o.owner;
  b->checkKey_ = "libs.util.linkHighlight." + std::to_string(linkState().nextKey++);
  if (o.x) b->x = *o.x;
  if (o.y) b->y = *o.y;
  // The button owns this callback, so a shared pointer in it would keep the button alive forever.
  std::weak_ptr<LinkButton> weak = b;
  b->onTouch = [weak](const pf::TouchEvent& e) {
    auto self = weak.lock();
    return self ? self->handle(e) : false;
  };
  return b;
}

}  // namespace game::libs::util
