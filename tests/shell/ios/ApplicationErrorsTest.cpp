/*
 * Checks that reporting an error shows an alert at once, while a fatal one also asks the program
 * to exit, but only once the run loop turns. The presenter and the exit request outlive a test, so
 * both are reset at its end.
 */
#include "shell/ios/ApplicationErrors.h"

#include "platform/host/Alerts.h"
#include "platform/host/RunLoop.h"

#include <gtest/gtest.h>

#include <vector>

namespace ios {
namespace {

class RecordingPresenter final : public host::AlertPresenter {
public:
    void present(const host::Alert& alert) override { alerts.push_back(alert); }
    std::vector<host::Alert> alerts;
};

TEST(ApplicationErrorsTest, FatalErrorsEndTheRunOnALaterTurn) {
    RecordingPresenter presenter;
    host::setAlertPresenter(&presenter);
    host::clearRequestedExit();
    host::VirtualClock clock(30);
    host::RunLoop loop(clock);
    // The loop has to be the main one before the fatal error is reported, since the exit is
    // carried out on it.
    host::MainRunLoopScope scope(loop);

    reportDownloadsUnsupported();
    ASSERT_EQ(presenter.alerts.size(), 1u);
    EXPECT_EQ(presenter.alerts[0].title, "Download Error");
    EXPECT_EQ(presenter.alerts[0].message, "File downloads not supported.");
    EXPECT_EQ(presenter.alerts[0].button, "Thanks");
    EXPECT_FALSE(host::requestedExitStatus());

    errorWithTitle("Broken", "cannot go on", true);
    EXPECT_FALSE(host::requestedExitStatus());  // not yet: the exit waits for the run loop
    uint64_t drawn = 0;
    // Five is only the upper limit of frames; the exit request stops the loop after one.
    loop.run(5, [&](uint64_t) { ++drawn; });
    EXPECT_EQ(host::requestedExitStatus(), 1);
    EXPECT_EQ(drawn, 1u);  // frame 0; the exit came before frame 1
    host::setAlertPresenter(nullptr);
    host::clearRequestedExit();
}

}  // namespace
}  // namespace ios
