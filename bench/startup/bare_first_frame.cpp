// A bare SDL2 program with the game's window and first picture, to time a process's start against:
// a 360 x 640 resizable window, an accelerated renderer (software when there is none), and the logo
// on its white page over the letterboxed content area, at the alpha given (the game's opening fade
// starts from nothing, so its first frame is black: alpha 0). It shows the picture until the window
// is closed.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s ASSET_FOLDER\n", argv[0]);
    return 2;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("Miralune", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 360, 640,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return 1;
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r) return 1;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_Surface* s = IMG_Load((std::string(argv[1]) + "/Images/logoTessivo.png").c_str());
  SDL_Texture* logo = s ? SDL_CreateTextureFromSurface(r, s) : nullptr;
  if (s) SDL_FreeSurface(s);
  if (logo) SDL_SetTextureBlendMode(logo, SDL_BLENDMODE_BLEND);

  const float alpha = argc > 2 ? std::stof(argv[2]) : 1.0f;
  int pw = 0, ph = 0;
  SDL_GetRendererOutputSize(r, &pw, &ph);
  const float scale = std::min(pw / 320.0f, ph / 568.0f);
  const SDL_FRect page{(pw - 320 * scale) / 2, (ph - 568 * scale) / 2, 320 * scale, 568 * scale};
  bool quit = false;
  while (!quit) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    const Uint8 a = static_cast<Uint8>(alpha * 255 + 0.5f);
    SDL_SetRenderDrawColor(r, 255, 255, 255, a);
    SDL_RenderFillRectF(r, &page);
    if (logo) {
      SDL_SetTextureAlphaMod(logo, a);
      SDL_RenderCopyF(r, logo, nullptr, &page);
    }
    SDL_RenderPresent(r);
    SDL_Event e;
    while (SDL_WaitEventTimeout(&e, 100))
      if (e.type == SDL_QUIT) quit = true;
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
