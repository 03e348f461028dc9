#include "player/vm/SendOnlyStreams.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>

#include "platform/system/CriticalSectionLock.h"
#include "player/core/ASyncManager.h"
#include "player/core/ProcessGlobals.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

class SendOnlyStreamsTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // Larger than one read block, so that it is read on a thread of its own while the player runs.
        path_ = std::filesystem::temp_directory_path() / ("send_only_" + std::to_string(::getpid()) + ".bin");
        std::ofstream(path_, std::ios::binary) << std::string(URLStreamProvider::kBlockSize * 3, 'x');
    }
    void TearDown() override {
        std::filesystem::remove(path_);
        PlayerFixture::TearDown();
    }

    [[nodiscard]] LocalUrlTarget target() const { return {"file://" + path_.string(), path_.string(), true}; }

    // Delivers the player's messages until done answers true or five seconds pass.
    template <typename Done>
    static bool deliverUntil(CorePlayer& player, Done done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            player.processMessages(50);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::filesystem::path path_;
};

// A send lives until its load ends, and then goes.
TEST_F(SendOnlyStreamsTest, ASendGoesWhenItsLoadEnds) {
    TestPlayer& player = makePlayer();
    SendOnlyStreams sends(globals_.asyncManager());
    sends.start(player, target(), {});
    sends.start(player, LocalUrlTarget{"file:///no/such/file", std::string("/no/such/file"), true}, {});
    EXPECT_EQ(sends.size(), 2u);
    EXPECT_TRUE(deliverUntil(player, [&] { return sends.size() == 0; }));
}

// A holder that goes while its send reads stops the load, which then reports to nobody; a player that
// closes before its send's load reports its end closes its receivers without reporting to their
// clients, and the holder still frees the send.
TEST_F(SendOnlyStreamsTest, SendsAreFreedWhenThePlayerClosesMidLoad) {
    ASyncManager& manager = globals_.asyncManager();
    for (const bool holderFirst : {false, true}) {
        TestPlayer& player = makePlayer();
        auto sends = std::make_unique<SendOnlyStreams>(manager);
        sends->start(player, target(), {});
        // The first delivery opens the file and hands it to its reader thread; the registry's lock, held
        // here, keeps the reader's first report back, so the load is still reading after it.
        std::optional<platform::CriticalSectionLock> holdReports(std::in_place, manager.lock());
        player.processMessages(50);
        ASSERT_EQ(sends->size(), 1u) << holderFirst;
        if (holderFirst) {
            // The release does not wait for the reader: it cancels the load while the reader still
            // waits to post its first block.
            sends.reset();
            holdReports.reset();
            EXPECT_TRUE(deliverUntil(player, [&] { return !manager.hasOpenReceiverOf(&player); })) << holderFirst;
        } else {
            // Let go first, or the shutdown would wait out its limit for the reader; the reader may be
            // reading still or have ended, and either way its end never reaches the send.
            holdReports.reset();
            manager.shutdownPlayer(player);
            EXPECT_EQ(sends->size(), 1u);
            sends.reset();
        }
        manager.shutdownPlayer(player);
        EXPECT_FALSE(manager.hasOpenReceiverOf(&player)) << holderFirst;
    }
}

}  // namespace
}  // namespace lumio::testing
