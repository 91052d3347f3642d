#include "engine/platform/Device.h"

#include <SDL.h>

namespace lark {

namespace {

SDL_GameController* firstController() {
    static SDL_GameController* controller = nullptr;
    if (controller && SDL_GameControllerGetAttached(controller)) {
        return controller;
    }
    controller = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) {
            controller = SDL_GameControllerOpen(i);
            break;
        }
    }
    return controller;
}

bool isWindowedRun() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

}  // namespace

void Device::vibrate(int milliseconds) {
    if (!isWindowedRun() || milliseconds <= 0) {
        return;
    }
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        return;
    }
    if (SDL_GameController* controller = firstController()) {
        SDL_GameControllerRumble(controller, 0xC000, 0xC000, static_cast<Uint32>(milliseconds));
    }
}

bool Device::openURL(const std::string& url) {
    return isWindowedRun() && SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace lark
