#include "shell/ios/ApplicationSandbox.h"
#include "shell/ios/CTAppDescriptor.h"
#include "shell/ios/CTPlayerConfiguration.h"
#include "shell/ios/ContentVersion.h"
#include "shell/ios/NimbraRuntime.h"

#include "platform/host/UserDefaults.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ios {
namespace {

class FakeCore final : public ContentVersionHost {
public:
    void setRequestedApiVersion(int32_t apiVersion) override { requested = apiVersion; }
    [[nodiscard]] int32_t apiVersionLimit() const override { return limit; }
    void setApiVersionLimit(int32_t apiVersion) override { limit = apiVersion; }
    std::optional<std::array<uint8_t, 4>> applicationFileHeader(std::string_view url) override {
        readUrls.emplace_back(url);
        return header;
    }

    int32_t requested = 0;
    int32_t limit = 78;
    std::optional<std::array<uint8_t, 4>> header;
    std::vector<std::string> readUrls;
};

TEST(ContentVersionTest, LmvVersionsMapToApiVersions) {
    struct Case {
        int32_t lmv;
        int32_t api;
    };
    for (const Case c : {Case{0, 1}, Case{9, 1}, Case{10, 9}, Case{11, 11}, Case{12, 13}, Case{43, 75}, Case{44, 77},
                         Case{255, 77}}) {
        EXPECT_EQ(apiVersionOfLmvVersion(c.lmv), c.api) << c.lmv;
    }
}

TEST(ContentVersionTest, Headers) {
    struct Case {
        std::array<uint8_t, 4> bytes;
        std::optional<int32_t> version;
    };
    for (const Case& c : {Case{{'F', 'W', 'S', 10}, 10}, Case{{'C', 'W', 'S', 44}, 44}, Case{{'Z', 'W', 'S', 255}, 255},
                          Case{{'F', 'W', 'S', 0}, std::nullopt}, Case{{'X', 'W', 'S', 9}, std::nullopt},
                          Case{{'F', 'W', 'X', 9}, std::nullopt}}) {
        EXPECT_EQ(lmvVersionOfHeader(c.bytes), c.version);
    }
    EXPECT_EQ(lmvVersionOfHeader(std::array<uint8_t, 3>{'F', 'W', 'S'}), std::nullopt);
}

TEST(ContentVersionTest, CheckLowersTheApiLimit) {
    struct Case {
        const char* url;
        std::optional<std::array<uint8_t, 4>> header;
        int32_t requested;
        bool allowNewer;
        bool accepted;
        int32_t limit;
        bool read;
    };
    const std::vector<Case> cases{
        {"app:/main.lmv", std::array<uint8_t, 4>{'F', 'W', 'S', 50}, 77, false, false, 78, true},  // too new
        {"app:/main.lmv", std::array<uint8_t, 4>{'F', 'W', 'S', 50}, 77, true, true, 77, true},    // treated as 44
        {"app:/main.lmv", std::array<uint8_t, 4>{'F', 'W', 'S', 50}, 25, true, true, 25, true},    // capped by the request
        {"app:/main.lmv", std::array<uint8_t, 4>{'C', 'W', 'S', 255}, 78, false, true, 77, true},  // never refused
        {"APP:/main.lmv", std::array<uint8_t, 4>{'F', 'W', 'S', 20}, 78, false, true, 29, true},   // scheme in any case
        {"http://x/main.lmv", std::array<uint8_t, 4>{'F', 'W', 'S', 20}, 78, false, true, 77, false},
        {"app:/missing.lmv", std::nullopt, 78, false, true, 77, true},
        {"app:/text.lmv", std::array<uint8_t, 4>{'t', 'e', 'x', 't'}, 13, false, true, 13, true},
    };
    for (const Case& c : cases) {
        FakeCore core;
        core.header = c.header;
        const bool accepted = checkContentVersion(c.url, c.requested, ContentVersionLimits{44, c.allowNewer}, core);
        EXPECT_EQ(accepted, c.accepted) << c.url;
        EXPECT_EQ(core.requested, c.requested);
        EXPECT_EQ(core.limit, c.limit) << c.url;
        EXPECT_EQ(core.readUrls.size(), c.read ? 1u : 0u) << c.url;
    }
}

TEST(ApplicationSandboxTest, PropertyAccess) {
    struct Case {
        const char* sandbox;
        const char* property;
        bool allowed;
    };
    for (const Case c : {Case{"runtime", "clipboard", true}, Case{"application", "fileWrite", true},
                         Case{"application", "screen", true}, Case{"application", "clipboard", false},
                         Case{"remote", "file", false}}) {
        EXPECT_EQ(sandboxAllowsProperty(c.sandbox, c.property), c.allowed) << c.sandbox << " " << c.property;
    }
}

TEST(ApplicationSandboxTest, ApplicationUrls) {
    for (const char* url : {"app:/a", "APP-STORAGE:/b", "App:/"}) EXPECT_TRUE(isApplicationURL(url)) << url;
    for (const char* url : {"file:///a", "app:", "apps:/a", ""}) EXPECT_FALSE(isApplicationURL(url)) << url;
    auto keep = [](std::string text) { return std::optional<std::string>(std::move(text)); };
    struct Case {
        const char* url;
        const char* base;
        std::optional<std::string> resolved;
    };
    const std::vector<Case> cases{
        {"/a/b.lmv?x=1", "app:/dir/main.lmv", "app:/a/b.lmv?x=1"},
        {"b.lmv", "app:/dir/main.lmv", "app:/dir/b.lmv"},
        {"b.lmv", "http://x/dir/main.lmv", std::nullopt},
        {"http://x/b.lmv", "app:/dir/main.lmv", std::nullopt},
        {"b.lmv", "", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(resolveApplicationURL(c.url, c.base, keep), c.resolved) << c.url;
    auto refuse = [](const std::string&) { return std::optional<std::string>(); };
    EXPECT_EQ(resolveApplicationURL("b.lmv", "app:/dir/main.lmv", refuse), std::nullopt);
}

TEST(ApplicationSandboxTest, IdentityChecks) {
    const std::string hex40(40, 'a');
    struct Case {
        std::string application;
        std::string publisher;
        int32_t outcome;
    };
    const std::vector<Case> cases{
        {"com.example.app-1", "", -3},
        {"com.example.app", hex40 + ".1", -3},
        {"", "", -1},
        {std::string(213, 'a'), "", -1},
        {"bad id", "", -1},
        {"ok", hex40, -2},
        {"ok", std::string(40, 'g') + ".1", -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(deriveIdentityName(c.application, c.publisher, 64), c.outcome) << c.application;
        EXPECT_EQ(identityDerivedName(c.application, c.publisher), std::nullopt);
    }
    EXPECT_EQ(deriveIdentityName("ok", "", 0), -4);
    EXPECT_EQ(runtimeSupportDirectory("/home/u/Library/Application Support"),
              "/home/u/Library/Application Support/Qorvane/Nimbra");
}

TEST(NimbraRuntimeTest, SingletonComesBackAfterDestructionAndEmptiesTheCleanUpList) {
    NimbraRuntime& first = NimbraRuntime::instance();
    EXPECT_EQ(first.contentLimits().maxLMVVersion, 44);
    NimbraRuntime::setApplicationRoot("/apps/X.app");
    NimbraRuntime::setApplicationRoot("/elsewhere");  // the first one stays
    EXPECT_EQ(NimbraRuntime::applicationRoot(), "/apps/X.app");
    first.contentLimits().allowNewerLMV = true;
    NimbraRuntime::destroyInstance();
    EXPECT_FALSE(NimbraRuntime::exists());
    EXPECT_EQ(NimbraRuntime::applicationRoot(), std::nullopt);  // freed with the clean-up list
    NimbraRuntime& second = NimbraRuntime::instance();
    EXPECT_FALSE(second.contentLimits().allowNewerLMV);
    NimbraRuntime::setApplicationRoot("/again");
    EXPECT_EQ(NimbraRuntime::applicationRoot(), "/again");
}

TEST(CTPlayerConfigurationTest, EngineTypesAndSwitches) {
    struct Case {
        const char* mode;
        int32_t engine;
    };
    for (const Case c : {Case{"direct", 4}, Case{"gpu", 3}, Case{"auto", 1}, Case{"cpu", 1}, Case{"GPU", 1}}) {
        AppBundle bundle;
        bundle.info.set("renderMode", std::string(c.mode));
        CTAppDescriptor::installBundle(bundle);
        EXPECT_EQ(CTPlayerConfiguration::renderingEngineType(), c.engine) << c.mode;
    }
    EXPECT_EQ(CTPlayerConfiguration::displayQuality(), 1);
    EXPECT_EQ(CTPlayerConfiguration::pixelFormat(), 2);
    EXPECT_FALSE(CTPlayerConfiguration::isAccelerometerMuted());
    host::UserDefaults::standard().setBool("LUIsAccelerometerMuted", true);
    EXPECT_TRUE(CTPlayerConfiguration::isAccelerometerMuted());
    EXPECT_FALSE(CTPlayerConfiguration::isDeviceRotationMuted());
    host::UserDefaults::standard().remove("LUIsAccelerometerMuted");
    EXPECT_FALSE(CTPlayerConfiguration::isAccelerometerMuted());
}

}  // namespace
}  // namespace ios
