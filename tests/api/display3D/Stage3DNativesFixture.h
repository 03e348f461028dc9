/*
 * Runs Stage3D's script natives in a real player core, with a fake view in place of the platform.
 * withStage3D runs the script block, creates the Stage3DObject and hands it to the script; the
 * body then calls script functions by name through call and serves their requests by passing a
 * Stage3DTestView to processPendingRequest. What the script traces gathers in owner.lines, and
 * takeLines is how tests read it. The global_ and stage3D_ pointers are shared state that call and
 * context depend on, so both work only inside a body.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "api/display3D/Context3DObject.h"
#include "api/display/Stage3DObject.h"
#include "api/display3D/Stage3DRequestRules.h"
#include "api/display3D/Stage3DViewPort.h"
#include "player/vm/PlayerToplevel.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "tests/render/stage3d/RecordingContext3D.h"
#include "vm/runtime/Toplevel.h"

namespace lumio::testing {

// A view whose platform makes recording contexts: render modes other than auto, opengl and
// opengles2 are refused, the device's richest profile is standard, and a creation may be deferred.
class Stage3DTestView final : public Stage3DViewPort {
public:
    [[nodiscard]] int32_t renderMode() const override { return mode; }
    [[nodiscard]] bool gpuAvailable() const override { return gpu; }
    [[nodiscard]] std::unique_ptr<Context3DCore> createContext3D(int32_t renderMode, int32_t profile, uint32_t profileMask,
                                                                 int32_t /*plane*/, bool& deferred) override {
        // Logged before any decision, so deferred and refused creations count too. A
        // matching-profiles request in mode auto reads "0/-1".
        requests.push_back(std::to_string(renderMode) + "/" + std::to_string(profile));
        // With deferrals at 2, two calls return null with deferred set and the third goes on. A
        // null with deferred false is a final refusal.
        deferred = deferrals > 0;
        if (deferred) {
            --deferrals;
            return nullptr;
        }
        if (renderMode != 0 && renderMode != 2 && renderMode != 4) return nullptr;
        // A negative profile means the mask decides: mask 0b11 narrowed against standard gives
        // baseline. A concrete profile up to standard is made as asked.
        const int32_t made = profile < 0 || profile > context3d::kProfileStandard
                                 ? stage3d::narrowProfile(profileMask, context3d::kProfileStandard)
                                 : profile;
        if (made < 0) return nullptr;
        return std::make_unique<stage3dtest::RecordingContext3D>(handles, made, lmvVersionCeiling);
    }
    // Stage pixels are device pixels.
    [[nodiscard]] SRECT deviceRect(const std::array<double, 4>& bounds) const override {
        // Bounds come as left, top, right, bottom, but SRECT takes both x edges before both y
        // edges, hence indices 0, 2, 1, 3.
        return SRECT{static_cast<int32_t>(bounds[0]), static_cast<int32_t>(bounds[2]), static_cast<int32_t>(bounds[1]),
                     static_cast<int32_t>(bounds[3])};
    }
    [[nodiscard]] SRECT viewRect() const override { return SRECT{0, 64, 0, 48}; }
    [[nodiscard]] ContentsScale contentsScale() const override { return windowScale; }
    void invalidateDeviceRect(const SRECT& rect) override { invalidated.push_back(rect); }
    void placePlane(int32_t /*plane*/, const SRECT& rect, int32_t /*width*/, int32_t /*height*/) override {
        planeRect = rect;
    }

    ContentsScale windowScale;
    int32_t mode = viewmode::kDirect;
    bool gpu = true;
    int32_t deferrals = 0;
    uint32_t lmvVersionCeiling = 40;  // the made contexts'
    std::vector<std::string> requests;
    std::vector<SRECT> invalidated;
    SRECT planeRect;
    stage3dtest::ScriptHandles handles;
};

class Stage3DNativesFixture : public PlayerVmFixture {
protected:
    using Stage3DBody = std::function<void(PlayerVmCore&, vexcore::Stage3DObject&)>;

