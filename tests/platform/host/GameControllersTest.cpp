#include "platform/host/GameControllers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/VirtualPads.h"

namespace host {
namespace {

// What the manager told its player, in order.
struct GameInputLog final : GameInputListener {
    void deviceAdded(GameInputDevice& device) override { events.push_back("added " + device.id()); }
    void deviceRemoved(GameInputDevice& device) override { events.push_back("removed " + device.id()); }
    void controlChanged(GameInputControl& control) override {
        events.push_back(control.id() + " " + std::to_string(control.value()));
    }
    std::vector<std::string> take() { return std::exchange(events, {}); }
    std::vector<std::string> events;
};

class GameControllersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(manager.isSupported());
        manager.setListener(&log);
    }
    // Attaches a pad, lists it and enables it.
    GameInputDevice& attach(const std::string& name, bool withAxes = true) {
        EXPECT_TRUE(pads.attach(name, withAxes));
        manager.update();
        GameInputDevice* device = manager.deviceAt(manager.numDevices() - 1);
        EXPECT_NE(device, nullptr);
        device->setEnabled(true);
        return *device;
    }

    GameInputManager manager;
    GameInputLog log;
    VirtualPads pads;
};

TEST(GameControllerNames, NamesAreReducedToPrintableLatin1) {
    const std::vector<std::pair<const char*, std::string>> cases{
        {nullptr, "MFi Device"},
        {"Pad/Two", "Pad-Two"},
        {"Tab\tStop", "Tab Stop"},
        {"Caf\xC3\xA9~", "Caf?~"},         // U+00E9 is above 126
        {"\xE2\x82\xAC!", "?!"},          // U+20AC is one unit, its low byte 0xAC above 126
        {"\xF0\x9F\x8E\xAE", "<?"},        // U+1F3AE is two units, their low bytes 0x3C and 0xAE
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(gameControllerDisplayName(name), shown) << (name ? name : "(none)");
}

TEST_F(GameControllersTest, DevicesAreListedAnnouncedAndNumberedInOrder) {
    EXPECT_EQ(manager.numDevices(), 0);
    EXPECT_EQ(manager.deviceAt(0), nullptr);
    GameInputDevice& first = attach("Pad");
    GameInputDevice& second = attach("Pad", false);
    const std::string firstSerial = first.id().substr(first.id().rfind('_') + 1);
    EXPECT_EQ(first.id(), "Pad_" + firstSerial);
    EXPECT_EQ(second.id(), "Pad_" + std::to_string(std::stoul(firstSerial) + 1));
    EXPECT_EQ(log.take(), (std::vector<std::string>{"added " + first.id(), "added " + second.id()}));

    // All rows with the thumbsticks; the direction pad and face buttons without them.
    ASSERT_EQ(first.numControls(), 17u);
    EXPECT_EQ(second.numControls(), 11u);
    EXPECT_EQ(second.controlAt(11), nullptr);
    const std::vector<std::pair<int, std::string>> ids{
        {0, "Pause Button"}, {1, "DirectionPad Up"}, {4, "DirectionPad Right"}, {5, "Button A"},
        {10, "Right Shoulder"}, {12, "Left Thumbstick Y Axis"}, {13, "Right Thumbstick X Axis"}, {16, "Right Trigger"}};
    for (const auto& [index, id] : ids) EXPECT_EQ(first.controlAt(index)->id(), id);
    EXPECT_EQ(first.controlAt(1)->minValue(), -1);
    EXPECT_EQ(first.controlAt(1)->maxValue(), 0);
    EXPECT_EQ(first.controlAt(17), nullptr);
    EXPECT_EQ(first.controlAt(-1), nullptr);
}

TEST_F(GameControllersTest, ChangesReachTheListenerOncePerFrame) {
    GameInputDevice& pad = attach("Changes");
    (void)log.take();
    // Up and left read negative, as does a stick pushed up.
    pads.setButton(0, *padButtonNamed("dpup"), true);
    pads.setButton(0, *padButtonNamed("dpleft"), true);
    pads.setButton(0, *padButtonNamed("a"), true);
    pads.setAxis(0, *padAxisNamed("lefty"), -1);
    pads.setAxis(0, *padAxisNamed("lefttrigger"), 1);
    EXPECT_EQ(pad.controlAt(1)->value(), 0);  // nothing changes between frames
    manager.update();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"DirectionPad Up -1.000000", "DirectionPad Left -1.000000",
                                                    "Button A 1.000000", "Left Thumbstick Y Axis -1.000000",
                                                    "Left Trigger 1.000000"}));
    // A press and release within one frame is one report back to where it was: no change.
    pads.setAxis(0, *padAxisNamed("leftx"), 0.5);
    manager.update();
    pads.setAxis(0, *padAxisNamed("leftx"), 0.25);
    pads.setAxis(0, *padAxisNamed("leftx"), 0.5);
    manager.update();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"Left Thumbstick X Axis " + std::to_string(16384 / 32767.0)}));

    // Each start press is a pause, though the value stays 1; a disabled device says nothing.
    for (int frame = 0; frame < 2; ++frame) {
        pads.setButton(0, *padButtonNamed("start"), true);
        manager.update();
        pads.setButton(0, *padButtonNamed("start"), false);
        manager.update();
    }
    EXPECT_EQ(log.take(), (std::vector<std::string>{"Pause Button 1.000000", "Pause Button 1.000000"}));
    pad.setEnabled(false);
    pads.setButton(0, *padButtonNamed("b"), true);
    manager.update();
    EXPECT_TRUE(log.take().empty());
    EXPECT_FALSE(pad.controlAt(7)->enabled());
}

