// Preloaded into DOSBox 0.74 by the DOS tests: no splash screen before the machine starts.
//
// DOSBox 0.74 fades its logo in and out for 600 ms of the host's time at every start, polling the
// clock and SDL's events until then, before its machine runs at all; it skips the splash when the
// logo's 640x400 32-bit surface cannot be made. So the first request for such a surface gets none,
// and every other request goes to SDL. Nothing of the emulated machine changes.
#include <dlfcn.h>

#include <cstdint>

namespace {

using CreateSurface = void* (*)(uint32_t, int, int, int, uint32_t, uint32_t, uint32_t, uint32_t);

bool splash_refused = false;

}  // namespace

extern "C" void* SDL_CreateRGBSurface(uint32_t flags, int width, int height, int depth,
                                      uint32_t red, uint32_t green, uint32_t blue,
                                      uint32_t alpha) {
  if (!splash_refused && width == 640 && height == 400 && depth == 32) {
    splash_refused = true;
    return nullptr;
  }
  static const auto sdl = reinterpret_cast<CreateSurface>(dlsym(RTLD_NEXT, "SDL_CreateRGBSurface"));
  return sdl(flags, width, height, depth, red, green, blue, alpha);
}