    // Runs the script block, gives it a Stage3D of plane 0 under the LMV ceiling, then runs body.
    void withStage3D(uint32_t ceiling, const Stage3DBody& body) {
        EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                      const std::vector<uint8_t> bytes = blockFile(stage3DBlockPath().c_str());
                      // This fills global_, on which call looks up its functions, so it must come
                      // before the first call.
                      ASSERT_EQ(describe(core, core.runBlock(bytes, nullptr, &global_)), "(none)");
                      Stage3DPlayerVersions versions;
                      versions.lmvVersionCeiling = ceiling;
                      vexcore::Stage3DObject* stage3D = vexcore::Stage3DObject::create(*core.engineToplevel(), 0, versions);
                      stage3D_ = stage3D;
                      call(core, "adopt", {stage3D->toAtom()});
                      // Drops whatever the block and adopt traced, so the body's first takeLines
                      // holds only its own lines.
                      owner.lines.clear();
                      body(core, *stage3D);
                      // Byte arrays must be freed while their core lives.
                      call(core, "forget", {});
                      stage3D_ = nullptr;
                      gc().collect(false);
                  }),
                  "");
    }

    static std::string stage3DBlockPath() { return std::string(PLAYER_STAGE3D_BLOCKS_DIR) + "/api_display3D_script.abc"; }

    // An assertion failing in here leaves only this helper; the calling body carries on.
    void call(PlayerVmCore& core, const char* name, std::initializer_list<vexcore::Atom> arguments) {
        const vexcore::Atom function =
            core.engineToplevel()->getPublicProperty(global_->toAtom(), core.internConstantStringLatin1(name));
        ASSERT_TRUE(vexcore::isObjectAtom(function)) << name;
        // Slot 0 is the receiver and is not counted: two arguments make three atoms but are passed
        // as 2.
        std::vector<vexcore::Atom> argv{global_->toAtom()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const vexcore::ScriptException* thrown = core.runScriptEntry(
            [&] { (void)vexcore::atomObject(function)->call(static_cast<int32_t>(arguments.size()), argv.data()); });
        // An exception escaping the script function fails the test, so errors a test expects must
        // arrive as traced lines.
        EXPECT_EQ(describe(core, thrown), "(none)") << name;
    }

    // A null pointer becomes the null String, not an empty one, which lets tests pass null
    // parameters.
    static vexcore::Atom text(PlayerVmCore& core, const char* value) {
        return value == nullptr ? vexcore::kNullStringAtom : vexcore::stringAtom(core.newStringLatin1(value));
    }

    // The lines traced since the last call, then forgets them.
    std::vector<std::string> takeLines() {
        std::vector<std::string> lines = std::move(owner.lines);
        // A moved-from vector has no guaranteed content, so it is emptied explicitly.
        owner.lines.clear();
        return lines;
    }

    // Runs body once a context of the profile was announced (under the LMV ceiling).
    void withLiveContext(const char* profile, const Stage3DBody& body, uint32_t ceiling = 40) {
        withStage3D(ceiling, [&](PlayerVmCore& core, vexcore::Stage3DObject& stage3D) {
            Stage3DTestView view;
            view.lmvVersionCeiling = ceiling;
            call(core, "listen", {});
            call(core, "request", {text(core, "auto"), text(core, profile)});
            stage3D.processPendingRequest(view);
            // The profile must be allowed under the ceiling and be one the view can make;
            // otherwise body never runs.
            ASSERT_NE(stage3D.context(), nullptr);
            (void)takeLines();
            body(core, stage3D);
        });
    }

    // Valid only while stage3D_ has a live context, since the pointer is dereferenced unchecked.
    vexcore::Context3DObject& context(PlayerVmCore& /*core*/) { return *stage3D_->context(); }

    vexcore::ScriptObject* global_ = nullptr;
    vexcore::Stage3DObject* stage3D_ = nullptr;
};

}  // namespace lumio::testing
