#include "engine/platform/Device.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>

namespace lark {

namespace {

// Opened anew for each rumble: SDL counts the opens, and the window keeps every controller
// open for play, so closing this one again does not stop the rumble. A handle kept from an
// earlier window would outlive the controller subsystem that window started.
SDL_GameController* openFirstController() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) {
            return SDL_GameControllerOpen(i);
        }
    }
    return nullptr;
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
    if (SDL_GameController* controller = openFirstController()) {
        SDL_GameControllerRumble(controller, 0xC000, 0xC000, static_cast<Uint32>(milliseconds));
        SDL_GameControllerClose(controller);
    }
}

bool Device::openURL(const std::string& url) {
    return isWindowedRun() && SDL_OpenURL(url.c_str()) == 0;
}

std::string Device::languageOfLocale(const std::string& locale) {
    std::string language;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            break;
        }
        language += char(std::tolower(static_cast<unsigned char>(c)));
    }
    // "C" and "POSIX" name no language; codes have two or three letters.
    return language.size() == 2 || language.size() == 3 ? language : "";
}

std::vector<std::string> Device::preferredLanguages() {
    std::vector<std::string> languages;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        for (const SDL_Locale* at = locales; at->language; ++at) {
            std::string language = languageOfLocale(at->language);
            if (!language.empty()) {
                languages.push_back(language);
            }
        }
        SDL_free(locales);
    }
    if (languages.empty()) {
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(variable);
            if (value && *value) {
                std::string language = languageOfLocale(value);
                if (!language.empty()) {
                    languages.push_back(language);
                }
                break;  // the first one set decides, as for the C library
            }
        }
    }
    return languages;
}

}  // namespace lark
