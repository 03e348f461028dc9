#pragma once

#include <cstdint>
#include <optional>

namespace lumio {

class StageViewService;

// The platform's answers about a player's stage that the Stage natives ask: its display state, who may
// change it, the full-screen size and source rectangle, and whether it forwards orientation to its
// view. This base is the stage of a player whose platform adds no rules of its own: its view takes
// orientation, stage video and 3D, full screen needs a user's input, content after version 16 cannot
// move the source rectangle, and its full-screen size is the stage's own.
class StageDisplayState {
public:
    // Display states as the stage's view works with them.
    static constexpr int32_t kNormal = 0;
    static constexpr int32_t kFullScreen = 1;
    static constexpr int32_t kFullScreenInteractive = 2;

    // Aspect-ratio modes of a full-screen size.
    static constexpr int32_t kAspectAny = 0;
    static constexpr int32_t kAspectPortrait = 1;
    static constexpr int32_t kAspectLandscape = 2;

    // The screen a full-screen stage fills: its size in pixels, the stage's pixel scale factor and the
    // aspect-ratio mode its view keeps.
    struct Screen {
        int32_t widthPixels = 0;
        int32_t heightPixels = 0;
        double scaleFactor = 1.0;
        int32_t aspectMode = kAspectAny;
    };

    // Who asks for a new display state.
    struct Caller {
        // The caller's content runs in the application's or a trusted sandbox: administrator switches do
        // not apply to it.
        bool privileged = false;
        // A user's input is being handled for the caller.
        bool userInitiated = false;
    };

    virtual ~StageDisplayState() = default;

    // The state a view shows: normal without a view or while not full screen.
    [[nodiscard]] static int32_t displayStateOf(const StageViewService* view);
    // The width or height a full-screen stage gets on a screen: the screen's pixels over the scale
    // factor, to the nearest integer, turned to the aspect mode (portrait keeps the shorter side
    // across, landscape the longer); 0 for a mode not listed.
    [[nodiscard]] static int32_t fullScreenExtent(const Screen& screen, bool width);

    // Whether the stage has a window of its own (orientation, stage video and 3D go to its view).
    [[nodiscard]] virtual bool platformStage() const { return true; }
    // The error refusing a change of the view to state, 0 when the change may go ahead.
    [[nodiscard]] virtual int32_t refusal(const StageViewService* view, int32_t state, const Caller& caller) const;
    // Whether content of a version may set the full-screen source rectangle.
    [[nodiscard]] virtual bool setsFullScreenSourceRect(int32_t contentVersion) const { return contentVersion <= 16; }
    // The screen a full-screen stage fills; absent when the full-screen size is the stage's own.
    [[nodiscard]] virtual std::optional<Screen> screen() const { return std::nullopt; }

    [[nodiscard]] std::optional<int32_t> fullScreenWidth() const { return extentOnScreen(true); }
    [[nodiscard]] std::optional<int32_t> fullScreenHeight() const { return extentOnScreen(false); }

private:
    [[nodiscard]] std::optional<int32_t> extentOnScreen(bool width) const {
        const std::optional<Screen> on = screen();
        return on ? std::optional<int32_t>(fullScreenExtent(*on, width)) : std::nullopt;
    }
};

// The stage of a player without a window of its own (a worker's): no state can be set on it, whoever
// asks; orientation goes nowhere, it lists no Stage3D, it takes any source rectangle, and its
// full-screen size is that of no screen.
class WorkerStageDisplayState final : public StageDisplayState {
public:
    [[nodiscard]] bool platformStage() const override { return false; }
    [[nodiscard]] int32_t refusal(const StageViewService* view, int32_t state, const Caller& caller) const override;
    [[nodiscard]] bool setsFullScreenSourceRect(int32_t contentVersion) const override {
        return (void)contentVersion, true;
    }
    [[nodiscard]] std::optional<Screen> screen() const override { return Screen{}; }
};

}  // namespace lumio
