#pragma once

#include <cstdint>
#include <optional>

#include "base/geom/SPOINT.h"
#include "base/geom/SRECT.h"

namespace lumio {

class CorePlayer;
class DisplayList;
class View;
class ViewStage;

// The geometry of a stage shown through its view: the stage size scripts see (and the resize events
// when it follows the view), the layout of the movie's frame (or the zoomed part of it) in the view, and
// the zoom commands of the player's command handler.
class ViewLayout {
public:
    // The scale mode in which the stage follows the view's size.
    static constexpr uint32_t kNoScaleMode = 3;
    // From this API level on the default scale mode keeps the movie's frame size.
    static constexpr int32_t kFollowViewBelowApiVersion = 9;
    // Layout reasons: plain, redraw the whole view afterwards, invalidate it.
    static constexpr int32_t kLayoutPlain = 0;
    static constexpr int32_t kLayoutRedraw = 1;
    static constexpr int32_t kLayoutInvalidate = 2;
    // The zoom steps of the command handler: factors of 2 (out) and 1/2 (in) in 16.16.
    static constexpr int32_t kZoomOutFactor = 0x20000;
    static constexpr int32_t kZoomInFactor = 0x8000;

    // frame: the movie's frame rectangle (twips) the stage shows, read at each layout.
    ViewLayout(CorePlayer& player, DisplayList& window, View& view, ViewStage& stage, const SRECT& frame);

    // Sets the stage size and sends the resize events when the stage follows the view.
    void onResize();
    // onResize, then the frame (or the zoom rectangle) laid out in the view, redrawn or invalidated as
    // the reason says.
    void updateViewLayout(int32_t reason);

    // Zoom commands: ignored while the player is paused; each leaves the no-scale mode first.
    void zoomTo(int32_t width, int32_t height, SPOINT centre);
    void zoomBy(int32_t factor, const SPOINT* around);
    void resetZoom();
    void zoomToActualSize(bool fullSize);

    // The full-screen source rectangle (stage pixels: left, right, top, bottom); a side of 2880 or more
    // is cut to 2880. In full screen a change lays the stage out again.
    void setFullScreenSourceRect(int32_t left, int32_t right, int32_t top, int32_t bottom);
    [[nodiscard]] const SRECT& fullScreenSourceRect() const { return fullScreenSource_; }
    // The longest side of a full-screen source rectangle.
    static constexpr int32_t kMaxFullScreenSourceSide = 2880;
    // The layout flags of a full-screen source rectangle: a forced rectangle without scaling.
    static constexpr uint32_t kFullScreenSourceLayout = 259;

    [[nodiscard]] const SRECT& zoomRect() const { return zoomRect_; }
    [[nodiscard]] int32_t stageWidth() const { return stageWidth_; }
    [[nodiscard]] int32_t stageHeight() const { return stageHeight_; }
    [[nodiscard]] uint32_t scaleMode() const;
    void setScaleMode(uint32_t mode);
    // The stage's scale mode and alignment bits as scripts set them (the low eight bits of the window's
    // flags); a change lays the stage out again and invalidates the view.
    [[nodiscard]] uint32_t stageFlags() const;
    void setStageFlags(uint32_t flags);

private:
    [[nodiscard]] SRECT viewBounds() const;
    [[nodiscard]] bool leaveNoScaleMode();

    CorePlayer& player_;
    DisplayList& window_;
    View& view_;
    ViewStage& stage_;
    const SRECT& frame_;
    SRECT zoomRect_;
    SRECT fullScreenSource_;
    int32_t stageWidth_ = 0;
    int32_t stageHeight_ = 0;
};

}  // namespace lumio
