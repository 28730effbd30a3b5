/*
 * Draws a coloured disc pixel by pixel into an RGB surface and returns it as PNG bytes, or an
 * empty string if the surface or the encoding fails.
 */
#include "tools/gameservice/IconPng.hpp"

#include <SDL.h>

#include <array>
#include <cstdint>

#include "platform/png.hpp"

namespace gs {

std::string makeIconPng(int index) {
    static constexpr std::array<std::array<std::uint8_t, 3>, 6> kColours{{
        {230, 80, 120}, {70, 140, 220}, {90, 190, 110}, {240, 170, 50}, {150, 100, 210}, {60, 190, 190}}};
    // Six colours repeat: indexes 1, 7 and -1 all give the second.
    const auto& colour = kColours[static_cast<std::size_t>(index < 0 ? -index : index) % kColours.size()];
    const int n = kIconSize;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) return {};
    // For 100 pixels the centre is 49.5, between the two middle pixels, and the radius 42.
    const double centre = (n - 1) / 2.0, radius = n * 0.42;
    for (int y = 0; y < n; ++y) {
        // Rows are pitch bytes apart, which may exceed 3 * n because of padding.
        auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < n; ++x) {
            const double dx = x - centre, dy = y - centre;
            const bool inside = dx * dx + dy * dy <= radius * radius;
            for (int c = 0; c < 3; ++c) row[3 * x + c] = inside ? colour[static_cast<std::size_t>(c)] : 245;
        }
    }
    auto png = pf::png::encode(s);
    SDL_FreeSurface(s);
    return png.value_or("");
}

}  // namespace gs
