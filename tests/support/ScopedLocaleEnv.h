// Sets the four variables the C library and gettext choose a program's language by, for the
// life of the object; a null value leaves that variable unset.
#pragma once

#include <optional>
#include <string>

#include "tests/support/ScopedEnv.h"

class ScopedLocaleEnv {
  public:
    ScopedLocaleEnv(const char* language, const char* all, const char* messages, const char* lang)
        : language_("LANGUAGE", value(language)),
          all_("LC_ALL", value(all)),
          messages_("LC_MESSAGES", value(messages)),
          lang_("LANG", value(lang)),
          description_("LANGUAGE=" + shown(language) + " LC_ALL=" + shown(all) +
                       " LC_MESSAGES=" + shown(messages) + " LANG=" + shown(lang)) {}

    /// The environment as a failure message shows it ("-" for unset).
    const std::string& description() const { return description_; }

  private:
    static std::optional<std::string> value(const char* text) {
        return text ? std::optional<std::string>(text) : std::nullopt;
    }
    static std::string shown(const char* text) {
        return text ? '"' + std::string(text) + '"' : "-";
    }

    ScopedEnv language_;
    ScopedEnv all_;
    ScopedEnv messages_;
    ScopedEnv lang_;
    std::string description_;
};
