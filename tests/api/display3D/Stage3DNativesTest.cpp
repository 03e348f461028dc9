/*
 * Checks how Stage3D requests, back buffer scaling, plane placement and the Context3D natives
 * behave, down to the exact error texts a script sees. The plain tests call the rule functions
 * directly with tables of inputs. The fixture tests go through the script: a call leaves a request
 * pending, processPendingRequest serves it from the recording view, and the traced lines are
 * compared in order. Because takeLines also empties the trace, each comparison covers only what
 * happened since the one before.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "api/display3D/BackBufferScaling.h"
#include "api/display3D/Stage3DRequestRules.h"
#include "tests/api/display3D/Stage3DNativesFixture.h"

namespace lumio::testing {
namespace {

TEST(Stage3DRequestRulesTest, NarrowingKeepsTheRichestAcceptedProfileNotAboveTheCreatedOne) {
    // Bit n of the mask accepts profile code n. For mask 0b0000011 and created 4, the highest set
    // bit not above 4 is bit 1, so the result is 1; for 0b0010000 and created 3, the only set bit
    // lies above 3 and the result is -1.
    const struct {
        uint32_t mask;
        int32_t created;
        int32_t expected;
    } cases[] = {
        {0, 4, 4},          // no mask: the created profile stands
        {0, -1, -1},        // ... even a refused one
        {0b1111111, 4, 4},  // every profile accepted
        {0b0000011, 4, 1},  // baselineConstrained and baseline accepted: baseline
        {0b0010000, 3, -1}, // only standard accepted, the device made less
        {0b1000001, 5, 0},  // enhanced is above the device: baselineConstrained
        {0b1111111, 7, -1}, // a created profile outside the table
        {0b0000010, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stage3d::narrowProfile(c.mask, c.created), c.expected) << "mask " << c.mask << " created " << c.created;
    }
}

TEST(Stage3DRequestRulesTest, ProfilesMayBeRequestedFromTheirLowestCeilingOn) {
    // Profiles with a minimum ceiling appear twice, at the last refused value and at the first
    // allowed one, so a comparison that is off by one fails: standard is refused at 37 and allowed
    // at 38. The two profiles without a minimum are tried at 0.
    const struct {
        const char* profile;
        uint32_t ceiling;
        bool allowed;
    } cases[] = {
        {"baseline", 0, true},           {"baselineConstrained", 0, true}, {"baselineExtended", 29, false},
        {"baselineExtended", 30, true},  {"standard", 37, false},          {"standard", 38, true},
        {"standardConstrained", 41, false}, {"standardConstrained", 42, true}, {"standardExtended", 43, false},
        {"standardExtended", 44, true},  {"enhanced", 61, false},          {"enhanced", 62, true},
    };
    for (const auto& c : cases) {
        // The code is looked up by name in the table, which ends at a null name. A profile missing
        // from it leaves -1, and the assertion below stops the test before that value reaches the
        // other functions.
        int32_t code = -1;
        for (const native::EnumEntry* row = stage3d::kProfileNames; row->name != nullptr; ++row) {
            if (std::string(row->name) == c.profile) code = row->value;
        }
        ASSERT_GE(code, 0) << c.profile;
        EXPECT_STREQ(stage3d::profileName(code), c.profile);
        EXPECT_EQ(stage3d::profileAllowedUnder(code, c.ceiling), c.allowed) << c.profile << " under " << c.ceiling;
    }
    // Codes just outside the table on either side give a null name, so callers must be ready for
    // null.
    EXPECT_EQ(stage3d::profileName(-1), nullptr);
    EXPECT_EQ(stage3d::profileName(7), nullptr);
}

using Lines = std::vector<std::string>;

// Adds nothing to the fixture; it gives these tests their own suite name.
class Stage3DRequestTest : public Stage3DNativesFixture {};

TEST_F(Stage3DRequestTest, RequestsCheckTheirListenerAndStringsAndAreServedOnTheFrameStep) {
    withStage3D(40, [&](PlayerVmCore& core, vexcore::Stage3DObject& stage3D) {
        Stage3DTestView view;
        // Arguments go in as strings, null included. The script catches what the native throws and
        // traces it as "request mode profile: outcome", which is why errors can be compared as
        // text below.
        auto request = [&](const char* mode, const char* profile) {
            call(core, "request", {text(core, mode), text(core, profile)});
        };
        // Without a listener nothing is looked at, not even a bad string.
        request("bogus", "baseline");
        // The same bad request is repeated once a listener exists. Its error changes from 3688 to
        // 2008, which proves that the listener check comes first.
        call(core, "listen", {});
        request("bogus", "baseline");
        request(nullptr, "baseline");
        request("auto", "bogus");
        // Above the ceiling of 40.
        request("auto", "standardConstrained");
        // A null profile is the baseline profile; the same request again is accepted, another refused.
        request("opengl", nullptr);
        // The null profile before this was stored as baseline, so this request equals the pending
        // one and is accepted. The next differs in render mode alone, and that is enough for error
        // 3685.
        request("opengl", "baseline");
        request("auto", "baseline");
        EXPECT_EQ(takeLines(),
                  (Lines{"request bogus baseline: ArgumentError: Error #3688: You must add an event listener for the "
                         "context3DCreate event before requesting a new Context3D.",
                         "request bogus baseline: ArgumentError: Error #2008: Parameter renderMode must be one of the "
                         "accepted values.",
                         "request null baseline: TypeError: Error #2007: Parameter renderMode must be non-null.",
                         "request auto bogus: ArgumentError: Error #2008: Parameter profile must be one of the accepted "
                         "values.",
                         "request auto standardConstrained: ArgumentError: Error #2008: Parameter profile must be one "
                         "of the accepted values.",
                         "request opengl null: done", "request opengl baseline: done",
                         "request auto baseline: ArgumentError: Error #3685: Could not create renderer."}));
        EXPECT_TRUE(stage3D.requestPending());
        stage3D.processPendingRequest(view);
        // Two accepted script requests lead to a single platform request, here render mode 2
        // (opengl) with profile 1 (baseline). Nothing reaches the platform before the frame step.
        EXPECT_EQ(view.requests, (Lines{"2/1"}));
        EXPECT_EQ(takeLines(), (Lines{"context3DCreate baseline recording"}));
        // Nothing is pending any more: another frame asks for nothing.
        stage3D.processPendingRequest(view);
        EXPECT_EQ(view.requests.size(), 1u);
    });
}

TEST_F(Stage3DRequestTest, MatchingProfileRequestsSkipProfilesAboveTheCeilingAndNarrowTheCreatedOne) {
    withStage3D(40, [&](PlayerVmCore& core, vexcore::Stage3DObject& stage3D) {
        Stage3DTestView view;
        // The profiles travel as one comma-separated string, in which the word null stands for a
        // null entry; a null pointer stands for a null list.
        auto matching = [&](const char* list) { call(core, "requestMatching", {text(core, list)}); };
        matching("baseline");
        call(core, "listen", {});
        matching(nullptr);
        // Both profiles are known but need ceilings of 44 and 62. Under 40 both are skipped, and
        // an empty remainder is refused with an error naming profiles, the list. The next two
        // calls fail on a single entry, so their errors name profile instead.
        matching("standardExtended,enhanced");
        matching("baseline,bogus");
        matching("baseline,null");
        matching("baselineConstrained,baseline,standardExtended");
        EXPECT_EQ(takeLines(),
                  (Lines{"matching baseline: ArgumentError: Error #3688: You must add an event listener for the "
                         "context3DCreate event before requesting a new Context3D.",
                         "matching null: ArgumentError: Error #1508: The value specified for argument profiles is "
                         "invalid.",
                         "matching standardExtended,enhanced: ArgumentError: Error #2008: Parameter profiles must be "
                         "one of the accepted values.",
                         "matching baseline,bogus: ArgumentError: Error #2008: Parameter profile must be one of the "
                         "accepted values.",
                         "matching baseline,null: TypeError: Error #2007: Parameter profile must be non-null.",
                         "matching baselineConstrained,baseline,standardExtended: done"}));
        // baselineConstrained sets bit 0 and baseline bit 1. standardExtended was skipped because
        // of the ceiling, without failing the request, and leaves no bit.
        EXPECT_EQ(stage3D.profileMask(), 0b11u);
        // The device's richest profile is standard; the request accepts baseline at most, which the one
        // core made has.
        stage3D.processPendingRequest(view);
        // Profile -1 tells the platform that the mask decides. The view narrows 0b11 against
        // standard, code 4, and makes code 1, the baseline context announced in the next check.
        EXPECT_EQ(view.requests, (Lines{"0/-1"}));
        EXPECT_EQ(takeLines(), (Lines{"context3DCreate baseline recording"}));
        // A new request disposes the live context; it then reads as disposed.
        vexcore::Context3DObject* first = stage3D.context();
        ASSERT_NE(first, nullptr);
        matching("baselineConstrained");
        // No frame step lies between the request and these checks, so the old context is disposed
        // inside the request call itself. The replacement would come only with the next
        // processPendingRequest.
        EXPECT_TRUE(first->disposed());
        EXPECT_EQ(stage3D.context(), nullptr);
        EXPECT_EQ(first->driverInfo(), "Disposed");
        // A pending request refuses a matching-profiles request.
        matching("baseline");
        EXPECT_EQ(takeLines(), (Lines{"matching baselineConstrained: done",
                                      "matching baseline: ArgumentError: Error #3685: Could not create renderer."}));
    });
}

TEST_F(Stage3DRequestTest, FrameStepsWithoutAGpuContextEndInErrorEvent3702) {
    // A cpu or auto view, or a missing GPU, turns the asked mode into 1 (software) before the
    // platform is called, so even "opengl" arrives as "1/1". An explicit directx9 request stays 3.
    // The test view makes contexts for neither mode, so all rows end in the same error event.
    const struct {
        const char* name;
        int32_t viewMode;
        bool gpu;
        const char* requestMode;
        const char* platformRequest;
    } cases[] = {
        {"cpu view", viewmode::kCpu, true, "auto", "1/1"},
        {"auto view", viewmode::kAuto, true, "opengl", "1/1"},
        {"no gpu", viewmode::kDirect, false, "auto", "1/1"},
        {"software request", viewmode::kGpu, true, "software", "1/1"},
        {"directx request", viewmode::kDirect, true, "directx9", "3/1"},
    };
    for (const auto& c : cases) {
        withStage3D(40, [&](PlayerVmCore& core, vexcore::Stage3DObject& stage3D) {
            Stage3DTestView view;
            view.mode = c.viewMode;
            view.gpu = c.gpu;
            call(core, "listen", {});
            call(core, "request", {text(core, c.requestMode), text(core, "baseline")});
            stage3D.processPendingRequest(view);
            // One entry shows that a refused creation is not tried again with another mode in the
            // same frame step.
            EXPECT_EQ(view.requests, (Lines{c.platformRequest})) << c.name;
            EXPECT_EQ(takeLines(), (Lines{std::string("request ") + c.requestMode + " baseline: done",
                                          "error 3702 Error #3702: Context3D not available."}))
                << c.name;
            // A refusal also ends the request, unlike a deferral, which leaves it pending. The
            // script has to ask again to get a context.
            EXPECT_FALSE(stage3D.requestPending()) << c.name;
            EXPECT_EQ(stage3D.context(), nullptr) << c.name;
        });
    }
}

TEST_F(Stage3DRequestTest, ADeferredCreationStaysPendingUntilTheNextFrame) {
    withStage3D(40, [&](PlayerVmCore& core, vexcore::Stage3DObject& stage3D) {
        Stage3DTestView view;
        // Two frame steps are put off and the third creates the context. The platform is therefore
        // asked three times with the same "0/4", while the script sees no event, neither success
        // nor error, until the last step.
        view.deferrals = 2;
        call(core, "listen", {});
        call(core, "request", {text(core, "auto"), text(core, "standard")});
        stage3D.processPendingRequest(view);
        stage3D.processPendingRequest(view);
        EXPECT_TRUE(stage3D.requestPending());
        // Only the request's own line is there: deferrals are not reported to the script.
        EXPECT_EQ(takeLines(), (Lines{"request auto standard: done"}));
        stage3D.processPendingRequest(view);
        EXPECT_EQ(view.requests, (Lines{"0/4", "0/4", "0/4"}));
        EXPECT_EQ(takeLines(), (Lines{"context3DCreate standard recording (Standard)"}));
    });
}

TEST_F(Stage3DRequestTest, PositionsOutsideThePlaneRangeAreRefused) {
    withStage3D(40, [&](PlayerVmCore& core, vexcore::Stage3DObject&) {
        // The accepted range includes -8192 and excludes 8192; NaN and -8192.5 fall outside it.
        // The rows share one Stage3D and must keep their order: the "at" lines expected later
        // still show y from the first row and x from the second.
        const struct {
            double x;
            double y;
        } places[] = {{10, -8192}, {8191, 8192}, {std::nan(""), 0}, {-8192.5, 0}};
        for (const auto& place : places) {
            call(core, "place", {core.doubleToAtom(place.x), core.doubleToAtom(place.y)});
        }
        // Each place call traces its outcome and then the position read back. In the last two rows
        // x itself is refused, so neither value changes and the position stays 8191, -8192.
        EXPECT_EQ(takeLines(), (Lines{"place 10 -8192: done", "at 10 -8192",
                                      // x is stored before y is refused.
                                      "place 8191 8192: ArgumentError: Error #2006: The supplied index is out of bounds.",
                                      "at 8191 -8192",
                                      "place NaN 0: ArgumentError: Error #2006: The supplied index is out of bounds.",
                                      "at 8191 -8192",
                                      "place -8192.5 0: ArgumentError: Error #2006: The supplied index is out of bounds.",
                                      "at 8191 -8192"}));
    });
}

// Best-resolution requests on a window scaled 2 x (contents) and 1.5 x (zoom), maximum 256 x 128.
TEST(BackBufferScalingTest, BestResolutionFlagsTakeTheWindowsFactorsWithinTheLimits) {
    ContentsScale window;
    window.x = 2.0f;
    window.y = 1.5f;
    // The product is a stored field, so it is set by hand to match the factors: 2 x 1.5 = 3.
    window.product = 3.0f;
    // A size is multiplied by both factors: 40 x 30 with contents scale and zoom becomes 120 x 90.
    // A request already above the maximum passes through unchanged, so 300 stays 300 and is not
    // cut to 256. In the row with the cut zoom, the width 80 x 2 x 1.28 = 204.8 is rounded to 205.
    const struct {
        const char* name;
        int32_t width, height;
        bool best, onZoom, windowKnown;
        int32_t scaledWidth, scaledHeight;
        float contents, zoom;
    } cases[] = {
        {"no flag", 40, 30, false, false, true, 40, 30, 1, 1},
        {"window unknown", 40, 30, true, true, false, 40, 30, 1, 1},
        {"request above the maximum", 300, 30, true, false, true, 300, 30, 1, 1},
        {"contents scale", 40, 30, true, false, true, 80, 60, 2, 1},
        {"contents and zoom", 40, 30, true, true, true, 120, 90, 2, 1.5f},
        {"zoom alone", 40, 30, false, true, true, 60, 45, 1, 1.5f},
        // 2 x (80, 50) fits, 3 x 50 = 150 does not: the zoom shrinks to fit both limits (128 / 100, not
        // 256 / 160, which would leave the buffer 160 pixels high).
        {"zoom cut to the maximum height", 80, 50, true, true, true, 205, 128, 2, 1.28f},
        // 2 x 80 = 160 exceeds 128: contents scale 128 / 80 (the tighter limit), no zoom.
        {"contents cut to the maximum", 60, 80, true, true, true, 96, 128, 1.6f, 1},
        // 1.5 x 20 = 30 is below 32: the zoom grows to 32 / 20.
        {"zoom kept at 32 pixels", 20, 40, false, true, true, 32, 64, 1, 1.6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The limits are 256 wide and 128 high. A null window means its scale is unknown, and both
        // flags then have no effect.
        const ScaledBackBuffer scaled =
            scaleBackBuffer(c.width, c.height, 256, 128, c.best, c.onZoom, c.windowKnown ? &window : nullptr);
        EXPECT_EQ(scaled.width, c.scaledWidth);
        EXPECT_EQ(scaled.height, c.scaledHeight);
        // Factors such as 128 / 100 have no exact float form, so these are compared with a
        // tolerance, while the pixel sizes above must match exactly.
        EXPECT_FLOAT_EQ(scaled.scale.contentsScale, c.contents);
        EXPECT_FLOAT_EQ(scaled.scale.zoomScale, c.zoom);
        EXPECT_FLOAT_EQ(scaled.scale.product, c.contents * c.zoom);
    }
}

// On a window of contents scale 2 a best-resolution back buffer has twice the pixels; an unscaled one
// is shown at the window's scale: both cover the same 64 device pixels.
TEST_F(Stage3DRequestTest, APlaneCoversItsBackBufferAtTheStagesScale) {
    // The best row has 32 x 2 = 64 buffer pixels, each shown as one device pixel; the other has 32
    // pixels, each shown as two. The right edge is 64 either way.
    const struct {
        bool best;
        int32_t backBufferWidth;
        double right;
    } cases[] = {{true, 64, 64}, {false, 32, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.best ? "best resolution" : "unscaled");
        withStage3D(40, [&](PlayerVmCore& core, vexcore::Stage3DObject& stage3D) {
            Stage3DTestView view;
            view.windowScale.x = 2.0f;
            // Product is kept beside the axis factors, so a changed factor needs it set as well.
            view.windowScale.product = 2.0f;
            call(core, "listen", {});
            call(core, "request", {text(core, "auto"), text(core, "baseline")});
            stage3D.processPendingRequest(view);
            ASSERT_NE(stage3D.context(), nullptr);
            // The arguments form one string split at bars. The last of them asks for best
            // resolution and is the only difference between the two rows.
            call(core, "callContext", {text(core, "configureBackBuffer"),
                                       text(core, c.best ? "32|40|0|false|true" : "32|40|0|false|false"),
                                       text(core, nullptr)});
            // Only the 20 characters of the method prefix are compared; the buffer width and plane
            // edge below carry the result.
            EXPECT_EQ(takeLines().back().substr(0, 20), "configureBackBuffer(");
            EXPECT_EQ(stage3D.context()->context3DCore().backBufferWidth(), c.backBufferWidth);
            EXPECT_EQ(stage3D.bounds()[2], c.right);
        });
    }
}

// A baselineConstrained plane (32 x 32 on the 64 x 48 view) is rounded and cut to the view under the
// clipping switch, lying nowhere when nothing of it is left; without the switch a plane outside the
// view is refused (3723) and keeps its bounds.
TEST_F(Stage3DRequestTest, ConstrainedPlanesAreClippedToTheViewOrRefusedOutsideIt) {
    // An emptied plane has this marker in all four of its edges.
    constexpr double kNowhere = SRECT::kEmpty;
    // In the first row 10.4 rounds to 10 and 2.6 to 3, and adding 32 gives the edges 42 and 35. In
    // the second -3.6 rounds to -4, so the bottom is 28 and the top is cut to 0. At 40, 40 the far
    // edges of 72 are cut to 64 and 48. Without clipping, 40 + 32 = 72 exceeds the view's width of
    // 64, which is what the error reports.
    const struct {
        bool clipping;
        double x;
        double y;
        const char* placed;
        std::array<double, 4> bounds;
    } cases[] = {
        {true, 10.4, 2.6, "done", {10, 3, 42, 35}},
        {true, 10.4, -3.6, "done", {10, 0, 42, 28}},
        {true, 40, 40, "done", {40, 40, 64, 48}},
        {true, 100, 0, "done", {kNowhere, kNowhere, kNowhere, kNowhere}},
        {false, 10, 2, "done", {10, 2, 42, 34}},
        {false, 40, 0,
         "Error: Error #3723: Invalid Context3D bounds. Context3D instance bounds must be contained within Stage "
         "bounds in constrained mode. Requested Context3D bounds were (40,0,72,32), stage bounds are (0,0,64,48).",
         {40, 0, 72, 32}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y) + (c.clipping ? " clipped" : " refused"));
        withStage3D(40, [&](PlayerVmCore& core, vexcore::Stage3DObject& stage3D) {
            // Clears bit 42 alone and sets all the others, which turns the clipping switch off.
            // Rows with clipping keep the word the object was created with.
            if (!c.clipping) stage3D.setCompatibilityWord(~(uint64_t{1} << 42));
            Stage3DTestView view;
            call(core, "listen", {});
            call(core, "request", {text(core, "auto"), text(core, "baselineConstrained")});
            stage3D.processPendingRequest(view);
            ASSERT_NE(stage3D.context(), nullptr);
            // The plane takes its size from the back buffer, so 32 x 32 must be configured before
            // it is placed. The lines traced so far are dropped to make the place outcome the
            // first line.
            call(core, "callContext", {text(core, "configureBackBuffer"), text(core, "32|32|0|false"), text(core, nullptr)});
            (void)takeLines();
            call(core, "place", {core.doubleToAtom(c.x), core.doubleToAtom(c.y)});
            const Lines lines = takeLines();
            ASSERT_FALSE(lines.empty());
            // Only the ending is compared, so the coordinates echoed by the script need not be
            // spelled out in the table.
            EXPECT_TRUE(lines[0].ends_with(std::string(": ") + c.placed)) << lines[0];
            EXPECT_EQ(stage3D.bounds(), c.bounds);
        });
    }
}

TEST_F(Stage3DRequestTest, ContextNativesCheckTheirEnumerationsAndTheDisposedState) {
    withStage3D(40, [&](PlayerVmCore& core, vexcore::Stage3DObject& stage3D) {
        Stage3DTestView view;
        call(core, "listen", {});
        call(core, "request", {text(core, "auto"), text(core, "baseline")});
        stage3D.processPendingRequest(view);
        (void)takeLines();
        // The rows run in order on one context and depend on each other: configureBackBuffer sets
        // the 64 x 48 that the read-back rows are measured against, and dispose must come after
        // everything that needs a live context. A constant register takes 16 bytes, so one
        // register from offset 1 of 16 bytes is short by one. The count 268435456 times 16 is 2 to
        // the 32nd, which would wrap to 0 in 32-bit arithmetic; the row demands a refusal.
        const struct {
            const char* method;
            const char* arguments;
            const char* outcome;
        } cases[] = {
            {"setFillMode", "wireframe", "done"},
            {"setFillMode", "null", "TypeError: Error #2007: Parameter fillmode must be non-null."},
            {"setFillMode", "Solid", "ArgumentError: Error #2008: Parameter fillmode must be one of the accepted values."},
            {"setBlendFactors", "one|oneMinusSourceAlpha", "done"},
            {"setBlendFactors", "one|bogus",
             "ArgumentError: Error #2008: Parameter destinationFactor must be one of the accepted values."},
            {"setDepthTest", "true|lessEqual", "done"},
            {"setDepthTest", "true|less_equal",
             "ArgumentError: Error #2008: Parameter passCompareMode must be one of the accepted values."},
            {"setCulling", "frontAndBack", "done"},
            {"setCulling", "both",
             "ArgumentError: Error #2008: Parameter triangleFaceToCull must be one of the accepted values."},
            {"setStencilActions", "front|always|keep|keep|decrementWrap", "done"},
            {"setStencilActions", "front|always|keep|keep|bogus",
             "ArgumentError: Error #2008: Parameter actionOnDepthPassStencilFail must be one of the accepted values."},
            {"setSamplerStateAt", "0|repeat|linear|mipnone", "done"},
            {"setSamplerStateAt", "0|wrap|linear|mipnone",
             "ArgumentError: Error #2008: Parameter wrap must be one of the accepted values."},
            {"setSamplerStateAt", "0|clamp|bilinear|mipnone",
             "ArgumentError: Error #2008: Parameter filter must be one of the accepted values."},
            {"setSamplerStateAt", "0|clamp|nearest|miplinearx",
             "ArgumentError: Error #2008: Parameter mipfilter must be one of the accepted values."},
            // The back buffer: sizes below 32 are refused with the allowed range.
            {"configureBackBuffer", "16|64|0|false",
             "Error: Error #3780: Requested width of backbuffer is not in allowed range 32 to 4096."},
            {"configureBackBuffer", "64|8|0|false",
             "Error: Error #3781: Requested height of backbuffer is not in allowed range 32 to 4096."},
            {"configureBackBuffer", "64|48|2|true", "done"},
            {"clear", "0|0|0|1|2.5|300", "done"},
            // Program constants: the argument is checked before the program type.
            {"setProgramConstantsFromMatrix", "vertex|0|matrix:|true", "done"},
            {"setProgramConstantsFromMatrix", "bogus|0|null|false", "TypeError: Error #2007: Parameter matrix must be non-null."},
            {"setProgramConstantsFromMatrix", "Vertex|0|matrix:|false",
             "ArgumentError: Error #2008: Parameter programType must be one of the accepted values."},
            {"setProgramConstantsFromMatrix", "vertex|247|matrix:|false",
             "RangeError: Error #2006: The supplied index is out of bounds."},
            {"setProgramConstantsFromByteArray", "fragment|0|2|bytes:32|0", "done"},
            {"setProgramConstantsFromByteArray", "fragment|0|0|bytes:1|0", "done"},
            {"setProgramConstantsFromByteArray", "bogus|0|1|null|0", "TypeError: Error #2007: Parameter data must be non-null."},
            {"setProgramConstantsFromByteArray", "bogus|0|1|bytes:16|0",
             "ArgumentError: Error #2008: Parameter programType must be one of the accepted values."},
            {"setProgramConstantsFromByteArray", "vertex|0|1|bytes:16|1", "RangeError: Error #3669: Bad input size."},
            {"setProgramConstantsFromByteArray", "vertex|0|0|bytes:16|16", "RangeError: Error #3669: Bad input size."},
            {"setProgramConstantsFromByteArray", "vertex|0|-1|bytes:64|0", "RangeError: Error #3669: Bad input size."},
            {"setProgramConstantsFromByteArray", "vertex|0|268435456|bytes:64|0", "RangeError: Error #3669: Bad input size."},
            // Render targets: the surface for the kind, then the colour output and the profile.
            {"setRenderToTexture", "made:texture|false|0|1",
             "ArgumentError: Error #3771: 2D textures need to have surfaceSelector = 0."},
            {"setRenderToTexture", "made:cube|false|0|6",
             "ArgumentError: Error #3772: Cube textures need to have surfaceSelector [0..5]."},
            {"setRenderToTexture", "made:cube|false|0|-1",
             "ArgumentError: Error #3772: Cube textures need to have surfaceSelector [0..5]."},
            {"setRenderToTexture", "made:rectangle|false|0|2",
             "ArgumentError: Error #3773: Rectangle textures need to have surfaceSelector = 0."},
            {"setRenderToTexture", "made:texture|false|0|0|4",
             "ArgumentError: Error #3770: ColorOutputIndex must be in the range [0..3]."},
            {"setRenderToTexture", "null|false|0|0|-1",
             "ArgumentError: Error #3770: ColorOutputIndex must be in the range [0..3]."},
            {"setRenderToTexture", "made:texture|false|0|0|1",
             "Error: Error #3779: This call requires a Context3D that is created with the standard profile or above"},
            {"setRenderToTexture", "made:cube|true|2|5", "done"},
            {"setRenderToTexture", "made:texture|false|0|0|0", "done"},
            {"setRenderToBackBuffer", "", "done"},
            // Read-back: the source within the back buffer, the point within the destination.
            {"drawToBitmapData", "null", "TypeError: Error #2007: Parameter destination must be non-null."},
            {"drawToBitmapData", "bitmap:8,8|rect:-1,0,4,4",
             "ArgumentError: Error #3802: Offset outside stage coordinate bound."},
            {"drawToBitmapData", "bitmap:8,8|rect:0,49,4,4",
             "ArgumentError: Error #3802: Offset outside stage coordinate bound."},
            {"drawToBitmapData", "bitmap:8,8|rect:0,0,NaN,4",
             "ArgumentError: Error #3802: Offset outside stage coordinate bound."},
            {"drawToBitmapData", "bitmap:8,8|null|point:9,0",
             "ArgumentError: Error #3802: Offset outside stage coordinate bound."},
            {"drawToBitmapData", "bitmap:8,8|null|point:0,NaN",
             "ArgumentError: Error #3802: Offset outside stage coordinate bound."},
            // On the far edges nothing is copied, not even from a bitmap without pixels.
            {"drawToBitmapData", "disposedbitmap:8,8|rect:64,0,4,4", "done"},
            {"drawToBitmapData", "disposedbitmap:8,8|rect:0,0,0,4", "done"},
            {"drawToBitmapData", "disposedbitmap:8,8", "ArgumentError: Error #2015: Invalid BitmapData."},
            {"drawToBitmapData", "bitmap:8,8|rect:0,0,4,4|point:4,4", "done"},
            {"present", "", "done"},
            // After dispose, creation and configuration refuse; commands without error checking do not.
            {"dispose", "false", "done"},
            {"configureBackBuffer", "64|48|0|true",
             "Error: Error #3694: The object was disposed by an earlier call of dispose() on it."},
            {"clear", "", "done"},
            {"present", "", "done"},
            {"drawToBitmapData", "null", "Error: Error #3694: The object was disposed by an earlier call of dispose() on it."},
            {"setScissorRectangle", "rect:0,0,8,8", "done"},
        };
        ASSERT_NE(stage3D.context(), nullptr);
        // The last string is the name under which the script keeps the result; rows in the table
        // fetch it again as "made:texture", "made:cube" or "made:rectangle". These calls therefore
        // have to precede the loop.
        call(core, "callContext", {text(core, "createTexture"), text(core, "32|32|bgra|true"), text(core, "texture")});
        call(core, "callContext", {text(core, "createCubeTexture"), text(core, "32|bgra|true"), text(core, "cube")});
        call(core, "callContext",
             {text(core, "createRectangleTexture"), text(core, "32|16|bgra|true"), text(core, "rectangle")});
        EXPECT_EQ(takeLines(), (Lines{"createTexture(32|32|bgra|true): done", "createCubeTexture(32|bgra|true): done",
                                      "createRectangleTexture(32|16|bgra|true): done"}));
        // Before any configureBackBuffer the width reads as 0. The same property is read again
        // after present in the loop, where it must be 64.
        call(core, "read", {text(core, "backBufferWidth")});
        EXPECT_EQ(takeLines(), (Lines{"backBufferWidth = 0"}));
        for (const auto& c : cases) {
            call(core, "callContext", {text(core, c.method), text(core, c.arguments)});
            // Taking the lines after every row ties a failure to its own row. It also proves that
            // each call traces exactly one line, with the arguments echoed as given.
            EXPECT_EQ(takeLines(), (Lines{std::string(c.method) + "(" + c.arguments + "): " + c.outcome}));
            // The table presents twice. The context check skips the second, which follows dispose,
            // as the properties no longer have these values then.
            if (std::string(c.method) == "present" && stage3D.context() != nullptr) {
                call(core, "read", {text(core, "backBufferWidth")});
                call(core, "read", {text(core, "profile")});
                EXPECT_EQ(takeLines(), (Lines{"backBufferWidth = 64", "profile = baseline"}));
            }
        }
        // dispose(false) leaves the Stage3D without a context and without a new request.
        EXPECT_EQ(stage3D.context(), nullptr);
        EXPECT_FALSE(stage3D.requestPending());
        // The script still holds the disposed context, so its properties can be read: they give
        // null, 0 and "Disposed" and do not throw.
        for (const char* property : {"profile", "backBufferWidth", "driverInfo"}) call(core, "read", {text(core, property)});
        EXPECT_EQ(takeLines(), (Lines{"profile = null", "backBufferWidth = 0", "driverInfo = Disposed"}));
    });
}

TEST_F(Stage3DRequestTest, ScissorEdgesAreLimitedAndRoundedHalfToEven) {
    withLiveContext("baseline", [&](PlayerVmCore& core, vexcore::Stage3DObject& stage3D) {
        // The edges are rounded, not the size. In the first row x runs from 0.5 to 2.0, giving 0
        // to 2 and a width of 2. In the second y runs from 3.5 to 4.5; both round to 4, so the
        // height is 0. In the third the x edges of -5e9 and 5e9 are limited to 1073741823 either
        // way, and their distance of 2147483646 still fits an int32_t. A NaN height gives 0.
        const struct {
            const char* rectangle;
            int32_t x, y, width, height;
        } cases[] = {
            {"rect:0.5,1,1.5,2", 0, 1, 2, 2},
            {"rect:2.5,3.5,1,1", 2, 4, 2, 0},
            {"rect:-5e9,0,1e10,NaN", -1073741823, 0, 2147483646, 0},
            {"null", 0, 0, 0, 0},
        };
        for (const auto& c : cases) {
            call(core, "callContext", {text(core, "setScissorRectangle"), text(core, c.rectangle)});
            EXPECT_EQ(takeLines(), (Lines{std::string("setScissorRectangle(") + c.rectangle + "): done"}));
            // The trace only says "done", so the rectangle is read from the core's state. A null
            // rectangle leaves all four values at 0, which clears the one set by the row before.
            const Context3DState& state = stage3D.context()->context3DCore().state();
            EXPECT_EQ((std::vector<int32_t>{state.scissorX, state.scissorY, state.scissorWidth, state.scissorHeight}),
                      (std::vector<int32_t>{c.x, c.y, c.width, c.height}))
                << c.rectangle;
        }
    });
}

}  // namespace
}  // namespace lumio::testing
