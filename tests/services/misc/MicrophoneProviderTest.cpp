/*
 * Runs the microphone provider against a fake device manager and a fake script side, which record
 * what they are asked to do. A request sets the manager's enhanced mode, needs a security context,
 * looks up the device and has the script side make an instance for it, which becomes the device's
 * current one. The tests read the recorded state to check that order, the API level limits, the
 * list of names and the permission status.
 */
#include "services/misc/MicrophoneProvider.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>

namespace lumio {

namespace {

// The script instances the fake script side makes: which device they were made for.
class FakeMicrophoneInstance final : public MicrophoneScriptInstance {
public:
    explicit FakeMicrophoneInstance(MicrophoneDevice* device) : device(device) {}
    // Not owned: it points into the records of the manager that made the device.
    MicrophoneDevice* device;
};

// The cast is unchecked. It holds because each instance comes from the fake script side, and
// callers must rule out null first.
MicrophoneDevice* deviceOf(MicrophoneScriptInstance* instance) { return static_cast<FakeMicrophoneInstance*>(instance)->device; }

class FakeMicrophoneDevice final : public MicrophoneDevice {
public:
    void setCurrentInstance(MicrophoneScriptInstance* instance) override { current = instance; }
    void refreshCapture(bool force) override {
        ++refreshes;
        lastForce = force;
    }

    MicrophoneScriptInstance* current = nullptr;
    int refreshes = 0;
    // Starts as true so that finding false proves a refresh was asked for without force.
    bool lastForce = true;
};

// Devices 0 and 1; -1 is device 0. A record is made on the first request and reused after.
class FakeMicrophoneManager final : public MicrophoneManager {
public:
    // The range is checked before the map is touched, because indexing the map would add an empty
    // entry. Index -1 becomes 0, while -2 and 2 give null.
    MicrophoneDevice* deviceAt(int32_t index) override {
        const int32_t device = index == -1 ? 0 : index;
        if (device < 0 || device >= deviceCount) return nullptr;
        auto& record = records[device];
        if (!record) record = std::make_unique<FakeMicrophoneDevice>();
        return record.get();
    }
    // An empty outer optional means there is no list at all; an empty inner one marks an entry
    // that is not a string.
    std::optional<std::vector<std::optional<std::u16string>>> names() override { return listed; }
    void setEnhancedEnabled(bool enabled) override { enhanced = enabled; }

    int32_t deviceCount = 2;
    std::map<int32_t, std::unique_ptr<FakeMicrophoneDevice>> records;
    std::optional<std::vector<std::optional<std::u16string>>> listed;
    // Empty until the mode is first set, which tells "never touched" from "switched off".
    std::optional<bool> enhanced;
};

class FakeMicrophoneScriptSide final : public MicrophoneScriptSide {
public:
    int32_t apiLevel() const override { return level; }
    void requireSecurityContext() override {
        if (!codeContext) throw std::runtime_error("2000");
    }
    int32_t platformAuthorisation() const override { return authorisation; }
    // The list owns the instances and callers get plain pointers. These stay valid while the list
    // grows, since only the owning pointers move.
    MicrophoneScriptInstance* newInstance(MicrophoneDevice& device) override {
        made.push_back(std::make_unique<FakeMicrophoneInstance>(&device));
        return made.back().get();
    }

