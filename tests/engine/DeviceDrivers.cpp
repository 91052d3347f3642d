// The test binary draws and plays on SDL's offscreen and dummy drivers unless the caller
// chose others: no display, no sound card and no window on the screen are needed.
#include <cstdlib>

namespace {

const bool driversChosen = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

}  // namespace
