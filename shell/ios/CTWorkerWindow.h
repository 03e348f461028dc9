#pragma once

#include <cstdint>

#include "base/geom/SRECT.h"
#include "shell/ios/CTWindow.h"

namespace lumio {
class View;
}  // namespace lumio

namespace ios {

// The host window of a worker's player: the platform player's host window with a size of its own, as
// a worker draws into no screen. It keeps the size it is given; its view rectangle is {0, width, 0,
// height}, and setting the rectangle sets the size. Showing it gives the worker's view its client
// (CTWorkerViewClient), which draws off screen at the window's size.
class CTWorkerWindow final : public CTWindow {
public:
    using CTWindow::CTWindow;

    void setSize(int32_t width, int32_t height) {
        width_ = width;
        height_ = height;
    }
    [[nodiscard]] lumio::SRECT viewRect() const { return lumio::SRECT{0, width_, 0, height_}; }
    void setViewRect(const lumio::SRECT& rect) { setSize(rect.xmax - rect.xmin, rect.ymax - rect.ymin); }
    // Installs the worker's client in the view, unless the window is closed or closing; its OpenGL ES
    // displays share the platform player's context. The client reads the window's size: the window
    // outlives the view's use of it.
    void show(lumio::View& view);

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
};

}  // namespace ios
