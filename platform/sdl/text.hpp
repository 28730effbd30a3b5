#pragma once
// Fonts and text layout over SDL_ttf, shared by the renderer and the text measurer.
#include <SDL_ttf.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/display.hpp"

namespace pf::sdl {

// Valid UTF-8 for SDL_ttf: every broken sequence (and NUL) becomes U+FFFD, "\r" is dropped and a tab
// becomes a space. "\n" stays: it breaks the line.
std::string sanitizeUtf8(std::string_view text);

// The font a game name stands for ("Forte", "native.systemFont"; "" is the system font) at a pixel
// size, from the settings' font map under the resource folder; an unknown name or missing file falls
// back to the system font (logged once). Null when no font file can be opened at all. Every size of a
// file shares one font object, set to the size of the latest call: use it before asking for another.
TTF_Font* font(const std::string& name, int pixelSize);

struct TextLayout {
  std::vector<std::string> lines;
  std::vector<int> widths;  // pixels at the layout's size
  int lineSkip = 0;
  int height = 0;  // (lines - 1) × lineSkip + the font's height
  int maxWidth = 0;
};
// Lines of sanitised text: broken at "\n", and with wrapPixels > 0 greedily at spaces (a word wider
// than the wrap width is broken between characters).
TextLayout layoutText(TTF_Font* font, const std::string& text, int wrapPixels);

// Size of a text object in content units: the wrap width (or its widest line) by its lines' height.
// Falls back to an estimate when no font can be opened.
Point measureText(const Text& text);

// Makes the current runtime measure its texts with the real fonts.
void installTextMeasurer();

}  // namespace pf::sdl
