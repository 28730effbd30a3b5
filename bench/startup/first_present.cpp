// Preloaded (LD_PRELOAD) into a program to time its start: at its first SDL_RenderPresent it writes the
// monotonic clock in ns to the file named by $FIRST_PRESENT_OUT and ends the process at once. With
// $FIRST_PRESENT_BMP set it also saves the picture it presents there (read before the present, so that
// run is not one to time).
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static const auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  if (const char* bmp = std::getenv("FIRST_PRESENT_BMP"); bmp && *bmp) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {
      SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch);
      SDL_SaveBMP(s, bmp);
      SDL_FreeSurface(s);
    }
  }
  real(renderer);
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (const char* out = std::getenv("FIRST_PRESENT_OUT"); out && *out) {
    if (std::FILE* f = std::fopen(out, "w")) {
      std::fprintf(f, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
      std::fclose(f);
    }
  }
  _exit(0);
}
