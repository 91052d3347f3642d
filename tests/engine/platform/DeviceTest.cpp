#include "engine/platform/Device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ScopedEnv.h"

namespace {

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

TEST(Device, ThePreferredLocalesComeFirstAndTheLocaleVariablesStandIn) {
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
    ScopedEnv lang("LANG", std::nullopt);
    ScopedEnv all("LC_ALL", "C");
    EXPECT_TRUE(lark::Device::preferredLanguages().empty());
}

}  // namespace
