// The yardstick of the start-up benchmark: a program of ours that links SDL2 only, opens the
// player's screen as the player does headless (an events-only SDL, a 1280 x 720 surface with the
// software renderer) or in a window (the same window and renderer flags), draws one frame and ends.

#include <SDL.h>

#include <cstring>

int main(int argc, char** argv) {
  const bool window = argc > 1 && std::strcmp(argv[1], "--window") == 0;
  if (SDL_InitSubSystem(window ? SDL_INIT_VIDEO | SDL_INIT_EVENTS : SDL_INIT_EVENTS) != 0) return 1;
  SDL_Window* w = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* r = nullptr;
  if (window) {
    w = SDL_CreateWindow("estante", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  } else {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ABGR8888);
    if (surface) r = SDL_CreateSoftwareRenderer(surface);
  }
  if (!r) return 1;
  SDL_SetRenderDrawColor(r, 20, 40, 80, 255);
  SDL_RenderClear(r);
  SDL_Rect box{100, 100, 400, 200};
  SDL_SetRenderDrawColor(r, 240, 240, 240, 255);
  SDL_RenderFillRect(r, &box);
  SDL_RenderPresent(r);
  SDL_DestroyRenderer(r);
  if (surface) SDL_FreeSurface(surface);
  if (w) SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
