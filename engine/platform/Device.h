// The few device services a desktop host offers besides the window: rumble, opening links
// and the user's languages.
#pragma once

#include <string>
#include <vector>

namespace lark {

class Device {
  public:
    /// Rumbles the first connected game controller for `milliseconds`; nothing without one.
    static void vibrate(int milliseconds);
    /// Opens a link (a web page, a mailto: address) with the desktop's own handler. Only in a
    /// windowed run: headless runs and tests never start other programs.
    static bool openURL(const std::string& url);
    /// The user's languages, most preferred first, as lower-case codes ("zh", "en"): those of
    /// the environment when a locale variable is set, else (not on Linux) the system's
    /// preferred locales. Empty for the C locale and when nothing names a language.
    static std::vector<std::string> preferredLanguages();
    /// The languages the locale variables ask for, in gettext's order: the LANGUAGE list
    /// (unless the locale is plain C), then the locale `environmentLocale` names.
    static std::vector<std::string> environmentLanguages();
    /// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty; empty if none is.
    static std::string environmentLocale();
    /// "C", "POSIX" or no locale named: the C library's own locale.
    static bool isCLocale(const std::string& locale);
    /// The language code at the start of a locale name ("zh_CN.UTF-8", "en-GB" → "zh", "en");
    /// empty for "C", "POSIX" and anything without letters in front.
    static std::string languageOfLocale(const std::string& locale);

    /// A start that failed, told in a box on the desktop as well when the game was started
    /// from the desktop's launcher: its error line goes to no terminal there. Nothing
    /// elsewhere (a terminal, a chosen or missing display, tests).
    static void showStartError(const std::string& title, const std::string& message);
    /// That rule: the error output reaches no terminal, a desktop session is there (X11 or
    /// Wayland) and no video driver was chosen by hand.
    /// `text` with its spaces turned into line breaks so that no line is longer than `width`
    /// characters, unless a single word is.
    static std::string wrapLines(const std::string& text, size_t width);
    static bool isStartedFromDesktop(bool errorsToTerminal, const char* x11Display,
                                     const char* waylandDisplay, const char* chosenDriver);
};

}  // namespace lark
