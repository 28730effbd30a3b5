#pragma once
// Draws the display list with an SDL_Renderer: nested transforms, alpha and tint composed down the
// tree (but a scene's view in a fade is faded as the one picture it makes), images and sprite frames
// from textures cached by file, rects and rounded rects, texts with SDL_ttf cached by content and
// style, and group clipping (a rotated clip by its bounding box).
// Pictures that nothing left in the tree (shown or hidden) uses are let go: all of them after a scene
// purge; after a group's removal those from outside the resource folder at once and the others beyond
// kUnusedPictureBudget bytes, the longest unused first, so a popup opened again finds its pictures.
// Text textures go three seconds after their last use, or after a group's removal when not drawn.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display.hpp"

namespace pf::sdl {

// Where the content area lands in the output: pixels per content unit and the top left corner.
struct Viewport {
  float scale = 1, offsetX = 0, offsetY = 0;
};
// The content area fitted into an output of the given pixel size, centred (letterboxed).
Viewport fitContent(int pixelWidth, int pixelHeight, float contentWidth, float contentHeight);

class Renderer {
 public:
  // renderer: not owned; must outlive this. decodeInPlace: PNG files decoded straight into their
  // textures where the renderer's streaming textures are their own pixels (off: decoded whole, then copied).
  explicit Renderer(SDL_Renderer* renderer, bool decodeInPlace = true);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears the output to black and draws the tree (not presented).
  void draw(const Group& root, const Viewport& vp);

  std::set<std::string> cachedPictureFiles() const;

  static constexpr size_t kUnusedPictureBudget = 8u << 20;
  // Freed texture bytes that send the heap's free pages back to the system (as does each scene purge).
  static constexpr size_t kGiveBackBytes = 4u << 20;

 private:
  struct Picture {
    SDL_Texture* tex = nullptr;  // null: missing or unreadable
    int w = 0, h = 0;
    // Sprite sheets: which columns and rows of pixels are fully transparent (empty when not known).
    std::vector<bool> clearColumns, clearRows;
    bool resource = true;  // from the resource folder
    int64_t lastUsed = 0;  // the frame that last drew it
  };
  struct TextTexture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    int64_t lastUsed = 0;
  };
  struct Ctx;

  // sheet: a sprite sheet, whose clear columns and rows are noted when it is loaded.
  const Picture& picture(const std::string& file, files::Base base = files::Base::Resource, bool sheet = false);
  // The cache key of a picture: its name for the resource folder, the folder and name otherwise.
  static std::string pictureKey(const std::string& file, files::Base base);
  const TextTexture* textTexture(const std::string& font, float size, float wrapWidth, const std::string& align,
                                 const std::string& text);
  void drawNode(const DisplayObject& obj, const Ctx& parent);
  // A scene's view in a fade, drawn as one picture at its alpha.
  void drawFading(const DisplayObject& view, const Ctx& parent);
  // obj, visible, with its own alpha taken as alpha.
  void drawObject(const DisplayObject& obj, const Ctx& parent, float alpha);
  void drawImage(const Image& img, const Ctx& c);
  void drawSprite(const Sprite& sp, const Ctx& c);
  void drawRect(const Rect& r, const Ctx& c);
  void drawText(const Text& t, const Ctx& c);
  void drawPlaceholder(const DisplayObject& obj, const std::string& file, const Ctx& c);
  void sweepTexts(bool undrawnNow);
  void sweepPictures(const Group& root, size_t unusedBudget);

  SDL_Renderer* r_;
  bool decodeInPlace_;
  Viewport vp_;
  std::unordered_map<std::string, Picture> pictures_;
  std::unordered_map<std::string, TextTexture> texts_;
  std::set<std::string> loggedMissing_;
  int64_t frame_ = 0;
  uint64_t seenPurges_ = 0;
  uint64_t seenGroupRemovals_ = 0;
  size_t freedBytes_ = 0;  // since the heap last gave its free pages back
  const DisplayObject* fading_[2] = {};  // the views of a fade in progress
  bool hasClip_ = false;
  SDL_Rect clip_{};
  bool turnedCopies_ = true;  // turned and mirrored pictures through SDL's copy (not on its software renderer)
};

}  // namespace pf::sdl
