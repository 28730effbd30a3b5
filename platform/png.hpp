#pragma once
// PNG files from SDL surfaces, compressed by SDL_image.
#include <optional>
#include <string>

struct SDL_Surface;

namespace pf::png {

// The surface as PNG bytes; nothing when it cannot be encoded.
std::optional<std::string> encode(SDL_Surface* surface);

}  // namespace pf::png
