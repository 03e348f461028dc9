// What the BitmapData natives and the graphics readback tell telemetry: ids while a session listens,
// sizes and operation spans (with their areas and the changed bitmap's id) only with detailed metrics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/display/BitmapDataTelemetry.h"
#include "tests/player/vm/PlayerVmFixture.h"

namespace lumio::testing {
namespace {

// Runs one script block of bitmap work three times, each time against a fresh recording sink, and
// compares the sink's ordered log with exact strings. The sink both answers whether a session is
// active and detailed and stores what it is told, so one object sets up a case and holds its
// result. The graphics readback is checked apart from it, through the spans and lines gathered by
// the fixture's owner.
class RecordingBitmapTelemetry final : public BitmapDataTelemetry {
public:
    RecordingBitmapTelemetry(bool active, bool detailed) : active_(active), detailed_(detailed) {}
    [[nodiscard]] bool isActive() const override { return active_; }
    [[nodiscard]] bool recordsDetailedMetrics() const override { return detailed_; }
    // Ids start at 1 for every recorder and are logged before they are returned, so "id 1" stands
    // ahead of any metric that carries it.
    int32_t newObjectId() override {
        log.push_back("id " + std::to_string(++lastId_));
        return lastId_;
    }
    void writeAreaMetric(std::string_view name, const SRECT& area, int32_t objectId) override {
        log.push_back(std::string(name) + described(area, objectId));
    }
    void beginSpan(std::string_view name) override { log.push_back("+" + std::string(name)); }
    void endAreaSpan(std::string_view name, const SRECT& area, int32_t objectId) override {
        log.push_back("-" + std::string(name) + described(area, objectId));
    }

    std::vector<std::string> log;

private:
    // The edges are written x pair first, then y pair: xmin 5, xmax 7, ymin 2, ymax 5 for object 1
    // gives " [5,7,2,5] 1".
    static std::string described(const SRECT& area, int32_t objectId) {
        return " [" + std::to_string(area.xmin) + "," + std::to_string(area.xmax) + "," + std::to_string(area.ymin) +
               "," + std::to_string(area.ymax) + "] " + std::to_string(objectId);
    }

    bool active_;
    bool detailed_;
    int32_t lastId_ = 0;
};

class BitmapDataTelemetryTest : public PlayerVmFixture {};

TEST_F(BitmapDataTelemetryTest, SessionsHearIdsAndDetailedOnesSizesAndSpans) {
    struct Case {
        bool active;
        bool detailed;
        std::vector<std::string> expected;
    };
    // Detail without an active session logs nothing, as the first case shows. In the last case
    // both operations end with id 1 although id 2 was handed out before them, because the span
    // names the bitmap that was changed and not the newest one.
    const std::vector<Case> cases = {
        {false, true, {}},
        {true, false, {"id 1", "id 2", "id 3"}},
        {true,
         true,
         {"id 1", ".player.bitmapdata [0,8,0,6] 1", "id 2", ".player.bitmapdata [0,4,0,4] 2",
          "+.rend.bitmapdata.copypixels", "-.rend.bitmapdata.copypixels [5,7,2,5] 1", "+.rend.bitmapdata.draw",
          "-.rend.bitmapdata.draw [0,3,0,2] 1", "id 3", ".player.bitmapdata [0,8,0,6] 3"}},
    };
    const std::vector<uint8_t> bytes = blockFile(playerVmBlockPath("bitmap_telemetry").c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "active " << c.active << " detailed " << c.detailed);
        RecordingBitmapTelemetry telemetry(c.active, c.detailed);
        // The owner outlives each round, so what the round before gathered has to go first.
        owner.lines.clear();
        owner.spans.clear();
        EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                      core.setBitmapTelemetry(&telemetry);
                      const vexcore::ScriptException* failed = core.runBlock(bytes);
                      // A failure here must not leave the lambda, as an ASSERT would: the next
                      // line still has to detach the sink, which lives only for this round.
                      EXPECT_EQ(failed, nullptr) << describe(core, failed);
                      core.setBitmapTelemetry(nullptr);
                  }),
                  "");
        EXPECT_EQ(telemetry.log, c.expected);
        // The readback's span goes to the player's own telemetry, whatever the bitmaps' session.
        EXPECT_EQ(owner.spans, (std::vector<std::string>{"+.ls.readGraphicsData", "-.ls.readGraphicsData"}));
        EXPECT_EQ(owner.lines, std::vector<std::string>{"0"});
    }
}

}  // namespace
}  // namespace lumio::testing