TEST_F(GameControllersTest, TheCacheKeepsTheLatestRows) {
    GameInputDevice& pad = attach("Cache");
    pad.setSampleInterval(-5);
    EXPECT_EQ(pad.sampleInterval(), 0);
    EXPECT_FALSE(pad.startCachingSamples(3, {"Button A", "No Such Control"}));
    EXPECT_FALSE(pad.caching());
    // A cache larger than the heap's largest object fails the call alone.
    EXPECT_FALSE(pad.startCachingSamples(1u << 29, {"Button A", "Button B"}));
    ASSERT_TRUE(pad.startCachingSamples(3, {"Left Thumbstick X Axis", "Button A"}));
    EXPECT_EQ(pad.cachedColumns(), 2u);
    // Five frames, one row each: the cache keeps rows 3 to 5.
    for (int row = 1; row <= 5; ++row) {
        pads.setAxis(0, *padAxisNamed("leftx"), row / 10.0);
        pads.setButton(0, *padButtonNamed("a"), row % 2 == 1);
        manager.update();
    }
    std::vector<double> values{42};
    ASSERT_EQ(pad.takeCachedSamples(values), 3u);
    auto axis = [](int row) { return std::lround(row / 10.0 * 32767) / 32767.0; };
    EXPECT_EQ(values, (std::vector<double>{42, axis(3), 1, axis(4), 0, axis(5), 1}));
    // Rows recorded with no report since the read are not new.
    manager.update();
    EXPECT_EQ(pad.takeCachedSamples(values), 0u);
    pad.stopCachingSamples();
    EXPECT_FALSE(pad.caching());
    pad.setEnabled(false);
    EXPECT_FALSE(pad.startCachingSamples(3, {"Button A"}));
}

TEST_F(GameControllersTest, ADetachedPadIsRemovedAtTheNextFrame) {
    GameInputDevice& pad = attach("Leaving");
    const std::string id = pad.id();
    pads.setButton(0, *padButtonNamed("a"), true);
    pads.detach(0);
    EXPECT_EQ(manager.numDevices(), 1);
    manager.update();
    EXPECT_EQ(manager.numDevices(), 0);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"added " + id, "removed " + id}));
    // A pad gone before its first frame was never announced.
    ASSERT_TRUE(pads.attach("Brief"));
    pads.detach(1);
    manager.update();
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(manager.numDevices(), 0);
}

}  // namespace
}  // namespace host
