#pragma once

// A platform player's world without a display: a collector, the headless host's virtual clock installed
// as the engine's clock, a main run loop, and a bundle folder holding a one-frame movie.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "player/core/ProcessGlobals.h"
#include "player/view/PlayerStage.h"
#include "render/window/DisplayList.h"
#include "render/window/RenderTarget.h"
#include "platform/host/RunLoop.h"
#include "platform/host/VirtualClock.h"
#include "shell/ios/CTAppDescriptor.h"
#include "shell/ios/CTPlayer.h"
#include "shell/ios/CTStageView.h"
#include "shell/ios/DescriptorNamespaces.h"
#include "shell/ios/NimbraRuntime.h"
#include "tests/platform/gc/CollectorFixture.h"
#include "tests/shell/ShellTestSupport.h"

namespace ios::testing {

class ShellPlayerFixture : public pelgc::testing::CollectorFixture {
protected:
    static constexpr uint32_t kFramesPerSecond = 24;

    void SetUp() override {
        CollectorFixture::SetUp();
        std::ofstream(scratch_.path() / "Main.lmv", std::ios::binary) << shelltest::minimalMovie(kFramesPerSecond);
        host::InfoDictionary info;
        info.set("CTInitialWindowContent", std::string("Main.lmv"));
        info.set("CTNamespaceURI", newestDescriptorNamespaceURI());
        CTAppDescriptor::installBundle(AppBundle{info, scratch_.path(), scratch_.path() / "Main", {}, {}});
        // The runtime's player host makes players from the fixture's collector; factoryCalls counts them.
        NimbraRuntime::instance().setPlayerFactory([this](lumio::ProcessGlobals& globals) {
            ++factoryCalls;
            return std::make_unique<CTPlayer>(globals, gc(), nullptr);
        });
    }
    void TearDown() override {
        views_.clear();
        players_.clear();
        CTAppDescriptor::installBundle(AppBundle{});
        // The runtime holds the fixture's factory, and a launch started it: the next test starts from none.
        if (NimbraRuntime::exists()) NimbraRuntime::destroyInstance();
        CollectorFixture::TearDown();
    }

    // A player of the fixture's globals and collector, without graphics.
    CTPlayer& makePlayer() {
        players_.push_back(std::make_unique<CTPlayer>(globals_, gc(), nullptr));
        players_.back()->setRunLoop(&loop_);
        return *players_.back();
    }
    // A stage view, whose player comes from the runtime's player host.
    CTStageView& makeView(bool displayLinkSupported = true) {
        views_.push_back(std::make_unique<CTStageView>(ViewSize{640, 480}, loop_, displayLinkSupported));
        return *views_.back();
    }
    // Runs the loop's next frame; the display link of each view fires at its tick.
    void runFrame() {
        loop_.runFrame(nextFrame_++, [this](uint64_t) {
            for (auto& view : views_) view->displayLinkFired();
        });
    }

    // Runs the loop's next frame as runFrame does, answering whether its timers and posted work had the
    // watched view's stage drawn again in full: its main target's whole bounds dirty when the display
    // links fire. The target takes invalidations from then on as one with a surface does.
    bool runFrameSeeingFullRedraw(CTStageView& watched) {
        CTPlayer* player = watched.existingPlayer();
        lumio::RenderTarget* target = player != nullptr && player->stage() != nullptr ? &player->stage()->window().mainTarget() : nullptr;
        if (target != nullptr) {
            target->active = true;
            target->dirty().clear();
        }
        bool full = false;
        loop_.runFrame(nextFrame_++, [&](uint64_t) {
            if (target != nullptr) {
                const lumio::DirtyRectList& dirty = target->dirty();
                for (int32_t i = 0; i < dirty.count(); ++i) full = full || dirty.rect(i) == target->bounds();
            }
            for (auto& view : views_) view->displayLinkFired();
        });
        return full;
    }

    int32_t factoryCalls = 0;
    shelltest::ScratchDirectory scratch_;
    host::VirtualClock clock_{kFramesPerSecond};
    host::InstalledClock installed_{clock_};
    host::RunLoop loop_{clock_};
    host::MainRunLoopScope mainLoop_{loop_};
    lumio::ProcessGlobals globals_;
    std::vector<std::unique_ptr<CTStageView>> views_;
    std::vector<std::unique_ptr<CTPlayer>> players_;
    uint64_t nextFrame_ = 0;
};

}  // namespace ios::testing
