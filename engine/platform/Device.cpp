#include "engine/platform/Device.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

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
    // A locale variable that is set decides, "C" (English) included: falling through to
    // what the system says would let LANG speak past LC_ALL=C.
    if (!environmentLocale().empty()) {
        return environmentLanguages();
    }
#ifdef __linux__
    // Nothing set is the C locale here; SDL would read LANGUAGE, which the C library
    // ignores beside the C locale.
    return {};
#else
    // Other systems keep the user's languages in their own settings.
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
    return languages;
#endif
}

std::string Device::environmentLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            return value;  // the first one set and not empty decides
        }
    }
    return "";
}

// SDL reads LANG before LANGUAGE and never LC_ALL nor LC_MESSAGES, so a player who starts the
// game with LC_ALL=zh_CN.UTF-8 beside an English LANG would get English: the environment is
// read here by the rules the C library and gettext pick a program's messages by.
std::vector<std::string> Device::environmentLanguages() {
    const std::string locale = environmentLocale();
    std::vector<std::string> languages;
    auto add = [&languages](const std::string& name) {
        std::string language = languageOfLocale(name);
        if (!language.empty() &&
            std::find(languages.begin(), languages.end(), language) == languages.end()) {
            languages.push_back(language);
        }
    };
    // The LANGUAGE list goes first, but not beside the C locale ("C", "POSIX" or nothing
    // set); "C.UTF-8" is a locale of its own to the C library and keeps the list.
    const char* list = std::getenv("LANGUAGE");
    if (list && *list && !isCLocale(locale)) {
        std::stringstream entries(list);
        for (std::string entry; std::getline(entries, entry, ':');) {
            add(entry);
        }
    }
    add(locale);
    return languages;
}

bool Device::isCLocale(const std::string& locale) {
    return locale.empty() || locale == "C" || locale == "POSIX";
}

bool Device::isStartedFromDesktop(bool errorsToTerminal, const char* x11Display,
                                  const char* waylandDisplay, const char* chosenDriver) {
    auto set = [](const char* value) { return value && *value; };
    return !errorsToTerminal && (set(x11Display) || set(waylandDisplay)) && !set(chosenDriver);
}

std::string Device::wrapLines(const std::string& text, size_t width) {
    std::string wrapped;
    size_t lineStart = 0;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        if (!wrapped.empty()) {
            const bool full = wrapped.size() - lineStart + 1 + word.size() > width;
            wrapped += full ? '\n' : ' ';
            if (full) {
                lineStart = wrapped.size();
            }
        }
        wrapped += word;  // a word longer than a line keeps a line of its own
    }
    return wrapped;
}

void Device::showStartError(const std::string& title, const std::string& message) {
    if (isStartedFromDesktop(::isatty(STDERR_FILENO) == 1, std::getenv("DISPLAY"),
                             std::getenv("WAYLAND_DISPLAY"), std::getenv("SDL_VIDEODRIVER"))) {
        // The box starts SDL's video; its signal handlers would keep `kill` from ending the
        // game while the box waits. Some desktops' boxes do not break lines themselves.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(),
                                 wrapLines(message, 60).c_str(), nullptr);
    }
}

}  // namespace lark
