// The miralune program: the game in a desktop window.
#include <SDL.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "miralune: no display available (%s)\n", SDL_GetError());
    return 1;
  }
  SDL_Quit();
  return 0;
}
