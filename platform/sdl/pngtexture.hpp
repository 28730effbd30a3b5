#pragma once
// PNG files decoded row by row straight into the pixels of a streaming texture, for renderers whose
// streaming textures hand out their own pixels when locked (SDL's software renderer): no decoded copy of
// the picture is held beside its texture. Each kind of PNG decoded here gets the texture format and the
// pixels that IMG_Load followed by SDL_CreateTextureFromSurface gives it; the kinds whose usual result
// this does not reproduce (grey with a transparent colour, 16-bit RGB with one) are left to that load.
#include <SDL.h>

#include <functional>
#include <string>

namespace pf::sdl {

// Whether the renderer's streaming textures of its own formats are their pixels, locked in place.
bool locksTexturesInPlace(SDL_Renderer* renderer);

// The texture decoded from the PNG file at path (static content in a streaming texture), or null when
// the file is not a PNG, is of a kind left to the usual load, or libpng rejects it; nothing is kept then.
// scan, when given, sees the decoded pixels before the texture is unlocked, for pictures that the usual
// load gives an alpha channel of their own (not a transparent colour).
SDL_Texture* decodePngTexture(SDL_Renderer* renderer, const std::string& path,
                              const std::function<void(SDL_Surface*)>& scan = {});

}  // namespace pf::sdl
