// The language codes of the player's setting, and the pick between a default and a Chinese text.
#pragma once

#include <string>

enum { LANGUAGE_ENGLISH = 0, LANGUAGE_CHINESE = 1, LANGUAGE_JAPANESE = 2 };

/// The Chinese text for LANGUAGE_CHINESE; every other language reads the default text.
inline const std::string& pickLanguageText(int language, const std::string& defaultText,
                                           const std::string& chineseText) {
    return language == LANGUAGE_CHINESE ? chineseText : defaultText;
}
