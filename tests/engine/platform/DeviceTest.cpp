#include "engine/platform/Device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedLocaleEnv.h"

namespace {

TEST(Device, AFailedStartIsShownInABoxOnlyWhenNoTerminalHearsIt) {
    struct Case {
        bool terminal;
        const char* x11;
        const char* wayland;
        const char* driver;
        bool shown;
    };
    const Case cases[] = {
        {false, ":0", nullptr, nullptr, true},      // the launcher on X11
        {false, nullptr, "wayland-0", "", true},    // on Wayland
        {true, ":0", nullptr, nullptr, false},      // a terminal reads the error
        {false, nullptr, nullptr, nullptr, false},  // no desktop to show a box on
        {false, "", "", nullptr, false},
        {false, ":0", nullptr, "offscreen", false},  // tests and screenshots
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lark::Device::isStartedFromDesktop(c.terminal, c.x11, c.wayland, c.driver),
                  c.shown)
            << c.terminal << " " << (c.x11 ? c.x11 : "-") << " " << (c.driver ? c.driver : "-");
    }
}

TEST(Device, TheBoxsTextBreaksAtSpacesBeforeTheWidth) {
    const std::pair<const char*, const char*> cases[] = {
        {"one two three", "one two\nthree"},
        {"short", "short"},
        {"a /very/long/folder/name b", "a\n/very/long/folder/name\nb"},
        {"  to   be  ", "to be"},
    };
    for (const auto& [text, wrapped] : cases) {
        EXPECT_EQ(lark::Device::wrapLines(text, 8), wrapped) << text;
    }
}

TEST(Device, ALocaleNameGivesItsLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"zh_CN.UTF-8", "zh"}, {"en-GB", "en"}, {"ja", "ja"}, {"FIL_PH", "fil"}, {"C", ""},
        {"C.UTF-8", ""},       {"POSIX", ""},   {"", ""},     {"_CN", ""},       {"english", ""},
        {"1de_DE", ""},
    };
    for (const auto& [locale, language] : cases) {
        EXPECT_EQ(lark::Device::languageOfLocale(locale), language) << locale;
    }
}

TEST(Device, TheLocaleVariablesDecideAsForTheCLibrary) {
    ScopedEnv language("LANGUAGE", std::nullopt);
    ScopedEnv messages("LC_MESSAGES", std::nullopt);
    {
        ScopedEnv lang("LANG", "zh_CN.UTF-8");
        ScopedEnv all("LC_ALL", std::nullopt);
        std::vector<std::string> languages = lark::Device::preferredLanguages();
        ASSERT_FALSE(languages.empty());
        EXPECT_EQ(languages.front(), "zh");
    }
    {
        // The system names no language ("C"): the first locale variable set decides.
        ScopedEnv lang("LANG", "C.UTF-8");
        ScopedEnv all("LC_ALL", "ja_JP.UTF-8");
        EXPECT_EQ(lark::Device::preferredLanguages(), std::vector<std::string>{"ja"});
    }
    // "C" is the C locale's language, English: LANG is not asked past it.
    ScopedEnv lang("LANG", "zh_CN.UTF-8");
    ScopedEnv all("LC_ALL", "C");
    EXPECT_TRUE(lark::Device::preferredLanguages().empty());
}

// As gettext reads them: LC_ALL over LC_MESSAGES over LANG, the LANGUAGE list in front of the
// locale they name unless that is plain C.
TEST(Device, TheStrongestLocaleVariableWinsAndTheLanguageListLeads) {
    struct Case {
        const char* language;  // LANGUAGE
        const char* all;       // LC_ALL
        const char* messages;  // LC_MESSAGES
        const char* lang;      // LANG
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {nullptr, "zh_CN.UTF-8", nullptr, "en_GB.UTF-8", {"zh"}},
        {nullptr, nullptr, "en_US.UTF-8", "zh_CN.UTF-8", {"en"}},
        {nullptr, nullptr, "zh_CN.UTF-8", "en_GB.UTF-8", {"zh"}},
        {"zh_CN:en", nullptr, nullptr, "en_US.UTF-8", {"zh", "en"}},
        {"ja", nullptr, nullptr, "C.UTF-8", {"ja"}},
        {"ja", "C", nullptr, "zh_CN.UTF-8", {}},
    };
    for (const Case& c : cases) {
        ScopedLocaleEnv env(c.language, c.all, c.messages, c.lang);
        EXPECT_EQ(lark::Device::environmentLanguages(), c.expected) << env.description();
        EXPECT_EQ(lark::Device::preferredLanguages(), c.expected) << env.description();
    }
}

}  // namespace