    int32_t level = 30;
    bool codeContext = true;
    int32_t authorisation = 0;
    std::vector<std::unique_ptr<FakeMicrophoneInstance>> made;
};

// The provider is built from the two fakes, so it must be declared after them: members are
// initialised in declaration order. GoogleTest makes a new fixture for each test, so counts start
// from zero.
class MicrophoneProviderFixture : public ::testing::Test {
protected:
    FakeMicrophoneManager manager;
    FakeMicrophoneScriptSide script;
    MicrophoneProvider provider{manager, script};
};

// Each request makes a new instance; a reused device record takes the newest as its current one.
TEST_F(MicrophoneProviderFixture, InstancesPerRequestAndReuseByIndex) {
    EXPECT_TRUE(provider.isSupported());
    MicrophoneScriptInstance* first = provider.getMicrophone(-1);
    ASSERT_NE(first, nullptr);
    MicrophoneScriptInstance* second = provider.getMicrophone(0);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Indexes -1 and 0 lead to the same device, although the instances differ.
    EXPECT_EQ(deviceOf(first), deviceOf(second));
    const auto& record = *manager.records.at(0);
    EXPECT_EQ(record.current, second);
    EXPECT_EQ(record.refreshes, 2);
    EXPECT_FALSE(record.lastForce);

    MicrophoneScriptInstance* other = provider.getMicrophone(1);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(deviceOf(other), deviceOf(first));
    // Outside the list: no instance is made.
    EXPECT_EQ(provider.getMicrophone(2), nullptr);
    EXPECT_EQ(provider.getMicrophone(-2), nullptr);
    // One instance each for -1, 0 and 1, and none for the two refused indexes.
    EXPECT_EQ(script.made.size(), 3u);
}

// The enhanced microphone by API level, and the process-wide mode each request sets.
TEST_F(MicrophoneProviderFixture, EnhancedModeByApiLevel) {
    struct Case {
        int32_t level;
        bool enhancedRequest;
        bool instanceMade;
        std::optional<bool> modeAfter;
    };
    // Level 21 is the first to allow the enhanced microphone. At 20 the enhanced request gives
    // null and leaves the mode unset, while an ordinary request succeeds there and sets it to
    // false.
    const Case cases[] = {
        {20, true, false, std::nullopt}, {21, true, true, true}, {20, false, true, false}, {30, false, true, false}};
    for (const Case& c : cases) {
        // A new manager for each row starts with the mode unset; the fixture's manager would carry
        // over the mode of the row before.
        FakeMicrophoneManager caseManager;
        script.level = c.level;
        MicrophoneProvider caseProvider(caseManager, script);
        MicrophoneScriptInstance* made =
            c.enhancedRequest ? caseProvider.getEnhancedMicrophone(0) : caseProvider.getMicrophone(0);
        EXPECT_EQ(made != nullptr, c.instanceMade) << "level " << c.level;
        EXPECT_EQ(caseManager.enhanced, c.modeAfter) << "level " << c.level;
    }
    // An ordinary request after an enhanced one switches capture back.
    script.level = 25;
    ASSERT_NE(provider.getEnhancedMicrophone(0), nullptr);
    EXPECT_EQ(manager.enhanced, true);
    ASSERT_NE(provider.getMicrophone(0), nullptr);
    EXPECT_EQ(manager.enhanced, false);
}

// Without a code context the request fails after setting the mode, and makes nothing.
TEST_F(MicrophoneProviderFixture, NoSecurityContext) {
    script.codeContext = false;
    EXPECT_THROW((void)provider.getEnhancedMicrophone(0), std::runtime_error);
    // The mode is already on although the request threw, so it is set before the context check and
    // not rolled back.
    EXPECT_EQ(manager.enhanced, true);
    EXPECT_THROW((void)provider.names(), std::runtime_error);
    EXPECT_TRUE(script.made.empty());
}

// An entry without a string ends the list, and later names are dropped even if valid: "Built-in",
// none, "Headset" gives just "Built-in". If the first entry has no string the result is an empty
// list, which differs from the missing list of the first row.
TEST_F(MicrophoneProviderFixture, NamesStopAtTheFirstNonString) {
    using Listed = std::vector<std::optional<std::u16string>>;
    struct Case {
        std::optional<Listed> listed;
        std::optional<std::vector<std::u16string>> expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {Listed{}, std::vector<std::u16string>{}},
        {Listed{u"Built-in", u"Headset"}, std::vector<std::u16string>{u"Built-in", u"Headset"}},
        {Listed{u"Built-in", std::nullopt, u"Headset"}, std::vector<std::u16string>{u"Built-in"}},
        {Listed{std::nullopt, u"Headset"}, std::vector<std::u16string>{}},
    };
    for (const Case& c : cases) {
        manager.listed = c.listed;
        EXPECT_EQ(provider.names(), c.expected);
    }
}

// Content below API level 21 is always granted; from there the platform's answer decides.
TEST_F(MicrophoneProviderFixture, PermissionByApiLevel) {
    struct Case {
        int32_t level;
        int32_t authorisation;
        std::string_view status;
    };
    // The same answer 2 is "granted" at level 20 and "denied" at 21, so below the limit the
    // platform's answer has no effect. From 21 on, 0, 1 and 2 map to granted, unknown and denied.
    const Case cases[] = {{20, 2, "granted"}, {20, 1, "granted"}, {21, 0, "granted"},
                          {21, 1, "unknown"}, {21, 2, "denied"},  {40, 2, "denied"}};
    for (const Case& c : cases) {
        script.level = c.level;
        script.authorisation = c.authorisation;
        EXPECT_EQ(provider.permissionStatus(), c.status) << c.level << "/" << c.authorisation;
    }
}

}  // namespace
}  // namespace lumio
