// A GL display of a view reports to its player's telemetry: the device's metrics when it starts and
// the present's spans, looked up at each report so a telemetry installed later hears them too.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "player/view/GLViewDisplayContext.h"
#include "render/window/DisplayList.h"
#include "tests/render/gpu/gl/support/GLTestHost.h"
#include "tests/support/player/RecordingTelemetry.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

using GLViewTelemetryTest = PlayerFixture;

TEST_F(GLViewTelemetryTest, MetricsAndPresentSpansReachThePlayersTelemetry) {
    test::GLTestHost host(64, 48);
    LUMIO_REQUIRE_GL(host);
    TestPlayer& player = makePlayer();
    std::vector<std::string> log;
    player.setTelemetry(std::make_unique<RecordingTelemetry>(log));
    DisplayList window(nullptr);
    std::unique_ptr<GLViewDisplayContext> display =
        GLViewDisplayContext::create(GLViewDisplayContext::Kind::Direct, player, window, host, 64, 48);
    ASSERT_NE(display, nullptr);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), ".platform.gpu.kind=opengles2");
    const auto written = [&](const std::string& prefix) {
        return std::count_if(log.begin(), log.end(),
                             [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    };
    for (const char* metric : {".platform.gpu.vendor=", ".platform.gpu.renderer=", ".platform.gpu.version=",
                               ".platform.gpu.shadinglanguageversion="}) {
        EXPECT_EQ(written(metric), 1) << metric;
    }

    log.clear();
    display->present();
    EXPECT_EQ(log, (std::vector<std::string>{"begin .rend.screen", "begin .rend.gl.swap", "end .rend.gl.swap",
                                             "end .rend.screen"}));
    EXPECT_EQ(host.frames, 1);

    // Without telemetry the present still shows its frame; a telemetry installed afterwards hears
    // the next one.
    player.setTelemetry(nullptr);
    display->present();
    EXPECT_EQ(host.frames, 2);
    std::vector<std::string> later;
    player.setTelemetry(std::make_unique<RecordingTelemetry>(later));
    display->present();
    EXPECT_EQ(later.size(), 4u);
    EXPECT_EQ(later.front(), "begin .rend.screen");
}

}  // namespace
}  // namespace lumio::testing
