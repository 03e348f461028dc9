// A camera roll browse from script: the options' size and origin rectangle reach the picker's popover
// of a tablet, the width kept within the system's bounds and the origin's edges made whole; options
// that are all zero leave the placement to the system. Each browse answers "cancel" (the device names
// no picture), after which another can start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "media/capture/PlatformCameraManager.h"
#include "player/vm/PlayerToplevel.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "tests/support/player/TestPlayer.h"
#include "vm/core/ScriptObject.h"

namespace lumio::testing {
namespace {

class CameraRollBrowseTest : public PlayerVmFixture {
protected:
    ProcessGlobals globals;
    VirtualClock clock;
};

TEST_F(CameraRollBrowseTest, TheOptionsPlaceThePickersPopover) {
    struct Case {
        const char* what;
        double width, height, x, y, w, h;
        media::PickerPopover popover;
    };
    // The default device is a tablet on a system that keeps the width within 320..600.
    const std::vector<Case> cases = {
        {"a size and an origin", 400, 250, 10.4, 20.6, 30, 40, {true, 400, 250, 10, 21, 30, 40}},
        {"a narrow width is widened, the height kept", 100, 900, 0, 0, 0, 0, {true, 320, 900, 0, 0, 0, 0}},
        {"a wide width is narrowed", 1000, 0, 0, 0, 0, 0, {true, 600, 0, 0, 0, 0, 0}},
        {"all zero is the system's placement", 0, 0, 0, 0, 0, 0, {}},
        {"an origin alone, its edges rounded halves to even", 0, 0, 0.5, 2.5, 1, 1, {true, 320, 0, 0, 2, 2, 2}},
        {"an origin without height is empty", 0, 0, 5, 6, 7, 0, {}},
    };
    const std::vector<uint8_t> bytes = blockFile(playerVmBlockPath("camera_browse").c_str());
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  const auto player = std::make_unique<TestPlayer>(globals, gc(), clock);
                  owner.masterPlayer = player.get();
                  // The player is forgotten after the cases however they end.
                  [&] {
                      vexcore::ScriptObject* global = nullptr;
                      const vexcore::ScriptException* failed = core.runBlock(bytes, nullptr, &global);
                      ASSERT_EQ(failed, nullptr) << describe(core, failed);
                      ASSERT_NE(global, nullptr);
                      PlayerToplevel& toplevel = *core.engineToplevel();
                      const auto name = [&](const char* text) { return core.internConstantStringLatin1(text); };
                      for (const Case& c : cases) {
                          SCOPED_TRACE(c.what);
                          owner.lines.clear();
                          failed = core.runScriptEntry([&] {
                              const std::pair<const char*, double> values[] = {{"width", c.width}, {"height", c.height},
                                                                               {"x", c.x},         {"y", c.y},
                                                                               {"w", c.w},         {"h", c.h}};
                              for (const auto& [field, value] : values) {
                                  toplevel.setPublicProperty(global->toAtom(), name(field), core.doubleToAtom(value));
                              }
                              (void)toplevel.callPublicMethod(global->toAtom(), name("browse"));
                          });
                          ASSERT_EQ(failed, nullptr) << describe(core, failed);
                          EXPECT_EQ(media::platformCameraManager().lastPicker(), c.popover);
                          player->processMessages(1000);
                          EXPECT_EQ(owner.lines, std::vector<std::string>{"cancel"});
                      }
                  }();
                  owner.masterPlayer = nullptr;
              }),
              "");
}

}  // namespace
}  // namespace lumio::testing
