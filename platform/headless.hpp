#pragma once
// Driving a headless runtime from tests: stepping frames, injecting input through the real
// dispatcher, and reading the display tree.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.hpp"
#include "platform/runtime.hpp"

namespace pf::headless {

void step(int frames = 1);
// Steps until pred holds (checked before each frame); false when maxFrames passed first.
bool runUntil(const std::function<bool()>& pred, int maxFrames);
int64_t frame();
double timeMs();

// Queued; delivered at the start of the next frame.
void touch(int id, TouchPhase phase, float x, float y);
// By name ("began", "moved", "ended", "cancelled"); any other name stops the run.
void touch(int id, const std::string& phase, float x, float y);
void key(const std::string& keyName, const std::string& phase);
void systemEvent(const std::string& type);

// Convenience: a touch that begins at (x, y), steps holdFrames, and ends there (then steps one frame).
void tapAt(float x, float y, int holdFrames = 1, int id = 1);
void tapObject(const std::shared_ptr<DisplayObject>& obj, int holdFrames = 1);
// Begins a touch on the object's centre and steps one frame; release with touch(id, "ended", ...).
Point pressObject(const std::shared_ptr<DisplayObject>& obj, int id = 1);
Point centreOf(const std::shared_ptr<DisplayObject>& obj);

// Queries over the whole display tree (stage included), in tree order.
std::vector<std::shared_ptr<DisplayObject>> findAll(const std::function<bool(const DisplayObject&)>& pred);
std::shared_ptr<DisplayObject> findByName(const std::string& name);
std::vector<std::shared_ptr<DisplayObject>> findAllByName(const std::string& name);
std::shared_ptr<DisplayObject> findByFile(const std::string& file);  // image or sprite sheet
std::vector<std::shared_ptr<DisplayObject>> findAllByFile(const std::string& file);
std::shared_ptr<Text> findByText(const std::string& text);
std::vector<std::shared_ptr<DisplayObject>> visibleByFile(const std::string& file);
int zIndex(const DisplayObject& obj);  // index in its parent, -1 when detached

struct ObjectInfo {
  Point position;  // content position of the object's origin
  float width = 0, height = 0;
  float xScale = 1, yScale = 1;  // composed down the tree
  float rotation = 0;            // composed
  float alpha = 1;               // composed
  bool visible = false;          // visible in effect
  int zIndex = -1;
  std::string text;
};
ObjectInfo info(const DisplayObject& obj);

// A text dump of the tree, for failure messages.
std::string dumpTree();

}  // namespace pf::headless
