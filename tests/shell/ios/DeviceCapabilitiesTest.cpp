#include "shell/ios/DeviceCapabilities.h"

#include "player/core/CapabilityTable.h"

#include <gtest/gtest.h>

namespace ios {
namespace {

host::DeviceProfile profileOf(std::string machine, double scale, int32_t idiom, std::string version = "14.0") {
    host::DeviceProfile profile;
    profile.machine = std::move(machine);
    profile.scale = scale;
    profile.userInterfaceIdiom = idiom;
    profile.systemVersion = std::move(version);
    return profile;
}

TEST(DeviceCapabilitiesTest, ScreenDensity) {
    struct Case {
        const char* machine;
        double screenScale;
        double contentScale;
        int32_t idiom;
        const char* version;
        uint32_t dpi;
    };
    const std::vector<Case> cases{
        {"iPad4,4", 2, 2, 1, "14.0", 326},    // a small retina pad
        {"iPad4,4", 2, 1, 1, "14.0", 132},    // drawn at scale 1
        {"iPad4,4", 2, 2, 1, "3.2", 132},     // too old a system
        {"iPad8,1", 2, 2, 1, "14.0", 132},    // a retina pad not on the list
        {"iPhone7,2", 2, 2, 0, "14.0", 163},
        {"iPhone7,1", 3, 3, 0, "8.0", 401},
        {"iPhone7,1", 3, 3, 0, "7.1", 163},
        {"iPhone10,3", 3, 3, 0, "14.0", 458},
        {"iPhone10,6", 1, 1, 0, "3.0", 458},
    };
    for (const Case& c : cases) {
        const host::DeviceProfile profile = profileOf(c.machine, c.screenScale, c.idiom, c.version);
        EXPECT_EQ(screenDPI(DeviceView{profile, c.contentScale}), c.dpi) << c.machine << " " << c.version;
    }
}

TEST(DeviceCapabilitiesTest, LanguageCodes) {
    struct Case {
        const char* preferred;
        const char* code;
    };
    for (const Case c : {Case{"pt-BR;en", "pt"}, Case{"zh-Hant-HK", "zh-TW"}, Case{"zh-Hans;en", "zh-CN"},
                         Case{"sr-Latn-RS", "xu"}, Case{"en-GB", "en"}, Case{"nb-NO", "xu"}, Case{"no", "no"},
                         Case{"x", "xu"}, Case{"ja;fr", "ja"}}) {
        EXPECT_EQ(languageCodeOf(c.preferred), c.code) << c.preferred;
    }
    EXPECT_EQ(defaultLanguage(), "en");
}

TEST(DeviceCapabilitiesTest, ServerStringAndFacts) {
    host::DeviceProfile profile = profileOf("iPad8,1", 1, 1);
    profile.preferredLanguages = "fr-CA;en";
    profile.screenWidth = 1024;
    profile.screenHeight = 768;
    const DeviceView device{profile, 2};
    EXPECT_EQ(capabilitiesServerString(gatherDeviceFacts(device, 9), profile.preferredLanguages),
              "&M=Qorvane iOS&R=2048x1536&COL=color&AR=1&OS=iPhone OS 14.0 iPad8,1&ARCH=ARM&L=fr&IME=false"
              "&PR32=true&PR64=false&CAS=64&LS=fr-CA;en");
    EXPECT_EQ(gatherDeviceFacts(device, 8).manufacturer, "Stellmar iOS");
    EXPECT_EQ(gatherDeviceFacts(device, 9).manufacturer, "Qorvane iOS");
    EXPECT_EQ(preferredLanguageList("fr-CA;en"), (std::vector<std::string>{"fr-CA", "en"}));
}

TEST(DeviceCapabilitiesTest, LegacyCapabilitiesHoldEveryFactUnderItsNameAndKind) {
    host::DeviceProfile profile = profileOf("iPhone10,3", 3, 0);
    profile.preferredLanguages = "de-AT;ja;en";
    profile.screenWidth = 375;
    profile.screenHeight = 812;
    const DeviceView device{profile, 3};
    lumio::CapabilityTable table;
    table.set("screenDPI", std::string("stale"));  // a fact written earlier is replaced, kind and all
    fillLegacyCapabilities(table, gatherDeviceFacts(device, 9), profile.preferredLanguages);

    const std::vector<std::pair<const char*, const char*>> texts{{"manufacturer", "Qorvane iOS"},
                                                                 {"screenColor", "color"},
                                                                 {"os", "iPhone OS 14.0 iPhone10,3"},
                                                                 {"cpuArchitecture", "ARM"},
                                                                 {"language", "de"}};
    for (const auto& [key, value] : texts) {
        ASSERT_NE(table.text(key), nullptr) << key;
        EXPECT_EQ(*table.text(key), value) << key;
    }
    const std::vector<std::pair<const char*, double>> numbers{{"screenResolutionX", 1125}, {"screenResolutionY", 2436},
                                                              {"pixelAspectRatio", 1},     {"cpuAddressSize", 64},
                                                              {"screenDPI", 458}};
    for (const auto& [key, value] : numbers) EXPECT_EQ(table.number(key), value) << key;
    const std::vector<std::pair<const char*, bool>> flags{
        {"hasIME", false}, {"supports32BitProcesses", true}, {"supports64BitProcesses", false}};
    for (const auto& [key, value] : flags) {
        EXPECT_EQ(table.boolean(key), value) << key;
        EXPECT_EQ(table.text(key), nullptr) << key << " is a flag, not a text";
    }
    ASSERT_NE(table.textList("languages"), nullptr);
    EXPECT_EQ(*table.textList("languages"), (std::vector<std::string>{"de-AT", "ja", "en"}));
}

TEST(DeviceCapabilitiesTest, OperatingSystemTextSkipsWhatIsEmpty) {
    host::DeviceProfile profile;
    EXPECT_EQ(operatingSystemText(profile), "iPhone OS 14.0 iPad8,1");
    profile.systemName = "";
    profile.systemVersion = "";
    EXPECT_EQ(operatingSystemText(profile), "iPad8,1");
    profile.systemName = "tvOS";
    EXPECT_EQ(operatingSystemText(profile), "tvOS iPad8,1");
}

}  // namespace
}  // namespace ios
