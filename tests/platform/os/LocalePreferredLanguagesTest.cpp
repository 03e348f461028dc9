/*
 * Checks how the user's languages are gathered and written as one text.
 * languagePreferenceEntries() reads raw entries from the environment, and preferredLanguagesFrom()
 * turns such entries into canonical names joined by semicolons, falling back to "en". The fixture
 * isolates the tests that read the environment.
 */
#include "platform/os/PreferredLanguages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace platform {
namespace {

TEST(LocalePreferredLanguagesTest, NoValidEntryGivesEnglish) {
    EXPECT_EQ(preferredLanguagesFrom({}), "en");
    EXPECT_EQ(preferredLanguagesFrom({"C", "x"}), "en");
}

TEST(LocalePreferredLanguagesTest, EntriesAreCanonicalisedAndInvalidOnesSkipped) {
    // The encoding after the dot is dropped, en-US-POSIX is no valid locale and vanishes, and a
    // bare zh gains its script.
    EXPECT_EQ(preferredLanguagesFrom({"en_US.UTF-8", "fr_CA", "en-US-POSIX", "zh_TW", "zh"}),
              "en-US;fr-CA;zh-TW;zh-Hans");
}

TEST(LocalePreferredLanguagesTest, TheTextIsKeptAfterTheFirstCall) {
    // Comparing addresses and not texts shows that both calls return the same stored string.
    const std::string& first = preferredLanguages();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(&preferredLanguages(), &first);
}

// Sets the locale variables for one test and puts the old values back.
class LanguageEnvironmentTest : public ::testing::Test {
protected:
    static constexpr const char* kVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // All four variables are removed first, so the locale of the machine running the tests cannot
    // change a result.
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // An unset variable and an empty one are kept apart, and the value is copied because
            // later changes to the environment may invalidate getenv's pointer.
            saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(LanguageEnvironmentTest, LanguageListComesFirst) {
    // The "C" entry is left out of the list, and LANG is not consulted at all.
    setenv("LANGUAGE", "fr_CA:C:en", 1);
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(languagePreferenceEntries(), (std::vector<std::string>{"fr_CA", "en"}));
}

TEST_F(LanguageEnvironmentTest, OtherwiseTheFirstSetLocaleVariable) {
    // An empty LC_ALL counts as not set, so the search goes on to LC_MESSAGES. Set to "C" it does
    // end the search, and no entries remain although LC_MESSAGES still has a value.
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "pt_BR.UTF-8", 1);
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(languagePreferenceEntries(), (std::vector<std::string>{"pt_BR.UTF-8"}));
    setenv("LC_ALL", "C", 1);
    EXPECT_TRUE(languagePreferenceEntries().empty());
}

}  // namespace
}  // namespace platform
