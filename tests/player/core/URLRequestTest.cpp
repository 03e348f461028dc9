#include "player/core/URLRequest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

std::unique_ptr<URLRequest> request(const std::string& url, const std::string& window, std::size_t headerLength = 0) {
    auto made = std::make_unique<URLRequest>();
    made->url = url;
    made->window = window;
    made->headers.assign(headerLength, 'h');
    return made;
}

using URLRequestTest = PlayerFixture;

TEST_F(URLRequestTest, TheQueueRefusesLongHeadersAndDispatchesInOrder) {
    TestPlayer& player = makePlayer();
    EXPECT_TRUE(player.queueURLRequest(request("http://a/1", "_blank", PendingURLRequests::kMaxHeaderLength - 1)));
    EXPECT_FALSE(player.queueURLRequest(request("http://a/2", "_blank", PendingURLRequests::kMaxHeaderLength)));
    // Without a window or a URL a request goes nowhere.
    EXPECT_TRUE(player.queueURLRequest(request("http://a/3", "")));
    EXPECT_TRUE(player.queueURLRequest(request("", "_self")));
    EXPECT_TRUE(player.queueURLRequest(request("http://a/4", "_self")));
    EXPECT_EQ(player.pendingURLRequestCount(), 4u);
    player.processURLRequests(false);
    EXPECT_EQ(player.record.navigations, (std::vector<std::string>{"_blank http://a/1", "_self http://a/4"}));
    EXPECT_EQ(player.pendingURLRequestCount(), 0u);
}

TEST_F(URLRequestTest, ClosingDropsEveryRequest) {
    TestPlayer& player = makePlayer();
    ASSERT_TRUE(player.queueURLRequest(request("http://a/1", "_blank")));
    player.processURLRequests(true);
    EXPECT_TRUE(player.record.navigations.empty());
    EXPECT_EQ(player.pendingURLRequestCount(), 0u);
}

TEST(PendingURLRequestsTest, RequestsQueuedWhileProcessingWaitForTheNextRound) {
    PendingURLRequests pending;
    ASSERT_TRUE(pending.queue(request("http://a/1", "w")));
    std::vector<std::string> seen;
    const int32_t dispatched = pending.process(false, [&](const URLRequest& r) {
        seen.push_back(r.url);
        (void)pending.queue(request("http://a/later", "w"));
    });
    EXPECT_EQ(dispatched, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"http://a/1"}));
    EXPECT_EQ(pending.size(), 1u);
}

}  // namespace
}  // namespace lumio::testing
