#pragma once
// Text layout utilities for screens with longer texts: word wrapping counted in bytes, splitting at a
// separator, a block of wrapped rows as one group, a small tag-language parser, a link opener and a
// link button for the rows of a vertically scrolling list.
#include <any>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/display.hpp"
#include "platform/types.hpp"

namespace game::libs::util {

// Greedy wrap: a run of white space before a word becomes a line break and the indent when the word
// would end past `limit` bytes from the line's start (indent included). The first word never moves.
std::string wrap(std::string_view text, int limit = 72, std::string_view indent = "",
                 std::optional<std::string_view> indent1 = std::nullopt);

// Pieces between plain-text separators, empty ones included; nothing for an empty separator.
std::optional<std::vector<std::string>> explode(std::string_view separator, std::string_view text);

// Rows of the wrapped paragraphs, row k's centre at y = floor(1.3 × size × (k − 1)) and its left edge at
// x 0; row 1 is always empty. The colour is on the 0 to 255 scale.
struct WrappedTextOptions {
  int limit = 72;
  double size = 12;
  std::string font = "Helvetica";
  std::array<float, 3> color{255, 255, 255};
  std::string indent;
  std::optional<std::string> indent1;
};
std::shared_ptr<pf::Group> wrappedText(std::string_view text, const WrappedTextOptions& options = {});
// A size given as text: its number, or 12 when it is none.
double sizeFromText(std::string_view size);

// name="value" or name='value' pairs; a later name replaces an earlier one.
std::map<std::string, std::string> parseargs(std::string_view attributes);

// Tag tree: the root and every element hold texts and elements in order.
struct Node;
using Item = std::variant<std::string, std::shared_ptr<Node>>;
struct Node {
  std::string label;  // empty for the root
  std::map<std::string, std::string> xarg;
  bool empty = false;  // a self-closing tag
  std::vector<Item> children;
};
// The root of the text's tree, or the reason it has none: "nothing to close with NAME",
// "trying to close OPEN with NAME" or "unclosed LABEL".
struct Collected {
  std::shared_ptr<Node> root;
  std::string error;
  explicit operator bool() const { return root != nullptr; }
};
Collected collect(std::string_view text);

// Links attached to display objects, for aLink.
void setLink(const std::shared_ptr<pf::DisplayObject>& obj, std::string link);
std::optional<std::string> linkOf(const pf::DisplayObject* obj);
// Opens the link of the event's target with the system, or logs "no link found". Never consumes.
bool aLink(const pf::TapEvent& e);
bool aLink(const pf::TouchEvent& e);

// The vertically scrolling list a link button sits in. Its glide after a release belongs to the list:
// the button stops and restarts it through stopMotion and startMotion.
class ScrollList : public pf::Group {
 public:
  float top = 0, bottom = 0, height = 0;
  float startPos = 0, prevPos = 0, delta = 0, velocity = 0;
  double prevTime = 0, lastTime = 0;
  std::optional<float> prevY;
  pf::TransitionHandle tween;
  std::function<void()> stopMotion, startMotion;
  float lowest() const;  // the smallest allowed y
};

using LinkCallback = std::function<bool(const pf::TouchEvent&)>;
struct LinkOptions {
  std::string defaultFile;  // required
  std::string overFile;
  LinkCallback onPress;
  LinkCallback onRelease;  // required
  std::any buttonID;
  std::optional<float> x, y;
  pf::Owner owner;  // of the highlight check
};

class LinkButton : public pf::Group {
 public:
  std::any buttonID;
  bool isFocus = false;
  LinkCallback onPress, onRelease;
  std::shared_ptr<pf::Image> defaultPicture, overPicture;

 protected:
  void onRemoved() override;

 private:
  friend std::shared_ptr<LinkButton> newLink(LinkOptions options);
  bool handle(const pf::TouchEvent& e);
  void startCheck();
  void stopCheck();
  pf::Owner owner_;
  std::string checkKey_;
};

// Nothing without a default picture or onRelease. Pictures at their natural size.
std::shared_ptr<LinkButton> newLink(LinkOptions options);

}  // namespace game::libs::util
